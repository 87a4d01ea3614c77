// The film-information commands as the user reaches them in the running main
// window: a video file read into the card, and the script and film database
// windows, each with and without a film on the card.
#include "MainWindowFixture.h"

#include "core/TFolder.h"
#include "core/TSettings.h"
#include "retrieval/TDownloader.h"
#include "retrieval/TfrmFilmDB.h"
#include "retrieval/TfrmProgress.h"
#include "retrieval/TfrmScripting.h"
#include "window/TMainActions.h"
#include "window/TMainCardCommands.h"
#include "window/card/TMovieFrame.h"
#include "window/grid/TListGrid.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QtEndian>

#include <ostream>

using TestSupport::writeFile;

void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray chunk(const QByteArray &id, const QByteArray &data) { return id + le32(quint32(data.size())) + data; }

// A RIFF AVI file of 90 minutes at 25 frames a second with one video stream.
QByteArray makeAvi(quint32 width, quint32 height)
{
    QByteArray avih(56, '\0');
    qToLittleEndian(quint32(40000), avih.data());
    qToLittleEndian(quint32(135000), avih.data() + 16);
    qToLittleEndian(quint32(1), avih.data() + 24);
    qToLittleEndian(width, avih.data() + 32);
    qToLittleEndian(height, avih.data() + 36);
    QByteArray strh(56, '\0');
    strh.replace(0, 4, "vids");
    QByteArray strf(40, '\0');
    qToLittleEndian(quint32(40), strf.data());
    strf.replace(16, 4, "XVID");
    const QByteArray hdrl = chunk("avih", avih) + chunk("LIST", "strl" + chunk("strh", strh) + chunk("strf", strf));
    return chunk("RIFF", "AVI " + chunk("LIST", "hdrl" + hdrl) + chunk("LIST", "movi" + chunk("00dc", "xx")));
}

class MainInfoTest : public MainWindowTest
{
protected:
    // A file dialog that takes the next of the fixture's picks and tells the
    // fixture how it was set up.
    struct VideoDialog : FakeFileDialog {
        MainInfoTest *test = nullptr;
        bool Execute() override
        {
            test->asked = {Title, Filter, InitialDir};
            if (!test->videoPicks.empty()) {
                picks.push_back(test->videoPicks.front());
                test->videoPicks.pop_front();
            }
            return FakeFileDialog::Execute();
        }
    };

    TfrmMain *startWith(const QList<Film> &films)
    {
        TfrmMain *m = start();
        if (!films.isEmpty()) {
            m->FileManager->Open(writeCatalog(QStringLiteral("info.qxc"), films));
            m->asgListeClickCell(1, 0);
        }
        // The film database window opens no site during the tests.
        Settings()->SearchSites.clear();
        m->CardCommands->Context.CreateFileDialog = [this](TCardContext::DialogMode) {
            auto d = std::make_unique<VideoDialog>();
            d->test = this;
            return std::unique_ptr<IFileDialog>(std::move(d));
        };
        return m;
    }
    void trigger(const char *action) { w->Actions->Action(QLatin1String(action))->trigger(); }
    // Chooses a video file in the command's dialog.
    void getInfos(const QString &file)
    {
        videoPicks = {file};
        w->ActionMovieGetInfosExecute();
    }

    std::deque<QString> videoPicks;
    QStringList asked; // title, filter and folder of the last dialog
};

TEST_F(MainInfoTest, VideoFileWithoutAFilmOnTheCardAddsOne)
{
    TfrmMain *m = startWith({});
    Settings()->ImportInfoFileName = true;
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    ASSERT_EQ(m->CurrentMovie(), nullptr);
    ASSERT_EQ(m->MovieList->Count(), 0);
    const QString avi = dir + QStringLiteral("Film.AVI");
    writeFile(avi, makeAvi(640, 480));

    const QString folder = Settings()->Folders[5].GetPath();
    videoPicks = {avi};
    m->Actions->Action("ActionMovieGetInfos")->trigger();

    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0], "Filminfos aus avi-Datei");
    EXPECT_EQ(asked[1], "Video Files|*.avi;*.divx; *.mpg");
    EXPECT_EQ(asked[2], folder);
    ASSERT_EQ(m->MovieList->Count(), 1);
    ASSERT_TRUE(m->CurrentMovie());
    EXPECT_EQ(m->CurrentMovie()->Nummer, 1);
    EXPECT_TRUE(m->FileManager->Modified());
    EXPECT_EQ(m->pgcKartei->currentWidget(), m->tbsFilmInfo);
    EXPECT_EQ(QApplication::focusWidget(), m->MovieFrame->edtTitel);
    // The card holds the file's data; the film gets them when the card is
    // stored next.
    EXPECT_EQ(m->MovieFrame->edtAufloesung->text(), "640x480");
    EXPECT_EQ(m->MovieFrame->edtTitel->text(), "Film");
    EXPECT_EQ(m->asgListe->FilmRowCount(), 1);
    m->StoreCurrentMovie(m->CurrentMovie());
    EXPECT_EQ(m->MovieList->FindByNumber(1)->Aufloesung(), "640x480");
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(MainInfoTest, VideoFileGoesIntoTheFilmOnTheCard)
{
    TfrmMain *m = startWith({{1, "Alien", ""}, {2, "Brazil", ""}});
    const QString avi = dir + QStringLiteral("alien.avi");
    writeFile(avi, makeAvi(720, 576));
    getInfos(avi);
    EXPECT_EQ(m->MovieList->Count(), 2);
    EXPECT_EQ(m->MovieList->FindByNumber(1)->Aufloesung(), "720x576");
    EXPECT_EQ(m->MovieList->FindByNumber(1)->Titel(), "Alien");
    EXPECT_TRUE(m->FileManager->Modified());
    EXPECT_EQ(m->asgListe->Cells(m->ColumnOf(QStringLiteral("Auflösung")), 1), "720x576");
}

TEST_F(MainInfoTest, VideoFileChoicesThatReadNothing)
{
    TfrmMain *m = startWith({{1, "Alien", ""}});
    TFolder &folder = Settings()->Folders[5];
    folder.SetKind(QString(), fkRemember);

    // Not a video extension: nothing happens, but the folder is remembered.
    const QString sub = dir + QStringLiteral("texte/");
    QDir().mkpath(sub);
    writeFile(sub + QStringLiteral("liesmich.txt"), "text");
    getInfos(sub + QStringLiteral("liesmich.txt"));
    EXPECT_FALSE(m->FileManager->Modified());
    EXPECT_TRUE(m->MovieFrame->edtAufloesung->text().isEmpty());
    EXPECT_EQ(QDir(folder.GetPath()), QDir(sub));

    // Cancelled: nothing at all.
    m->ActionMovieGetInfosExecute();
    EXPECT_FALSE(m->FileManager->Modified());
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(MainInfoTest, VideoFileFailureIsReportedAndKeepsWhatWasWritten)
{
    TfrmMain *m = startWith({{1, "Alien", ""}});
    const QString avi = dir + QStringLiteral("kaputt.avi");
    writeFile(avi, makeAvi(320, 240));
    // A disk count that is no number stops the reading.
    m->MovieFrame->edtDisks->setText("zwei");
    getInfos(avi);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith("Fehler: ")) << qPrintable(warnings[0]);
    EXPECT_TRUE(warnings[0].contains("zwei")) << qPrintable(warnings[0]);
    EXPECT_EQ(m->MovieList->Count(), 1);
}

TEST_F(MainInfoTest, ProgressWindowExistsFromStartUp)
{
    TfrmMain *m = startWith({});
    auto *progress = m->findChild<TfrmProgress *>(QStringLiteral("frmProgress"));
    ASSERT_TRUE(progress);
    EXPECT_FALSE(progress->isVisible());

    // The script window's downloads report in it.
    TfrmProgress *used = nullptr;
    whenModal<TfrmScripting>([&](TfrmScripting *dlg) {
        used = dlg->http->Progress();
        dlg->reject();
    });
    m->ActionProgramScriptExecute();
    EXPECT_EQ(used, progress);
}

// The script and film database windows share the handling of the film they
// work on; each case runs for both.
struct WindowCommand {
    const char *action;
    bool script;
};
const WindowCommand windowCommands[] = {
    {"ActionProgramScript", true}, {"ActionMovieScript", true}, {"ActionMovieFilmDB", false}};

void answerWindow(bool script, int result, const QString &director = QString())
{
    if (script) {
        whenModal<TfrmScripting>([result](TfrmScripting *dlg) { dlg->done(result); });
    } else {
        whenModal<TfrmFilmDB>([result, director](TfrmFilmDB *dlg) {
            // A value taken from a page goes straight into the film.
            if (!director.isEmpty() && dlg->Movie)
                dlg->Movie->SetRegie(director);
            dlg->done(result);
        });
    }
}

TEST_F(MainInfoTest, CancelledWindowRemovesTheFilmItAddedAndRestoresTheFlag)
{
    TfrmMain *m = startWith({{1, "Alien", ""}, {2, "Brazil", ""}});
    for (const WindowCommand &c : windowCommands) {
        for (bool modified : {false, true}) {
            m->asgListeRightClickCell(-1, -1); // no film on the card
            m->Actions->popListe->hide();
            ASSERT_EQ(m->CurrentMovie(), nullptr);
            m->FileManager->SetModified(modified);
            answerWindow(c.script, 2);
            trigger(c.action);
            EXPECT_EQ(m->MovieList->Count(), 2) << c.action;
            EXPECT_EQ(m->MovieList->FindByNumber(3), nullptr) << c.action;
            EXPECT_EQ(m->CurrentMovie(), nullptr) << c.action;
            EXPECT_EQ(m->FileManager->Modified(), modified) << c.action;
            EXPECT_EQ(m->asgListe->FilmRowCount(), 2) << c.action;
            EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.action;
        }
    }
}

TEST_F(MainInfoTest, WindowClosedWithOkKeepsTheAddedFilm)
{
    TfrmMain *m = startWith({{1, "Alien", ""}});
    for (const WindowCommand &c : windowCommands) {
        m->asgListeRightClickCell(-1, -1);
        m->Actions->popListe->hide();
        m->FileManager->SetModified(false);
        const int before = m->MovieList->Count();
        answerWindow(c.script, 1, QStringLiteral("Gilliam"));
        trigger(c.action);
        ASSERT_EQ(m->MovieList->Count(), before + 1) << c.action;
        ASSERT_TRUE(m->CurrentMovie()) << c.action;
        EXPECT_EQ(m->CurrentMovie()->Nummer, before + 1) << c.action;
        EXPECT_TRUE(m->FileManager->Modified()) << c.action;
        EXPECT_EQ(m->asgListe->FilmRowCount(), before + 1) << c.action;
        if (!c.script)
            EXPECT_EQ(m->MovieFrame->edtRegie->text(), "Gilliam");
    }
}

TEST_F(MainInfoTest, WindowsWorkOnTheFilmOnTheCard)
{
    TfrmMain *m = startWith({{1, "Alien", ""}, {2, "Brazil", ""}});
    ASSERT_EQ(m->CurrentMovie()->Titel(), "Alien");
    // The card is stored before the window opens.
    m->MovieFrame->edtTitel->setText("Alien 2");

    // Cancelled: the film stays, so does the flag.
    m->FileManager->SetModified(false);
    answerWindow(false, 2);
    trigger("ActionMovieFilmDB");
    EXPECT_EQ(m->MovieList->Count(), 2);
    EXPECT_EQ(m->MovieList->FindByNumber(1)->Titel(), "Alien 2");
    EXPECT_FALSE(m->FileManager->Modified());
    ASSERT_TRUE(m->CurrentMovie());

    // Taken: the card shows what the window put into the film.
    answerWindow(false, 1, QStringLiteral("Scott"));
    trigger("ActionMovieFilmDB");
    EXPECT_EQ(m->CurrentMovie()->Nummer, 1);
    EXPECT_EQ(m->MovieFrame->edtRegie->text(), "Scott");
    EXPECT_TRUE(m->FileManager->Modified());

    // The script window closed with OK marks the catalogue modified even
    // when it applied nothing.
    m->FileManager->SetModified(false);
    answerWindow(true, 1);
    trigger("ActionProgramScript");
    EXPECT_EQ(m->MovieList->Count(), 2);
    EXPECT_EQ(m->CurrentMovie()->Nummer, 1);
    EXPECT_TRUE(m->FileManager->Modified());
}

// Closing the program while a script waits for a page: the script window
// asks as its close box does, the run ends at once with its download
// cancelled, and the program closes after the command has ended.
TEST_F(MainInfoTest, ClosingTheProgramWhileAScriptDownloadsEndsTheScriptFirst)
{
    TfrmMain *m = startWith({{1, "Alien", ""}});
    QTcpServer silent; // takes the request and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString script = dir + QStringLiteral("haengt.qxs");
    writeFile(script, QStringLiteral("begin GetPage('http://127.0.0.1:%1/'); ShowMessage('weiter'); end.\r\n")
                          .arg(silent.serverPort())
                          .toLatin1());
    QStringList downloadMessages;
    QElapsedTimer sinceClose;
    qint64 runEndedAfter = -1;
    whenModal<TfrmScripting>([&](TfrmScripting *dlg) {
        // A run that ends by this time-out was not cancelled.
        dlg->http->http().Request.ReadTimeout = 5000;
        dlg->http->SetMessageFunction([&](const QString &text) { downloadMessages << text; });
        dlg->FileManager->Open(script);
        QTimer::singleShot(300, m, [&] {
            sinceClose.start();
            m->close();
        });
        dlg->ActionAllRunExecute();
        runEndedAfter = sinceClose.isValid() ? sinceClose.elapsed() : -1;
    });
    box.answers = {1}; // "&Ja": end the running script
    m->ActionProgramScriptExecute();

    ASSERT_GE(runEndedAfter, 0);
    EXPECT_LT(runEndedAfter, 2000);
    EXPECT_TRUE(downloadMessages.isEmpty());
    ASSERT_FALSE(box.calls.isEmpty());
    EXPECT_EQ(box.calls.first().text, QStringLiteral("Script Debug Session läuft. Beenden?"));
    for (const auto &call : box.calls)
        EXPECT_NE(call.text, QStringLiteral("weiter"));
    QTRY_VERIFY_WITH_TIMEOUT(!m->isVisible(), 2000);
}

} // namespace
