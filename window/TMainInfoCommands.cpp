/*
 * Fills films from outside sources: a chosen video file's data read into the card, and the script
 * and film database windows. Both windows share fillThroughWindow. It stores the card or adds a
 * film, runs the window, and on OK loads the result into the card, refills the grid and marks the
 * catalogue modified; on any other answer it removes a film it added and restores the modified
 * flag. OpenScriptWindow keeps a guarded pointer to its window, so CloseScriptWindowFirst can
 * reject the window during closing and have the main window closed once the command has returned.
 */
#include "window/TMainInfoCommands.h"

#include "core/Exception.h"
#include "core/FieldTables.h"
#include "core/IFileDialog.h"
#include "core/TFileManager.h"
#include "core/TMovieList.h"
#include "core/TSettings.h"
#include "retrieval/TfrmFilmDB.h"
#include "retrieval/TfrmScripting.h"
#include "retrieval/VideoFileInfo.h"
#include "window/TMainActions.h"
#include "window/TMainCardCommands.h"
#include "window/TPlatformDialogs.h"
#include "window/TfrmMain.h"
#include "window/card/TCardContext.h"
#include "window/card/TMovieCommands.h"
#include "window/card/TMovieFrame.h"
#include "kit/THourglass.h"
#include "kit/ZubCommon.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>

namespace {
// The folder setting for film files ("GetFromFiles").
constexpr int FilmFileFolder = 5;

// The extension of a file name with its dot, in lower case; empty when the
// name has none.
QString lowerExtension(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    // Example: "Film.AVI" gives ".avi", and "Film" gives an empty string.
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toLower();
}
} // namespace

TMainInfoCommands::TMainInfoCommands(TfrmMain *window)
    : QObject(window)
    , m_window(window)
{
}

void TMainInfoCommands::Connect()
{
    TMainActions *a = m_window->Actions;
    TfrmMain *w = m_window;
    a->SetHandler(QStringLiteral("ActionMovieGetInfos"), [w] { w->ActionMovieGetInfosExecute(); });
    a->SetHandler(QStringLiteral("ActionMovieFilmDB"), [w] { w->ActionMovieFilmDBExecute(); });
    a->SetHandler(QStringLiteral("ActionProgramScript"), [w] { w->ActionProgramScriptExecute(); });
    a->SetHandler(QStringLiteral("ActionMovieScript"), [w] { w->ActionMovieScriptExecute(); });
}

void TMainInfoCommands::ActionMovieGetInfosExecute()
{
    TfrmMain *w = m_window;
    const std::unique_ptr<IFileDialog> dialog =
        w->CardCommands->Context.NewFileDialog(TCardContext::DialogMode::Open);
    // Without a dialog the command does nothing.
    if (!dialog)
        return;
    TSettings *s = Settings();
    dialog->InitialDir = s ? s->Folders[FilmFileFolder].GetPath() : QString();
    dialog->FileName.clear();
    dialog->Title = QStringLiteral("Filminfos aus avi-Datei");
    dialog->Filter = QStringLiteral("Video Files|*.avi;*.divx; *.mpg");
    if (!dialog->Execute())
        return;
    const QString fileName = dialog->FileName;
    const QString ext = lowerExtension(fileName);
    // The folder is remembered even when the extension is then refused.
    if (s)
        s->Folders[FilmFileFolder].RememberPath(TCardContext::FolderOf(fileName));
    // A file with another extension is ignored without a message.
    if (!VideoExtensions().contains(ext, Qt::CaseInsensitive))
        return;

    try {
        if (TMovie *current = w->CurrentMovie()) {
            // The modified flag is set only when reading reports a change; the card's values go
            // into the film either way.
            if (ReadVideoFileInfo(fileName, *w->MovieFrame))
                w->FileManager->SetModified(true);
            w->MovieFrame->StoreToMovie(current);
        } else {
            // The card's values reach the new film the next time the card
            // is stored.
            w->CardCommands->Movies->AddMovie();
            if (ReadVideoFileInfo(fileName, *w->MovieFrame))
                w->FileManager->SetModified(true);
            w->pgcKartei->setCurrentWidget(w->tbsFilmInfo);
            w->MovieFrame->edtTitel->setFocus();
        }
        w->FillGrid();
    } catch (const Exception &e) {
        ShowPlatformWarning(w, QStringLiteral("Fehler: ") + e.Message());
    }
}

void TMainInfoCommands::ActionProgramScriptExecute() { OpenScriptWindow(QString()); }

void TMainInfoCommands::OpenScriptWindow(const QString &scriptFile)
{
    TfrmMain *w = m_window;
    TfrmProgress *progress = Progress;
    fillThroughWindow(
        [this, w, progress, scriptFile](TMoviePtr &target) {
            TfrmScripting dialog(w, progress);
            // A QPointer becomes null when the dialog is destroyed at the end of this lambda.
            m_scripting = &dialog;
            dialog.StartScript = scriptFile;
            return dialog.Execute(*target);
        },
        true);
    // CloseScriptWindowFirst may set this while Execute runs. The queued close happens only after
    // this command has returned to the event loop.
    if (m_closeAfterScript) {
        m_closeAfterScript = false;
        QMetaObject::invokeMethod(w, &QWidget::close, Qt::QueuedConnection);
    }
}

bool TMainInfoCommands::CloseScriptWindowFirst()
{
    if (!m_scripting)
        return false;
    m_scripting->reject();
    // The close happens later only if the window really went away; a running script may ask, and
    // the user may keep it open. True is returned either way.
    m_closeAfterScript = !m_scripting->isVisible();
    return true;
}

void TMainInfoCommands::ActionMovieFilmDBExecute()
{
    TfrmMain *w = m_window;
    fillThroughWindow(
        [w](TMoviePtr &target) {
            TfrmFilmDB dialog(w);
            return dialog.Execute(target);
        },
        false);
}

void TMainInfoCommands::fillThroughWindow(const std::function<int(TMoviePtr &)> &run, bool showCover)
{
    TfrmMain *w = m_window;
    THourglass hourglass;
    // Taken before AddMovie or the window can change the flag, so a cancelled addition can restore
    // it.
    const bool wasModified = w->FileManager->Modified();
    TMoviePtr target;
    bool added = false;
    if (w->CurrentMovie()) {
        w->StoreCurrentMovie(w->CurrentMovie());
        target = w->CurrentMovieShared();
    } else {
        target = w->CardCommands->Movies->AddMovie();
        added = true;
    }
    if (!target)
        return;
    // run may replace target, so the film that was added is kept here for removal.
    const TMoviePtr given = target;
    // The window may also hand back no film at all, which counts as a cancel.
    if (run(target) == mrOk && target) {
        w->SetCurrentMovie(target);
        w->MovieFrame->LoadFromMovie(*target);
        w->FillGrid();
        if (showCover)
            w->ShowCover(target.get());
        w->FileManager->SetModified(true);
        return;
    }
    // A cancel on an existing film undoes nothing; the card values stored above remain.
    if (added) {
        if (w->MovieList)
            w->MovieList->Remove(given.get());
        w->SetCurrentMovie(nullptr);
        w->FileManager->SetModified(wasModified);
    }
    w->FillGrid();
}
