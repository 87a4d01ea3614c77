/*
 * Keeps one script or chain document in step with the window's file manager, editor and script
 * list. The constructor installs the open and save dialogs and the New, Open and Save handlers on
 * the manager, and makes every editor change mark the document modified. The manager then calls
 * the ScriptFile… handlers, which move text between the file and either the editor or the chain
 * page, reset the modified state and select or create the matching list entry. The tool bar
 * commands wrap the manager's calls and refresh the caption afterwards; the destructor removes the
 * handlers again from whichever of the manager and editor is still alive.
 */
#include "retrieval/TScriptDocuments.h"

#include "core/Cp1252.h"
#include "core/TextFileEncoding.h"
#include "core/IFileDialog.h"
#include "core/AnsiLoss.h"
#include "core/IMessageBox.h"
#include "core/TFileManager.h"
#include "core/TSettings.h"
#include "retrieval/ScriptFiles.h"
#include "retrieval/TScriptEditor.h"
#include "retrieval/TScriptInfo.h"
#include "retrieval/TScriptList.h"
#include "kit/TQtFileDialog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QToolBar>
#include <QVariant>

namespace {
// Compared with IMessageBox::Execute's result for the Yes/No question of the New command.
constexpr int AnswerYes = 1;
// The folder setting of the scripts folder.
constexpr int ScriptsFolder = 7;

// Every saved line, the last one included, ends with this break.
const QString CrLf = QStringLiteral("\r\n");


// May return null; every caller checks it before use and then skips its question or message.
IMessageBox *messageBox()
{
    return frmMessageBox();
}
}

TScriptDocuments::TScriptDocuments(QObject *parent, TFileManager &fileManager, TScriptEditor &editor,
                                   IScriptDocumentHost &host)
    : QObject(parent)
    , m_files(fileManager)
    , m_editor(editor)
    , m_host(host)
    , m_filesAlive(&fileManager)
    , m_editorAlive(&editor)
{
    // Default message output, parented to the host window; callers may replace it.
    ShowMessage = [this](const QString &text) {
        QMessageBox::information(m_host.HostWindow(), QString(), text);
    };
    // Dialogs the manager already holds are kept; only missing ones are created, with the host
    // window as parent.
    if (!m_files.OpenDialog())
        m_files.SetOpenDialog(std::make_unique<TQtFileDialog>(TQtFileDialog::OpenMode, m_host.HostWindow()));
    if (!m_files.SaveDialog())
        m_files.SetSaveDialog(std::make_unique<TQtFileDialog>(TQtFileDialog::SaveMode, m_host.HostWindow()));
    // Both dialogs, whether created here or not, get the script filter and the default extension.
    for (IFileDialog *dialog : {m_files.OpenDialog(), m_files.SaveDialog()}) {
        dialog->Filter = FileFilter();
        dialog->DefaultExt = QStringLiteral("qxs");
    }
    m_files.OnNew = [this](TFileManager *, const QString &name, bool &accept) { ScriptFileNew(name, accept); };
    m_files.OnOpen = [this](TFileManager *, const QString &name, bool &accept) { ScriptFileOpen(name, accept); };
    m_files.OnSave = [this](TFileManager *, const QString &name, bool &accept) { ScriptFileSave(name, accept); };
    m_files.OnModifiedChange = [this](TFileManager *, bool modified) { ScriptFileModifiedChange(modified); };
    // Every editor text change, including one made by SetText in the handlers below, sets the
    // manager's modified flag; those handlers therefore reset it after loading.
    m_editor.OnChange = [this] { m_files.SetModified(true); };
    createActions();
}

TScriptDocuments::~TScriptDocuments()
{
    // The QPointers are null once the window has freed the manager or editor, so only a live
    // object has its handlers cleared.
    if (m_editorAlive)
        m_editor.OnChange = nullptr;
    if (m_filesAlive) {
        m_files.OnNew = nullptr;
        m_files.OnOpen = nullptr;
        m_files.OnSave = nullptr;
        m_files.OnModifiedChange = nullptr;
    }
}

void TScriptDocuments::createActions()
{
    auto make = [this](const char *name, const QString &caption, void (TScriptDocuments::*handler)()) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    ActionFileNew = make("ActionFileNew", QStringLiteral("New"), &TScriptDocuments::ActionFileNewExecute);
    ActionFileOpen = make("ActionFileOpen", QStringLiteral("Open"), &TScriptDocuments::ActionFileOpenExecute);
    ActionFileSave = make("ActionFileSave", QStringLiteral("Save"), &TScriptDocuments::ActionFileSaveExecute);
    ActionFileSaveAs = make("ActionFileSaveAs", QStringLiteral("SaveAs"), &TScriptDocuments::ActionFileSaveAsExecute);
    ActionFileProperties = make("ActionFileProperties", QStringLiteral("Properties"),
                                &TScriptDocuments::ActionFilePropertiesExecute);
    // Parented to the host window, not to this object, so the window's tool bar area can take it.
    tbFile = new QToolBar(m_host.HostWindow());
    tbFile->setObjectName(QStringLiteral("tbFile"));
    // shown by the window, in its tool bar area, on the editor page only
    tbFile->hide();
    tbFile->setMovable(false);
    tbFile->setFloatable(false);
    tbFile->addActions({ActionFileNew, ActionFileOpen, ActionFileSave, ActionFileSaveAs, ActionFileProperties});
}

QString TScriptDocuments::FileFilter()
{
    // Entries alternate description and pattern, separated by "|".
    return QStringLiteral("Reelstacker Scripts (*.qxs)|*.qxs|Text Files|*.txt|Alle Dateien (*.*)|*.*");
}

QString TScriptDocuments::CaptionFor(const QString &scriptFileName)
{
    return QStringLiteral("Reelstacker Script Editor - [%1]")
        .arg(scriptFileName.isEmpty() ? QStringLiteral("untitled") : scriptFileName);
}

void TScriptDocuments::UpdateCaption()
{
    m_host.SetHostCaption(CaptionFor(ScriptFileName));
}

bool TScriptDocuments::SelectScript(const QString &fileName)
{
    // Rows are deselected without their selection handler, so choosing the row below does not
    // reload a script.
    m_host.DeselectScriptRows(false);
    // An empty name selects no row and goes straight to the list lookup.
    TScriptInfo *info = fileName.isEmpty() ? nullptr : m_host.SelectScriptRow(fileName);
    const bool found = info != nullptr;
    if (!info) {
        // No row matched: the entry is looked up by file name in the list and, failing that, a new
        // entry is appended. Without a list the current script becomes null.
        TScriptList *list = m_host.HostScriptList();
        if (list) {
            info = list->FindByFileName(fileName);
            if (!info)
                info = list->AddScript();
        }
    }
    m_host.SetHostCurrentScript(info);
    m_host.ShowScriptInfo(false);
    // True only when a row of the list matched; a lookup or a newly added entry gives false.
    return found;
}

// --- document manager handlers

void TScriptDocuments::ScriptFileNew(const QString &fileName, bool &accept)
{
    accept = true;
    m_editor.SetText(QStringLiteral("program DefaultScript;\r\nbegin\r\nend"));
    // Undo history is emptied after the new text, so undo cannot bring back the previous document.
    m_editor.ClearUndo();
    // Must follow SetText, whose change notification has just marked the document modified.
    m_files.SetModified(false);
    ScriptFileName = fileName;
    SelectScript(fileName);
}

void TScriptDocuments::ScriptFileOpen(const QString &fileName, bool &accept)
{
    accept = true;
    QFile file(fileName);
    // A file that cannot be opened leaves editor and chain page unchanged; the name, caption and
    // unmodified state below still follow fileName.
    if (!file.open(QIODevice::ReadOnly)) {
        if (IMessageBox *box = messageBox())
            box->Execute(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2")
                             .arg(QDir::toNativeSeparators(fileName), file.errorString()),
                         MessageKind::Error, QList<QVariant>{MessageCaption::Ok});
    } else {
        const QString body = ScriptBody(TextFileEncoding::Decode(file.readAll()));
        const ScriptDocumentKind kind = DocumentKindOf(fileName);
        // A file of neither kind is read but its body goes nowhere.
        if (kind == ScriptDocumentKind::Script)
            m_editor.SetText(body);
        else if (kind == ScriptDocumentKind::Chain)
            m_host.SetChainLines(ChainSteps(body));
    }
    m_editor.ClearUndo();
    m_files.SetModified(false);
    ScriptFileName = fileName;
    UpdateCaption();
}

void TScriptDocuments::ScriptFileSave(const QString &fileName, bool &accept)
{
    accept = true;
    const ScriptDocumentKind kind = DocumentKindOf(fileName);
    if (kind == ScriptDocumentKind::Other) {
        // Writing an empty file in place of an unknown document would destroy
        // what the file held; only the two document kinds are written.
        ShowMessage(QStringLiteral("Die Datei \"%1\" wurde nicht gespeichert: nur Skripte (*.qxs) und "
                                   "Skriptketten (*.qxv) können gespeichert werden.")
                        .arg(QDir::toNativeSeparators(fileName)));
        accept = false;
        return;
    }
    // Text typed before any script was chosen gets an entry of its own.
    if (!m_host.HostCurrentScript())
        SelectScript(fileName);
    TScriptInfo *info = m_host.HostCurrentScript();
    // The header of the current entry comes first; without an entry the file holds only the lines.
    QString text = info ? ScriptHeaderText(*info) : QString();
    const QStringList lines = kind == ScriptDocumentKind::Script ? m_editor.Lines() : m_host.ChainLines();
    // Example: lines "begin" and "end" give header + "begin\r\nend\r\n".
    for (const QString &line : lines)
        text += line + CrLf;

    // Text the 8-bit file cannot hold would become "?": the user decides;
    // a refusal leaves the changes marked as unsaved.
    const QList<int> lost = AnsiLoss::LinesConcerned(text);
    if (!lost.isEmpty()) {
        IMessageBox *box = messageBox();
        // Without a message box the save goes ahead despite the loss; with one, any answer but 1
        // cancels the save.
        if (box
            && box->Execute(AnsiLoss::TextQuestion(lost, fileName, QStringLiteral("speichern")), 3,
                            {QStringLiteral("&Ja"), QStringLiteral("&Nein")})
                   != 1) {
            accept = false;
            return;
        }
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place; the fallback writes directly where no temporary file can
    // be created.
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true);
    const QByteArray bytes = Cp1252::encode(text);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // The changes stay marked as unsaved, so they are not lost unnoticed.
        ShowMessage(QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: %2")
                        .arg(QDir::toNativeSeparators(fileName), file.errorString()));
        accept = false;
        return;
    }
    // The entry's information is saved only after the file itself was written.
    if (info)
        info->SaveInfo(fileName);
    ScriptFileName = fileName;
    SelectScript(fileName);
}

void TScriptDocuments::ScriptFileModifiedChange(bool modified)
{
    m_editor.SetModifiedPanel(modified);
}

// --- commands

void TScriptDocuments::ActionFileNewExecute()
{
    IMessageBox *box = messageBox();
    if (box && box->Execute(QStringLiteral("Aktuelles Script verwerfen und ein Neues anlegen?"), MessageKind::Confirmation,
                            QList<QVariant>{MessageCaption::Yes, MessageCaption::No})
                   == AnswerYes) {
        // Runs the list's selection handler for a row that was selected, then lets the manager
        // start the new document.
        m_host.DeselectScriptRows(true);
        m_files.New();
    }
    // The caption is refreshed whether or not the user confirmed.
    UpdateCaption();
}

void TScriptDocuments::ActionFileOpenExecute()
{
    TSettings *settings = Settings();
    // The dialog starts in the remembered scripts folder when settings exist.
    if (settings && m_files.OpenDialog())
        m_files.OpenDialog()->InitialDir = settings->Folders[ScriptsFolder].GetPath();
    if (!m_files.OpenWithDialog())
        return;
    takeOpenedFile();
}

void TScriptDocuments::OpenFile(const QString &fileName)
{
    if (!fileName.isEmpty() && m_files.Open(fileName))
        takeOpenedFile();
}

void TScriptDocuments::takeOpenedFile()
{
    // Selects the row of the file just opened and remembers its folder as the scripts folder for
    // the next Open.
    SelectScript(m_files.FileName());
    if (TSettings *settings = Settings())
        settings->Folders[ScriptsFolder].RememberPath(QFileInfo(m_files.FileName()).absolutePath());
}

void TScriptDocuments::ActionFileSaveExecute()
{
    m_files.Save();
    UpdateCaption();
}

void TScriptDocuments::ActionFileSaveAsExecute()
{
    // After a successful Save As the list rows are deselected without the selection handler.
    if (m_files.SaveAs())
        m_host.DeselectScriptRows(false);
    UpdateCaption();
}

void TScriptDocuments::ActionFilePropertiesExecute()
{
    TScriptInfo *info = m_host.HostCurrentScript();
    if (info && m_host.ExecuteScriptProperties(*info)) {
        // Confirmed header values are part of the saved file, so the document counts as modified.
        m_files.SetModified(true);
        m_host.ShowScriptInfo(false);
    }
}
