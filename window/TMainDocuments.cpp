#include "window/TMainDocuments.h"

#include "core/AnsiLoss.h"
#include "core/Exception.h"
#include "core/IMessageBox.h"
#include "core/TFileManager.h"
#include "core/TMovieList.h"
#include "core/TSettings.h"
#include "window/TPlatformDialogs.h"
#include "kit/TQtFileDialog.h"
#include "window/TRecentFiles.h"
#include "window/TfrmMain.h"
#include "window/card/TCardContext.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>

#include <unistd.h>

const QString TMainDocuments::OpenFilter = QStringLiteral("Reelstacker Datenbank (*.qxc)|*.qxc");
const QString TMainDocuments::SaveFilter = QStringLiteral("Reelstacker Datenbank (*.qxc)|*.qxc|XML (*.xml)|*.xml");

namespace {
constexpr int CatalogFolder = 0;
constexpr int AnswerYes = 1;
}

TMainDocuments::TMainDocuments(TfrmMain *window)
    : QObject(window)
    , m_window(window)
{
}

void TMainDocuments::SetupFileManager(TFileManager *fm)
{
    fm->OnFileNameChange = [this](TFileManager *s, const QString &f, bool &a) { CatalogFileNameChange(s, f, a); };
    fm->OnModifiedChange = [this](TFileManager *s, bool m) { CatalogModifiedChange(s, m); };
    fm->OnNew = [this](TFileManager *s, const QString &f, bool &a) { CatalogNew(s, f, a); };
    fm->OnOpen = [this](TFileManager *s, const QString &f, bool &a) { CatalogOpen(s, f, a); };
    fm->OnSave = [this](TFileManager *s, const QString &f, bool &a) { CatalogSave(s, f, a); };
    if (!fm->OpenDialog())
        fm->SetOpenDialog(std::make_unique<TQtFileDialog>(TQtFileDialog::OpenMode, m_window));
    if (!fm->SaveDialog())
        fm->SetSaveDialog(std::make_unique<TQtFileDialog>(TQtFileDialog::SaveMode, m_window));
    fm->OpenDialog()->Filter = OpenFilter;
    fm->SaveDialog()->Filter = SaveFilter;
}

void TMainDocuments::ActionCatalogNewExecute()
{
    m_window->FileManager->New();
}

void TMainDocuments::ActionCatalogOpenExecute()
{
    TFileManager *fm = m_window->FileManager;
    TSettings *s = Settings();
    if (fm->OpenDialog() && s)
        fm->OpenDialog()->InitialDir = s->Folders[CatalogFolder].GetPath();
    if (!fm->OpenWithDialog())
        return;
    takeOpenedFile();
}

void TMainDocuments::OpenCatalogFile(const QString &fileName)
{
    if (!fileName.isEmpty() && m_window->FileManager->Open(fileName))
        takeOpenedFile();
}

void TMainDocuments::takeOpenedFile()
{
    // After a failed load the manager holds the empty name of the new
    // catalogue: nothing is added, and a remembering folder forgets its path.
    const QString name = m_window->FileManager->FileName();
    if (TSettings *s = Settings())
        s->Folders[CatalogFolder].RememberPath(TCardContext::FolderOf(name));
    AddRecentFile(name);
}

void TMainDocuments::ActionCatalogSaveExecute()
{
    PrepareSaveDialog();
    m_window->FileManager->Save();
}

void TMainDocuments::ActionCatalogSaveAsExecute()
{
    PrepareSaveDialog();
    m_window->FileManager->SaveAs();
}

void TMainDocuments::TBMRUList1Click(TRecentFiles *, const QString &fileName)
{
    AddRecentFile(m_window->FileManager->FileName());
    m_window->FileManager->Open(fileName);
}

void TMainDocuments::CatalogNew(TFileManager *sender, const QString &fileName, bool &accept)
{
    m_window->SetCurrentMovie(nullptr);
    // The card keeps its texts, but a cover of the previous catalogue would
    // look as if it belonged to the new one.
    m_window->ShowCover(nullptr);
    sender->SetModified(false);
    m_window->SetMovieList(std::make_unique<TMovieList>());
    AddRecentFile(fileName);
    m_window->SetupColumns();
    m_window->FillGrid();
    accept = true;
}

void TMainDocuments::CatalogOpen(TFileManager *sender, const QString &fileName, bool &accept)
{
    accept = true;
    QApplication::processEvents();
    try {
        m_window->SetMovieList(std::make_unique<TMovieList>());
        m_window->MovieList->LoadFromFile(fileName);

        if (TSettings *s = Settings()) {
            QStringList &borrowers = s->Lists[ListCount - 1].Items;
            for (const TMoviePtr &movie : *m_window->MovieList) {
                const QString name = movie->VerliehenAn();
                if (!name.isEmpty() && !borrowers.contains(name, Qt::CaseInsensitive))
                    borrowers.append(name);
            }
        }
        m_window->FillGrid();
        m_window->pgcKartei->setCurrentIndex(0);
        sender->SetModified(false);
        AddRecentFile(fileName);
        m_window->asgListeClickCell(1, 0);
        // A damaged record ended the reading: the user must know before
        // working on (and saving) a catalogue that lacks the rest.
        if (m_window->MovieList->LoadedIncomplete()) {
            const int count = m_window->MovieList->Count();
            const QString read = count == 0   ? QStringLiteral("Es wurden keine Filme gelesen")
                                 : count == 1 ? QStringLiteral("Es wurde nur 1 Film gelesen")
                                              : QStringLiteral("Es wurden nur %1 Filme gelesen").arg(count);
            ShowProgramMessage(QStringLiteral("Die Datei \"%1\" ist beschädigt. %2, der Rest der Datei konnte "
                                              "nicht gelesen werden.")
                                   .arg(fileName, read),
                               MessageKind::Warning, {MessageCaption::Ok});
        }
    } catch (const Exception &e) {
        QApplication::processEvents();
        m_window->pgcKartei->setCurrentIndex(0);
        sender->New();
        ShowProgramMessage(e.Message(), MessageKind::Error, {MessageCaption::Ok});
    } catch (const std::exception &e) {
        QApplication::processEvents();
        m_window->pgcKartei->setCurrentIndex(0);
        sender->New();
        ShowProgramMessage(QString::fromLocal8Bit(e.what()), MessageKind::Error, {MessageCaption::Ok});
    }
}

void TMainDocuments::MakeBackup(const QString &fileName)
{
    if (!QFile::exists(fileName))
        return;
    const QFileInfo fi(fileName);
    const QString bak = fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".bak"));
    // A file without extension would be its own backup name only if it were
    // called "x.bak" already; never rename a file onto itself.
    if (QFileInfo(bak).absoluteFilePath() == fi.absoluteFilePath())
        return;
    QFile::remove(bak);
    // The backup is a second name for the old file (or a copy where the file
    // system has no links), never the old file moved away: the writer
    // replaces the catalogue only once the new one is complete, so a save
    // that fails on a full disk leaves the catalogue under its own name.
    if (::link(QFile::encodeName(fileName).constData(), QFile::encodeName(bak).constData()) != 0)
        QFile::copy(fileName, bak);
}

void TMainDocuments::CatalogSave(TFileManager *, const QString &fileName, bool &accept)
{
    accept = true;
    m_window->StoreCurrentMovie(m_window->CurrentMovie());
    // Saving a catalogue whose file could be read only in part drops the
    // unread films for good (the backup is replaced by the next save too).
    const bool incomplete = m_window->MovieList && m_window->MovieList->LoadedIncomplete();
    if (incomplete) {
        const QString question = QStringLiteral(
            "Der Katalog wurde nicht vollständig geladen: Der Rest der Datei konnte nicht gelesen werden. "
            "Beim Speichern gehen die nicht gelesenen Filme verloren. Trotzdem speichern?");
        if (ShowProgramMessage(question, MessageKind::Confirmation, {MessageCaption::Yes, MessageCaption::No}) != AnswerYes) {
            accept = false;
            return;
        }
    }
    if (!m_window->MovieList)
        m_window->SetMovieList(std::make_unique<TMovieList>());
    if (!ConfirmAnsiLoss(*m_window->MovieList, fileName)) {
        accept = false;
        return;
    }
    if (incomplete)
        m_window->MovieList->ForgetUnreadBytes();
    if (Settings() && Settings()->Backup)
        MakeBackup(fileName);
    m_window->MovieList->SaveToFile(fileName);
}

bool TMainDocuments::ConfirmAnsiLoss(const TMovieList &movies, const QString &fileName)
{
    const AnsiLoss::TReport loss = AnsiLoss::Check(movies, AnsiLoss::CatalogueFields(), true);
    if (loss.IsEmpty())
        return true;
    return ShowProgramMessage(AnsiLoss::Question(loss, fileName, QStringLiteral("speichern")), MessageKind::Confirmation,
                              {MessageCaption::Yes, MessageCaption::No})
        == AnswerYes;
}

void TMainDocuments::CatalogFileNameChange(TFileManager *, const QString &, bool &accept)
{
    UpdateCaption();
    m_window->FillDropDownLists();
    accept = true;
}

void TMainDocuments::CatalogModifiedChange(TFileManager *, bool modified)
{
    m_window->StatusPanels[1]->setText(modified ? QStringLiteral("modified") : QString());
}

void TMainDocuments::AddRecentFile(const QString &fileName)
{
    m_window->TBMRUList1->Add(fileName);
}

void TMainDocuments::PrepareSaveDialog()
{
    IFileDialog *dlg = m_window->FileManager->SaveDialog();
    if (!dlg)
        return;
    const QString name = m_window->FileManager->FileName();
    const QString ext = QFileInfo(name).suffix();
    // Lower case, so that a name typed without extension gets ".qxc" (the
    // document manager lowers a current file's ".QXC" as well).
    dlg->DefaultExt = name.isEmpty() ? QStringLiteral("qxc") : ext.toLower();
    if (TSettings *s = Settings())
        dlg->InitialDir = s->Folders[CatalogFolder].GetPath();
}

void TMainDocuments::UpdateCaption()
{
    const QString name = m_window->FileManager->FileName();
    m_window->setWindowTitle(QStringLiteral("vividReelstacker %1 - %2")
                                 .arg(m_window->VersionString,
                                      name.isEmpty() ? QStringLiteral("<untitled>") : name));
    QCoreApplication::setApplicationName(QStringLiteral("vividReelstacker"));
}

void TMainDocuments::GetCatalogFileName(QString &fileName) const
{
    fileName = m_window->FileManager->FileName();
}
