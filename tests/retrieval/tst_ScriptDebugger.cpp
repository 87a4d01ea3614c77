/*
 * Drives the script debugger through an editor fixture. A script is loaded, breakpoints are set by
 * gutter clicks or the toggle action, and a run is started with RunStep or a step action. Each
 * PausedSteps callback handles one pause in turn: it records the active line, value hints, watch
 * rows or action states, then issues the next command. The checks follow once the run has ended.
 * Editor lines count from 0, while the engine's breakpoints and the shown messages count from 1;
 * errors land in the fixture's fake message box, whose texts, kinds and scripted answers the tests
 * read and set.
 */
#include "ScriptEditorFixture.h"

#include "retrieval/TWatchPropertiesDialog.h"
#include "retrieval/TWatchViewer.h"

#include <QAction>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

namespace {
// The numbers on the right are the editor's lines, counted from 0. The tests below refer to them,
// so changing this text shifts their expectations.
const QString Script = QStringLiteral(
    "program Test;\n"          // 0
    "var i, n: Integer;\n"     // 1
    "procedure Inc2;\n"        // 2
    "begin\n"                  // 3
    "  n := n + 2;\n"          // 4
    "end;\n"                   // 5
    "begin\n"                  // 6
    "  i := 1;\n"              // 7
    "  Inc2;\n"                // 8
    "  i := i + 1;\n"          // 9
    "  // nothing\n"           // 10
    "\n"                       // 11
    "  i := i + 10;\n"         // 12
    "end.\n");                 // 13

// Lines that carry the debugger's executable mark, scanned over every line of the editor.
QList<int> executableLines(const EditorFixture &f)
{
    QList<int> out;
    for (int line = 0; line < f.editor->memScript->lines(); ++line)
        if (f.debugger->HasExecutableMark(line))
            out << line;
    return out;
}

int cursorLine(const EditorFixture &f)
{
    int line = 0, index = 0;
    f.editor->memScript->getCursorPosition(&line, &index);
    return line;
}

// Only the text of the line is selected, without its "\r" or "\n", so the replacement keeps the
// line count and the numbering of later lines.
void replaceLine(EditorFixture &f, int line, const QString &text)
{
    QsciScintilla *m = f.editor->memScript;
    m->setSelection(line, 0, line, m->text(line).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).size());
    m->replaceSelectedText(text);
}

// The enabled state of the run and step actions, in the order
// Run, Pause, Stop, StepOver, TraceInto, RunTo, Return, ShowExec, Reset.
QString actionStates(const TScriptDebugger &d)
{
    // One character per action: '1' for enabled, '0' for disabled.
    QString s;
    for (QAction *a : {d.ActionAllRun, d.ActionAllPause, d.ActionAllStop, d.ActionScriptStepOver,
                       d.ActionScriptTraceInto, d.ActionScriptRunTo, d.ActionScriptReturn, d.ActionScriptShowExec,
                       d.ActionScriptReset})
        s += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}
// Idle leaves Run, StepOver, TraceInto and RunTo on. Paused has everything but Pause on. Running
// has only Pause, Stop and Reset on.
const QString Idle = QStringLiteral("100111000");
const QString Paused = QStringLiteral("101111111");
const QString Running = QStringLiteral("011000001");

// Answers the next watch dialog with expression (an empty one cancels).
void answerWatchDialog(const QString &expression)
{
    // The zero timer fires once the modal dialog's own event loop runs, that is, while the
    // triggering action still waits for the dialog to close.
    QTimer::singleShot(0, [expression] {
        auto *dialog = qobject_cast<TWatchPropertiesDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (expression.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->edExpression->setText(expression);
        dialog->accept();
    });
}

// Texts of all rows of the watch list, the empty last row included.
QStringList rowTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
}

TEST(ScriptDebugger, ExecutableMarksAndBreakpointToggling)
{
    EditorFixture f;
    ASSERT_TRUE(f.load(Script));
    // the main block's "begin" is the script's first instruction and gets no mark
    EXPECT_EQ(executableLines(f), (QList<int>{4, 7, 8, 9, 12}));
    EXPECT_FALSE(f.debugger->SourceChanged);

    // lines without the executable mark take no breakpoint
    for (int line : {0, 3, 6, 10, 11, 13}) {
        f.debugger->memScriptGutterClick(line);
        EXPECT_FALSE(f.debugger->HasBreakpointMark(line)) << line;
        EXPECT_FALSE(f.engine.hasBreakpoint(line + 1)) << line;
    }
    f.editor->memScript->setCursorPosition(9, 2);
    // The toggle action works on the cursor's line; a gutter click on the same line then removes
    // the breakpoint again.
    f.debugger->ActionScriptToggleBreak->trigger();
    EXPECT_TRUE(f.debugger->HasBreakpointMark(9));
    EXPECT_TRUE(f.engine.hasBreakpoint(10));
    f.debugger->memScriptGutterClick(9);
    EXPECT_FALSE(f.debugger->HasBreakpointMark(9));
    EXPECT_FALSE(f.engine.hasBreakpoint(10));
}

TEST(ScriptDebugger, BreakpointsFollowTheTextWhenCompiledAgain)
{
    EditorFixture f;
    ASSERT_TRUE(f.load(Script));
    f.debugger->memScriptGutterClick(9);
    f.debugger->memScriptGutterClick(12);
    replaceLine(f, 12, QStringLiteral("  // gone"));
    EXPECT_TRUE(f.debugger->SourceChanged);
    ASSERT_TRUE(f.debugger->CompileScript());
    EXPECT_TRUE(f.debugger->HasBreakpointMark(9));
    EXPECT_TRUE(f.engine.hasBreakpoint(10));
    EXPECT_FALSE(f.debugger->HasBreakpointMark(12));
    EXPECT_FALSE(f.debugger->HasExecutableMark(12));
}

TEST(ScriptDebugger, CompileErrorIsShownOnceAndKeepsBreakpoints)
{
    EditorFixture f;
    ASSERT_TRUE(f.load(Script));
    f.debugger->memScriptGutterClick(9);
    replaceLine(f, 4, QStringLiteral("  n := ;"));
    EXPECT_FALSE(f.debugger->CompileScript());
    ASSERT_EQ(f.box.texts.size(), 1);
    EXPECT_EQ(f.box.kinds.at(0), 1);
    // the box names the line, counted from 1 as in the editor's margin
    EXPECT_TRUE(f.box.texts[0].endsWith(QStringLiteral("\n\nZeile 5 des Skripts"))) << f.box.texts[0].toStdString();
    EXPECT_EQ(cursorLine(f), 4);
    EXPECT_TRUE(f.debugger->SourceChanged);
    EXPECT_TRUE(f.debugger->HasBreakpointMark(9));
    EXPECT_TRUE(executableLines(f).isEmpty());
    EXPECT_TRUE(f.engine.lastError().contains(QStringLiteral("Source position: 5,")));

    // before the window is shown, compile errors are not shown
    f.debugger->ShowErrors = false;
    EXPECT_FALSE(f.debugger->CompileScript());
    EXPECT_EQ(f.box.texts.size(), 1);

    // mended, the breakpoint is set again
    replaceLine(f, 4, QStringLiteral("  n := n + 2;"));
    EXPECT_TRUE(f.debugger->CompileScript());
    EXPECT_TRUE(f.engine.hasBreakpoint(10));
}

TEST(ScriptDebugger, StepOverWithoutRunningScriptStopsBeforeFirstLine)
{
    EditorFixture f;
    ASSERT_TRUE(f.load(Script));
    EXPECT_EQ(actionStates(*f.debugger), Idle);
    QList<int> lines;
    QString states;
    bool ran = false;
    PausedSteps steps(f.engine, {[&] {
                          lines << f.debugger->ActiveLine() << cursorLine(f);
                          states = actionStates(*f.debugger);
                          // A true result from RunStep inside the pause means the script finished,
                          // so afterwards no line is active and the actions are back to Idle.
                          ran = f.debugger->RunStep(); // "Run" goes on to the end
                      }});
    f.debugger->ActionScriptStepOver->trigger();
    EXPECT_TRUE(steps.finished());
    EXPECT_FALSE(steps.overrun);
    EXPECT_EQ(lines, (QList<int>{7, 7}));
    EXPECT_EQ(states, Paused);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(f.engine.isRunning());
    EXPECT_EQ(f.debugger->ActiveLine(), -1);
    EXPECT_EQ(actionStates(*f.debugger), Idle);
}

TEST(ScriptDebugger, BreakpointThenTraceIntoReturnRunToAndStepOver)
{
    EditorFixture f;
    ASSERT_TRUE(f.load(Script));
    // The breakpoint on "Inc2;" stops before the call.
    f.debugger->memScriptGutterClick(8);
    QList<int> active, cursor;
    QStringList hints;
    auto record = [&] {
        active << f.debugger->ActiveLine();
        cursor << cursorLine(f);
    };
    PausedSteps steps(f.engine,
                      {[&] {
                           record();
                           f.debugger->ActionScriptTraceInto->trigger();
                       },
                       [&] {
                           record();
                           hints << f.debugger->HintForToken(QStringLiteral("n"));
                           f.debugger->ActionScriptReturn->trigger();
                       },
                       [&] {
                           record();
                           hints << f.debugger->HintForToken(QStringLiteral("n"));
                           f.editor->memScript->setCursorPosition(12, 0);
                           f.debugger->ActionScriptRunTo->trigger();
                       },
                       [&] {
                           record();
                           hints << f.debugger->HintForToken(QStringLiteral("i"));
                           // the last line: stepping over it ends the script
                           f.debugger->ActionScriptStepOver->trigger();
                       }});
    EXPECT_TRUE(f.debugger->RunStep());
    EXPECT_FALSE(steps.overrun);
    EXPECT_TRUE(steps.finished());
    EXPECT_EQ(active, (QList<int>{8, 4, 9, 12}));
    // The cursor follows each pause to the active line.
    EXPECT_EQ(cursor, active);
    EXPECT_EQ(hints, (QStringList{QStringLiteral("value = 0: integer"), QStringLiteral("value = 2: integer"),
                                  QStringLiteral("value = 2: integer")}));
    EXPECT_EQ(f.debugger->ActiveLine(), -1);
    EXPECT_TRUE(f.box.texts.isEmpty());
}

TEST(ScriptDebugger, ValueHintsOnlyWhileRunning)
{
    EditorFixture f;
    ASSERT_TRUE(f.load(Script));
    // With no script running, a hint is empty.
    EXPECT_TRUE(f.debugger->HintForToken(QStringLiteral("i")).isEmpty());
    QStringList hints;
    PausedSteps steps(f.engine, {[&] {
                          for (const char *token : {"i", "nosuch", "'a' + 'b'", "i > 0", "", "end"})
                              hints << f.debugger->HintForToken(QString::fromLatin1(token));
                          f.debugger->ActionAllStop->trigger();
                      }});
    f.debugger->memScriptGutterClick(9);
    f.debugger->RunStep();
    EXPECT_EQ(hints, (QStringList{QStringLiteral("value = 1: integer"), QString(), QStringLiteral("value = ab: string"),
                                  QStringLiteral("value = True: boolean"), QString(), QString()}));
    // Stopping keeps ShowErrors on and reports nothing in the box.
    EXPECT_TRUE(f.debugger->ShowErrors);
    EXPECT_TRUE(f.box.texts.isEmpty());
}

TEST(ScriptDebugger, HintSuffixes)
{
    // Each row pairs a type code with the suffix appended to a hint; codes 0 and 9 get none.
    const QList<QPair<int, QString>> table = {
        {3, QStringLiteral(": integer")}, {5, QStringLiteral(": double")},  {7, QStringLiteral(": TDateTime")},
        {11, QStringLiteral(": boolean")}, {17, QStringLiteral(": byte")},   {256, QStringLiteral(": string")},
        {8192, QStringLiteral(": array")}, {0, QString()},                  {9, QString()}};
    for (const auto &[code, suffix] : table)
        EXPECT_EQ(TScriptDebugger::HintSuffix(code), suffix) << code;
}

TEST(ScriptDebugger, StopAndResetWhilePaused)
{
    // The same pause is ended once by Stop and once by Reset. Both halt the run, make RunStep
    // return false and leave the actions at Idle.
    for (bool reset : {false, true}) {
        EditorFixture f;
        ASSERT_TRUE(f.load(Script));
        f.debugger->memScriptGutterClick(9);
        QString states;
        PausedSteps steps(f.engine, {[&] {
                              states = actionStates(*f.debugger);
                              (reset ? f.debugger->ActionScriptReset : f.debugger->ActionAllStop)->trigger();
                          }});
        EXPECT_FALSE(f.debugger->RunStep()) << reset;
        EXPECT_EQ(states, Paused);
        EXPECT_TRUE(f.engine.lastRunHalted());
        EXPECT_FALSE(f.engine.isRunning());
        EXPECT_EQ(f.debugger->ActiveLine(), -1);
        EXPECT_EQ(actionStates(*f.debugger), Idle);
        // a halt is no failure to report
        EXPECT_TRUE(f.box.texts.isEmpty());
    }
}

TEST(ScriptDebugger, PauseWhileRunningAndActionStates)
{
    EditorFixture f;
    QString runningStates;
    // The script calls Probe at k = 50 inside the busy loop. There Probe records the action states
    // while running and requests a pause.
    f.engine.defineRoutine(QStringLiteral("Probe"), {}, false, [&](PascalInterpreter &, PValue **, int) {
        runningStates = actionStates(*f.debugger);
        f.debugger->ActionAllPause->trigger();
        return PValue();
    });
    ASSERT_TRUE(f.load(QStringLiteral("program P;\nvar k: Integer;\nbegin\n  k := 0;\n  while k < 100000 do\n"
                                      "  begin\n    k := k + 1;\n    if k = 50 then Probe;\n  end;\nend.\n")));
    QStringList hints;
    int line = -2;
    PausedSteps steps(f.engine, {[&] {
                          hints << f.debugger->HintForToken(QStringLiteral("k"));
                          line = f.debugger->ActiveLine();
                          f.debugger->ActionAllStop->trigger();
                      }});
    EXPECT_FALSE(f.debugger->RunStep());
    EXPECT_EQ(runningStates, Running);
    EXPECT_EQ(hints, QStringList{QStringLiteral("value = 50: integer")});
    EXPECT_GE(line, 4);
}

TEST(ScriptDebugger, RestartQuestionWhenTheTextChangedWhilePaused)
{
    EditorFixture f;
    ASSERT_TRUE(f.load(Script));
    f.debugger->memScriptGutterClick(8);
    f.box.answers = {2, 1}; // "&Nein", then "&Ja"
    QList<int> active;
    PausedSteps steps(f.engine, {[&] {
                                     replaceLine(f, 11, QStringLiteral("  // changed"));
                                     f.debugger->ActionScriptStepOver->trigger();
                                 },
                                 [&] {
                                     active << f.debugger->ActiveLine();
                                     f.debugger->ActionScriptStepOver->trigger();
                                 }});
    EXPECT_FALSE(f.debugger->RunStep());
    EXPECT_TRUE(steps.finished());
    EXPECT_FALSE(steps.overrun);
    // "&Nein" went on with the old code, "&Ja" halted
    EXPECT_EQ(active, QList<int>{9});
    // The same question is asked twice, once per step.
    EXPECT_EQ(f.box.texts, QStringList(2, QString::fromUtf8("Script wurde geändert. Neustarten?")));
    EXPECT_TRUE(f.engine.lastRunHalted());
    // the next start compiles the changed text
    EXPECT_TRUE(f.debugger->SourceChanged);
    f.debugger->memScriptGutterClick(8);
    EXPECT_TRUE(f.debugger->RunStep());
    EXPECT_FALSE(f.debugger->SourceChanged);
}

TEST(ScriptDebugger, RuntimeErrorOfAStartedScriptIsShown)
{
    EditorFixture f;
    ASSERT_TRUE(f.load(QStringLiteral("program P;\nvar a: Integer;\nbegin\n  a := 0;\n  a := 10 div a;\nend.\n")));
    EXPECT_FALSE(f.debugger->RunStep());
    ASSERT_EQ(f.box.texts.size(), 1);
    EXPECT_EQ(f.box.kinds.at(0), 1);
    EXPECT_TRUE(f.box.texts[0].endsWith(QStringLiteral("\n\nZeile 5 des Skripts"))) << f.box.texts[0].toStdString();
    EXPECT_EQ(cursorLine(f), 4);
}

TEST(ScriptDebugger, WatchesWhilePausedAndIdle)
{
    EditorFixture f;
    ASSERT_TRUE(f.load(Script));
    TWatchViewer *w = f.editor->Watches;
    QListWidget *list = f.editor->lbWatchViewer;
    // The list ends in an empty row after the watches, as the row checks below show.
    w->EnsureEmptyWatch();
    // Each trigger opens the watch dialog, which the timer fills and accepts.
    for (const char *expr : {"i", "nosuch", "10 div n"}) {
        answerWatchDialog(QString::fromLatin1(expr));
        f.editor->ActionScriptAddWatch->trigger();
    }
    ASSERT_EQ(f.engine.watches().size(), 3);
    w->RefreshWatches();
    // With no paused script, every watch reads "(process not accessible)".
    EXPECT_EQ(rowTexts(list), (QStringList{QStringLiteral("i: (process not accessible)"),
                                           QStringLiteral("nosuch: (process not accessible)"),
                                           QStringLiteral("10 div n: (process not accessible)"), QString()}));

    QStringList paused;
    // At the breakpoint on "Inc2;", i is 1 and nosuch does not compile. n is still 0, so "10 div
    // n" fails at run time.
    f.debugger->memScriptGutterClick(8);
    PausedSteps steps(f.engine, {[&] {
                          paused = rowTexts(list);
                          // RunStep from the pause lets the script finish.
                          f.debugger->RunStep();
                      }});
    f.debugger->RunStep();
    EXPECT_EQ(paused, (QStringList{QStringLiteral("i: 1"), QStringLiteral("nosuch: (compile error on expression)"),
                                   QStringLiteral("10 div n: (runtime error on expression)"), QString()}));
    // the end of the run clears the execution point and refreshes the list
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("i: (process not accessible)"));

    // Delete on the empty last row does nothing; on a watch it removes it
    list->setCurrentRow(3);
    // Delete on the empty row is still taken by the list (true) but removes nothing.
    EXPECT_TRUE(w->lbWatchViewerKeyDown(Qt::Key_Delete, Qt::NoModifier));
    EXPECT_EQ(list->count(), 4);
    list->setCurrentRow(1);
    // Deleting row 1 removes "nosuch", leaving i and "10 div n", and the selection stays on row 1.
    w->lbWatchViewerKeyDown(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(f.engine.watches().size(), 2);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(f.engine.watches().at(1).expression, QStringLiteral("10 div n"));
    // Insert edits a new watch even with a watch row selected
    list->setCurrentRow(0);
    // Insert adds "n" after the existing watches, and the empty row stays last.
    answerWatchDialog(QStringLiteral("n"));
    EXPECT_TRUE(w->lbWatchViewerKeyDown(Qt::Key_Insert, Qt::NoModifier));
    EXPECT_EQ(f.engine.watches().size(), 3);
    EXPECT_EQ(f.engine.watches().at(2).expression, QStringLiteral("n"));
    EXPECT_EQ(list->count(), 4);
    EXPECT_TRUE(list->item(3)->text().isEmpty());
    // Enter edits the selected watch; a cancelled dialog changes nothing
    list->setCurrentRow(0);
    // Enter on row 0 replaces "i" by "i * 2"; the cancelled second dialog keeps it.
    answerWatchDialog(QStringLiteral("i * 2"));
    w->lbWatchViewerKeyDown(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("i * 2: (process not accessible)"));
    answerWatchDialog(QString());
    w->lbWatchViewerKeyDown(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(f.engine.watches().at(0).expression, QStringLiteral("i * 2"));
    // with a modifier the keys are not the list's
    EXPECT_FALSE(w->lbWatchViewerKeyDown(Qt::Key_Delete, Qt::ControlModifier));
}

TEST(ScriptDebugger, ClosingWhileAScriptRunsAsksFirst)
{
    EditorFixture f;
    // With nothing running, the window may close without a question.
    EXPECT_TRUE(f.debugger->CloseQuery());
    EXPECT_TRUE(f.box.texts.isEmpty());
    ASSERT_TRUE(f.load(Script));
    f.debugger->memScriptGutterClick(9);
    // Scripted answers for the three questions: the first two keep the window open, and the third
    // closes it and halts the run.
    f.box.answers = {3, 2, 1};
    QList<bool> answers;
    PausedSteps steps(f.engine, {[&] {
                          // The loop ends early if the run stops, so at most three questions are
                          // asked.
                          for (int i = 0; i < 3 && f.engine.isRunning(); ++i)
                              answers << f.debugger->CloseQuery();
                      }});
    EXPECT_FALSE(f.debugger->RunStep());
    EXPECT_EQ(answers, (QList<bool>{false, false, true}));
    EXPECT_EQ(f.box.texts.value(0), QString::fromUtf8("Script Debug Session läuft. Beenden?"));
    EXPECT_TRUE(f.engine.lastRunHalted());
}

TEST(ScriptDebugger, RunToCursorStartsTheScript)
{
    EditorFixture f;
    ASSERT_TRUE(f.load(Script));
    f.editor->memScript->setCursorPosition(9, 0);
    QStringList hints;
    int line = -2;
    PausedSteps steps(f.engine, {[&] {
                          line = f.debugger->ActiveLine();
                          hints << f.debugger->HintForToken(QStringLiteral("i"));
                          f.debugger->RunStep();
                      }});
    f.debugger->ActionScriptRunTo->trigger();
    EXPECT_EQ(line, 9);
    EXPECT_EQ(hints, QStringList{QStringLiteral("value = 1: integer")});
    EXPECT_FALSE(f.engine.isRunning());
}

TEST(ScriptDebugger, StepCommandOnFaultyTextShowsTheErrorOnly)
{
    EditorFixture f;
    f.editor->SetText(QStringLiteral("program P;\nbegin\n  x := 1;\nend.\n"));
    f.debugger->ActionScriptStepOver->trigger();
    EXPECT_FALSE(f.engine.isRunning());
    EXPECT_EQ(f.box.texts.size(), 1);
    EXPECT_EQ(cursorLine(f), 2);
    // no pause request lingers for the next run
    ASSERT_TRUE(f.load(Script));
    EXPECT_TRUE(f.debugger->RunStep());
}

TEST(ScriptDebugger, WatchOfATextWithLineBreaksStaysOneRow)
{
    EditorFixture f;
    // s holds a CRLF pair and a lone LF.
    ASSERT_TRUE(f.load(QStringLiteral("program P;\nvar s: string;\nbegin\n  s := 'a' + #13#10 + 'b' + #10 + 'c';\n"
                                      "  s := s;\nend.\n")));
    f.editor->Watches->EnsureEmptyWatch();
    answerWatchDialog(QStringLiteral("s"));
    f.editor->ActionScriptAddWatch->trigger();
    QString row, tip;
    f.debugger->memScriptGutterClick(4);
    PausedSteps steps(f.engine, {[&] {
                          row = f.editor->lbWatchViewer->item(0)->text();
                          tip = f.editor->lbWatchViewer->item(0)->toolTip();
                          f.debugger->ActionAllStopExecute();
                      }});
    f.debugger->RunStep();
    // In the row, each line break becomes the ↵ sign, with CRLF counted as one, so the row stays
    // on one line. The tooltip keeps the text as it is.
    EXPECT_EQ(row, QStringLiteral("s: a\u21B5b\u21B5c"));
    EXPECT_EQ(tip, QStringLiteral("s: a\r\nb\nc"));
}

TEST(ScriptDebugger, UnhookGivesTheEngineItsEarlierDebugHookBack)
{
    TPascalScripter engine;
    int earlierCalls = 0;
    // A hook set on the engine before the editor exists.
    engine.setDebugHook([&earlierCalls] { ++earlierCalls; });
    QWidget window;
    auto *editor = new TScriptEditor(&window, engine);
    // Hooking and then unhooking must leave the earlier hook in place, so calling it afterwards
    // counts 1.
    editor->Debugger->HookEngine();
    editor->Debugger->UnhookEngine();
    ASSERT_TRUE(engine.debugHook());
    engine.debugHook()();
    EXPECT_EQ(earlierCalls, 1);
}

namespace {

// Stepping into a routine of a script unit shows the unit's text in its own
// read-only view at the executing line; back in the script the view goes
// and the editor shows the execution point again.
TEST(ScriptDebugger, TraceIntoAUnitShowsTheUnitsText)
{
    QTemporaryDir dir;
    QFile unit(dir.filePath(QStringLiteral("Helfer.psc")));
    ASSERT_TRUE(unit.open(QIODevice::WriteOnly));
    unit.write("unit Helfer;\nprocedure Plus(var n);\nbegin\n  n := n + 1;\nend;\nend.\n");
    unit.close();
    EditorFixture f;
    // Units are searched only in the temporary directory.
    f.debugger->LibraryPaths = [&] { return QStringList{dir.path()}; };
    ASSERT_TRUE(f.load(QStringLiteral("uses Helfer;\nvar a;\nbegin\n  a := 1;\n  Plus(a);\n  ShowMessage(a);\nend.\n")));
    QStringList seen;
    auto record = [&] {
        // A visible unit view means the step is in the unit, and its file name and line are
        // recorded; otherwise the script's active line is recorded.
        const bool inUnit = f.debugger->UnitView() && f.debugger->UnitView()->isVisible();
        seen << (inUnit ? QStringLiteral("unit %1 %2").arg(QFileInfo(f.debugger->UnitViewFile()).fileName())
                              .arg(f.debugger->UnitViewLine())
                        : QStringLiteral("script %1").arg(f.debugger->ActiveLine()));
        if (inUnit) {
            EXPECT_TRUE(f.debugger->UnitView()->text().startsWith(QStringLiteral("unit Helfer;")));
        }
    };
    auto trace = [&] {
        record();
        f.debugger->ActionScriptTraceInto->trigger();
    };
    PausedSteps steps(f.engine, {trace, trace, trace, [&] {
                                     record();
                                     f.debugger->ActionScriptStepOver->trigger();
                                 }});
    f.debugger->ActionScriptTraceInto->trigger();
    EXPECT_TRUE(steps.finished());
    EXPECT_EQ(seen, (QStringList{"script 3", "script 4", "unit Helfer.psc 3", "script 5"}));
    // Back in the script, the unit view is hidden.
    EXPECT_FALSE(f.debugger->UnitView()->isVisible());
}

TEST(ScriptDebugger, RuntimeErrorInAUnitNamesTheUnit)
{
    QTemporaryDir dir;
    QFile unit(dir.filePath(QStringLiteral("Helfer.psc")));
    ASSERT_TRUE(unit.open(QIODevice::WriteOnly));
    unit.write("unit Helfer;\nprocedure Teile(n);\nbegin\n  n := 1 div n;\nend;\nend.\n");
    unit.close();
    EditorFixture f;
    f.debugger->LibraryPaths = [&] { return QStringList{dir.path()}; };
    ASSERT_TRUE(f.load(QStringLiteral("uses Helfer;\nbegin\n  Teile(0);\nend.\n")));
    EXPECT_FALSE(f.debugger->RunStep());
    ASSERT_EQ(f.box.texts.size(), 1);
    EXPECT_EQ(f.box.texts[0], QStringLiteral("Division durch Null\n\nZeile 4 der Unit %1")
                                  .arg(QDir::toNativeSeparators(unit.fileName())));
}

} // namespace
