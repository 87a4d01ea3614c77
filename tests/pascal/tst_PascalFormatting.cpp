#include "pascal/PascalFormatting.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct FloatCase
{
    const char *what;
    const char *format;
    double value;
    const char *expected;
};

void PrintTo(const FloatCase &c, std::ostream *os)
{
    *os << c.what << ": FormatFloat('" << c.format << "', " << c.value << ")";
}

// FormatFloat's exponent sections, with the results Delphi's documentation
// and its FormatFloat give: every placeholder of the mantissa is a
// significant digit, those before the point stand before it, and the zeros
// after the exponent's sign are its least number of digits.
const FloatCase kExponentCases[] = {
    {"small number, sign always", "0.00E+00", 0.000123, "1.23E-04"},
    {"hash places drop trailing zeros", "#.##E-0", 1234, "1.23E3"},
    {"one digit, positive exponent shows plus", "0E+0", 5, "5E+0"},
    {"lower-case e stays lower-case", "0.0e-00", 12345, "1.2e04"},
    {"E- shows minus for a negative exponent", "0.0E-0", 0.05, "5.0E-2"},
    {"mantissa rounds", "0.00E+00", 1.2355e10, "1.24E+10"},
    {"rounding carries into the exponent", "0.0E+0", 9.96, "1.0E+1"},
    {"two places before the point", "00.0E+0", 1234, "12.3E+2"},
    {"four exponent digits", "0.0E+0000", 1.5e-7, "1.5E-0007"},
    {"negative number", "0.00E+00", -1234.5, "-1.23E+03"},
    {"zero", "0.00E+00", 0, "0.00E+00"},
    {"text around the number stays", "'x='0.0E+00' m'", 2500, "x=2.5E+03 m"},
    {"negative section", "0.0E+0;(0.0E+0)", -0.25, "(2.5E-1)"},
    {"without exponent section unchanged", "0.00", 3.14159, "3.14"},
    {"E without sign is no exponent", "0.0 'E'", 2, "2.0 E"},
};

class FormatFloatExponent : public ::testing::TestWithParam<FloatCase>
{
};

TEST_P(FormatFloatExponent, GivesDelphisText)
{
    const FloatCase &c = GetParam();
    EXPECT_EQ(PascalFormatting::formatFloat(QString::fromUtf8(c.format), c.value).toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FormatFloatExponent, ::testing::ValuesIn(kExponentCases));

} // namespace
