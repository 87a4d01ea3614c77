// Small programs whose output is written down from Delphi's documented
// library behaviour: scripts are written by people who know Delphi, and
// these are the places where a near miss changes what a script finds on a
// page. Each row runs through the engine and must print what Delphi prints.
//
// The engine writes numbers with '.' as decimal separator and ',' for
// thousands on every machine (scripts parse web pages the same way
// everywhere); the rows use those separators where Delphi would use the
// desktop's.
#include "PascalTestHelpers.h"

#include <gtest/gtest.h>

namespace {

struct Program
{
    const char *name;
    const char *source; // reports through ShowMessage; messages are joined by "|"
    const char *delphi;
};

void PrintTo(const Program &p, std::ostream *os)
{
    *os << p.name;
}

// Sorting with umlauts: the Ansi comparisons and string lists follow the
// German order of the desktop, umlauts beside their base letters;
// CompareText and CompareStr compare character codes.
const Program kSorting[] = {
    {"SortPutsUmlautsBesideTheirBaseLetters",
     "var L: TStringList; begin L := TStringList.Create; "
     "L.CommaText := 'Zitrone,Öl,äpfel,banane,Ärger,Apfel,oliven'; L.Sort; ShowMessage(L.CommaText); end.",
     "Apfel,äpfel,Ärger,banane,Öl,oliven,Zitrone"},
    {"SortedListInsertsInGermanOrder",
     "var L: TStringList; begin L := TStringList.Create; L.Sorted := True; "
     "L.Add('Zitrone'); L.Add('Öl'); L.Add('äpfel'); L.Add('Ärger'); L.Add('Apfel'); "
     "ShowMessage(L.CommaText); ShowMessage(IntToStr(L.IndexOf('ÄRGER'))); end.",
     "Apfel,äpfel,Ärger,Öl,Zitrone|2"},
    {"UnsortedIndexOfIgnoresCaseOfUmlauts",
     "var L: TStringList; begin L := TStringList.Create; L.Add('Zitrone'); L.Add('Öl'); "
     "ShowMessage(IntToStr(L.IndexOf('öL')) + ' ' + IntToStr(L.IndexOf('Ol'))); end.",
     "1 -1"},
    {"AnsiCompareTextUsesTheGermanOrder",
     "begin ShowMessage(IntToStr(AnsiCompareText('Ärger', 'Zitrone')) + ' ' + IntToStr(AnsiCompareText('öl', 'ÖL')) + ' '"
     " + IntToStr(AnsiCompareText('Öl', 'oliven'))); end.",
     "-1 0 -1"},
    {"AnsiCompareStrPutsLowerCaseFirst",
     "begin ShowMessage(IntToStr(AnsiCompareStr('a', 'A')) + ' ' + IntToStr(AnsiCompareStr('äpfel', 'Apfel')) + ' '"
     " + IntToStr(AnsiCompareStr('Ärger', 'banane'))); end.",
     "-1 1 -1"},
    {"AnsiSameTextIgnoresCaseOfUmlauts", "begin ShowMessage(VarToStr(AnsiSameText('ÄRGER', 'ärger'))); end.", "True"},
    {"CompareTextStaysOrdinal",
     "begin if CompareText('Ärger', 'Zitrone') > 0 then ShowMessage('Ä nach Z'); "
     "if CompareStr('äpfel', 'banane') > 0 then ShowMessage('ä nach b'); end.",
     "Ä nach Z|ä nach b"},
};

// StrToInt reads an Integer: leading blanks only, '$' and '0x' for
// hexadecimal, 32 bits.
const Program kStrToInt[] = {
    {"LeadingBlanksAccepted", "begin ShowMessage(IntToStr(StrToInt('  42'))); end.", "42"},
    {"SignsAccepted", "begin ShowMessage(IntToStr(StrToInt('+5')) + ' ' + IntToStr(StrToInt('-5'))); end.", "5 -5"},
    {"DollarAndZeroXAreHexadecimal",
     "begin ShowMessage(IntToStr(StrToInt('$10')) + ' ' + IntToStr(StrToInt('0x10')) + ' ' + IntToStr(StrToInt('0XfF'))); end.",
     "16 16 255"},
    {"HexadecimalIsTheBitPattern", "begin ShowMessage(IntToStr(StrToInt('$FFFFFFFF'))); end.", "-1"},
    {"IntegerLimits", "begin ShowMessage(IntToStr(StrToInt('2147483647')) + ' ' + IntToStr(StrToInt('-2147483648'))); end.",
     "2147483647 -2147483648"},
    {"BeyondIntegerRaises", "begin StrToInt('99999999999'); end.", "ERROR: '99999999999' ist kein gültiger Integerwert"},
    {"OneBeyondMaxIntRaises", "begin StrToInt('2147483648'); end.", "ERROR: '2147483648' ist kein gültiger Integerwert"},
    {"HexadecimalBeyond32BitsRaises", "begin StrToInt('$100000000'); end.", "ERROR: '$100000000' ist kein gültiger Integerwert"},
    {"TrailingBlankRaises", "begin StrToInt('7 '); end.", "ERROR: '7 ' ist kein gültiger Integerwert"},
    {"EmptyTextRaises", "begin StrToInt(''); end.", "ERROR: '' ist kein gültiger Integerwert"},
    {"ExponentRaises", "begin StrToInt('1e3'); end.", "ERROR: '1e3' ist kein gültiger Integerwert"},
    {"RaisesConvertError",
     "begin try StrToInt('7 '); except on E: EConvertError do ShowMessage(E.ClassName); end; end.", "EConvertError"},
    {"DefaultForTrailingBlanks",
     "begin ShowMessage(IntToStr(StrToIntDef(' 5 ', -1)) + ' ' + IntToStr(StrToIntDef(' 5', -1)) + ' '"
     " + IntToStr(StrToIntDef('99999999999', -1))); end.",
     "-1 5 -1"},
};

// Format and FormatFloat: a constant argument must match its format
// character, a variable converts as a Variant does, '*' takes width or
// precision from the arguments, %e writes a three-digit exponent, and '#'
// shows no digit for zero.
const Program kFormatting[] = {
    {"ScientificDefaultPrecision", "begin ShowMessage(Format('%e', [1500.0])); end.", "1.50000000000000E+003"},
    {"ScientificWithPrecision",
     "begin ShowMessage(Format('%.2e', [1500.0]) + ' ' + Format('%.3e', [-0.000123])); end.", "1.5E+003 -1.23E-004"},
    {"StarWidth", "begin ShowMessage(Format('[%*d]', [5, 42])); end.", "[   42]"},
    {"StarWidthLeftAligned", "begin ShowMessage(Format('[%-*s]', [4, 'ab'])); end.", "[ab  ]"},
    {"StarPrecision", "begin ShowMessage(Format('%.*f', [1, 3.14159])); end.", "3.1"},
    {"StarWidthAndPrecision", "begin ShowMessage(Format('[%*.*f]', [8, 2, 3.14159])); end.", "[    3.14]"},
    {"StarWidthAfterIndex", "begin ShowMessage(Format('%1:*d', [0, 3, 7])); end.", "  7"},
    {"StringFormatRefusesAnInteger", "begin Format('%s', [1]); end.",
     "ERROR: Format '%s' ungültig oder nicht kompatibel mit Argument"},
    {"FloatFormatRefusesAnInteger", "begin Format('%f', [1]); end.",
     "ERROR: Format '%f' ungültig oder nicht kompatibel mit Argument"},
    {"NamedConstantIsHeldToItsKind", "const Preis = 5;\nbegin Format('%f', [Preis]); end.",
     "ERROR: Format '%f' ungültig oder nicht kompatibel mit Argument"},
    {"VariablesConvertAsVariants",
     "var d: Double; v: Variant; begin d := 5; v := 7; ShowMessage(Format('%.2f %s %.1f', [d, v, v])); end.",
     "5.00 7 7.0"},
    {"DecimalFormatRefusesAFloat", "begin Format('%d', [1.5]); end.",
     "ERROR: Format '%d' ungültig oder nicht kompatibel mit Argument"},
    {"FormatErrorIsConvertError",
     "begin try Format('%s', [1]); except on E: EConvertError do ShowMessage(E.ClassName); end; end.", "EConvertError"},
    {"HashShowsNoDigitForZero",
     "begin ShowMessage('[' + FormatFloat('#', 0) + '][' + FormatFloat('#.##', 0) + '][' + FormatFloat('0', 0) + ']'); end.",
     "[][][0]"},
    {"HashShowsDigitsOfOtherNumbers", "begin ShowMessage(FormatFloat('#', 7) + ' ' + FormatFloat('#,##0', 1234567)); end.",
     "7 1,234,567"},
};

// An out parameter of a managed type (string, Variant) starts empty; a var
// parameter, and an out open array, start with the caller's value.
const Program kOutParameters[] = {
    {"OutStringStartsEmpty",
     "procedure P(out s: string); begin ShowMessage('[' + s + ']'); s := 'neu'; end;\n"
     "var x: string; begin x := 'alt'; P(x); ShowMessage(x); end.",
     "[]|neu"},
    {"VarStringKeepsTheCallersValue",
     "procedure P(var s: string); begin ShowMessage('[' + s + ']'); s := 'neu'; end;\n"
     "var x: string; begin x := 'alt'; P(x); ShowMessage(x); end.",
     "[alt]|neu"},
    {"OutStringLeftAloneIsEmptyAfterTheCall",
     "procedure P(out s: string); begin end;\nvar x: string; begin x := 'alt'; P(x); ShowMessage('[' + x + ']'); end.",
     "[]"},
    {"OutArrayElementStartsEmpty",
     "procedure P(out s: string); begin ShowMessage('[' + s + ']'); end;\n"
     "var a: array[1..2] of string; begin a[1] := 'alt'; P(a[1]); ShowMessage('[' + a[1] + ']'); end.",
     "[]|[]"},
    {"OutOpenArrayKeepsItsElements",
     "procedure P(out a: array of Integer); begin ShowMessage(IntToStr(Length(a))); end;\n"
     "var d: array of Integer; begin SetLength(d, 3); P(d); end.",
     "3"},
    {"OutVariantStartsUnassigned",
     "procedure P(out v: Variant); begin ShowMessage(VarToStr(VarIsEmpty(v))); end;\n"
     "var x: Variant; begin x := 5; P(x); end.",
     "True"},
};

// The type casts Integer, Int64, Byte and Char: a one-character text is a
// Char, and a smaller type keeps the low bits.
const Program kTypeCasts[] = {
    {"CharCodes", "begin ShowMessage(IntToStr(Integer('A')) + ' ' + Char(66) + ' ' + IntToStr(Byte('a'))); end.",
     "65 B 97"},
    {"ByteKeepsTheLowEightBits", "begin ShowMessage(IntToStr(Byte(260)) + ' ' + IntToStr(Byte(-1))); end.", "4 255"},
    {"IntegerKeepsTheLow32Bits",
     "begin ShowMessage(IntToStr(Integer(4294967295)) + ' ' + IntToStr(Integer($100000000)) + ' ' + IntToStr(Integer(True))); end.",
     "-1 0 1"},
    {"Int64KeepsTheValue", "begin ShowMessage(IntToStr(Int64(4294967296) + 1)); end.", "4294967297"},
};

class DelphiReference : public ::testing::TestWithParam<Program>
{
};

TEST_P(DelphiReference, PrintsWhatDelphiPrints)
{
    CapturingScripter s;
    EXPECT_EQ(s.run(QString::fromUtf8(GetParam().source)), QString::fromUtf8(GetParam().delphi));
}

std::string rowName(const ::testing::TestParamInfo<Program> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Sorting, DelphiReference, ::testing::ValuesIn(kSorting), rowName);
INSTANTIATE_TEST_SUITE_P(StrToInt, DelphiReference, ::testing::ValuesIn(kStrToInt), rowName);
INSTANTIATE_TEST_SUITE_P(Formatting, DelphiReference, ::testing::ValuesIn(kFormatting), rowName);
INSTANTIATE_TEST_SUITE_P(OutParameters, DelphiReference, ::testing::ValuesIn(kOutParameters), rowName);
INSTANTIATE_TEST_SUITE_P(TypeCasts, DelphiReference, ::testing::ValuesIn(kTypeCasts), rowName);

} // namespace
