#include "core/Exception.h"
#include "core/Cp1252.h"
#include "exchange/CsvReader.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Rows = QList<QStringList>;

struct ParseCase {
    const char *name;
    QString text;
    QChar delimiter;
    Rows rows;
    int columns;
    bool problem;
};

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

class CsvParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(CsvParse, RowsAndCells)
{
    const ParseCase &c = GetParam();
    const TCsvTable t = CsvReader::Parse(c.text, QStringLiteral("filme.csv"));
    EXPECT_EQ(c.delimiter, t.Delimiter);
    EXPECT_EQ(c.rows, t.Rows);
    EXPECT_EQ(c.columns, t.ColumnCount);
    EXPECT_EQ(c.problem, !t.Problem.isEmpty()) << t.Problem.toStdString();
    EXPECT_FALSE(t.NotText);
}

const QChar semi(';');

INSTANTIATE_TEST_SUITE_P(
    Table, CsvParse,
    ::testing::Values(
        ParseCase{"Semicolon", s("a;b\r\n1;2\r\n"), semi, {{"a", "b"}, {"1", "2"}}, 2, false},
        ParseCase{"Comma", s("a,b,c\n1,2,3\n"), QChar(','), {{"a", "b", "c"}, {"1", "2", "3"}}, 3, false},
        ParseCase{"Tab", s("a\tb\n1\t2"), QChar('\t'), {{"a", "b"}, {"1", "2"}}, 2, false},
        ParseCase{"NoFinalLineBreak", s("a;b\n1;2"), semi, {{"a", "b"}, {"1", "2"}}, 2, false},
        ParseCase{"CrOnlyLines", s("a;b\r1;2\r"), semi, {{"a", "b"}, {"1", "2"}}, 2, false},
        ParseCase{"DelimiterInQuotes", s("\"x;y\";z\n1;2"), semi, {{"x;y", "z"}, {"1", "2"}}, 2, false},
        ParseCase{"DoubledQuotes", s("\"Er sagte \"\"hallo\"\"\";2\n1;2"), semi,
                  {{"Er sagte \"hallo\"", "2"}, {"1", "2"}}, 2, false},
        ParseCase{"EmptyQuotedCell", s("\"\";b\n1;2"), semi, {{"", "b"}, {"1", "2"}}, 2, false},
        ParseCase{"LineBreakInQuotes", s("a;\"Zeile 1\nZeile 2\";c\n1;2;3\n"), semi,
                  {{"a", "Zeile 1\r\nZeile 2", "c"}, {"1", "2", "3"}}, 3, false},
        ParseCase{"CrLfInQuotesAtLineEnd", s("a;\"x\r\ny\"\r\n1;2\r\n"), semi, {{"a", "x\r\ny"}, {"1", "2"}}, 2, false},
        ParseCase{"Code11IsLineBreak", s("a\x0B" "b;c\n1;2"), semi, {{"a\r\nb", "c"}, {"1", "2"}}, 2, false},
        ParseCase{"EmptyFields", s("a;;c\n;;\n"), semi, {{"a", "", "c"}, {"", "", ""}}, 3, false},
        ParseCase{"ShortRows", s("a;b;c\n1\n"), semi, {{"a", "b", "c"}, {"1"}}, 3, false},
        ParseCase{"EmptyLineInside", s("a;b\n\n1;2\n"), semi, {{"a", "b"}, {""}, {"1", "2"}}, 2, false},
        ParseCase{"TrailingQuoteOfLastCellDropped", s("a;b\"\n1;2"), semi, {{"a", "b"}, {"1", "2"}}, 2, false},
        ParseCase{"TextAfterClosingQuote", s("\"ab\"cd;e\n1;2"), semi, {{"abcd", "e"}, {"1", "2"}}, 2, false},
        ParseCase{"NoDelimiterOneCellPerLine", s("Alien\nBrazil\n"), QChar(), {{"Alien"}, {"Brazil"}}, 1, false},
        ParseCase{"EmptyText", QString(), QChar(), {}, 0, false},
        ParseCase{"UnclosedQuoteEndsWithItsLine", s("a;\"offen\nx;y\n"), semi, {{"a", "offen"}, {"x", "y"}}, 2,
                  true},
        // A quote closed on a later line but not before a delimiter is a
        // stray quote: it must not swallow the line between.
        ParseCase{"StrayQuoteDoesNotSwallowLines", s("1;\"ab\n2;c\"d\n"), semi, {{"1", "ab"}, {"2", "c\"d"}}, 2,
                  true},
        ParseCase{"DoubledQuotesAcrossLines", s("\"a\"\"\nb\"\"\";c\n1;2"), semi, {{"a\"\r\nb\"", "c"}, {"1", "2"}},
                  2, false},
        ParseCase{"ClosedThenUnclosedQuote", s("\"a;\"b\n\"c;d\n"), semi, {{"a;b"}, {"c;d"}}, 1, true}),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

struct DelimiterCase {
    const char *name;
    const char *line1;
    const char *line2;
    QChar expected;
};

class CsvDelimiter : public ::testing::TestWithParam<DelimiterCase>
{
};

TEST_P(CsvDelimiter, Detection)
{
    const DelimiterCase &c = GetParam();
    EXPECT_EQ(c.expected, CsvReader::DetectDelimiter(s(c.line1), s(c.line2)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CsvDelimiter,
    ::testing::Values(DelimiterCase{"TieGoesToEarlierCandidate", "a,b;c", "1,2;3", QChar(',')},
                      DelimiterCase{"HigherEqualCountWins", "a;b;c,d", "1;2;3,4", QChar(';')},
                      // ";;" (an empty cell) does not count while odd runs are tried.
                      DelimiterCase{"OddRunsFirst", "a;;b,c", "1;;2,3", QChar(',')},
                      DelimiterCase{"AllOccurrencesSecond", "a;;b", "1;;2", QChar(';')},
                      DelimiterCase{"MostOftenInEitherLine", "a;b;c", "1,2", QChar(';')},
                      DelimiterCase{"MostOftenTieEarlier", "a;b", "1,2", QChar(',')},
                      DelimiterCase{"OneLineFile", "a|b|c", "", QChar('|')},
                      DelimiterCase{"AtSign", "a@b", "1@2", QChar('@')},
                      DelimiterCase{"Minus", "x-y", "1-2", QChar('-')},
                      DelimiterCase{"NoCandidate", "abc", "def", QChar()}),
    [](const ::testing::TestParamInfo<DelimiterCase> &info) { return std::string(info.param.name); });

TEST(CsvReaderTest, DecodesWindows1252AndByteOrderMarks)
{
    EXPECT_EQ(s("Ärger €"), CsvReader::DecodeText(QByteArray("\xC4rger \x80")));
    EXPECT_EQ(s("Ärger"), CsvReader::DecodeText(QByteArray("\xEF\xBB\xBF\xC3\x84rger")));
    EXPECT_EQ(s("Äx"), CsvReader::DecodeText(QByteArray("\xFF\xFE\xC4\x00x\x00", 6)));
    EXPECT_EQ(s("Äx"), CsvReader::DecodeText(QByteArray("\xFE\xFF\x00\xC4\x00x", 6)));
    // A UTF-8 mark in front of bytes that are no UTF-8: read as ANSI text.
    EXPECT_EQ(s("Ärger"), CsvReader::DecodeText(QByteArray("\xEF\xBB\xBF\xC4rger")));
}

// The same list saved by a Linux spreadsheet (UTF-8, no mark) and by a
// Windows one (Windows-1252) imports the same cells, not "LÃ¤nge".
TEST(CsvReaderTest, Utf8AndWindows1252FilesReadAlike)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("csvutf8"));
    const QString text = s("Titel;L\u00e4nge;Genre\r\nDas Boot;149;Kom\u00f6die \u20ac\r\n");
    TestSupport::writeFile(dir + QStringLiteral("utf8.csv"), text.toUtf8());
    TestSupport::writeFile(dir + QStringLiteral("ansi.csv"), Cp1252::encode(text));
    for (const char *name : {"utf8.csv", "ansi.csv"}) {
        const TCsvTable t = CsvReader::ReadFile(dir + QLatin1String(name));
        ASSERT_EQ(2, t.Rows.size()) << name;
        EXPECT_EQ((QStringList{s("Titel"), s("L\u00e4nge"), s("Genre")}), t.Rows[0]) << name;
        EXPECT_EQ(s("Kom\u00f6die \u20ac"), t.Rows[1].value(2)) << name;
    }
}

TEST(CsvReaderTest, BinaryDataIsNoText)
{
    const TCsvTable t = CsvReader::ParseData(QByteArray("PK\x03\x04\x00\x00;x\n", 9), QStringLiteral("a.zip"));
    EXPECT_TRUE(t.NotText);
    EXPECT_TRUE(t.Rows.isEmpty());
    EXPECT_TRUE(t.Problem.contains(QStringLiteral("\"a.zip\" ist keine Textdatei"))) << t.Problem.toStdString();
}

TEST(CsvReaderTest, ManyQuotesThatNeverCloseReadInOnePass)
{
    // Each such cell used to search the rest of the file for its quote.
    QString text;
    constexpr int Lines = 200000;
    for (int i = 0; i < Lines; ++i)
        text += QStringLiteral("\"offen;%1\n").arg(i);
    text += QStringLiteral("ende\"x\n");
    const TCsvTable t = CsvReader::Parse(text, QStringLiteral("f.csv"));
    ASSERT_EQ(Lines + 1, t.Rows.size());
    EXPECT_EQ((QStringList{QStringLiteral("offen;199999")}), t.Rows.value(Lines - 1));
    EXPECT_TRUE(t.Problem.contains(QStringLiteral("Zeile 1"))) << t.Problem.toStdString();
}

TEST(CsvReaderTest, AFileOfTooManyCellsIsNotRead)
{
    const TCsvTable t =
        CsvReader::ParseData(QByteArray(CsvReader::MaxCells + 1, ';') + "\n;\n", QStringLiteral("leer.csv"));
    EXPECT_TRUE(t.Rows.isEmpty());
    EXPECT_TRUE(t.Problem.contains(QStringLiteral("\"leer.csv\" hat mehr als"))) << t.Problem.toStdString();
}

TEST(CsvReaderTest, ProblemNamesFileAndLine)
{
    const TCsvTable t = CsvReader::Parse(s("a;b\n1;2\n3;\"offen\n"), QStringLiteral("f.csv"));
    EXPECT_TRUE(t.Problem.contains(QStringLiteral("\"f.csv\""))) << t.Problem.toStdString();
    EXPECT_TRUE(t.Problem.contains(QStringLiteral("Zeile 3"))) << t.Problem.toStdString();
    EXPECT_EQ((QStringList{"3", "offen"}), t.Rows.value(2));
}

TEST(CsvReaderTest, ReadFileAndMissingFile)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("csvread"));
    TestSupport::writeFile(dir + QStringLiteral("f.csv"), QByteArray("Titel;Jahr\r\nM\xFC" "de;1999\r\n"));
    const TCsvTable t = CsvReader::ReadFile(dir + QStringLiteral("f.csv"));
    EXPECT_EQ((Rows{{"Titel", "Jahr"}, {s("Müde"), "1999"}}), t.Rows);

    const QString missing = dir + QStringLiteral("fehlt.csv");
    try {
        CsvReader::ReadFile(missing);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(QStringLiteral("Cannot open file ") + missing, e.Message());
    }
}

} // namespace
