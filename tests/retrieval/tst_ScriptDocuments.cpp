/*
 * Exercises TScriptDocuments, the New, Open, Save, SaveAs and Properties commands of the script
 * editor, against a fake script window and scripted dialogs. Each test builds a DocumentsFixture,
 * which creates a temporary folder holding one Windows-1252 script with a header and lists that
 * folder as the host's script list. The commands then run through the fixture's TFileManager,
 * whose open and save dialogs are PickingDialogs. Questions go to a ScriptedBox that replies with
 * queued answers. The tests check what reaches the editor, the modified flag, the caption, the
 * host's current and selected entries, and the bytes written to disk.
 */
#include "ScriptEditorFixture.h"

#include "core/Cp1252.h"
#include "core/TextFileEncoding.h"
#include "core/IFileDialog.h"
#include "core/TFileManager.h"
#include "core/TSettings.h"
#include "retrieval/ScriptFiles.h"
#include "retrieval/TScriptDocuments.h"
#include "retrieval/TScriptInfo.h"
#include "retrieval/TScriptList.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QAction>
#include <QLabel>
#include <QToolBar>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

using namespace TestSupport;

namespace {
// A file dialog that "picks" Answer, or is cancelled when Answer is empty.
class PickingDialog : public IFileDialog
{
public:
    // File name the dialog returns; when empty, Execute reports a cancel and leaves FileName
    // untouched.
    QString Answer;
    // Counts Execute runs so a test can show that Save with a known file name skips the dialog.
    int calls = 0;
    QString initialDir;

    bool Execute() override
    {
        ++calls;
        // Records the folder the dialog was opened in, before any answer is given.
        initialDir = InitialDir;
        if (Answer.isEmpty())
            return false;
        FileName = Answer;
        return true;
    }
};

// The script window as the documents see it: the script list of a folder,
// whose rows are the entries with a file name.
class FakeHost : public IScriptDocumentHost
{
public:
    QWidget window;
    // Rebuilt by tests that add files after the fixture has scanned the folder, because the list
    // is read when it is made.
    std::unique_ptr<TScriptList> list;
    TScriptInfo *current = nullptr;
    // Row the fake list shows as selected; tests set it directly to simulate a selection made by
    // the user.
    TScriptInfo *selected = nullptr;
    // Counts deselections that ran the selection handler; a deselection with no selected row does
    // not count.
    int handlerRuns = 0;
    // Counts short-form info refreshes; long-form requests are ignored.
    int shortInfos = 0;
    QString caption;
    QStringList chain;
    std::function<bool(TScriptInfo &)> properties;

    QWidget *HostWindow() override { return &window; }
    TScriptList *HostScriptList() override { return list.get(); }
    TScriptInfo *HostCurrentScript() const override { return current; }
    void SetHostCurrentScript(TScriptInfo *info) override { current = info; }
    void DeselectScriptRows(bool runHandler) override
    {
        if (selected && runHandler)
            ++handlerRuns;
        selected = nullptr;
    }
    TScriptInfo *SelectScriptRow(const QString &fileName) override
    {
        // Unsaved entries have an empty FileName and are skipped, so a new script is never
        // matched. The comparison ignores letter case, and a failed search leaves the current
        // selection unchanged.
        for (int i = 0; i < list->Count(); ++i) {
            TScriptInfo *info = list->Items(i);
            if (!info->FileName.isEmpty() && info->GetFileName().compare(fileName, Qt::CaseInsensitive) == 0)
                return selected = info;
        }
        return nullptr;
    }
    void ShowScriptInfo(bool longForm) override
    {
        if (!longForm)
            ++shortInfos;
    }
    void SetHostCaption(const QString &text) override { caption = text; }
    QStringList ChainLines() const override { return chain; }
    void SetChainLines(const QStringList &lines) override { chain = lines; }
    bool ExecuteScriptProperties(TScriptInfo &info) override { return properties && properties(info); }
};

const QString CrLf = QStringLiteral("\r\n");
// Text the New command is expected to put in the editor; it has no trailing line break.
const QString NewScript = QStringLiteral("program DefaultScript;\r\nbegin\r\nend");

// Builds the header an unsaved entry with these two fields would get, so test files carry real
// headers without writing the format by hand.
QString headerOf(const QString &autor, const QString &titel)
{
    TScriptInfo info(nullptr, QString(), QString());
    info.Autor = autor;
    info.Titel = titel;
    return ScriptHeaderText(info);
}

struct DocumentsFixture {
    ScriptedBox box;
    FakeHost host;
    TPascalScripter engine;
    TScriptEditor *editor;
    PickingDialog *openDialog;
    PickingDialog *saveDialog;
    // Owns both dialogs through unique_ptr; openDialog and saveDialog are only borrowed pointers
    // kept for inspecting and scripting them.
    TFileManager files;
    std::unique_ptr<TScriptDocuments> docs;
    QStringList plainMessages;
    QString folder;

    // The editor is parented to the host window, so the window owns it; both are constructed
    // before editor because they are declared earlier.
    explicit DocumentsFixture(const QString &name)
        : editor(new TScriptEditor(&host.window, engine))
        , openDialog(new PickingDialog)
        , saveDialog(new PickingDialog)
        , files(&host.window, std::unique_ptr<IFileDialog>(openDialog), std::unique_ptr<IFileDialog>(saveDialog))
    {
        // Routes every question from the documents and the file manager to the scripted box, whose
        // answers queue holds the replies in order.
        SetFrmMessageBox(&box);
        files.SetMessageBox(&box);
        folder = makeTempDir(name);
        // Ensures a trailing slash so that path() can join file names by plain concatenation.
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        // a listed script with header and a Windows-1252 body
        writeFile(folder + QStringLiteral("listed.qxs"),
                  Cp1252::encode(headerOf(QStringLiteral("Jörg"), QStringLiteral("Gelistet"))
                                 + QStringLiteral("program Listed;\r\nbegin\r\n  s := 'äß€';\r\nend.\r\n")));
        // Scanned only after listed.qxs is written, so the list starts with that one entry.
        host.list = std::make_unique<TScriptList>(folder);
        docs = std::make_unique<TScriptDocuments>(nullptr, files, *editor, host);
        // Collects plain messages, which failed saves report through this hook instead of the box.
        docs->ShowMessage = [this](const QString &text) { plainMessages << text; };
    }
    ~DocumentsFixture()
    {
        // Destroys the documents while the box is still installed; without this reset the
        // destructor body would clear the box first and only then destroy the members.
        docs.reset();
        SetFrmMessageBox(nullptr);
    }
    QString path(const QString &name) const { return folder + name; }
    // Panel 1 shows the word "modified" while there are unsaved changes and is empty otherwise.
    QString modifiedPanel() const { return editor->StatusPanels[1]->text(); }
};
}

TEST(ScriptDocuments, DialogsAndCommands)
{
    DocumentsFixture f(QStringLiteral("docs-dialogs"));
    EXPECT_EQ(f.openDialog->Filter,
              QStringLiteral("Reelstacker Scripts (*.qxs)|*.qxs|Text Files|*.txt|Alle Dateien (*.*)|*.*"));
    EXPECT_EQ(f.saveDialog->DefaultExt, QStringLiteral("qxs"));
    QStringList captions;
    // Toolbar actions must appear in this order, one per command.
    for (QAction *a : f.docs->tbFile->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{"New", "Open", "Save", "SaveAs", "Properties"}));
    EXPECT_EQ(TScriptDocuments::CaptionFor(QString()), QStringLiteral("Reelstacker Script Editor - [untitled]"));
    EXPECT_EQ(TScriptDocuments::CaptionFor(QStringLiteral("a.qxs")), QStringLiteral("Reelstacker Script Editor - [a.qxs]"));
}

TEST(ScriptDocuments, NewScriptTwiceReusesItsEntry)
{
    DocumentsFixture f(QStringLiteral("docs-new"));
    const int entries = f.host.list->Count();
    // Pretending a row is selected lets the test show that New deselects it and runs the handler
    // once.
    f.host.selected = f.host.list->Items(0);
    // Answer 1 confirms the question about discarding the current script.
    f.box.answers = {1};
    f.docs->ActionFileNewExecute();
    EXPECT_EQ(f.box.texts.value(0), QStringLiteral("Aktuelles Script verwerfen und ein Neues anlegen?"));
    EXPECT_EQ(f.host.handlerRuns, 1);
    EXPECT_EQ(f.editor->Text(), NewScript);
    EXPECT_FALSE(f.editor->memScript->isUndoAvailable());
    EXPECT_FALSE(f.files.Modified());
    EXPECT_TRUE(f.modifiedPanel().isEmpty());
    EXPECT_EQ(f.host.caption, QStringLiteral("Reelstacker Script Editor - [untitled]"));
    ASSERT_NE(f.host.current, nullptr);
    TScriptInfo *made = f.host.current;
    EXPECT_TRUE(made->GetFileName().isEmpty());
    // New adds exactly one unsaved entry to the list.
    EXPECT_EQ(f.host.list->Count(), entries + 1);

    f.box.answers = {1};
    // A second New while the unsaved entry is current reuses it instead of adding another, so the
    // count stays at entries + 1.
    f.docs->ActionFileNewExecute();
    EXPECT_EQ(f.host.current, made);
    EXPECT_EQ(f.host.list->Count(), entries + 1);

    // "&Nein" keeps the script
    f.editor->SetText(QStringLiteral("program Kept;"));
    // Answer 2 declines, so New leaves both the text and its modified mark alone.
    f.box.answers = {2};
    f.docs->ActionFileNewExecute();
    EXPECT_EQ(f.editor->Text(), QStringLiteral("program Kept;"));
    EXPECT_TRUE(f.files.Modified());
}

TEST(ScriptDocuments, RefusedSaveQuestionKeepsEverything)
{
    DocumentsFixture f(QStringLiteral("docs-refused"));
    ASSERT_TRUE(f.files.Open(f.path(QStringLiteral("listed.qxs"))));
    f.editor->SetText(QStringLiteral("program Changed;"));
    const QString caption = f.host.caption;
    // With a named, modified file, New asks twice; cancelling the second question must abort the
    // whole command, leaving the file name and the caption as they were.
    f.box.answers = {1, 3}; // discard? yes; save first? "&Abbrechen"
    f.docs->ActionFileNewExecute();
    EXPECT_EQ(f.editor->Text(), QStringLiteral("program Changed;"));
    EXPECT_TRUE(f.files.Modified());
    EXPECT_EQ(f.files.FileName(), f.path(QStringLiteral("listed.qxs")));
    EXPECT_EQ(f.host.caption, caption);
}

TEST(ScriptDocuments, EditingMarksTheDocumentModified)
{
    DocumentsFixture f(QStringLiteral("docs-modified"));
    f.box.answers = {1};
    f.docs->ActionFileNewExecute();
    // An edit made directly in the Scintilla widget must also reach the modified flag and the
    // status panel.
    f.editor->memScript->insertAt(QStringLiteral("// x\r\n"), 1, 0);
    EXPECT_TRUE(f.files.Modified());
    EXPECT_EQ(f.modifiedPanel(), QStringLiteral("modified"));
}

TEST(ScriptDocuments, OpenAndSaveKeepWindows1252Text)
{
    DocumentsFixture f(QStringLiteral("docs-cp1252"));
    const QString file = f.path(QStringLiteral("listed.qxs"));
    const QByteArray original = readFile(file);
    f.openDialog->Answer = file;
    f.docs->ActionFileOpenExecute();
    EXPECT_EQ(f.editor->Text(), QString::fromUtf8("program Listed;\r\nbegin\r\n  s := 'äß€';\r\nend.\r\n"));
    EXPECT_FALSE(f.files.Modified());
    EXPECT_FALSE(f.editor->memScript->isUndoAvailable());
    EXPECT_EQ(f.docs->ScriptFileName, file);
    EXPECT_EQ(f.host.caption, TScriptDocuments::CaptionFor(file));
    ASSERT_NE(f.host.current, nullptr);
    EXPECT_EQ(f.host.current->Autor, QString::fromUtf8("Jörg"));
    EXPECT_EQ(f.host.selected, f.host.current);

    // Setting identical text still counts as a change, which forces the following Save to write
    // the file.
    f.editor->SetText(f.editor->Text());
    EXPECT_TRUE(f.files.Modified());
    f.docs->ActionFileSaveExecute();
    // Save with a known file name writes directly, without the dialog.
    EXPECT_EQ(f.saveDialog->calls, 0);
    EXPECT_FALSE(f.files.Modified());
    // Header and Windows-1252 body are written back byte for byte, so reading and writing loses
    // nothing.
    EXPECT_EQ(readFile(file), original);
}

// Scripts written by a Linux editor (UTF-8, with or without byte order
// mark) list and open beside the Windows-1252 one with the same header and
// text; OpenFile (a script given on the command line) opens them as the
// Open command does.
TEST(ScriptDocuments, Utf8AndWindows1252ScriptsListAndOpenAlike)
{
    DocumentsFixture f(QStringLiteral("docs-utf8"));
    const QString text = headerOf(QString::fromUtf8("Jörg"), QStringLiteral("Gelistet"))
                         + QString::fromUtf8("program Listed;\r\nbegin\r\n  s := 'äß€';\r\nend.\r\n");
    writeFile(f.path(QStringLiteral("utf8.qxs")), text.toUtf8());
    // Writes the UTF-8 byte order mark in front of the same UTF-8 text.
    writeFile(f.path(QStringLiteral("marked.qxs")), QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    f.host.list = std::make_unique<TScriptList>(f.folder);
    // The fixture's listed.qxs plus the two UTF-8 copies.
    ASSERT_EQ(f.host.list->Count(), 3);
    for (int i = 0; i < f.host.list->Count(); ++i)
        EXPECT_EQ(f.host.list->Items(i)->Autor, QString::fromUtf8("Jörg")) << f.host.list->Items(i)->FileName.toStdString();

    for (const char *name : {"listed.qxs", "utf8.qxs", "marked.qxs"}) {
        const QString file = f.path(QLatin1String(name));
        f.docs->OpenFile(file);
        EXPECT_EQ(f.editor->Text(), QString::fromUtf8("program Listed;\r\nbegin\r\n  s := 'äß€';\r\nend.\r\n")) << name;
        EXPECT_EQ(f.docs->ScriptFileName, file) << name;
        ASSERT_NE(f.host.selected, nullptr) << name;
        EXPECT_EQ(f.host.selected->GetFileName(), file) << name;
        EXPECT_FALSE(f.files.Modified()) << name;
    }
    // None of the three files caused a question or a warning.
    EXPECT_TRUE(f.box.texts.isEmpty());
}

// A Windows-1252 header whose bytes alone would pass for UTF-8 ("ï»¿" is
// the byte order mark's three bytes) lists as the editor reads the file:
// the body's umlaut makes the whole file Windows-1252.
TEST(ScriptDocuments, AHeaderReadsInTheEncodingOfTheWholeFile)
{
    DocumentsFixture f(QStringLiteral("docs-mixed"));
    const QString author = QString::fromUtf8("kopiï»¿n");
    const QByteArray bytes = Cp1252::encode(headerOf(author, QStringLiteral("Gemischt"))
                                            + QString::fromUtf8("program Mixed;\r\n// Größe\r\nbegin end.\r\n"));
    // Guards the test's premise: the body's Windows-1252 umlaut must make the whole file invalid
    // UTF-8, even though the header bytes alone would pass.
    ASSERT_FALSE(TextFileEncoding::IsValidUtf8(bytes.constData(), bytes.size()));
    writeFile(f.path(QStringLiteral("mixed.qxs")), bytes);
    f.host.list = std::make_unique<TScriptList>(f.folder);
    bool found = false;
    for (int i = 0; i < f.host.list->Count(); ++i)
        if (f.host.list->Items(i)->FileName == QStringLiteral("mixed.qxs")) {
            found = true;
            // The author reads back exactly as written, so the header was decoded as Windows-1252
            // together with the body.
            EXPECT_EQ(f.host.list->Items(i)->Autor, author);
        }
    EXPECT_TRUE(found);
}

TEST(ScriptDocuments, SavingTextTheFileCannotHoldAsksFirst)
{
    DocumentsFixture f(QStringLiteral("docs-lost"));
    const QString file = f.path(QStringLiteral("listed.qxs"));
    const QByteArray original = readFile(file);
    f.openDialog->Answer = file;
    f.docs->ActionFileOpenExecute();
    // The new text holds characters that Windows-1252 cannot store.
    f.editor->SetText(QString::fromUtf8("program Listed;\r\nbegin\r\n  s := 'Łódź';\r\nend.\r\n"));

    // "&Nein" (and Escape): nothing is written, the changes stay marked.
    f.box.answers = {2};
    // Before writing, Save warns with one question that names the affected line and asks whether
    // to save anyway.
    f.docs->ActionFileSaveExecute();
    ASSERT_EQ(f.box.texts.size(), 1);
    EXPECT_EQ(f.box.kinds.first(), 3);
    EXPECT_TRUE(f.box.texts.first().contains(QStringLiteral("\r\nZeile 19\r\n"))) << f.box.texts.first().toStdString();
    EXPECT_TRUE(f.box.texts.first().endsWith(QStringLiteral("Trotzdem speichern?")));
    // Declining leaves the file untouched.
    EXPECT_EQ(readFile(file), original);
    EXPECT_TRUE(f.files.Modified());

    // Confirming writes the file anyway; the expected line shows what the characters Windows-1252
    // cannot store become.
    f.box.answers = {1};
    f.docs->ActionFileSaveExecute();
    EXPECT_TRUE(readFile(file).contains("s := '?\xF3" "d?';"));
    EXPECT_FALSE(f.files.Modified());
}

TEST(ScriptDocuments, OpenRemembersTheScriptsFolder)
{
    DocumentsFixture f(QStringLiteral("docs-folder"));
    auto settings = std::make_unique<TSettings>();
    // Folder slot 7 is set to remember its path, starting at the fixture folder.
    settings->Folders[7].Kind = fkRemember;
    settings->Folders[7].Path = f.folder;
    // Settings are global, so the test installs them here and removes them at the end.
    SetSettings(std::move(settings));
    const QString other = makeTempDir(QStringLiteral("docs-folder-other"));
    const QString file = QDir(other).filePath(QStringLiteral("elsewhere.qxs"));
    writeFile(file, "program Elsewhere;\r\n");
    f.openDialog->Answer = file;
    f.docs->ActionFileOpenExecute();
    // The open dialog starts in the remembered folder.
    EXPECT_EQ(QDir(f.openDialog->initialDir), QDir(f.folder));
    // After opening, the slot holds the folder of the file just opened.
    EXPECT_EQ(QDir(Settings()->Folders[7].Path), QDir(other));
    // not in the list: a new entry stands for it
    ASSERT_NE(f.host.current, nullptr);
    // No listed row matched the file, so nothing is selected, yet a current entry still exists.
    EXPECT_EQ(f.host.selected, nullptr);
    SetSettings(nullptr);
}

TEST(ScriptDocuments, SaveAsWritesHeaderAndMovesTheEntry)
{
    DocumentsFixture f(QStringLiteral("docs-saveas"));
    f.openDialog->Answer = f.path(QStringLiteral("listed.qxs"));
    f.docs->ActionFileOpenExecute();
    TScriptInfo *entry = f.host.current;
    ASSERT_NE(entry, nullptr);
    f.host.properties = [](TScriptInfo &info) {
        info.Autor = QStringLiteral("Neu");
        return true;
    };
    const int infos = f.host.shortInfos;
    // A confirmed properties dialog marks the document modified and refreshes the short info once.
    f.docs->ActionFilePropertiesExecute();
    EXPECT_TRUE(f.files.Modified());
    EXPECT_EQ(f.host.shortInfos, infos + 1);

    const QString target = f.path(QStringLiteral("moved.qxs"));
    f.saveDialog->Answer = target;
    // Selecting the entry shows that SaveAs deselects it once the entry moves to the new name.
    f.host.selected = entry;
    f.docs->ActionFileSaveAsExecute();
    EXPECT_FALSE(f.files.Modified());
    EXPECT_EQ(f.host.selected, nullptr);
    // The entry is updated in place: FileName holds only the bare name and Folder holds the
    // directory.
    EXPECT_EQ(entry->FileName, QStringLiteral("moved.qxs"));
    EXPECT_EQ(QDir(entry->Folder), QDir(f.folder));
    EXPECT_EQ(f.host.current, entry);
    EXPECT_EQ(f.host.caption, TScriptDocuments::CaptionFor(target));
    const QString written = Cp1252::decode(readFile(target));
    // The file starts with the header built from the edited entry, followed by the unchanged body.
    EXPECT_EQ(written, ScriptHeaderText(*entry) + QString::fromUtf8("program Listed;\r\nbegin\r\n  s := 'äß€';\r\nend.\r\n"));
    EXPECT_TRUE(written.contains(QStringLiteral("\r\nAutor=Neu\r\n")));

    // reopened, the editor shows the body without the header
    f.editor->SetText(QString());
    // Clearing the flag keeps Open from asking about unsaved text.
    f.files.SetModified(false);
    ASSERT_TRUE(f.files.Open(target));
    // Opening strips the header, so the editor's first line is the program line.
    EXPECT_EQ(f.editor->Lines().first(), QStringLiteral("program Listed;"));
}

TEST(ScriptDocuments, NewScriptSavedForTheFirstTime)
{
    DocumentsFixture f(QStringLiteral("docs-first"));
    f.box.answers = {1};
    f.docs->ActionFileNewExecute();
    const QString target = f.path(QStringLiteral("first.qxs"));
    f.saveDialog->Answer = target;
    // An unsaved script has no name, so Save falls through to the dialog exactly once.
    f.docs->ActionFileSaveExecute();
    EXPECT_EQ(f.saveDialog->calls, 1);
    EXPECT_EQ(f.docs->ScriptFileName, target);
    EXPECT_EQ(f.host.caption, TScriptDocuments::CaptionFor(target));
    ASSERT_NE(f.host.current, nullptr);
    EXPECT_EQ(f.host.current->FileName, QStringLiteral("first.qxs"));
    // A line break is appended after the last line of NewScript when it is written.
    EXPECT_EQ(Cp1252::decode(readFile(target)), ScriptHeaderText(*f.host.current) + NewScript + CrLf);
}

TEST(ScriptDocuments, ScriptOfOtherLetterCaseLoadsAndSavesLikeAnyScript)
{
    DocumentsFixture f(QStringLiteral("docs-case"));
    const QString file = f.path(QStringLiteral("UPPER.QXS"));
    writeFile(file, "program Upper;\r\n");
    f.editor->SetText(QStringLiteral("program Before;"));
    f.files.SetModified(false);
    // Upper-case extension still loads as a script into the editor.
    ASSERT_TRUE(f.files.Open(file));
    EXPECT_EQ(f.editor->Text(), QStringLiteral("program Upper;\r\n"));
    EXPECT_FALSE(f.files.Modified());
    EXPECT_EQ(f.docs->ScriptFileName, file);

    // Saving writes the editor's lines, not an empty file or a refusal.
    f.editor->SetText(QStringLiteral("program Changed;"));
    // Forces the modified flag so that Save actually writes the file.
    f.files.SetModified(true);
    ASSERT_TRUE(f.files.Save());
    EXPECT_TRUE(Cp1252::decode(readFile(file)).contains(QStringLiteral("program Changed;")));
}

TEST(ScriptDocuments, ChainDocumentsKeepTheEditorText)
{
    DocumentsFixture f(QStringLiteral("docs-chain"));
    const QString file = f.path(QStringLiteral("kette.qxv"));
    // Each chain line is a script path, an '@' and 51 digits.
    const QString step1 = QStringLiteral("C:\\Scripts\\a.qxs@") + QString(51, QLatin1Char('1'));
    const QString step2 = QStringLiteral("C:\\Scripts\\b.qxs@") + QString(51, QLatin1Char('0'));
    writeFile(file, Cp1252::encode(headerOf(QStringLiteral("K"), QStringLiteral("Kette")) + step1 + CrLf + step2));
    f.editor->SetText(QStringLiteral("program Editor;"));
    f.files.SetModified(false);
    ASSERT_TRUE(f.files.Open(file));
    // A chain file fills the host's chain lines and leaves the editor text alone.
    EXPECT_EQ(f.editor->Text(), QStringLiteral("program Editor;"));
    EXPECT_EQ(f.host.chain, (QStringList{step1, step2}));

    // Dropping a step from the host's chain must be reflected in the next save.
    f.host.chain.removeLast();
    f.files.SetModified(true);
    f.docs->ActionFileSaveExecute();
    ASSERT_NE(f.host.current, nullptr);
    // Saving a chain writes the header followed by each remaining chain line ending in CRLF.
    EXPECT_EQ(Cp1252::decode(readFile(file)), ScriptHeaderText(*f.host.current) + step1 + CrLf);
    EXPECT_FALSE(f.files.Modified());
}

TEST(ScriptDocuments, UnreadableFileTakesItsNameAndKeepsTheText)
{
    DocumentsFixture f(QStringLiteral("docs-unreadable"));
    f.editor->SetText(QStringLiteral("program Kept;"));
    // Answer 2 declines saving the typed text; the second message that follows reports the
    // unreadable file.
    f.box.answers = {2}; // do not save the typed text
    const QString missing = f.path(QStringLiteral("missing.qxs"));
    // Open still succeeds, taking the missing file's name while keeping the editor's text, now
    // marked unmodified.
    ASSERT_TRUE(f.files.Open(missing));
    ASSERT_EQ(f.box.texts.size(), 2);
    EXPECT_EQ(f.box.kinds.at(1), 1);
    EXPECT_TRUE(f.box.texts.at(1).contains(QStringLiteral("missing.qxs")));
    EXPECT_EQ(f.editor->Text(), QStringLiteral("program Kept;"));
    EXPECT_FALSE(f.files.Modified());
    EXPECT_EQ(f.docs->ScriptFileName, missing);
    EXPECT_EQ(f.host.caption, TScriptDocuments::CaptionFor(missing));
}

TEST(ScriptDocuments, FailedSaveKeepsTheChangesMarked)
{
    DocumentsFixture f(QStringLiteral("docs-failed"));
    f.box.answers = {1};
    f.docs->ActionFileNewExecute();
    f.editor->SetText(QStringLiteral("program Unsaved;"));
    // no such folder, and a file of another kind
    for (const QString &target : {f.path(QStringLiteral("no/such/folder/x.qxs")), f.path(QStringLiteral("notes.txt"))}) {
        f.plainMessages.clear();
        f.saveDialog->Answer = target;
        f.docs->ActionFileSaveAsExecute();
        // Each failure produces exactly one plain message; no file is created and the changes stay
        // marked.
        EXPECT_EQ(f.plainMessages.size(), 1) << target.toStdString();
        EXPECT_TRUE(f.files.Modified()) << target.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target)) << target.toStdString();
        EXPECT_EQ(f.modifiedPanel(), QStringLiteral("modified"));
    }
}
