/*
 * Tests the script engine's debugger: the instruction list with its lines, breakpoint toggling,
 * stepping over and into, running until return or to a line, evaluating expressions and watches in
 * a paused scope, halt, pause requests, state notifications, reading back the hook, and a paced
 * hook. Most tests use DebugDriver, which answers each pause from inside the debug hook. As a
 * result, a whole debugging session runs within one call on the test thread, and pauseLines
 * records where each pause happened.
 */
#include "PascalTestHelpers.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

const char *const kScript = "procedure Inner(var x: Integer);\n" // 1
                            "begin\n"                             // 2
                            "  x := x + 1;\n"                     // 3
                            "  x := x * 2;\n"                     // 4
                            "end;\n"                              // 5
                            "var a: Integer;\n"                   // 6
                            "begin\n"                             // 7
                            "  a := 1;\n"                         // 8
                            "  Inner(a);\n"                       // 9
                            "  a := a + 100;\n"                   // 10
                            "  ShowMessage(IntToStr(a));\n"       // 11
                            "end.";                               // 12

// Drives the engine like the script window: every pause is answered from the
// debug hook (which the engine calls repeatedly while paused) with the next
// queued command; an empty queue continues the run.
struct DebugDriver
{
    CapturingScripter s;
    // One queued command is used per pause, in order; once the queue is empty, the driver simply
    // continues.
    std::deque<std::function<void()>> actions;
    QList<int> pauseLines;
    // Counts hook calls since the current pause began, so each pause is answered on its third
    // call.
    int hookCallsInPause = 0;
    bool newPause = false;

    explicit DebugDriver(const char *source = kScript)
    {
        s.engine.setSourceCode(QString::fromUtf8(source));
        // A change into the paused state marks a new pause and resets the count, so each pause is
        // answered exactly once.
        s.engine.onPauseChanged = [this] {
            if (s.engine.isPaused()) {
                newPause = true;
                hookCallsInPause = 0;
            }
        };
        s.engine.setDebugHook([this] {
            if (!s.engine.isPaused())
                return;
            // answer only on the third call, proving the hook repeats while paused
            if (!newPause || ++hookCallsInPause < 3)
                return;
            newPause = false;
            pauseLines << s.engine.currentLine();
            if (actions.empty()) {
                // Calling execute while paused resumes the current run rather than starting a new
                // one.
                s.engine.execute(); // continue
                return;
            }
            auto next = actions.front();
            actions.pop_front();
            next();
        });
    }
};

TEST(PascalDebugger, InstructionListHasLinesAndExecutableFlags)
{
    TPascalScripter s;
    s.setSourceCode(QString::fromUtf8(kScript));
    ASSERT_TRUE(s.compile());
    const auto &ins = s.instructions();
    ASSERT_FALSE(ins.empty());
    EXPECT_FALSE(ins[0].executable); // the script's start
    EXPECT_EQ(ins[0].line, 7);
    QList<int> lines;
    for (const PInstruction &i : ins)
        if (i.executable)
            lines << i.line;
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (QList<int>{3, 4, 8, 9, 10, 11}));
}

TEST(PascalDebugger, ToggleBreakpointAnswersFirstInstructionOrNone)
{
    TPascalScripter s;
    s.setSourceCode(QString::fromUtf8(kScript));
    // Toggling works on source that was not compiled explicitly. It returns the line's first
    // instruction index both when setting and when clearing, and -1 for lines with no executable
    // statement, including a line past the end such as 40.
    const int i = s.debugToggleBreakpoint(4);
    ASSERT_GE(i, 0);
    EXPECT_EQ(s.instructions()[size_t(i)].line, 4);
    EXPECT_TRUE(s.hasBreakpoint(4));
    EXPECT_EQ(s.debugToggleBreakpoint(4), i);
    EXPECT_FALSE(s.hasBreakpoint(4));
    for (int line : {1, 2, 5, 6, 7, 12, 40})
        EXPECT_EQ(s.debugToggleBreakpoint(line), -1) << line;
}

TEST(PascalDebugger, BreakpointPausesAndRunContinues)
{
    DebugDriver d;
    ASSERT_GE(d.s.engine.debugToggleBreakpoint(4), 0);
    // The breakpoint inside Inner is passed only once, and execute returns true after the pause is
    // continued.
    ASSERT_TRUE(d.s.engine.execute());
    EXPECT_EQ(d.pauseLines, QList<int>{4});
    EXPECT_EQ(d.s.output, QStringList{"104"});
    EXPECT_FALSE(d.s.engine.isRunning());
}

TEST(PascalDebugger, StepOverRunsCalledRoutineThrough)
{
    DebugDriver d;
    auto step = [&d] { d.s.engine.debugStepOverLine(); };
    d.actions = {step, step, step};
    // Three steps are queued for the pauses at 8, 9 and 10; the pause at 11 finds the queue empty
    // and continues to the end.
    d.s.engine.debugStepOverLine(); // not running: starts and stops before the first line
    EXPECT_EQ(d.pauseLines, (QList<int>{8, 9, 10, 11}));
    EXPECT_EQ(d.s.output, QStringList{"104"});
}

TEST(PascalDebugger, TraceIntoStopsInsideCalledRoutine)
{
    DebugDriver d;
    auto trace = [&d] { d.s.engine.debugTraceIntoLine(); };
    d.actions = {trace, trace, trace, trace};
    d.s.engine.debugTraceIntoLine();
    EXPECT_EQ(d.pauseLines, (QList<int>{8, 9, 3, 4, 10}));
}

TEST(PascalDebugger, RunUntilReturnStopsBackInTheCaller)
{
    DebugDriver d;
    auto trace = [&d] { d.s.engine.debugTraceIntoLine(); };
    d.actions = {trace, trace, [&d] { d.s.engine.debugRunUntilReturn(); }};
    d.s.engine.debugTraceIntoLine();
    EXPECT_EQ(d.pauseLines, (QList<int>{8, 9, 3, 10}));
    EXPECT_EQ(d.s.output, QStringList{"104"});
}

TEST(PascalDebugger, RunToLineStartsAndStopsOnce)
{
    DebugDriver d;
    d.s.engine.debugRunToLine(10);
    EXPECT_EQ(d.pauseLines, QList<int>{10});
    d.pauseLines.clear();
    ASSERT_TRUE(d.s.engine.execute()); // the one-time breakpoint is gone
    EXPECT_TRUE(d.pauseLines.isEmpty());
}

TEST(PascalDebugger, RunToLineWhilePaused)
{
    DebugDriver d;
    d.actions = {[&d] { d.s.engine.debugRunToLine(11); }};
    d.s.engine.debugStepOverLine();
    EXPECT_EQ(d.pauseLines, (QList<int>{8, 11}));
}

TEST(PascalDebugger, EvaluateInTheScopeOfThePausedRoutine)
{
    DebugDriver d;
    struct Result
    {
        TPascalScripter::EvalResult r;
        QString text;
        int code;
    };
    QList<Result> results;
    // A value must be present exactly when the result is Ok, and its Reason must be empty exactly
    // then; for other results, the text is left empty and the code is -1.
    auto eval = [&](const QString &expr) {
        const auto e = d.s.engine.evaluate(expr);
        const bool ok = e.result == TPascalScripter::EvalResult::Ok;
        EXPECT_EQ(bool(e.value), ok) << expr.toStdString();
        EXPECT_EQ(e.value.Reason().isEmpty(), ok) << expr.toStdString();
        results.append({e.result, ok ? TPascalScripter::valueText(*e.value) : QString(), ok ? e.value->typeCode() : -1});
    };
    d.actions = {[&] {
        eval("x");
        eval("a");
        eval("x * 10");
        eval("x / 4");
        eval("IntToStr(x) + 'abc'");
        eval("x > 1");
        eval("Now");
        eval("[1, 2]");
        eval("nosuch");
        eval("1 div (x - x)");
        d.s.engine.execute();
    }};
    ASSERT_GE(d.s.engine.debugToggleBreakpoint(4), 0);
    ASSERT_TRUE(d.s.engine.execute());
    using E = TPascalScripter::EvalResult;
    ASSERT_EQ(results.size(), 10);
    EXPECT_EQ(results[0].r, E::Ok);
    EXPECT_EQ(results[0].text, "2");
    EXPECT_EQ(results[0].code, 3);
    EXPECT_EQ(results[1].text, "2"); // the global seen through the var parameter
    EXPECT_EQ(results[2].text, "20");
    EXPECT_EQ(results[3].text, "0.5");
    EXPECT_EQ(results[3].code, 5);
    EXPECT_EQ(results[4].text, "2abc");
    EXPECT_EQ(results[4].code, 256);
    EXPECT_EQ(results[5].code, 11);
    EXPECT_EQ(results[6].code, 7);
    EXPECT_EQ(results[7].code, 8192);
    EXPECT_EQ(results[8].r, E::CompileError);
    EXPECT_EQ(results[9].r, E::RuntimeError);
    // evaluation did not disturb the run
    EXPECT_EQ(d.s.output, QStringList{"104"});

    // Once the run has ended there is no scope to evaluate in, so the result is NotRunning.
    EXPECT_EQ(d.s.engine.evaluate("a").result, E::NotRunning);
}

TEST(PascalDebugger, WatchesEvaluatedOnDemand)
{
    DebugDriver d;
    // Watches can be added while idle, and an expression that cannot compile is accepted at this
    // point. Before a run each shows "(process not accessible)", and in a pause each shows "(not
    // evaluated)" until evaluateWatches runs.
    d.s.engine.addWatch("x");
    d.s.engine.addWatch("x +");
    d.s.engine.addWatch("x div 0");
    d.s.engine.addWatch("a");
    QStringList texts;
    for (const PascalWatch &w : d.s.engine.watches())
        texts << w.displayText(d.s.engine.isRunning());
    EXPECT_EQ(texts, (QStringList{"x: (process not accessible)", "x +: (process not accessible)",
                                  "x div 0: (process not accessible)", "a: (process not accessible)"}));
    texts.clear();
    d.actions = {[&] {
        for (const PascalWatch &w : d.s.engine.watches())
            texts << w.displayText(true);
        d.s.engine.evaluateWatches();
        for (const PascalWatch &w : d.s.engine.watches())
            texts << w.displayText(true);
        d.s.engine.execute();
    }};
    ASSERT_GE(d.s.engine.debugToggleBreakpoint(3), 0);
    d.s.engine.execute();
    EXPECT_EQ(texts, (QStringList{"x: (not evaluated)", "x +: (not evaluated)", "x div 0: (not evaluated)",
                                  "a: (not evaluated)", "x: 1", "x +: (compile error on expression)",
                                  "x div 0: (runtime error on expression)", "a: 1"}));
}

TEST(PascalDebugger, HaltWhilePausedEndsTheRun)
{
    DebugDriver d;
    d.actions = {[&d] { d.s.engine.halt(); }};
    ASSERT_GE(d.s.engine.debugToggleBreakpoint(10), 0);
    EXPECT_FALSE(d.s.engine.execute());
    EXPECT_TRUE(d.s.engine.lastRunHalted());
    EXPECT_TRUE(d.s.output.isEmpty());
    EXPECT_FALSE(d.s.engine.isRunning());
    EXPECT_FALSE(d.s.engine.isPaused());
    // the next run starts cleanly
    d.s.engine.clearBreakpoints();
    EXPECT_TRUE(d.s.engine.execute());
    EXPECT_EQ(d.s.output, QStringList{"104"});
}

TEST(PascalDebugger, PauseRequestFromTheHookStopsAtTheNextStatement)
{
    CapturingScripter s;
    s.engine.setSourceCode(QString::fromUtf8(kScript));
    QList<int> pauses;
    bool requested = false;
    s.engine.setDebugHook([&] {
        if (s.engine.isPaused()) {
            pauses << s.engine.currentLine();
            s.engine.setPaused(false);
            return;
        }
        if (!requested && s.engine.currentLine() == 9) {
            requested = true;
            s.engine.setPaused(true);
        }
    });
    ASSERT_TRUE(s.engine.execute());
    EXPECT_EQ(pauses, QList<int>{9});
}

TEST(PascalDebugger, StateNotifications)
{
    CapturingScripter s;
    s.engine.setSourceCode(QString::fromUtf8(kScript));
    QList<bool> running, paused;
    s.engine.onRunningChanged = [&] { running << s.engine.isRunning(); };
    s.engine.onPauseChanged = [&] { paused << s.engine.isPaused(); };
    s.engine.setDebugHook([&] {
        if (s.engine.isPaused())
            s.engine.execute();
    });
    ASSERT_GE(s.engine.debugToggleBreakpoint(8), 0);
    ASSERT_TRUE(s.engine.execute());
    // Each state change is notified exactly once per run, entering and then leaving; afterwards,
    // both the current instruction and the current line read -1.
    EXPECT_EQ(running, (QList<bool>{true, false}));
    EXPECT_EQ(paused, (QList<bool>{true, false}));
    EXPECT_EQ(s.engine.currentInstruction(), -1);
    EXPECT_EQ(s.engine.currentLine(), -1);
}

TEST(PascalDebugger, HookCanBeReadBackAndPutBack)
{
    TPascalScripter s;
    EXPECT_FALSE(s.debugHook());
    int calls = 0;
    s.setDebugHook([&] { ++calls; });
    // The hook read back can be installed again after the hook was cleared. An unpaced hook is
    // called once per statement, so the two ShowMessage calls give 2.
    auto saved = s.debugHook();
    s.setDebugHook({});
    s.setDebugHook(saved);
    s.setSourceCode("begin ShowMessage('a'); ShowMessage('b'); end.");
    ASSERT_TRUE(s.execute());
    EXPECT_EQ(calls, 2);
}

TEST(PascalDebugger, ChangedSourceDropsBreakpoints)
{
    TPascalScripter s;
    s.setSourceCode(QString::fromUtf8(kScript));
    ASSERT_GE(s.debugToggleBreakpoint(10), 0);
    // Even identical source drops the breakpoints when set again.
    s.setSourceCode(QString::fromUtf8(kScript));
    EXPECT_FALSE(s.hasBreakpoint(10));
}

} // namespace

namespace {
TEST(PascalDebugger, EndlessEvaluationIsCutOff)
{
    DebugDriver d("function Forever: Integer;\nbegin\n  while True do ;\nend;\nbegin\n  ShowMessage('x');\nend.");
    TPascalScripter::EvalResult r = TPascalScripter::EvalResult::Ok;
    QString error;
    d.actions = {[&] {
        const auto e = d.s.engine.evaluate("Forever");
        r = e.result;
        error = e.value.Reason();
        d.s.engine.execute();
    }};
    ASSERT_GE(d.s.engine.debugToggleBreakpoint(6), 0);
    ASSERT_TRUE(d.s.engine.execute());
    EXPECT_EQ(r, TPascalScripter::EvalResult::RuntimeError);
    EXPECT_EQ(error, "Auswertung abgebrochen: zu viele Schritte");
    EXPECT_EQ(d.s.output, QStringList{"x"});
}
} // namespace

namespace {
TEST(PascalDebugger, StepOnABrokenScriptLeavesNoPauseForTheNextRun)
{
    // x is never declared, so stepping fails to compile and leaves neither a run nor a pause; the
    // next source then runs with no stop.
    DebugDriver d("begin\n  x := 1;\nend.");
    d.s.engine.debugStepOverLine();
    EXPECT_FALSE(d.s.engine.isRunning());
    d.s.engine.setSourceCode("begin\n  ShowMessage('ok');\nend.");
    ASSERT_TRUE(d.s.engine.execute());
    EXPECT_TRUE(d.pauseLines.isEmpty());
    EXPECT_EQ(d.s.output, QStringList{"ok"});
}
} // namespace

namespace {
TEST(PascalDebugger, SteppingALoopPassesItsHeadEachRound)
{
    // Stepping passes the for head at 4 once per round, but not when the loop exits. The while
    // head at 6 is passed for each check, including the failing one: s goes 3, 1, -1. Ten steps
    // cover the first ten pauses, and the pause at 8 continues.
    DebugDriver d("var i, s: Integer;\nbegin\n  s := 0;\n  for i := 1 to 2 do\n    s := s + i;\n  while s > 0 do\n    s := s - 2;\n  ShowMessage(IntToStr(s));\nend.");
    auto step = [&d] { d.s.engine.debugStepOverLine(); };
    d.actions = {step, step, step, step, step, step, step, step, step, step};
    d.s.engine.debugStepOverLine();
    EXPECT_EQ(d.pauseLines, (QList<int>{3, 4, 5, 4, 5, 6, 7, 6, 7, 6, 8}));
    EXPECT_EQ(d.s.output, QStringList{"-1"});
}

TEST(PascalDebugger, BreakpointOnLoopHeadHitsEveryRound)
{
    // The breakpoint on the for head stops once for each of the three rounds.
    DebugDriver d("var i;\nbegin\n  for i := 1 to 3 do\n    ShowMessage(IntToStr(i));\nend.");
    ASSERT_GE(d.s.engine.debugToggleBreakpoint(3), 0);
    ASSERT_TRUE(d.s.engine.execute());
    EXPECT_EQ(d.pauseLines, (QList<int>{3, 3, 3}));
}
} // namespace

namespace {

// A paced hook (the script window's, which only keeps the window alive) is
// called now and then, not before every statement; stepping, breakpoints,
// pause and halt work as with a hook called every statement.
TEST(PascalDebuggerPacedHook, CalledNowAndThenWhileNothingIsDebugged)
{
    CapturingScripter s;
    int calls = 0;
    // A paced hook is called at least once but fewer than once per 64 statements, here for 3
    // million loop rounds.
    s.engine.setDebugHook([&] { ++calls; }, TPascalScripter::HookPace::Paced);
    EXPECT_EQ(s.run("var i, n; begin n := 0; for i := 1 to 3000000 do n := n + 1; ShowMessage(IntToStr(n)); end."),
              "3000000");
    EXPECT_GE(calls, 1);
    EXPECT_LT(calls, 3000000 / 64);
}

TEST(PascalDebuggerPacedHook, HaltAndPauseFromAPacedHook)
{
    CapturingScripter s;
    int calls = 0;
    s.engine.setDebugHook([&] {
        // A halt from the third paced call still ends an endless loop, and run reports "HALTED".
        if (++calls == 3)
            s.engine.halt();
    }, TPascalScripter::HookPace::Paced);
    EXPECT_EQ(s.run("begin repeat until False; end."), "HALTED");

    calls = 0;
    int pausedAt = -1;
    // The pause requested on the second call lands wherever the paced call fell, so either the
    // while head or its body is accepted.
    pauseOnSecondTurnThenHalt(s, calls, pausedAt);
    EXPECT_EQ(s.run("var i;\nbegin\n  while True do\n    Inc(i);\nend."), "HALTED");
    EXPECT_TRUE(pausedAt == 3 || pausedAt == 4) << pausedAt;
}

TEST(PascalDebuggerPacedHook, BreakpointsAndStepsStillStopEveryTime)
{
    CapturingScripter s;
    QList<int> lines;
    s.engine.setSourceCode("var i, n;\nbegin\n  for i := 1 to 3 do\n    n := i;\n  ShowMessage(IntToStr(n));\nend.");
    // The breakpoint is set before the paced hook is installed, and it still stops every round.
    ASSERT_TRUE(s.engine.compile());
    ASSERT_GE(s.engine.debugToggleBreakpoint(4), 0);
    s.engine.setDebugHook([&] {
        if (!s.engine.isPaused())
            return;
        lines << s.engine.currentLine();
        if (lines.size() == 3)
            s.engine.debugStepOverLine();
        else
            s.engine.execute();
    }, TPascalScripter::HookPace::Paced);
    EXPECT_TRUE(s.engine.execute());
    EXPECT_EQ(lines, (QList<int>{4, 4, 4, 5}));
    EXPECT_EQ(s.output, QStringList{"3"});
}

} // namespace
