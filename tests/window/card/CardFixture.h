/*
 * Lets tests run the cover, numbering and film commands without a real main window by pointing
 * every callback of one TCardContext back into a single fixture object. ScriptedMessageBox and
 * ScriptedFileDialog stand in for the dialogs: each hands out its next scripted answer and records
 * what it was shown. The file dialog writes those details into the fixture's DialogScript.
 * CardFixture wires the callbacks in its constructor and counts grid fills, card stores, first-row
 * clicks and card-page shows; addFilm fills the catalogue, and encodedPicture and tinyGif supply
 * picture bytes.
 */
#pragma once
// A main window in miniature for the cover, numbering and film commands: an
// open catalogue, the current film, a film card, settings, a document
// manager, and scripted dialogs that record what they were asked.
#include "core/IFileDialog.h"
#include "core/IMessageBox.h"
#include "core/TFileManager.h"
#include "core/TMovieList.h"
#include "core/TSettings.h"
#include "window/card/TCardContext.h"
#include "window/card/TCoverCommands.h"
#include "window/card/TMovieCommands.h"
#include "window/card/TMovieFrame.h"
#include "window/card/TMovieNumbering.h"

#include <QBuffer>
#include <QFrame>
#include <QImage>
#include <QList>
#include <QStringList>

#include <deque>
#include <memory>

// One call to the message box as ScriptedMessageBox saw it; kind and buttons are kept exactly as
// passed.
struct RecordedQuestion {
    QString text;
    int kind = -1;
    QList<QVariant> buttons;
};

class ScriptedMessageBox : public IMessageBox
{
public:
    std::deque<int> answers; // given in order; 0 (Escape) once used up
    QList<RecordedQuestion> asked;

    // Records the call before answering, so asked grows by one on every call, even after the
    // scripted answers have run out.
    int Execute(const QString &text, int kind, const QList<QVariant> &buttons) override
    {
        asked.append({text, kind, buttons});
        if (answers.empty())
            return 0;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
};

// What a file dialog was set up with, and what it answers.
struct DialogScript {
    bool accept = false;
    QString answer; // the chosen file
    // seen when the dialog ran
    int runs = 0;
    TCardContext::DialogMode mode = TCardContext::DialogMode::Open;
    QString filter;
    QString defaultExt;
    QString initialDir;
    QString proposedName;
};

class ScriptedFileDialog : public IFileDialog
{
public:
    // Keeps a reference to the script, so the script must outlive every dialog made from it; in
    // CardFixture both belong to the same object.
    ScriptedFileDialog(DialogScript &script, TCardContext::DialogMode mode)
        : m_script(script), m_mode(mode)
    {
    }
    // Copies the settings the command gave the dialog into the script before answering, so
    // FileName as it was on entry becomes proposedName; only an accepted run replaces FileName
    // with the scripted answer.
    bool Execute() override
    {
        ++m_script.runs;
        m_script.mode = m_mode;
        m_script.filter = Filter;
        m_script.defaultExt = DefaultExt;
        m_script.initialDir = InitialDir;
        m_script.proposedName = FileName;
        if (m_script.accept)
            FileName = m_script.answer;
        return m_script.accept;
    }

private:
    DialogScript &m_script;
    TCardContext::DialogMode m_mode;
};

struct CardFixture {
    TMovieList list;
    TMoviePtr current;
    TMovieFrame card;
    TSettings settings;
    TFileManager fileManager;
    ScriptedMessageBox box;
    DialogScript dialog;
    QStringList platformMessages;
    std::deque<bool> yesNoAnswers; // the standard Yes/No box; No once used up
    QStringList yesNoQuestions;
    int gridFills = 0;
    int cardStores = 0;
    int firstRowClicks = 0;
    int cardPageShows = 0;
    TMoviePtr rowMovie; // the film of the grid's current row

    // Declared before numbering, covers and movies because members are built in declaration order
    // and each of those receives the context in its initialiser; movies also needs numbering and
    // covers built first.
    TCardContext context;
    TMovieNumbering numbering{context};
    TCoverCommands covers{context};
    TMovieCommands movies{context, numbering, covers};

    CardFixture()
    {
        card.Panel5->setMinimumSize(0, 0);
        // Fixes the cover panel at 341 x 225, the area the expected cover rectangles in the tests
        // are worked out for.
        card.Panel5->setFixedSize(341, 225);
        // Every callback captures this, so the fixture must not be copied or moved: a copy's
        // callbacks would still reach the original.
        context.MovieList = [this] { return &list; };
        context.CurrentMovie = [this] { return current; };
        context.SetCurrentMovie = [this](TMoviePtr m) { current = std::move(m); };
        context.Card = &card;
        context.Settings = &settings;
        context.FileManager = &fileManager;
        context.MessageBox = &box;
        // Every dialog made shares the fixture's one DialogScript, so runs counts across all
        // commands in a test.
        context.CreateFileDialog = [this](TCardContext::DialogMode mode) {
            return std::make_unique<ScriptedFileDialog>(dialog, mode);
        };
        context.ShowMessage = [this](const QString &t) { platformMessages << t; };
        // Records the question before answering, in the same way as ScriptedMessageBox.
        context.ConfirmYesNo = [this](const QString &t) {
            yesNoQuestions << t;
            if (yesNoAnswers.empty())
                return false;
            const bool a = yesNoAnswers.front();
            yesNoAnswers.pop_front();
            return a;
        };
        context.StoreCurrentMovie = [this] { ++cardStores; };
        context.FillGrid = [this] { ++gridFills; };
        context.CurrentRowMovie = [this] { return rowMovie; };
        // Stands in for selecting the grid's first row: the current film becomes catalogue entry
        // 0, or none when the catalogue is empty.
        context.ClickFirstRow = [this] {
            ++firstRowClicks;
            current = list.IsEmpty() ? TMoviePtr() : list.Shared(0);
        };
        context.ShowCardPage = [this] { ++cardPageShows; };
    }

    // Appends a new film to the catalogue and returns it; the film does not become current by
    // itself.
    TMoviePtr addFilm(int number, const QString &title = QString(), int disks = 0)
    {
        auto m = std::make_shared<TMovie>();
        m->Nummer = number;
        m->SetTitel(title);
        m->Disks = disks;
        list.Add(m);
        return m;
    }
};

// Picture bytes for the tests.
inline QByteArray encodedPicture(int w, int h, const char *format)
{
    // Fills a w x h image with one colour and encodes it with Qt's writer for the named format;
    // tests compare against the bytes a call returns, not against fixed bytes.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A 1 x 1 GIF (Qt reads GIF but cannot write it).
inline QByteArray tinyGif()
{
    static const unsigned char gif[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0xff, 0xff, 0, 0, 0,
        '!', 0xf9, 4, 1, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
    // sizeof gives the byte count because the table is an array of unsigned char.
    return QByteArray(reinterpret_cast<const char *>(gif), int(sizeof gif));
}
