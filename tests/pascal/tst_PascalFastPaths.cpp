// The interpreter's shortcuts give what the general rules give: integer
// arithmetic done in machine integers falls back to the variant rules on any
// other kind of value, and names resolve to the right frame slots across
// nested routines, var parameters, units and with blocks.
#include "PascalTestHelpers.h"

#include <gtest/gtest.h>

namespace {

// One script and the exact text CapturingScripter.run must return: the shown lines joined by '|',
// or "ERROR: " and the message.
struct Case
{
    const char *name;
    const char *source;
    const char *expected;
};

// Worked values: IntegerSum adds 2i-1 for i = 1..10, giving 100. Wraps shows the largest Int64
// plus 1 wrapping to the smallest instead of raising. div truncates toward zero and mod takes the
// dividend's sign: -7 div 2 = -3 and -7 mod 2 = -1. 1 + '41' gives 42. 3 and 5, 3 or 4 and 3 xor 1
// give 1, 7 and 2, shown as "172". -2147483648 div -1 gives 2147483648 with no 32-bit overflow. In
// PureCalls, a = 1 + 41 + 3 + 3 + 3*98 - 1 = 341, and n = 3 because F is called three times.
const Case kMixedCases[] = {
    {"IntegerSum", "var i, s: Integer; begin s := 0; for i := 1 to 10 do s := s + i * 2 - 1; ShowMessage(IntToStr(s)); end.",
     "100"},
    {"Wraps", "var a: Integer; begin a := 9223372036854775807; a := a + 1; ShowMessage(IntToStr(a)); end.",
     "-9223372036854775808"},
    {"ModAndDivOfNegatives", "var a, b: Integer; begin a := -7; b := 2; ShowMessage(IntToStr(a mod b) + ' ' + "
                             "IntToStr(a div b) + ' ' + IntToStr(a div -1) + ' ' + IntToStr(a mod -1)); end.",
     "-1 -3 7 0"},
    {"DivisionByZeroStillRaises", "var a, z: Integer; begin z := 0; a := 5; a := a div z; end.",
     "ERROR: Division durch Null"},
    {"IntegerPlusNumberText", "var a: Integer; begin a := 1; a := a + '41'; ShowMessage(VarToStr(a)); end.", "42"},
    {"IntegerPlusDouble", "var a: Integer; begin a := 1; a := a + 0.5; ShowMessage(FloatToStr(a)); end.", "1.5"},
    {"TextTarget", "var s; begin s := 'x'; s := s + 1; ShowMessage(s); end.",
     "ERROR: Typumwandlung nicht möglich: Der Text 'x' ist keine Zahl. Um eine Zahl an einen Text zu hängen, die Zahl "
     "mit IntToStr oder FloatToStr umwandeln"},
    {"ComparisonOfMixedKinds", "var a: Integer; begin a := 3; if a = '3' then ShowMessage('gleich'); "
                               "if a < 3.5 then ShowMessage('kleiner'); end.",
     "gleich|kleiner"},
    {"BooleanOperandsStayBoolean", "var a, b; begin a := True; b := False; if a and not b then ShowMessage('ja'); "
                                   "ShowMessage(VarToStr(3 and 5) + VarToStr(3 or 4) + VarToStr(3 xor 1)); end.",
     "ja|172"},
    {"LoopVariableOfOtherKind", "var i; begin i := 'x'; for i := 1 to 3 do ; ShowMessage(IntToStr(i)); end.", "3"},
    {"WhileWithModAndIf", "var i, n: Integer; begin i := 0; n := 0; while i < 30 do begin if i mod 3 = 0 then "
                          "n := n + 1; i := i + 1; end; ShowMessage(IntToStr(n)); end.",
     "10"},
    {"RepeatUntilMixed", "var i; begin i := 0; repeat i := i + 1; until i >= '4'; ShowMessage(IntToStr(i)); end.", "4"},
    {"DivisionOfWideAndNarrowIntegers",
     "var a, b, c: Integer; begin a := 5000000000; b := -2147483648; c := 9223372036854775807;\n"
     "ShowMessage(IntToStr(a div 3) + ' ' + IntToStr(a mod 7) + ' ' + IntToStr(b div -1) + ' ' + IntToStr(b div 2) + ' '\n"
     "  + IntToStr(b mod 3) + ' ' + IntToStr(c div 2) + ' ' + IntToStr(c mod 1000) + ' ' + IntToStr(-c div 2147483647)); end.",
     "1666666666 2 2147483648 -1073741824 -2 4611686018427387903 807 -4294967298"},
    {"ConditionsOnBooleans", "var b: Boolean; n: Integer; begin n := 0; while False do n := 99; b := True;\n"
                             "while b do begin n := n + 1; if n = 3 then b := False; end; repeat n := n + 10; until True;\n"
                             "ShowMessage(IntToStr(n)); end.",
     "13"},
    {"VariableChangingItsKind", "var a; begin a := 1; a := a + 1; a := 'x'; a := a + 'y'; ShowMessage(a); a := 2.5;\n"
                                "a := a + 1; ShowMessage(FloatToStr(a)); end.",
     "xy|3.5"},
    {"TextAndCharacterJoined", "var s: string; c: Char; begin c := 'b'; s := 'a'; s := s + c; s := c + s + c; ShowMessage(s); end.",
     "babb"},
    {"PureCallsOfOtherKindsAndSideEffects",
     "var a, n: Integer; s: string;\n"
     "function F: string; begin n := n + 1; Result := 'abc'; end;\n"
     "begin n := 0; a := 1; a := a + Copy('41x', 1, 2); a := a + Length(F());\n"
     "if Length(F()) = 3 then a := a + Pos('c', F()); s := 'xyz'; a := a + Length(s) * Ord('b') - Pos(s, 'xyz');\n"
     "ShowMessage(IntToStr(a) + ' ' + IntToStr(n)); a := UpperCase('q'); ShowMessage(a); end.",
     "341 3|Q"},
    {"PureCallFailingInAnIntegerSum", "var a: Integer; d: Double; begin a := 1; d := 1e300; a := a + Round(d); end.",
     "ERROR: Ungültige Gleitkommaoperation"},
    {"PosFindsOnlyWholePatterns", "begin ShowMessage(IntToStr(Pos('<a h', '<b <a x <a h'))); "
                                  "ShowMessage(IntToStr(Pos('ab', 'aaab'))); ShowMessage(IntToStr(Pos('abc', 'ab'))); "
                                  "ShowMessage(IntToStr(PosEx('a', 'abca', 2))); ShowMessage(IntToStr(Pos(1, 'x1'))); end.",
     "9|3|0|4|2"},
};

// Worked values: Inner runs twice, so o = 1 + 5 + 5 = 11, m goes 11 then 12, and g = 11 + 12 = 23.
// Fib(15) = 610 only if each recursive call keeps its own a and b. AddTo(y, y) turns 21 into 42
// through two var levels. In OuterAndVarOperands, x steps 1, 4, 7, 10 by i = 3, then i counts down
// until i <= x - 11 = -1. Sum shows that assigning to the function's name and reading Result use
// the same slot: 0+1+2+3+4 = 10.
const Case kSlotCases[] = {
    {"NestedRoutinesReachOuterFrames",
     "var g: Integer;\n"
     "procedure Outer(p: Integer);\n"
     "var o: Integer;\n"
     "  procedure Middle;\n"
     "  var m: Integer;\n"
     "    procedure Inner;\n"
     "    begin o := o + p; m := m + 1; g := g + m; end;\n"
     "  begin m := 10; Inner; Inner; end;\n"
     "begin o := 1; Middle; ShowMessage(IntToStr(o)); end;\n"
     "begin g := 0; Outer(5); ShowMessage(IntToStr(g)); end.",
     "11|23"},
    {"RecursionKeepsFramesApart",
     "function Fib(n: Integer): Integer;\n"
     "var a, b: Integer;\n"
     "begin if n < 2 then Result := n else begin a := Fib(n - 1); b := Fib(n - 2); Result := a + b; end; end;\n"
     "begin ShowMessage(IntToStr(Fib(15))); end.",
     "610"},
    {"VarParameterThroughTwoLevels",
     "procedure AddTo(var x: Integer; n: Integer); begin x := x + n; end;\n"
     "procedure Twice(var y: Integer); begin AddTo(y, y); end;\n"
     "var v: Integer; begin v := 21; Twice(v); ShowMessage(IntToStr(v)); end.",
     "42"},
    {"LocalHidesGlobalOfTheSameName",
     "var n: Integer;\n"
     "procedure P; var n: Integer; begin n := 5; n := n + 1; end;\n"
     "begin n := 1; P; ShowMessage(IntToStr(n)); end.",
     "1"},
    {"OuterAndVarOperandsInLoopConditions",
     "procedure P(var x: Integer);\n"
     "var i: Integer;\n"
     "  procedure Q; begin while x < 10 do x := x + i; repeat i := i - 1; until i <= x - 11; end;\n"
     "begin i := 3; Q; ShowMessage(IntToStr(i)); end;\n"
     "var v: Integer; begin v := 1; P(v); ShowMessage(IntToStr(v)); end.",
     "-1|10"},
    {"FunctionResultByName",
     "function Sum(n: Integer): Integer; var i: Integer; begin Sum := 0; for i := 1 to n do Sum := Result + i; end;\n"
     "begin ShowMessage(IntToStr(Sum(4))); end.",
     "10"},
    {"ExceptionVariableAndWithSlots",
     "procedure P; var L; begin L := TStringList.Create; with L do begin Add('a'); Add('b'); end;\n"
     "  try StrToInt('x'); except on E: EConvertError do ShowMessage(IntToStr(L.Count) + E.ClassName); end; end;\n"
     "begin P; end.",
     "2EConvertError"},
};

// Two suites over the same Case rows; both run the source and compare the whole returned text, so
// they differ only in which table they take.
class PascalMixedKinds : public ::testing::TestWithParam<Case>
{
};
class PascalSlots : public ::testing::TestWithParam<Case>
{
};

TEST_P(PascalMixedKinds, GiveWhatTheGeneralRulesGive)
{
    CapturingScripter s;
    EXPECT_EQ(s.run(GetParam().source), QString::fromUtf8(GetParam().expected));
}

TEST_P(PascalSlots, ResolveToTheRightFrame)
{
    CapturingScripter s;
    EXPECT_EQ(s.run(GetParam().source), QString::fromUtf8(GetParam().expected));
}

// Names each instance after the row's name field, which therefore has to be a valid gtest name
// (letters, digits, underscores).
std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Table, PascalMixedKinds, ::testing::ValuesIn(kMixedCases), caseName);
INSTANTIATE_TEST_SUITE_P(Table, PascalSlots, ::testing::ValuesIn(kSlotCases), caseName);

} // namespace
