#include "PascalTestHelpers.h"

#include <QDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(PascalLimits, StopFromTheHookEndsAnEndlessLoop)
{
    CapturingScripter s;
    int calls = 0;
    s.engine.setDebugHook([&] {
        if (++calls == 1000)
            s.engine.halt();
    });
    EXPECT_EQ(s.run("var i; begin i := 0; while True do Inc(i); end."), "HALTED");
    EXPECT_EQ(calls, 1000);
    EXPECT_FALSE(s.engine.isRunning());
}

TEST(PascalLimits, StopFromAnotherThreadEndsALoopWithoutStatements)
{
    CapturingScripter s;
    // The message comes right before the loop; the halt then finds the
    // script in it.
    s.engine.setSourceCode("begin ShowMessage('los'); while True do ; end.");
    ASSERT_TRUE(s.engine.compile());
    TestSignal looping;
    s.engine.ui().showMessage = [&](const QString &) { looping.raise(); };
    std::thread stopper([&] {
        if (looping.wait())
            s.engine.halt();
    });
    EXPECT_FALSE(s.engine.execute());
    stopper.join();
    EXPECT_TRUE(s.engine.lastRunHalted());
}

TEST(PascalLimits, HaltSkipsFinallyAndExceptBlocks)
{
    CapturingScripter s;
    s.engine.setDebugHook([&] {
        if (s.engine.currentLine() == 3)
            s.engine.halt();
    });
    EXPECT_EQ(s.run("begin\n try\n  ShowMessage('a');\n except ShowMessage('except'); end;\n"
                    " try ShowMessage('b'); finally ShowMessage('finally'); end;\nend."),
              "HALTED");
    EXPECT_TRUE(s.output.isEmpty());
}

TEST(PascalLimits, DeepRecursionEndsWithAnError)
{
    CapturingScripter s;
    const QString r = s.run("function Down(n): Integer; begin Result := Down(n + 1); end;\nbegin\n  Down(0);\nend.");
    EXPECT_TRUE(r.startsWith("ERROR: Stapelüberlauf")) << r.toStdString();
    EXPECT_EQ(s.engine.lastErrorLine(), 1);
}

TEST(PascalLimits, RecursionLimitIsASetting)
{
    CapturingScripter s;
    s.engine.limits().maxCallDepth = 50;
    const char *src = "var d; procedure R(n); begin d := n; if n < 60 then R(n + 1); end; begin R(1); end.";
    EXPECT_TRUE(s.run(src).startsWith("ERROR: Stapelüberlauf"));
    s.engine.limits().maxCallDepth = 100;
    EXPECT_EQ(s.run(src), "");
}

TEST(PascalLimits, ScriptCanCatchTheRecursionError)
{
    CapturingScripter s;
    EXPECT_EQ(s.run("procedure R; begin R; end; begin try R; except ShowMessage('gefangen'); end; end."), "gefangen");
}

TEST(PascalLimits, StringGrowthIsBounded)
{
    CapturingScripter s;
    s.engine.limits().maxStringLength = 1 << 20;
    EXPECT_EQ(s.run("var s; begin s := 'x'; while True do s := s + s; end."),
              "ERROR: Speichergrenze überschritten: Zeichenkette zu lang");
    EXPECT_EQ(s.run("begin ShowMessage(StringOfChar('a', 5000000)); end."),
              "ERROR: Speichergrenze überschritten: Zeichenkette zu lang");
    EXPECT_EQ(s.run("var s; begin s := 'ab'; SetLength(s, 2000000); end."),
              "ERROR: Speichergrenze überschritten: Zeichenkette zu lang");
}

TEST(PascalLimits, ArrayAndListGrowthIsBounded)
{
    CapturingScripter s;
    s.engine.limits().maxArrayItems = 10000;
    EXPECT_EQ(s.run("var a: array of Integer; begin SetLength(a, 20000); end."),
              "ERROR: Speichergrenze überschritten: zu viele Elemente");
    EXPECT_EQ(s.run("var L; begin L := TStringList.Create; while True do L.Add('x'); end."),
              "ERROR: Speichergrenze überschritten: zu viele Elemente");
    s.engine.setSourceCode("var a: array[0..100000] of Integer; begin end.");
    EXPECT_FALSE(s.engine.compile());
}

} // namespace

namespace {
TEST(PascalLimits, DeeplyNestedArraysAreReleasedWithoutRecursion)
{
    CapturingScripter s;
    EXPECT_EQ(s.run("var a, i; begin a := nil; for i := 1 to 300000 do a := [a]; ShowMessage(IntToStr(Length(a))); end."), "1");
    EXPECT_EQ(TPascalScripter::valueText(PValue::array(std::make_shared<PArray>())), "[]");
}
} // namespace

namespace {

// Stop and Pause reach a running script only through the host's hook (the
// window processes its messages there): every loop form, also one without a
// statement in its body, must keep calling it.
TEST(PascalLimits, EveryLoopFormGivesTheHostItsTurn)
{
    const char *loops[] = {
        "begin repeat until False; end.",
        "begin repeat ; until False; end.",
        "begin repeat begin end until False; end.",
        "begin while True do ; end.",
        "begin while True do begin end; end.",
        "var i; begin for i := 1 to 2000000000 do ; end.",
        "var i; begin for i := 2000000000 downto 1 do begin end; end.",
        "procedure P; begin end; begin repeat P; until False; end.",
    };
    for (const char *src : loops) {
        SCOPED_TRACE(src);
        CapturingScripter s;
        int calls = 0;
        s.engine.setDebugHook([&] {
            if (++calls == 500)
                s.engine.halt();
        });
        EXPECT_EQ(s.run(src), "HALTED");
        EXPECT_EQ(calls, 500);
    }
}

TEST(PascalLimits, PauseStopsAnEmptyRepeatLoopOnItsUntilLine)
{
    CapturingScripter s;
    int calls = 0;
    int pausedLine = -1;
    s.engine.setDebugHook([&] {
        if (s.engine.isPaused()) {
            pausedLine = s.engine.currentLine();
            s.engine.halt();
        } else if (++calls == 100) {
            s.engine.setPaused(true);
        }
    });
    EXPECT_EQ(s.run("begin\n  repeat\n  until False;\nend."), "HALTED");
    EXPECT_EQ(pausedLine, 3);
}

// One run has one memory budget for everything it holds; exceeding it ends
// the run (a script cannot catch it) and names the line.
TEST(PascalLimits, TotalMemoryOfARunIsBounded)
{
    struct Case
    {
        const char *source;
        int line;
    };
    const Case cases[] = {
        {"var a: array of string; i;\nbegin\n  SetLength(a, 100);\n  for i := 0 to 99 do\n"
         "    a[i] := StringOfChar('x', 1000000);\nend.",
         5},
        {"var L, s, i;\nbegin\n  L := TStringList.Create; s := StringOfChar('y', 100000);\n"
         "  for i := 1 to 1000 do\n    L.Add(Copy(s, 1, 100000 - i));\nend.",
         5},
        {"var a: array of string; s, i;\nbegin\n  SetLength(a, 400); s := StringOfChar('z', 400000);\n"
         "  for i := 0 to 399 do\n    try a[i] := s + IntToStr(i); except end;\nend.",
         5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        CapturingScripter s;
        s.engine.limits().maxTotalBytes = 64 * 1024 * 1024;
        EXPECT_EQ(s.run(c.source), "ERROR: Speichergrenze überschritten: das Skript belegt mehr als 64 MB");
        EXPECT_EQ(s.engine.lastErrorLine(), c.line);
    }
}

TEST(PascalLimits, WorkWithinTheBudgetIsUntouched)
{
    CapturingScripter s;
    s.engine.limits().maxTotalBytes = 64 * 1024 * 1024;
    // builds and drops far more than the budget over the run, holding little at a time
    EXPECT_EQ(s.run("var s, i, n; begin n := 0; for i := 1 to 200 do begin s := StringOfChar('x', 1000000); "
                    "n := n + Length(s); end; ShowMessage(IntToStr(n)); end."),
              "200000000");
}

// Text made by a routine of the host obeys the engine's string limit.
TEST(PascalLimits, HostRoutineResultsObeyTheStringLimit)
{
    CapturingScripter s;
    s.engine.limits().maxStringLength = 1000;
    s.engine.defineRoutine(QStringLiteral("Big"), {TPascalScripter::ArgKind::Integer}, true,
                           [](PascalInterpreter &, PValue **a, int) { return PValue(QString(int(a[0]->toInt()), 'b')); });
    EXPECT_EQ(s.run("begin ShowMessage(IntToStr(Length(Big(1000)))); end."), "1000");
    EXPECT_EQ(s.run("begin\n  ShowMessage(Big(1001));\nend."), "ERROR: Speichergrenze überschritten: Zeichenkette zu lang");
    EXPECT_EQ(s.engine.lastErrorLine(), 2);
}

TEST(PascalLimits, OutOfMemoryInsideTheRunNamesTheLine)
{
    CapturingScripter s;
    s.engine.defineRoutine(QStringLiteral("Starve"), {}, false,
                           [](PascalInterpreter &, PValue **, int) -> PValue { throw std::bad_alloc(); });
    EXPECT_EQ(s.run("begin\n  ShowMessage('a');\n  Starve;\nend."), "ERROR: Nicht genügend Speicher für das Skript");
    EXPECT_EQ(s.engine.lastErrorLine(), 3);
}

} // namespace

namespace {

// A stop asked for during one large join is served between two pieces of
// its copy, as a loop serves it between statements. Arm, a routine of the
// host, gives the window's paced hook its turn from the middle of the
// statement; the hook notes where the script stands and stops it. Served
// only after the copy, the stop would be noted on the next line.
TEST(PascalLimits, ALargeJoinServesAStopWhileItCopies)
{
    const char *joins[] = {
        "s := s + Arm(s);",     // grows s in place
        "s := s + Arm(s) + s;", // ... by two terms
        "t := s + Arm(s);",     // a new text
        "s := Arm(s) + s;",
    };
    for (const char *join : joins) {
        SCOPED_TRACE(join);
        CapturingScripter s;
        QList<int> noted;
        s.engine.defineRoutine(QStringLiteral("Arm"), {TPascalScripter::ArgKind::Any}, true,
                               [&s, &noted](PascalInterpreter &, PValue **a, int) {
                                   s.engine.setDebugHook([&s, &noted] {
                                       noted << s.engine.currentLine();
                                       s.engine.halt();
                                   }, TPascalScripter::HookPace::Paced);
                                   return *a[0];
                               });
        // 2 million characters make four pieces per copy
        EXPECT_EQ(s.run(QStringLiteral("var s, t;\nbegin\n  s := StringOfChar('x', 2000000);\n  %1\n"
                                       "  ShowMessage('weiter');\nend.")
                            .arg(QLatin1String(join))),
                  "HALTED");
        EXPECT_EQ(noted, QList<int>{4});
    }
}

} // namespace


// The script has a bound of its own, in bytes of UTF-8 as its units have;
// the message names its file when the host gave one.
TEST(PascalLimits, ScriptOverItsBoundIsACompileError)
{
    CapturingScripter s;
    s.engine.limits().maxScriptBytes = 1024;
    const QString atBound = "begin" + QString(1024 - 10, QLatin1Char(';')) + " end."; // 5 + 1014 + 5 bytes
    EXPECT_EQ(s.run(atBound), "");
    // as many characters, but one of them two bytes long: one byte past the bound
    const QString over = "begin{ä}" + QString(1024 - 13, QLatin1Char(';')) + " end.";
    ASSERT_EQ(over.size(), 1024);
    EXPECT_EQ(s.run(over), "ERROR: Das Skript ist zu groß: ein Skript darf höchstens 1 KB haben.\nSource position: 0,0");
    s.engine.setSourceCode(over, QStringLiteral("/skripte/gross.qxs"));
    EXPECT_FALSE(s.engine.compile());
    EXPECT_EQ(s.engine.lastCompileError().Message(),
              QStringLiteral("Das Skript '%1' ist zu groß: ein Skript darf höchstens 1 KB haben")
                  .arg(QDir::toNativeSeparators(QStringLiteral("/skripte/gross.qxs"))));
}

// A literal longer than a run may make a string is refused before the run.
TEST(PascalLimits, StringLiteralPastTheStringLimitIsACompileError)
{
    CapturingScripter s;
    s.engine.limits().maxStringLength = 100;
    EXPECT_EQ(s.run("begin ShowMessage(IntToStr(Length('" + QString(100, QLatin1Char('x')) + "'))); end."), "100");
    EXPECT_EQ(s.run("begin\nShowMessage('" + QString(101, QLatin1Char('x')) + "'); end."),
              "ERROR: Zeichenkette zu lang: eine Zeichenkette darf höchstens 100 Zeichen haben.\n"
              "Source position: 2,13");
    EXPECT_EQ(s.run("const S = '" + QString(101, QLatin1Char('y')) + "'; begin end."),
              "ERROR: Zeichenkette zu lang: eine Zeichenkette darf höchstens 100 Zeichen haben.\n"
              "Source position: 1,11");
}

// An append counts what it adds, so a long text built by appends still ends
// at the budget; a text shared with another variable is copied whole and
// counts whole.
TEST(PascalLimits, AppendsCountAgainstTheBudget)
{
    CapturingScripter s;
    s.engine.limits().maxTotalBytes = 16 * 1024 * 1024;
    EXPECT_EQ(s.run("var s: string; i: Integer; begin for i := 1 to 20000000 do s := s + 'x'; end."),
              "ERROR: Speichergrenze überschritten: das Skript belegt mehr als 16 MB");
    EXPECT_EQ(s.run("var a: array of string; s: string; i: Integer; begin SetLength(a, 100); "
                    "s := StringOfChar('x', 1000000); for i := 0 to 99 do begin a[i] := s; s := s + 'y'; end; end."),
              "ERROR: Speichergrenze überschritten: das Skript belegt mehr als 16 MB");
    EXPECT_EQ(s.run("var s: string; i: Integer; begin for i := 1 to 1000000 do s := s + 'x'; "
                    "ShowMessage(IntToStr(Length(s))); end."),
              "1000000");
}
