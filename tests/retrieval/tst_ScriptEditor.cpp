/*
 * Tests drive the script editor through an EditorFixture, which supplies the editor, its debugger,
 * a script engine, a recorder of shown messages and a host window. Each test builds its own
 * fixture, so no state carries over between tests. The tests check toolbar layout, line splitting
 * and change notification, text search, the status bar panels, code completion, panel toggling,
 * the edit commands, and value hints while a script is paused. Tests that depend on view updates
 * or mouse dwell show the window first, because the editor reports these only once it has painted.
 */
#include "ScriptEditorFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolTip>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

namespace {
// Turns a toolbar into its action texts, with each separator written as "|", so a whole toolbar
// layout can be compared as one string list.
QStringList captions(const QToolBar *bar)
{
    QStringList out;
    for (QAction *a : bar->actions())
        out << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return out;
}
}

TEST(ScriptEditor, ToolBarsListTheirCommandsInOrder)
{
    EditorFixture f;
    EXPECT_EQ(captions(f.editor->tbAll), (QStringList{"Run", "Pause", "Stop"}));
    EXPECT_EQ(captions(f.editor->tbEdit), (QStringList{"Copy", "Cut", "Paste", "ReDo", "Undo", "Find"}));
    EXPECT_EQ(captions(f.editor->tbScript),
              (QStringList{"ShowExec", "Reset", "Ganze Routine", "TraceInto", "Return", "RunTo", "|", "Add Watch",
                           "Show Watch", "ToggleBreak", "ShowPage"}));
    // No toolbar action may carry a keyboard shortcut of its own.
    for (QToolBar *bar : {f.editor->tbAll, f.editor->tbEdit, f.editor->tbScript})
        for (QAction *a : bar->actions())
            EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
}

TEST(ScriptEditor, LinesAndChanges)
{
    EditorFixture f;
    int changes = 0;
    f.editor->OnChange = [&] { ++changes; };
    // Both CR LF and LF split lines, and the empty text gives no lines at all rather than one
    // empty line. Only one final line break is dropped: "a\n\nb\n\n" keeps the inner empty line
    // and one trailing empty line.
    const QList<QPair<QString, QStringList>> table = {
        {QString(), {}},
        {QStringLiteral("a"), {"a"}},
        {QStringLiteral("a\r\nb"), {"a", "b"}},
        {QStringLiteral("a\r\nb\r\n"), {"a", "b"}},
        {QStringLiteral("a\n\nb\n\n"), {"a", "", "b", ""}},
    };
    for (const auto &[text, lines] : table) {
        f.editor->SetText(text);
        EXPECT_EQ(f.editor->Lines(), lines) << text.toStdString();
    }
    // Only at least four of the five SetText calls must notify, so the first call, which puts
    // empty text into an empty editor, may pass without a change; any edit also marks the
    // debugger's source as changed.
    EXPECT_GE(changes, 4);
    EXPECT_TRUE(f.debugger->SourceChanged);

    // emptying the editor before a chain step is no edit of the document
    changes = 0;
    // SuppressChange set around SetText keeps OnChange from firing, so clearing the editor does
    // not count as an edit.
    f.editor->SuppressChange = true;
    f.editor->SetText(QString());
    f.editor->SuppressChange = false;
    EXPECT_EQ(changes, 0);
}

TEST(ScriptEditor, FindSelectsTheNextMatchOrDoesNothing)
{
    EditorFixture f;
    f.editor->SetText(QStringLiteral("begin\r\n  Title := 'x';\r\n  title := 'y';\r\nend"));
    f.editor->memScript->setCursorPosition(0, 0);
    f.editor->FindText->setText(QStringLiteral("missing"));
    // A failed search returns false, leaves nothing selected and shows no message.
    EXPECT_FALSE(f.editor->FindDialog1Find());
    EXPECT_FALSE(f.editor->memScript->hasSelectedText());
    EXPECT_TRUE(f.box.texts.isEmpty());

    f.editor->FindText->setText(QStringLiteral("title"));
    f.editor->FindMatchCase->setChecked(true);
    ASSERT_TRUE(f.editor->FindDialog1Find());
    int l1 = 0, i1 = 0, l2 = 0, i2 = 0;
    f.editor->memScript->getSelection(&l1, &i1, &l2, &i2);
    EXPECT_EQ(QList<int>({l1, i1, l2, i2}), QList<int>({2, 2, 2, 7}));
    // searching on from the match finds no further one
    EXPECT_FALSE(f.editor->FindDialog1Find());

    f.editor->FindMatchCase->setChecked(false);
    f.editor->memScript->setCursorPosition(0, 0);
    ASSERT_TRUE(f.editor->FindDialog1Find());
    EXPECT_EQ(f.editor->memScript->selectedText(), QStringLiteral("Title"));
    ASSERT_TRUE(f.editor->FindDialog1Find());
    EXPECT_EQ(f.editor->memScript->selectedText(), QStringLiteral("title"));
}

TEST(ScriptEditor, StatusBarPanels)
{
    EditorFixture f;
    f.editor->SetText(QStringLiteral("program P;\r\nbegin\r\nend"));
    f.editor->memScript->setCursorPosition(0, 0);
    f.editor->ShowEditorStatus();
    // Panel 3 shows the cursor as index, then line, both counted from 0; panel 2 shows the insert
    // mode.
    EXPECT_EQ(f.editor->StatusPanels[3]->text(), QStringLiteral("0:0"));
    EXPECT_EQ(f.editor->StatusPanels[2]->text(), QStringLiteral("Einfügen"));
    // the editor reports cursor moves when it updates its view
    f.window.show();
    f.editor->memScript->setCursorPosition(1, 3);
    QApplication::processEvents();
    EXPECT_EQ(f.editor->StatusPanels[3]->text(), QStringLiteral("3:1"));

    // the Insert key shows the mode it switches to
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(f.editor->memScript, &insert);
    EXPECT_EQ(f.editor->StatusPanels[2]->text(), QStringLiteral("Überschreiben"));
    EXPECT_TRUE(f.editor->memScript->overwriteMode());
    QApplication::sendEvent(f.editor->memScript, &insert);
    EXPECT_EQ(f.editor->StatusPanels[2]->text(), QStringLiteral("Einfügen"));
    EXPECT_FALSE(f.editor->memScript->overwriteMode());

    // Panel 1 shows "modified" while the flag is set and is empty otherwise.
    f.editor->SetModifiedPanel(true);
    EXPECT_EQ(f.editor->StatusPanels[1]->text(), QStringLiteral("modified"));
    f.editor->SetModifiedPanel(false);
    EXPECT_TRUE(f.editor->StatusPanels[1]->text().isEmpty());
}

TEST(ScriptEditor, CompletionListOffersTheScriptsAndTheLibrarysNames)
{
    EditorFixture f;
    ASSERT_TRUE(f.load(QStringLiteral("program P;\nvar Counter: Integer;\nprocedure CountUp;\nbegin\nend;\n"
                                      "begin\nend.\n")));
    // Names come from the compiled script and from the library, and the prefix is matched
    // case-insensitively, so "cou" finds both "Counter" and "CountUp".
    const QStringList cou = f.editor->memScriptGetAutoCompletionList(QStringLiteral("cou"));
    EXPECT_TRUE(cou.contains(QStringLiteral("Counter")));
    EXPECT_TRUE(cou.contains(QStringLiteral("CountUp")));
    for (const QString &name : cou)
        EXPECT_TRUE(name.startsWith(QStringLiteral("cou"), Qt::CaseInsensitive)) << name.toStdString();
    const QStringList show = f.editor->memScriptGetAutoCompletionList(QStringLiteral("Show"));
    EXPECT_TRUE(show.contains(QStringLiteral("ShowMessage")));
    EXPECT_TRUE(f.editor->memScriptGetAutoCompletionList(QStringLiteral("MessageD")).contains(QStringLiteral("MessageDlg")));
    // A prefix that matches no name gives an empty list.
    EXPECT_TRUE(f.editor->memScriptGetAutoCompletionList(QStringLiteral("zzzq")).isEmpty());
}

TEST(ScriptEditor, PanelsAreShownAndHiddenByTheirCommands)
{
    EditorFixture f;
    int relayouts = 0;
    // panelsChanged must fire once for each toggle, three in all.
    QObject::connect(f.editor, &TScriptEditor::panelsChanged, [&] { ++relayouts; });
    EXPECT_FALSE(f.editor->tbxWatchViewer->isHidden());
    // The watch viewer starts visible, so the first trigger hides it; the page panel is hidden by
    // one trigger and shown again by the next.
    f.editor->ActionScriptShowWatch->trigger();
    EXPECT_TRUE(f.editor->tbxWatchViewer->isHidden());
    f.editor->ActionScriptShowPage->trigger();
    EXPECT_TRUE(f.editor->tbxPage->isHidden());
    f.editor->ActionScriptShowPage->trigger();
    EXPECT_FALSE(f.editor->tbxPage->isHidden());
    EXPECT_EQ(relayouts, 3);
    // hidden watches are not evaluated when the execution point moves
    EXPECT_FALSE(f.debugger->WatchPanelVisible());
}

TEST(ScriptEditor, EditCommandsWorkOnTheScript)
{
    EditorFixture f;
    f.editor->SetText(QStringLiteral("abc"));
    // Clearing the undo history after SetText lets Undo return to "abc" and go no further.
    f.editor->ClearUndo();
    f.editor->memScript->selectAll();
    f.editor->ActionEditCut->trigger();
    EXPECT_TRUE(f.editor->Text().isEmpty());
    f.editor->ActionEditUndo->trigger();
    EXPECT_EQ(f.editor->Text(), QStringLiteral("abc"));
    f.editor->ActionEditReDo->trigger();
    EXPECT_TRUE(f.editor->Text().isEmpty());
    // Cut put "abc" on the clipboard, so Paste restores it.
    f.editor->ActionEditPaste->trigger();
    EXPECT_EQ(f.editor->Text(), QStringLiteral("abc"));
}

TEST(ScriptEditor, ChosenCompletionReplacesTheToken)
{
    EditorFixture f;
    // the names come from the last compiled text
    ASSERT_TRUE(f.load(QStringLiteral("program P;\nvar Counter: Integer;\nbegin\nend.\n")));
    f.editor->SetText(QStringLiteral("program P;\nvar Counter: Integer;\nbegin\n  cou\nend.\n"));
    f.editor->memScript->setCursorPosition(3, 5);
    f.editor->ShowAutoCompletion();
    EXPECT_TRUE(f.editor->memScript->isListActive());
    // Choosing "Counter" from the open list replaces the typed "cou" and keeps the indent.
    emit f.editor->memScript->userListActivated(1, QStringLiteral("Counter"));
    EXPECT_EQ(f.editor->Lines().value(3), QStringLiteral("  Counter"));
}

TEST(ScriptEditor, ValueHintUnderTheMouseWhilePaused)
{
    EditorFixture f;
    f.window.show();
    ASSERT_TRUE(f.load(QStringLiteral("program P;\nvar Count: Integer;\nbegin\n  Count := 7;\n  Count := 8;\nend.\n")));
    QsciScintilla *m = f.editor->memScript;
    const int position = m->positionFromLineIndex(4, 4); // inside "Count" of line 4
    emit m->SCN_DWELLSTART(position, 10, 10);
    // While no script runs, a dwell over a variable shows no hint.
    EXPECT_FALSE(QToolTip::isVisible()); // no script running
    QString tip;
    f.debugger->memScriptGutterClick(4);
    PausedSteps steps(f.engine, {[&] {
                          emit m->SCN_DWELLSTART(position, 10, 10);
                          tip = QToolTip::text();
                          f.debugger->ActionAllStop->trigger();
                      }});
    f.debugger->RunStep();
    // The hint gives the variable's value and its type.
    EXPECT_EQ(tip, QStringLiteral("value = 7: integer"));
}
