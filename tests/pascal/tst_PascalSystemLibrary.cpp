/*
 * Checks the Pascal script system library by running small scripts through CapturingScripter and
 * comparing the text they show. Table cases wrap one expression in ShowMessage(VarToStr(...)) and
 * expect one exact output string each. The separate tests cover procedures that change a variable,
 * MessageDlg answered by a host callback, conversion errors that end the run with a message, and
 * the range of Random.
 */
#include "PascalTestHelpers.h"

#include <gtest/gtest.h>

namespace {

// One table row; name becomes the gtest parameter name, so it must be unique and made only of
// letters, digits or underscores.
struct Case
{
    const char *name;
    const char *expression; // shown with ShowMessage(VarToStr(<expression>))
    // Compared with the whole output of the run and decoded from UTF-8, so cases such as
    // AnsiUpperCase depend on this source file being saved as UTF-8.
    const char *expected;
};

// The expected strings pin edge rules, e.g. Copy('abc', 0, 2) gives "ab" because a start below one
// counts from the first character, and Round gives 2 for 2.5 but 4 for 3.5 (halves go to the even
// neighbour).
const Case kCases[] = {
    {"Length", "Length('abcd')", "4"},
    {"CopyMiddle", "Copy('Hallo Welt', 7, 4)", "Welt"},
    {"CopyPastEnd", "Copy('abc', 2, 100)", "bc"},
    {"CopyStartBelowOne", "Copy('abc', 0, 2)", "ab"},
    {"CopyStartPastEnd", "Copy('abc', 5, 2)", ""},
    {"PosFound", "Pos('lo', 'Hallo')", "4"},
    {"PosMissing", "Pos('x', 'Hallo')", "0"},
    {"PosEmptyNeedle", "Pos('', 'Hallo')", "0"},
    {"Trim", "'[' + Trim(#9'  a b '#13#10) + ']'", "[a b]"},
    {"TrimLeftRight", "'[' + TrimLeft('  a ') + '|' + TrimRight(' a  ') + ']'", "[a | a]"},
    {"UpperCaseAsciiOnly", "UpperCase('abcä')", "ABCä"},
    {"AnsiUpperCase", "AnsiUpperCase('abcäßÿ')", "ABCÄßŸ"},
    {"LowerCase", "LowerCase('ABC') + AnsiLowerCase('ÄÖ')", "abcäö"},
    {"CompareText", "IntToStr(CompareText('abc', 'ABC')) + IntToStr(CompareText('a', 'b'))", "0-1"},
    {"CompareStr", "IntToStr(CompareStr('b', 'a'))", "1"},
    {"SameText", "SameText('Film', 'FILM')", "True"},
    {"QuotedStr", "QuotedStr('it''s')", "'it''s'"},
    {"StringOfChar", "StringOfChar('*', 3)", "***"},
    {"IntToStrNegative", "IntToStr(-42)", "-42"},
    {"StrToInt", "StrToInt(' 17') + 1", "18"},
    {"StrToIntDef", "StrToIntDef('x1', 5)", "5"},
    {"IntToHex", "IntToHex(255, 4)", "00FF"},
    {"FloatToStr", "FloatToStr(2.5) + ' ' + FloatToStr(10) + ' ' + FloatToStr(0.1)", "2.5 10 0.1"},
    {"StrToFloatWithComma", "FloatToStr(StrToFloat('7,25'))", "7.25"},
    {"FormatFloat", "FormatFloat('0.00', 3.14159) + ' ' + FormatFloat('#,##0.0', 1234.56) + ' ' + FormatFloat('#.##', 0.5)",
     "3.14 1,234.6 .5"},
    {"Format", "Format('%s hat %d Teile, %.2f%% und %5s|%-3d|', ['Film', 3, 12.5, 'ab', 7])",
     "Film hat 3 Teile, 12.50% und    ab|7  |"},
    {"FormatHexAndIndex", "Format('%x %1:s %0:d', [255, 'z'])", "FF z 255"},
    {"ChrOrd", "Chr(65) + IntToStr(Ord('a'))", "A97"},
    {"ChrOrdWindows1252", "Chr(150) + #128 + IntToStr(Ord('€')) + ' ' + IntToStr(Ord('ä')) + ' ' + IntToStr(Ord(Chr(129)))", "–€128 228 129"},
    {"PredSuccOdd", "IntToStr(Pred(5)) + IntToStr(Succ(5)) + VarToStr(Odd(5))", "46True"},
    {"AbsInt", "Abs(-3)", "3"},
    {"RoundBankers", "IntToStr(Round(2.5)) + IntToStr(Round(3.5)) + IntToStr(Round(-1.6))", "24-2"},
    {"TruncIntFrac", "IntToStr(Trunc(-3.7)) + ' ' + FloatToStr(Int(3.7)) + ' ' + FloatToStr(Frac(2.25))", "-3 3 0.25"},
    {"Sqrt", "Sqrt(16)", "4"},
    {"DateRoundTrip", "DateToStr(StrToDate('24.12.2023'))", "24.12.2023"},
    {"FormatDateTime", "FormatDateTime('yyyy-mm-dd hh:nn', StrToDate('01.02.2024') + 0.5)", "2024-02-01 12:00"},
    {"DateTimeToStrWithoutTime", "DateTimeToStr(StrToDate('05.06.2007'))", "05.06.2007"},
    {"TimeToStr", "TimeToStr(0.75)", "18:00:00"},
    {"VarIsNull", "VarIsNull(Null)", "True"},
    {"MaxInt", "MaxInt", "2147483647"},
    {"LengthOfArray", "Length([1, 2, 3])", "3"},
};

class PascalSystemLibraryTable : public ::testing::TestWithParam<Case>
{
};

TEST_P(PascalSystemLibraryTable, ExpressionGivesText)
{
    CapturingScripter s;
    // Only the template is scanned for %1, so the Format cases' own %s, %d and %1:s pass through
    // unchanged.
    const QString src = QStringLiteral("begin ShowMessage(VarToStr(%1)); end.").arg(QString::fromUtf8(GetParam().expression));
    EXPECT_EQ(s.run(src), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Table, PascalSystemLibraryTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(PascalSystemLibrary, DeleteAndInsertChangeTheVariable)
{
    CapturingScripter s;
    // Trace: 'Hallo Welt' loses everything from position 6 ('Hallo'), the insert at 99 appends
    // ('Hallo!'), the insert at 1 prepends ('>Hallo!'), and the delete at index 0 leaves the text
    // unchanged.
    EXPECT_EQ(s.run("var s; begin s := 'Hallo Welt'; Delete(s, 6, 100); Insert('!', s, 99); Insert('>', s, 1); "
                    "Delete(s, 0, 3); ShowMessage(s); end."),
              ">Hallo!");
}

TEST(PascalSystemLibrary, IncDecWithStep)
{
    CapturingScripter s;
    // 10, then 11 after Inc, 16 after Inc by 5, 14 after Dec by 2.
    EXPECT_EQ(s.run("var i; begin i := 10; Inc(i); Inc(i, 5); Dec(i, 2); ShowMessage(IntToStr(i)); end."), "14");
}

TEST(PascalSystemLibrary, MessageDlgGoesThroughTheHost)
{
    CapturingScripter s;
    QString text;
    int kind = -1;
    QList<int> buttons;
    // The host callback replaces the dialog and records what the script passed; its return value 6
    // is what the script's comparison with mrYes has to match.
    s.engine.ui().messageDlg = [&](const QString &m, int k, const QList<int> &b) {
        text = m;
        kind = k;
        buttons = b;
        return 6; // mrYes
    };
    EXPECT_EQ(s.run("begin if MessageDlg('Weiter?', mtConfirmation, [mbYes, mbNo], 0) = mrYes then ShowMessage('ja'); end."), "ja");
    EXPECT_EQ(text, "Weiter?");
    // mtConfirmation arrives as 3 and the set [mbYes, mbNo] as the list 0, 1.
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(buttons, (QList<int>{0, 1}));
}

TEST(PascalSystemLibrary, ConversionErrorsEndTheRunWithAMessage)
{
    CapturingScripter s;
    EXPECT_EQ(s.run("begin ShowMessage(IntToStr(StrToInt('zwölf'))); end."), "ERROR: 'zwölf' ist kein gültiger Integerwert");
    // The error line is 1 because the whole script sits on one line.
    EXPECT_EQ(s.engine.lastErrorLine(), 1);
    EXPECT_TRUE(s.run("var x; begin x := 'abc' * 2; end.").startsWith("ERROR: Typumwandlung nicht möglich"));
    EXPECT_EQ(s.run("begin ShowMessage(IntToStr(1 div 0)); end."), "ERROR: Division durch Null");
    EXPECT_EQ(s.run("var s; begin s := 'abc'; ShowMessage(s[4]); end."), "ERROR: Index außerhalb des gültigen Bereichs (4)");
}

TEST(PascalSystemLibrary, RandomStaysInRange)
{
    CapturingScripter s;
    // Each of the 200 turns draws Random(3) twice and Random once; ok stays True only if every
    // draw lies in 0..2 or, without an argument, below 1.
    EXPECT_EQ(s.run("var i, ok; begin Randomize; ok := True; for i := 1 to 200 do if (Random(3) < 0) or (Random(3) > 2) "
                    "or (Random >= 1) then ok := False; ShowMessage(VarToStr(ok)); end."),
              "True");
}

} // namespace
