// When the engine calls the host's debug hook: a paced hook (the script
// window's) at a steady pace in every loop form, however tight, in a
// recursion without loops, and when the statements turn slow; a hook
// for every statement before each one; a breakpoint deep in a hot loop is
// hit exactly where it is; a halt from another thread ends any loop; and
// the pacing starts no thread, neither during the script nor after it.
#include "PascalTestHelpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Halts the engine when the run has not ended within a generous time, so
// that a hook or halt that never comes fails the test instead of hanging it;
// a run that ends lets it go at once.
struct Watchdog
{
    TPascalScripter &engine;
    TestSignal runEnded;
    std::atomic<bool> fired{false};
    std::thread thread{[this] {
        if (!runEnded.wait()) {
            fired = true;
            engine.halt();
        }
    }};
    explicit Watchdog(TPascalScripter &e) : engine(e) {}
    ~Watchdog()
    {
        runEnded.raise();
        thread.join();
    }
};

const char *const kEndlessLoops[] = {
    "begin repeat until False; end.",
    "begin while True do ; end.",
    "var i: Integer; begin i := 0; while True do begin i := i + 1; end; end.",
    "var i, n: Integer; begin for i := 1 to 9223372036854775807 do n := i; end.",
    "var i, n: Integer; begin n := 0; repeat for i := 1 to 3 do n := n + i mod 2; until n < 0; end.",
    "procedure Spin; begin while True do ; end; begin Spin; end.",
    // no loop at all: recursion that would take hours
    "function F(n: Integer): Integer; begin if n < 2 then Result := n else Result := F(n - 1) + F(n - 2); end; "
    "begin ShowMessage(IntToStr(F(60))); end.",
};

class PascalPacedHookInLoops : public ::testing::TestWithParam<const char *>
{
};

TEST_P(PascalPacedHookInLoops, ComesAtASteadyPaceAndStops)
{
    CapturingScripter s;
    int calls = 0;
    QElapsedTimer clock;
    s.engine.setDebugHook([&] {
        if (++calls == 5)
            s.engine.halt();
    }, TPascalScripter::HookPace::Paced);
    clock.start();
    Watchdog watchdog(s.engine);
    EXPECT_EQ(s.run(QString::fromUtf8(GetParam())), QStringLiteral("HALTED"));
    EXPECT_FALSE(watchdog.fired);
    // five turns at a pace of a few milliseconds do not come all at once; a
    // lower bound only, which a busy machine can but stretch
    EXPECT_GE(clock.elapsed(), 10);
    EXPECT_EQ(calls, 5);
}

TEST_P(PascalPacedHookInLoops, PauseRequestedThereStopsTheLoop)
{
    CapturingScripter s;
    int calls = 0;
    int pausedAt = -1;
    pauseOnSecondTurnThenHalt(s, calls, pausedAt);
    Watchdog watchdog(s.engine);
    EXPECT_EQ(s.run(QString::fromUtf8(GetParam())), QStringLiteral("HALTED"));
    EXPECT_FALSE(watchdog.fired);
    EXPECT_EQ(pausedAt, 1);
}

INSTANTIATE_TEST_SUITE_P(Forms, PascalPacedHookInLoops, ::testing::ValuesIn(kEndlessLoops));

TEST(PascalHookCalls, PacedHookIsNotCalledPerStatement)
{
    CapturingScripter s;
    int calls = 0;
    s.engine.setDebugHook([&] { ++calls; }, TPascalScripter::HookPace::Paced);
    EXPECT_EQ(s.run("var i, n: Integer; begin n := 0; for i := 1 to 2000000 do if i mod 2 = 0 then n := n + 1; "
                    "ShowMessage(IntToStr(n)); end."),
              "1000000");
    EXPECT_GE(calls, 1); // the first turn comes at once
    EXPECT_LT(calls, 1000);

    // a hook for every statement: before each one, and each further round
    // of a loop passes its head again
    int every = 0;
    s.engine.setDebugHook([&] { ++every; }, TPascalScripter::HookPace::EveryStatement);
    EXPECT_EQ(s.run("var i, n: Integer; begin n := 0; for i := 1 to 10 do n := n + i; ShowMessage(IntToStr(n)); end."),
              "55");
    EXPECT_EQ(every, 1 + 1 + 10 + 9 + 1);
}

TEST(PascalHookCalls, BreakpointDeepInAHotLoopIsHitThere)
{
    CapturingScripter s;
    s.engine.setSourceCode("var i, n: Integer;\n"
                           "begin\n"
                           "  n := 0;\n"
                           "  for i := 1 to 300000 do\n"
                           "    if i = 277777 then\n"
                           "      n := i;\n"
                           "  ShowMessage(IntToStr(n));\n"
                           "end.");
    ASSERT_TRUE(s.engine.compile());
    ASSERT_GE(s.engine.debugToggleBreakpoint(6), 0);
    QList<int> lines;
    s.engine.setDebugHook([&] {
        if (!s.engine.isPaused())
            return;
        lines << s.engine.currentLine();
        s.engine.execute(); // continue
    }, TPascalScripter::HookPace::Paced);
    EXPECT_TRUE(s.engine.execute());
    EXPECT_EQ(lines, QList<int>{6});
    EXPECT_EQ(s.output, QStringList{"277777"});
}

// The pace is kept by counting statements to the next look at the clock,
// and the count adapts to what the statements cost. A script that turns
// from a tight loop to slow host calls must not keep the host waiting for
// as many of those as it made of the fast ones.
TEST(PascalHookCalls, TurnsKeepTheirPaceWhenTheStatementsTurnSlow)
{
    CapturingScripter s;
    QElapsedTimer clock;
    qint64 slowFrom = -1, slowTo = -1;
    QList<qint64> slowTurns;
    s.engine.ui().showMessage = [&](const QString &m) {
        (m == QStringLiteral("langsam") ? slowFrom : slowTo) = clock.elapsed();
    };
    s.engine.setDebugHook([&] {
        if (slowFrom >= 0 && slowTo < 0)
            slowTurns << clock.elapsed();
    }, TPascalScripter::HookPace::Paced);
    clock.start();
    // a search through a million characters takes some ten thousand times
    // as long as a round of the first loop
    EXPECT_EQ(s.run("var i, n: Integer; t: string;\n"
                    "begin\n"
                    "  n := 0; t := StringOfChar('x', 1000000);\n"
                    "  for i := 1 to 3000000 do n := n + 1;\n"
                    "  ShowMessage('langsam');\n"
                    "  for i := 1 to 4000 do n := n + Pos('y', t);\n"
                    "  ShowMessage('fertig');\n"
                    "end."),
              QString());
    ASSERT_GE(slowFrom, 0);
    ASSERT_GE(slowTo, slowFrom);
    // about one turn every few milliseconds; the first comes once the count
    // made for the fast loop has run out, a small part of the slow loop
    EXPECT_GE(slowTurns.size(), 3) << "slow loop took " << slowTo - slowFrom << " ms";
    qint64 longestGap = 0, previous = slowFrom;
    for (qint64 t : slowTurns) {
        longestGap = std::max(longestGap, t - previous);
        previous = t;
    }
    longestGap = std::max(longestGap, slowTo - previous);
    EXPECT_LE(longestGap, (slowTo - slowFrom) / 3) << "slow loop took " << slowTo - slowFrom << " ms";
}

TEST(PascalHookCalls, HaltFromAnotherThreadEndsATightLoop)
{
    // with no hook at all, and with a paced one that keeps resetting the
    // flags the halt raises
    for (const bool paced : {false, true}) {
        CapturingScripter s;
        std::atomic<int> calls{0};
        if (paced)
            s.engine.setDebugHook([&] { ++calls; }, TPascalScripter::HookPace::Paced);
        // The script says when it enters the loop.
        TestSignal looping;
        s.engine.ui().showMessage = [&](const QString &) { looping.raise(); };
        std::thread stopper([&] {
            if (looping.wait())
                s.engine.halt();
        });
        Watchdog watchdog(s.engine);
        const QString result = s.run("var i: Integer; begin i := 0; ShowMessage('los'); while True do i := i + 1; end.");
        stopper.join();
        EXPECT_EQ(result, QStringLiteral("HALTED")) << paced;
        EXPECT_FALSE(watchdog.fired) << paced;
        if (paced) {
            EXPECT_GE(calls.load(), 1);
        }
    }
}

TEST(PascalHookCalls, PacingRunsOnlyWhileAScriptRuns)
{
    CapturingScripter s;
    int turns = 0;
    int during = 0;
    s.engine.setDebugHook([&] {
        during = std::max(during, threadCount());
        if (++turns == 3)
            s.engine.halt();
    }, TPascalScripter::HookPace::Paced);
    {
        Watchdog watchdog(s.engine);
        const int before = threadCount();
        // turns after the first one come while the loop runs: the pace is
        // kept, by the running thread itself
        EXPECT_EQ(s.run("begin while True do ; end."), QStringLiteral("HALTED"));
        EXPECT_FALSE(watchdog.fired);
        EXPECT_EQ(turns, 3);
        EXPECT_EQ(during, before);
        EXPECT_EQ(threadCount(), before);
    }
    // the watchdog's thread is gone
    const int before = threadCount();
    during = 0;
    EXPECT_EQ(threadCount(), before); // a hook alone starts nothing
    EXPECT_EQ(s.run("var i: Integer; begin for i := 1 to 100000 do ; ShowMessage('fertig'); end."), "fertig");
    EXPECT_EQ(during, before);
    EXPECT_EQ(threadCount(), before);
    // a failing run ends the pace as well
    EXPECT_TRUE(s.run("var i: Integer; begin i := 0; i := 1 div i; end.").startsWith("ERROR: "));
    EXPECT_EQ(threadCount(), before);
    s.engine.setDebugHook({}, TPascalScripter::HookPace::Paced);
    EXPECT_EQ(s.run("begin ShowMessage('ohne'); end."), "ohne");
    EXPECT_EQ(threadCount(), before);
}

} // namespace
