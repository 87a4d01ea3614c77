/*
 * Drives TFileManager through New, Open, Save, SaveAs and Close with a scripted message box and
 * scripted file dialogs, then checks a log of which events fired, in which order, with which name
 * and accept flag, and whether the manager was modified at that moment. The Fixture wires every
 * handler to a logger and can make the handlers refuse or make the Save handler throw. Answers 1,
 * 2 and 3 are treated by the cases as Ja, Nein and Abbrechen, and an exhausted script returns 0,
 * treated as Escape.
 */
#include "core/IFileDialog.h"
#include "core/IMessageBox.h"
#include "core/TFileManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Answers the save question from a script; records what it was asked.
class ScriptedMessageBox : public IMessageBox
{
public:
    // Answers are used front first, one per question.
    std::deque<int> answers;
    int calls = 0;
    QString lastText;
    int lastKind = -1;
    // The text, kind and buttons of the last question are kept so a test can check how it was
    // asked.
    QList<QVariant> lastButtons;

    int Execute(const QString &text, int kind, const QList<QVariant> &buttons) override
    {
        ++calls;
        lastText = text;
        lastKind = kind;
        lastButtons = buttons;
        if (answers.empty())
            return 0;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
};

// A file dialog that "picks" Answer, or is cancelled when Answer is empty.
class ScriptedFileDialog : public IFileDialog
{
public:
    QString Answer;
    int calls = 0;
    // Set before Answer overwrites FileName, so it shows what the manager suggested.
    QString proposed; // FileName as the dialog was opened with it

    bool Execute() override
    {
        ++calls;
        proposed = FileName;
        // An empty Answer cancels and leaves FileName as it was.
        if (Answer.isEmpty())
            return false;
        FileName = Answer;
        return true;
    }
};

// A manager with scripted dialogs, a scripted message box and handlers that
// log every event with the manager's state at that moment.
struct Fixture {
    ScriptedMessageBox box;
    // Raw pointers stay with the test after fm takes ownership through unique_ptr, so the dialogs
    // can be scripted and inspected while fm lives. They are declared before fm so they exist when
    // fm is built.
    ScriptedFileDialog *open = new ScriptedFileDialog;
    ScriptedFileDialog *save = new ScriptedFileDialog;
    TFileManager fm{nullptr, std::unique_ptr<IFileDialog>(open), std::unique_ptr<IFileDialog>(save)};
    std::vector<std::string> log;
    bool refuse = false;       // handlers set Accept to false
    bool throwOnSave = false;

    Fixture()
    {
        fm.SetMessageBox(&box);
        auto logger = [this](const char *what) {
            // Logs "what(name)", adding " accept=false" when the flag arrived false and "
            // modified" when the manager was modified at that moment. A throwing Save leaves
            // before refuse is applied.
            return [this, what](TFileManager *sender, const QString &name, bool &accept) {
                EXPECT_EQ(sender, &fm);
                log.push_back(std::string(what) + "(" + name.toStdString() + ")"
                              + (accept ? "" : " accept=false") + (fm.Modified() ? " modified" : ""));
                if (std::string(what) == "Save" && throwOnSave)
                    throw std::runtime_error("cannot write");
                if (refuse)
                    accept = false;
            };
        };
        fm.OnNew = logger("New");
        fm.OnOpen = logger("Open");
        fm.OnSave = logger("Save");
        fm.OnFileNameChange = logger("Name");
        fm.OnModifiedChange = [this](TFileManager *, bool m) { log.push_back(m ? "Modified(1)" : "Modified(0)"); };
    }

    // A document that is named and modified, with the log emptied.
    void namedAndModified(const QString &name)
    {
        // On a fresh, unmodified fixture this Open asks no question; the log is cleared so that
        // only the test's own events remain.
        fm.Open(name);
        fm.SetModified(true);
        log.clear();
    }
};

using Log = std::vector<std::string>;

TEST(TFileManager, StartsUntitledAndUnmodifiedWithTheGermanPrompt)
{
    Fixture f;
    EXPECT_TRUE(f.fm.FileName().isEmpty());
    EXPECT_FALSE(f.fm.Modified());
    EXPECT_EQ(f.fm.Prompt, QString::fromUtf8("Die Datei wurde verändert. Jetzt speichern?"));
}

TEST(TFileManager, OpenOfAnUnmodifiedDocumentFiresOpenThenNameOnce)
{
    Fixture f;
    EXPECT_TRUE(f.fm.Open("/data/Filme.qxc"));
    // With a name given and nothing modified, there is no question and no dialog: only Open, then
    // Name.
    EXPECT_EQ(f.log, (Log{"Open(/data/Filme.qxc)", "Name(/data/Filme.qxc)"}));
    EXPECT_EQ(f.fm.FileName(), "/data/Filme.qxc");
    EXPECT_FALSE(f.fm.Modified());
    EXPECT_EQ(f.box.calls, 0);
    EXPECT_EQ(f.open->calls, 0);
}

TEST(TFileManager, OpenClearsModifiedBeforeItsEvents)
{
    Fixture f;
    f.fm.SetModified(true);
    f.box.answers = {2}; // "&Nein"
    f.log.clear();
    EXPECT_TRUE(f.fm.Open("a.qxc"));
    // After Nein, Modified(0) fires before Open, so the Open handler already sees the document
    // unmodified.
    EXPECT_EQ(f.log, (Log{"Modified(0)", "Open(a.qxc)", "Name(a.qxc)"}));
}

TEST(TFileManager, OpenWithAnEmptyNameRunsTheOpenDialog)
{
    Fixture f;
    // The dialog is opened with an empty FileName despite the leftover, and a cancel returns false
    // with no events and no name change.
    f.open->FileName = "left over";
    EXPECT_FALSE(f.fm.Open(QString()));
    EXPECT_EQ(f.open->calls, 1);
    EXPECT_TRUE(f.open->proposed.isEmpty());
    EXPECT_TRUE(f.log.empty());
    EXPECT_TRUE(f.fm.FileName().isEmpty());

    f.open->Answer = "/data/picked.qxc";
    EXPECT_TRUE(f.fm.OpenWithDialog());
    EXPECT_EQ(f.open->calls, 2);
    EXPECT_EQ(f.log, (Log{"Open(/data/picked.qxc)", "Name(/data/picked.qxc)"}));
}

TEST(TFileManager, TheSaveQuestionIsAConfirmationWithJaNeinAbbrechen)
{
    Fixture f;
    f.fm.SetModified(true);
    f.fm.Prompt = "Speichern?";
    EXPECT_FALSE(f.fm.CanClose());
    EXPECT_EQ(f.box.calls, 1);
    EXPECT_EQ(f.box.lastText, "Speichern?");
    // With no answer scripted the box returns 0, so CanClose refuses.
    EXPECT_EQ(f.box.lastKind, 3);
    EXPECT_EQ(f.box.lastButtons, (QList<QVariant>{0, 1, 3}));
}

TEST(TFileManager, NewOnAModifiedDocumentFollowsTheAnswer)
{
    struct Case {
        const char *what;
        int answer;
        bool result;
        Log log;
        bool modifiedAfter;
        QString nameAfter;
    };
    // Abbrechen and Escape both cancel and keep the name and the flag. Nein drops the changes. Ja
    // saves under the existing name, and the Save handler still sees the document modified.
    const std::vector<Case> cases = {
        {"Abbrechen", 3, false, {}, true, "a.qxc"},
        {"Escape", 0, false, {}, true, "a.qxc"},
        {"Nein", 2, true, {"Modified(0)", "New()", "Name()"}, false, ""},
        {"Ja saves the named document first", 1, true,
         {"Save(a.qxc) modified", "Modified(0)", "New()", "Name()"}, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.namedAndModified("a.qxc");
        f.box.answers = {c.answer};
        EXPECT_EQ(f.fm.New(), c.result);
        EXPECT_EQ(f.log, c.log);
        EXPECT_EQ(f.fm.Modified(), c.modifiedAfter);
        EXPECT_EQ(f.fm.FileName(), c.nameAfter);
        // No case opens the save dialog, since the document already has a name.
        EXPECT_EQ(f.save->calls, 0);
    }
}

TEST(TFileManager, JaOnAnUntitledDocumentAsksForANameAndItsCancelCancelsNew)
{
    Fixture f;
    f.fm.SetModified(true);
    f.log.clear();
    f.box.answers = {1};
    // Ja on an untitled document opens the save dialog, and cancelling it cancels New with no
    // events while the flag stays set.
    EXPECT_FALSE(f.fm.New());
    EXPECT_EQ(f.save->calls, 1);
    EXPECT_TRUE(f.log.empty());
    EXPECT_TRUE(f.fm.Modified());

    f.box.answers = {1};
    f.save->Answer = "/data/neu.qxc";
    EXPECT_TRUE(f.fm.New());
    // Once a name is picked, Save and Name both fire while still modified; only then Modified(0),
    // followed by New's own events.
    EXPECT_EQ(f.log, (Log{"Save(/data/neu.qxc) modified", "Name(/data/neu.qxc) modified", "Modified(0)",
                          "New()", "Name()"}));
}

TEST(TFileManager, OpenAndCloseAskTheSameQuestion)
{
    Fixture f;
    f.namedAndModified("a.qxc");
    f.box.answers = {3};
    // Abbrechen keeps the old name; Close asks the same question and is cancelled the same way.
    EXPECT_FALSE(f.fm.Open("b.qxc"));
    EXPECT_EQ(f.fm.FileName(), "a.qxc");
    f.box.answers = {3};
    EXPECT_FALSE(f.fm.Close());
    EXPECT_EQ(f.box.calls, 2);
    EXPECT_TRUE(f.log.empty());
    EXPECT_TRUE(f.fm.Modified());
}

TEST(TFileManager, SaveOfANamedDocumentSavesWithoutDialogThenClearsModified)
{
    Fixture f;
    f.namedAndModified("a.qxc");
    EXPECT_TRUE(f.fm.Save());
    // Save fires while still modified, and Modified(0) follows it; neither dialog nor question is
    // used.
    EXPECT_EQ(f.log, (Log{"Save(a.qxc) modified", "Modified(0)"}));
    EXPECT_EQ(f.save->calls, 0);
    EXPECT_EQ(f.box.calls, 0);
}

TEST(TFileManager, SaveOfAnUntitledDocumentIsSaveAs)
{
    Fixture f;
    f.save->Answer = "/data/x.qxc";
    EXPECT_TRUE(f.fm.Save());
    EXPECT_EQ(f.save->calls, 1);
    // An untitled Save goes through the save dialog. Nothing was modified, so no Modified event
    // follows Save and Name.
    EXPECT_EQ(f.log, (Log{"Save(/data/x.qxc)", "Name(/data/x.qxc)"}));
}

TEST(TFileManager, SaveAsProposesTheFilePartAndCancelChangesNothing)
{
    Fixture f;
    f.namedAndModified("/data/alt/Filme.qxc");
    EXPECT_FALSE(f.fm.SaveAs());
    // Only the file part, without its folder, is proposed; a cancel changes nothing and fires
    // nothing.
    EXPECT_EQ(f.save->proposed, "Filme.qxc");
    EXPECT_EQ(f.fm.FileName(), "/data/alt/Filme.qxc");
    EXPECT_TRUE(f.fm.Modified());
    EXPECT_TRUE(f.log.empty());
}

TEST(TFileManager, SaveAsTakesTheNameBeforeSavingAndClearsModifiedLast)
{
    Fixture f;
    f.namedAndModified("/data/alt/Filme.qxc");
    f.save->Answer = "/data/neu/Filme2.qxc";
    EXPECT_TRUE(f.fm.SaveAs());
    EXPECT_EQ(f.log, (Log{"Save(/data/neu/Filme2.qxc) modified", "Name(/data/neu/Filme2.qxc) modified",
                          "Modified(0)"}));
    EXPECT_EQ(f.fm.FileName(), "/data/neu/Filme2.qxc");
}

TEST(TFileManager, RefusingHandlers)
{
    {
        SCOPED_TRACE("Save As keeps the new name, the modified flag and skips the name event");
        Fixture f;
        f.namedAndModified("a.qxc");
        f.refuse = true;
        f.save->Answer = "b.qxc";
        EXPECT_FALSE(f.fm.SaveAs());
        // When Save is refused, the new name is already taken, yet no Name event fires and the
        // flag stays set.
        EXPECT_EQ(f.log, (Log{"Save(b.qxc) modified"}));
        EXPECT_EQ(f.fm.FileName(), "b.qxc");
        EXPECT_TRUE(f.fm.Modified());
    }
    {
        SCOPED_TRACE("a refused Save leaves the changes marked unsaved");
        Fixture f;
        f.namedAndModified("a.qxc");
        f.refuse = true;
        EXPECT_FALSE(f.fm.Save());
        EXPECT_TRUE(f.fm.Modified());
        // ...so that dropping the document still asks.
        f.box.answers = {3};
        // The flag left set makes New ask again.
        EXPECT_FALSE(f.fm.New());
        EXPECT_EQ(f.box.calls, 1);
    }
    {
        SCOPED_TRACE("New and Open answer false but stay done; the name event still comes");
        Fixture f;
        f.refuse = true;
        EXPECT_FALSE(f.fm.Open("a.qxc"));
        // A refused Open still changes the name. The Name handler then receives accept already
        // false, and Open returns false.
        EXPECT_EQ(f.log, (Log{"Open(a.qxc)", "Name(a.qxc) accept=false"}));
        EXPECT_EQ(f.fm.FileName(), "a.qxc");
        f.log.clear();
        EXPECT_FALSE(f.fm.New());
        EXPECT_EQ(f.log, (Log{"New()", "Name() accept=false"}));
        EXPECT_TRUE(f.fm.FileName().isEmpty());
    }
}

TEST(TFileManager, AFailingSaveHandlerLeavesModifiedAndReachesTheCaller)
{
    Fixture f;
    f.namedAndModified("a.qxc");
    f.throwOnSave = true;
    f.save->Answer = "b.qxc";
    // The exception from the Save handler leaves SaveAs with the flag still set and the new name
    // already taken.
    EXPECT_THROW(f.fm.SaveAs(), std::runtime_error);
    EXPECT_TRUE(f.fm.Modified());
    EXPECT_EQ(f.fm.FileName(), "b.qxc");
    EXPECT_THROW(f.fm.Save(), std::runtime_error);
    EXPECT_TRUE(f.fm.Modified());
    // "&Ja" to the save question with a failing save: the error passes and
    // the document stays.
    f.box.answers = {1};
    // Ja with a failing save lets the error out, and the document is not replaced.
    EXPECT_THROW(f.fm.New(), std::runtime_error);
    EXPECT_EQ(f.fm.FileName(), "b.qxc");
}

TEST(TFileManager, SetModifiedFiresOnlyOnChange)
{
    Fixture f;
    f.fm.SetModified(true);
    f.fm.SetModified(true);
    f.fm.SetModified(false);
    f.fm.SetModified(false);
    // Repeating a value fires nothing.
    EXPECT_EQ(f.log, (Log{"Modified(1)", "Modified(0)"}));
}

TEST(TFileManager, CloseEmptiesTheNameWithoutAModifiedEvent)
{
    {
        Fixture f;
        f.fm.Open("a.qxc");
        f.log.clear();
        EXPECT_TRUE(f.fm.Close());
        // Close fires only a Name event with accept false, and no Modified event, even when Nein
        // has just dropped the changes.
        EXPECT_EQ(f.log, (Log{"Name() accept=false"}));
        EXPECT_TRUE(f.fm.FileName().isEmpty());
    }
    {
        Fixture f;
        f.namedAndModified("a.qxc");
        f.box.answers = {2};
        EXPECT_TRUE(f.fm.Close());
        EXPECT_EQ(f.log, (Log{"Name() accept=false"}));
        EXPECT_FALSE(f.fm.Modified());
    }
}

TEST(TFileManager, UnsetHandlersAndTheProgramMessageBox)
{
    ScriptedMessageBox programBox;
    // A manager built without arguments asks through this program-wide box. It is reset to nullptr
    // at the end so it does not point at programBox once that goes out of scope.
    SetFrmMessageBox(&programBox);
    TFileManager fm;
    EXPECT_TRUE(fm.Open("a.qxc"));
    fm.SetModified(true);
    programBox.answers = {2};
    EXPECT_TRUE(fm.New());
    EXPECT_EQ(programBox.calls, 1);
    // Without dialogs the dialog commands behave as cancelled.
    EXPECT_FALSE(fm.OpenWithDialog());
    EXPECT_FALSE(fm.SaveAs());
    SetFrmMessageBox(nullptr);

    // With no message box at all nobody can agree to drop the changes.
    fm.SetModified(true);
    // With no message box at all, CanClose refuses.
    EXPECT_FALSE(fm.CanClose());
}

} // namespace

// Open dialogs list files whose extension is written in either case.
TEST(TFileManager, FilterInBothCasesAddsTheOtherCaseOfEachPattern)
{
    struct Case {
        const char *what;
        const char *filter;
        const char *expected;
    };
    // The other case of each pattern is inserted right after it, blanks after ";" are dropped, a
    // pattern already present is not repeated, "*.*" and the descriptions stay as they are, and an
    // empty filter stays empty.
    const Case cases[] = {
        {"catalogue", "Reelstacker Datenbank (*.qxc)|*.qxc", "Reelstacker Datenbank (*.qxc)|*.qxc;*.QXC"},
        {"two patterns", "CSV Datei (*.csv, *.txt)|*.csv;*.txt", "CSV Datei (*.csv, *.txt)|*.csv;*.CSV;*.txt;*.TXT"},
        {"two filters", "A|*.qxs|Alle Dateien (*.*)|*.*", "A|*.qxs;*.QXS|Alle Dateien (*.*)|*.*"},
        {"upper case given", "Alt|*.QXL", "Alt|*.QXL;*.qxl"},
        {"blanks and a pattern already there", "V|*.avi; *.mpg;*.MPG", "V|*.avi;*.AVI;*.mpg;*.MPG"},
        {"twice is once", "Reelstacker Datenbank (*.qxc)|*.qxc;*.QXC", "Reelstacker Datenbank (*.qxc)|*.qxc;*.QXC"},
        {"empty", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TFileManager::FilterInBothCases(QString::fromUtf8(c.filter)), QString::fromUtf8(c.expected))
            << c.what;
}

TEST(TFileManager, OpenDialogListsBothCasesAndSaveAsDefaultsToLowerCase)
{
    Fixture f;
    f.open->Filter = QStringLiteral("Reelstacker Datenbank (*.qxc)|*.qxc");
    f.fm.OpenWithDialog();
    // OpenWithDialog rewrites the open dialog's Filter in place.
    EXPECT_EQ(f.open->Filter, QStringLiteral("Reelstacker Datenbank (*.qxc)|*.qxc;*.QXC"));

    f.save->DefaultExt = QStringLiteral("QXC");
    f.save->Answer = QStringLiteral("/k/meine.qxc");
    EXPECT_TRUE(f.fm.SaveAs());
    // SaveAs leaves the save dialog's DefaultExt in lower case.
    EXPECT_EQ(f.save->DefaultExt, QStringLiteral("qxc"));
}
