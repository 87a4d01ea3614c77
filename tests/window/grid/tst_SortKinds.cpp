/*
 * Checks how grid cells are read and ordered by kind: running times given as minutes or as
 * h:mm[:ss], numbers and dates in German notation, the sort kind of each of the 51 columns, and
 * the orders CompareCells gives. The helper sorted also checks that precomputed TColumnSortKeys
 * give the same order as comparing cells, and the last test checks this pair by pair on a
 * 30000-row column.
 */
#include "window/grid/GridValues.h"
#include "window/grid/SortKinds.h"
#include "window/grid/TColumnSortKeys.h"

#include <QDate>
#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

using namespace GridValues;

namespace {

struct DurationCase {
    const char *text;
    qint64 ms; // -1: cannot be read
};

class DurationTable : public ::testing::TestWithParam<DurationCase> {};

TEST_P(DurationTable, Parses)
{
    const auto &c = GetParam();
    const auto ms = TryParseDurationMs(QString::fromUtf8(c.text));
    // An unreadable text gives no value from TryParseDurationMs, and ParseDuration throws
    // EConvertError with a German message naming the text.
    if (c.ms < 0) {
        EXPECT_FALSE(ms.has_value());
        const QString text = QString::fromUtf8(c.text);
        try {
            ParseDuration(text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("\"%1\" ist keine gültige Zeitangabe").arg(text));
        }
    } else {
        ASSERT_TRUE(ms.has_value());
        EXPECT_EQ(*ms, c.ms);
        // ParseDuration returns a fraction of a day: 95 min is 5700000 / 86400000, about 0.066.
        EXPECT_DOUBLE_EQ(ParseDuration(QString::fromUtf8(c.text)), c.ms / 86400000.0);
    }
}

// An hour and a minute in milliseconds.
constexpr qint64 H = 3600000, M = 60000;

// A bare number counts as minutes and must stay below a day: 1439 (23:59) reads, 1440 does not; "
// min" may follow minutes, but no unit may follow a clock time, and an empty part after a colon is
// rejected.
INSTANTIATE_TEST_SUITE_P(Lengths, DurationTable, ::testing::Values(
    DurationCase{"95", H + 35 * M},
    DurationCase{"95 min", H + 35 * M},
    DurationCase{"0", 0},
    DurationCase{"1439", 23 * H + 59 * M},
    DurationCase{"1440", -1},
    DurationCase{"1500", -1},
    DurationCase{"-5", -1},
    DurationCase{"", -1},
    DurationCase{"abc", -1},
    DurationCase{"ca. 90", -1},
    DurationCase{"1:30:00", H + 30 * M},
    DurationCase{"1:30", H + 30 * M},
    DurationCase{"01:45:30", H + 45 * M + 30000},
    DurationCase{"23:59:59", 23 * H + 59 * M + 59000},
    DurationCase{"24:00:00", -1},
    DurationCase{"1:60:00", -1},
    DurationCase{"1:30:00 h", -1},
    DurationCase{"1:", -1}
));

TEST(SortKinds, CustomCompareOfLengths)
{
    // "90" is 1:30:00, shorter than 1:45:00 and equal to 1:30:00.
    EXPECT_EQ(asgListeCustomCompare("90", "1:45:00"), -1);
    EXPECT_EQ(asgListeCustomCompare("2:00:00", "1:45:00"), 1);
    EXPECT_EQ(asgListeCustomCompare("90", "1:30:00"), 0);
    // unreadable lengths compare equal to everything
    EXPECT_EQ(asgListeCustomCompare("abc", "1:45:00"), 0);
    // 1500 minutes is a day or more, so unreadable.
    EXPECT_EQ(asgListeCustomCompare("1:45:00", "1500"), 0);
}

TEST(SortKinds, KindOfEveryColumn)
{
    // Column indexes; any column not listed is text without case, except 8 (with case) and 11
    // (running time).
    const QList<int> numeric = {0, 5, 6, 9, 21, 22, 27, 29, 41, 42};
    const QList<int> dates = {14, 43, 44, 45, 50};
    for (int c = 0; c < 51; ++c) {
        TGridSortKind expected = TGridSortKind::TextNoCase;
        if (numeric.contains(c))
            expected = TGridSortKind::Numeric;
        else if (dates.contains(c))
            expected = TGridSortKind::Date;
        else if (c == 8)
            expected = TGridSortKind::TextCase;
        else if (c == 11)
            expected = TGridSortKind::Duration;
        EXPECT_EQ(ColumnSortKind(c), expected) << "column " << c;
    }
}

QStringList sorted(TGridSortKind kind, QStringList cells)
{
    // CompareCells gives the reference order; stable_sort keeps ties in input order.
    std::stable_sort(cells.begin(), cells.end(), [kind](const QString &a, const QString &b) {
        return CompareCells(kind, a, b) < 0;
    });
    // The precomputed keys give the same order.
    TColumnSortKeys keys;
    // The keys are built from the reversed list, so an order that merely reproduced the input
    // would fail; ties may then come out in another order, hence the check for CompareCells == 0
    // rather than equal strings.
    QStringList original = cells;
    std::reverse(original.begin(), original.end());
    // Build takes the column, the kind, the row count and a callback giving the text of a row.
    keys.Build(0, kind, int(original.size()), [&](int r) { return original[r]; });
    QList<int> rows;
    for (int r = 0; r < original.size(); ++r)
        rows.append(r);
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return keys.Compare(a, b) < 0; });
    QStringList viaKeys;
    for (int r : rows)
        viaKeys.append(original[r]);
    EXPECT_EQ(viaKeys.size(), cells.size());
    for (int i = 0; i < cells.size(); ++i)
        EXPECT_EQ(CompareCells(kind, viaKeys[i], cells[i]), 0) << viaKeys[i].toStdString();
    return cells;
}

TEST(SortKinds, Numeric)
{
    EXPECT_EQ(sorted(TGridSortKind::Numeric, {"18", "6", "16", "12", "-1", "100"}),
              QStringList({"-1", "6", "12", "16", "18", "100"}));
    // The empty cell sorts first, "7,5" reads as 7.5 with a decimal comma, and a 13-digit number
    // still sorts as a number, after 8.
    EXPECT_EQ(sorted(TGridSortKind::Numeric, {"7,5", "", "7", "4006381333931", "8"}),
              QStringList({"", "7", "7,5", "8", "4006381333931"}));
}

TEST(SortKinds, Dates)
{
    // "1.2.03" is 1 February 2003, between 1999 and 2005; 15.01.2005 comes before 01.02.2005 by
    // date, not by text.
    EXPECT_EQ(sorted(TGridSortKind::Date, {"01.02.2005", "31.12.1999", "", "15.01.2005", "1.2.03"}),
              QStringList({"", "31.12.1999", "1.2.03", "15.01.2005", "01.02.2005"}));
}

TEST(SortKinds, Durations)
{
    // The unreadable "abc" sorts first; "90" and "95 min" are minutes and so come before 1:45:00.
    EXPECT_EQ(sorted(TGridSortKind::Duration, {"2:00:00", "1:45:00", "90", "abc", "95 min"}),
              QStringList({"abc", "90", "95 min", "1:45:00", "2:00:00"}));
}

TEST(SortKinds, TextIgnoringCase)
{
    const QStringList s = sorted(TGridSortKind::TextNoCase, {"zorro", "Alien", "apfel", "Batman", ""});
    EXPECT_EQ(s, QStringList({"", "Alien", "apfel", "Batman", "zorro"}));
    // umlauts sort with their letter, not after "z"
    EXPECT_LT(CompareCells(TGridSortKind::TextNoCase, QStringLiteral("Äpfel"), "Birnen"), 0);
    EXPECT_EQ(CompareCells(TGridSortKind::TextNoCase, "alien", "ALIEN"), 0);
    EXPECT_NE(CompareCells(TGridSortKind::TextCase, "alien", "ALIEN"), 0);
}

TEST(GridValues, Numbers)
{
    EXPECT_EQ(ReadNumber(u"1984"), 1984.0);
    EXPECT_EQ(ReadNumber(u" -3 "), -3.0);
    EXPECT_EQ(ReadNumber(u"7,5"), 7.5);
    // Dots are read only as thousands groups: "1.000.000" reads, "7.5" does not.
    EXPECT_EQ(ReadNumber(u"1.000.000"), 1000000.0);
    EXPECT_FALSE(ReadNumber(u"30.12.1899"));
    EXPECT_FALSE(ReadNumber(u"7.5"));
    EXPECT_FALSE(ReadNumber(u""));
    EXPECT_FALSE(ReadNumber(u"-"));
    EXPECT_FALSE(ReadNumber(u"2001 Odyssee"));
    EXPECT_FALSE(ReadNumber(u"1:30:00"));
}

TEST(GridValues, Dates)
{
    EXPECT_EQ(ReadDate(u"30.12.1899"), QDate(1899, 12, 30).toJulianDay());
    // A two-digit year: 03 becomes 2003, 97 becomes 1997.
    EXPECT_EQ(ReadDate(u"1.2.03"), QDate(2003, 2, 1).toJulianDay());
    EXPECT_EQ(ReadDate(u"1.2.97"), QDate(1997, 2, 1).toJulianDay());
    // An impossible day and a date in another order are not read.
    EXPECT_FALSE(ReadDate(u"31.02.2000"));
    EXPECT_FALSE(ReadDate(u"1984"));
    EXPECT_FALSE(ReadDate(u"1.2."));
    EXPECT_FALSE(ReadDate(u"2000-01-01"));
}

} // namespace

namespace {

// A big column is ranked in slices side by side; every pair of rows must
// still compare as their cells do, ties (the same title, titles differing
// only in case) included.
TEST(SortKinds, RanksOfABigColumnAgreeWithComparingTheCells)
{
    // A fixed seed makes every run, and so every failure, the same.
    QRandomGenerator rng(3);
    // Words that tie or nearly tie: the same word in either case, umlaut against plain letter, "ß"
    // against "ss", and an empty word.
    const QStringList words = {"Stern", "stern", "Ärger", "Arger", "über", "Uber", "Nacht", "", "Zorro", "ß", "ss"};
    for (const TGridSortKind kind : {TGridSortKind::TextNoCase, TGridSortKind::TextCase}) {
        QStringList cells;
        // Two of eleven words give at most 121 different texts, so the 30000 rows hold many exact
        // ties.
        for (int i = 0; i < 30000; ++i)
            cells.append(words[rng.bounded(int(words.size()))] + u' ' + words[rng.bounded(int(words.size()))]);
        TColumnSortKeys keys;
        keys.Build(0, kind, int(cells.size()), [&](int r) { return cells[r]; });
        for (int n = 0; n < 20000; ++n) {
            const int a = int(rng.bounded(int(cells.size())));
            const int b = int(rng.bounded(int(cells.size())));
            const int expected = CompareCells(kind, cells[a], cells[b]);
            const int actual = keys.Compare(a, b);
            // Only the sign counts: either side may return any negative or positive number.
            ASSERT_EQ(actual < 0, expected < 0) << cells[a].toStdString() << " / " << cells[b].toStdString();
            ASSERT_EQ(actual == 0, expected == 0) << cells[a].toStdString() << " / " << cells[b].toStdString();
        }
    }
}

} // namespace
