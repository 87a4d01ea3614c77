#include "PascalTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
    s.engine.setSourceCode("begin while True do ; end.");
    ASSERT_TRUE(s.engine.compile());
    std::atomic<bool> started{false};
    s.engine.onRunningChanged = [&] { started = s.engine.isRunning(); };
    std::thread stopper([&] {
        while (!started)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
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
