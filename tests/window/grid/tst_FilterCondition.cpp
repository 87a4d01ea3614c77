/*
 * Checks TFilterCondition, the text condition that decides whether a grid cell is shown, against a
 * table of conditions and cells, the index bar's button conditions, case folding, normalization,
 * narrowing and folded matching. The table rows all run through one parameterized test, which
 * builds a condition from UTF-8 text and compares Matches with the expected answer. Two randomized
 * tests with fixed seeds check patterns against a regular-expression translation, and
 * contains/begins-with conditions against plain folding of cell and literal. Narrows and the pair
 * CanMatchFolded/MatchesFolded are checked for agreement with what Matches itself accepts.
 */
#include "window/grid/IndexFilter.h"
#include "window/grid/TFilterCondition.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// One table row: the condition text, the cell text, and whether the condition lets the cell
// through. Both texts are UTF-8 literals, so rows can hold umlauts and other non-ASCII characters.
struct FilterCase {
    const char *condition;
    const char *cell;
    bool shown;
};

// gtest finds this overload by argument-dependent lookup in the same namespace, so a failing row
// is named by its condition and cell rather than by raw bytes.
void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << "condition \"" << c.condition << "\" cell \"" << c.cell << "\"";
}

class FilterTable : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterTable, MatchesCell)
{
    const FilterCase &c = GetParam();
    const TFilterCondition condition(QString::fromUtf8(c.condition));
    EXPECT_EQ(condition.Matches(QString::fromUtf8(c.cell)), c.shown);
}

// The condition of index button 28 is taken as the bar defines it, so the tests below follow that
// text rather than spelling it out.
const QString Sonstige = *IndexButtonCondition(28);

// Operands are read as numbers first, then as dates, then as text. For example, ">0 & <9" on
// "1984" compares numbers: 1984 > 0 but not < 9, so the cell is hidden. "2001 Odyssee" is no
// number, so it is compared as text and lies between "0" and "9". Likewise ">999" on "1.000" reads
// 1000 because the thousands separator is ignored.
INSTANTIATE_TEST_SUITE_P(Language, FilterTable, ::testing::Values(
    // patterns match the whole cell, case ignored
    FilterCase{"A*", "Alien", true},
    FilterCase{"A*", "apocalypse now", true},
    FilterCase{"A*", "Batman", false},
    FilterCase{"A*", "", false},
    FilterCase{"alien", "ALIEN", true},
    FilterCase{"alien", "Aliens", false},
    FilterCase{"?lien", "Alien", true},
    FilterCase{"?lien", "lien", false},
    FilterCase{"*a*b*", "xAyBz", true},
    FilterCase{"*a*b*", "xByAz", false},
    FilterCase{"**", "", true},
    FilterCase{"*", "anything", true},
    FilterCase{"", "", true},
    FilterCase{"", "x", false},
    // a leading "=" is dropped, blanks around operators too
    FilterCase{"=*Stern*", "Krieg der Sterne", true},
    FilterCase{"  = *Stern*  ", "Krieg der Sterne", true},
    FilterCase{"=", "12", false},
    // "\" makes the next character literal
    FilterCase{"\\*", "*", true},
    FilterCase{"\\*", "x", false},
    FilterCase{"Was\\?", "Was?", true},
    FilterCase{"Was\\?", "Wasx", false},
    FilterCase{"*\\\\*", "C:\\Filme", true},
    // "!" negates the part
    FilterCase{"!A*", "Batman", true},
    FilterCase{"!A*", "alien", false},
    FilterCase{"!A*", "", true},
    FilterCase{"*Hilfe!", "Hilfe!", true},
    // and/or strictly from left to right
    FilterCase{"A* | B*", "Batman", true},
    FilterCase{"A*;B*", "Alien", true},
    FilterCase{"A*^B*", "Cobra", false},
    FilterCase{"A* & *n", "Alien", true},
    FilterCase{"A* & *n", "Aliens", false},
    FilterCase{"A* | B* & *n", "Alien", true},     // (A or B) and ends with n
    FilterCase{"A* | B* & *n", "Batmax", false},
    FilterCase{"B* & *x | A*", "Alien", true},     // (B and x) or A
    // comparisons: numbers first
    FilterCase{">=16", "16", true},
    FilterCase{">=16", "18", true},
    FilterCase{">=16", "12", false},
    FilterCase{">= 16", "6", false},                // blanks after "=" are dropped
    FilterCase{">16", "16", false},
    FilterCase{"<100", "95", true},
    FilterCase{"<100", "100", false},
    FilterCase{"<=100", "100", true},
    FilterCase{"> 5", "7", true},                   // the operand starts after blanks
    FilterCase{">5 Filme", "7", true},              // and ends at the next blank
    FilterCase{">\"5\"", "7", true},                // quotes around it are dropped
    FilterCase{">1,5", "2", true},
    FilterCase{"<1,5", "1,25", true},
    FilterCase{">999", "1.000", true},               // thousands separators ignored
    FilterCase{"<-1", "-3", true},
    // then dates
    FilterCase{">01.01.2000", "31.12.1999", false},
    FilterCase{">01.01.2000", "2.1.2000", true},
    FilterCase{"<=1.1.2000", "01.01.2000", true},
    // then texts, case ignored
    FilterCase{"<M*", "Alien", true},
    FilterCase{"<M*", "matrix", false},
    FilterCase{"<M*", "M", true},
    FilterCase{">m", "Zorro", true},
    FilterCase{">", "x", true},
    FilterCase{">", "", false},
    // "&" inside the search text splits it
    FilterCase{"=*Tom & Jerry*", "Jerry und Tom", true},
    FilterCase{"=*Tom & Jerry*", "Tom & Jerry", false},
    FilterCase{"=*Tom & Jerry*", "Jerry, Tom", true},
    // index bar "0..9"
    FilterCase{">0 & <9", "2001 Odyssee", true},
    FilterCase{">0 & <9", "7", true},
    FilterCase{">0 & <9", "9 Songs", false},
    FilterCase{">0 & <9", "1984", false},
    FilterCase{">0 & <9", "0", false},
    FilterCase{">0 & <9", "", false},
    FilterCase{">0 & <9", "Alien", false}
));

// The last button takes what no letter or digit button takes: titles starting with a bracket, an
// umlaut or nothing at all.
TEST(FilterCondition, SonstigeButton)
{
    const TFilterCondition condition(Sonstige);
    EXPECT_TRUE(condition.Matches(u"(500) Days of Summer"));
    EXPECT_TRUE(condition.Matches(QStringLiteral("Über den Wolken")));
    EXPECT_TRUE(condition.Matches(QStringLiteral("ärger")));
    EXPECT_TRUE(condition.Matches(u""));
    EXPECT_FALSE(condition.Matches(u"0"));
    EXPECT_FALSE(condition.Matches(u"1984"));
    EXPECT_FALSE(condition.Matches(u"alien"));
    EXPECT_FALSE(condition.Matches(u"Zorro"));
}

// Button 0 is left out of the count. Of the remaining buttons exactly one may accept an empty
// cell, and the last check shows that it is Sonstige.
TEST(FilterCondition, EmptyTitleOnlyUnderSonstige)
{
    int shownUnder = 0;
    for (int i = 1; i < IndexButtons().size(); ++i) {
        if (TFilterCondition(*IndexButtonCondition(i)).Matches(u""))
            ++shownUnder;
    }
    EXPECT_EQ(shownUnder, 1);
    EXPECT_TRUE(TFilterCondition(Sonstige).Matches(u""));
}

// Folding reaches beyond ASCII: "ü" matches "Über", and a condition with "ß" still matches a cell
// in capitals.
TEST(FilterCondition, UmlautsIgnoreCase)
{
    EXPECT_TRUE(TFilterCondition(QStringLiteral("ü*")).Matches(QStringLiteral("Über")));
    EXPECT_TRUE(TFilterCondition(QStringLiteral("*straße*")).Matches(QStringLiteral("STRAßE")));
}

TEST(FilterCondition, CaseSensitiveWhenAsked)
{
    // The second constructor argument turns case sensitivity on.
    const TFilterCondition condition(QStringLiteral("a*"), true);
    EXPECT_TRUE(condition.Matches(u"alien"));
    EXPECT_FALSE(condition.Matches(u"Alien"));
}

// Blanks go at both ends and around =, &, ;, ^ and |, but stay inside a pattern ("*a b*") and
// after a comparison operator ("> 5"), where the operand parsing skips them itself.
TEST(FilterCondition, NormalizeDropsBlanksAroundOperators)
{
    EXPECT_EQ(TFilterCondition::Normalize(QStringLiteral("  =  *a b*  &  c ; d ^ e | f = g ")),
              QStringLiteral("*a b*&c;d^e|f=g"));
    EXPECT_EQ(TFilterCondition::Normalize(QStringLiteral("> 5")), QStringLiteral("> 5"));
}

TEST(FilterCondition, DefaultMatchesEverything)
{
    EXPECT_TRUE(TFilterCondition().Matches(u"x"));
    EXPECT_TRUE(TFilterCondition().Matches(u""));
}

// The operand is 255 "A"s and the cell 300 "a"s. With case ignored and only the first 255
// characters compared, the two are equal, so "<=" holds even though the whole cell is longer.
TEST(FilterCondition, TextComparisonUsesAtMost255Characters)
{
    const QString operand = QString(255, u'A');
    const TFilterCondition condition(QStringLiteral("<=") + operand);
    EXPECT_TRUE(condition.Matches(QString(300, u'a')));
}

} // namespace

namespace {

// The pattern part as a regular expression, as a second opinion.
QRegularExpression referencePattern(const QString &pattern)
{
    QString rx;
    // "*" becomes ".*", "?" becomes ".", and a backslash turns the next character into that
    // character escaped. A lone trailing backslash falls to the last branch and stands for itself.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'*')
            rx += QStringLiteral(".*");
        else if (c == u'?')
            rx += u'.';
        else if (c == u'\\' && i + 1 < pattern.size())
            rx += QRegularExpression::escape(QString(pattern[++i]));
        else
            rx += QRegularExpression::escape(QString(c));
    }
    // Anchoring makes the whole cell match, as the table's first group requires.
    // DotMatchesEverything lets "*" and "?" cover any character.
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

TEST(FilterCondition, PatternsAgreeWithRegularExpressions)
{
    // The fixed seed gives the same 5000 cases on every run, so a failure can be repeated.
    QRandomGenerator rng(7);
    // The cell characters include the wildcards and the backslash, so escaped wildcards in a
    // pattern have literal characters to meet.
    const QString patternChars = QStringLiteral("aAb*?\\x");
    const QString cellChars = QStringLiteral("aAbBx*?\\");
    for (int n = 0; n < 5000; ++n) {
        QString pattern, cell;
        // bounded(n) yields 0 to n-1, so patterns have 0 to 6 characters, cells 0 to 7, and both
        // may be empty.
        for (int i = int(rng.bounded(7)); i > 0; --i)
            pattern += patternChars[rng.bounded(int(patternChars.size()))];
        for (int i = int(rng.bounded(8)); i > 0; --i)
            cell += cellChars[rng.bounded(int(cellChars.size()))];
        if (pattern.startsWith(u'!'))
            continue;
        const bool expected = referencePattern(pattern).match(cell).hasMatch();
        ASSERT_EQ(TFilterCondition(pattern).Matches(cell), expected)
            << "pattern " << pattern.toStdString() << " cell " << cell.toStdString();
    }
}

} // namespace

// A newer condition narrows an older one when it lets through only cells the older one let
// through. "=*s*" followed by "=*st*" narrows, because any cell containing "st" contains "s".
// "ab*" followed by "a*" does not, because "ax" passes only the newer one.
TEST(FilterCondition, NarrowsOnlyWhenEveryAcceptedCellWasAcceptedBefore)
{
    struct Case {
        const char *older;
        const char *newer;
        bool narrows;
    };
    // An escaped "*" counts as a literal, so "=*s\\*t*" narrows "=*s*". Case is folded, so "=*Äb*"
    // narrows "=*ä*".
    const Case cases[] = {
        {"=*s*", "=*st*", true},       {"=*st*", "=*ast*", true},     {"=*ST*", "=*xst*", true},
        {"=**", "=*a*", true},         {"=*s*", "st*", true},         {"a*", "ab*", true},
        {"a*", "a*", true},            {"=*st*", "=*s*", false},      {"=*s*", "=*t*", false},
        {"ab*", "a*", false},          {"a*", "=*a*", false},         {"a*", "ba*", false},
        {"=*s*", "=*s?*", false},      {"=*s*", "!*st*", false},      {"!*s*", "!*st*", false},
        {"=*s*", "=*st*&*x*", false},  {"=*s*|*t*", "=*st*", false},  {"=*s*", "st", false},
        {">s", ">st", false},          {"=*s*", "=*s\\*t*", true},  {"=*ä*", "=*Äb*", true},
    };
    for (const Case &c : cases) {
        const TFilterCondition older(QString::fromUtf8(c.older)), newer(QString::fromUtf8(c.newer));
        EXPECT_EQ(newer.Narrows(older), c.narrows) << c.older << " -> " << c.newer;
    }
    // Case-sensitive and -insensitive conditions never narrow each other.
    EXPECT_FALSE(TFilterCondition("=*st*", true).Narrows(TFilterCondition("=*s*", false)));
    EXPECT_TRUE(TFilterCondition("=*st*", true).Narrows(TFilterCondition("=*s*", true)));
    // With case kept, "St" contains no lower-case "s", so "=*St*" does not narrow "=*s*".
    EXPECT_FALSE(TFilterCondition("=*St*", true).Narrows(TFilterCondition("=*s*", true)));
}

// Conditions for which CanMatchFolded holds may run on cells folded beforehand with FoldChar. For
// each such condition, MatchesFolded on the folded cell has to give what Matches gives on the raw
// cell.
TEST(FilterCondition, FoldedCellsMatchLikeTheCellsThemselves)
{
    const QStringList conditions = {"=*st*", "st*", "=*", "*", "sterne", "=*s?e*", "!*rn*", "=*n*&*ü*", "=*ß*",
                                    "Ä*|*x*", "=*\\**", "*ö", "=*rn e*", "", "?t*", "=*É*"};
    const QStringList cells = {"Sterne", "sTERNE über", "", "Straße", "ärger", "Östern", "x*y", "Rest",
                               "ÉCOLE", "école", "Nacht", "STERN E", "st", "ß", "A\u0308rger"};
    for (const QString &text : conditions) {
        const TFilterCondition condition(text);
        ASSERT_TRUE(condition.CanMatchFolded()) << text.toStdString();
        for (const QString &cell : cells) {
            QString folded = cell;
            // Folding maps one code unit to one, so the folded cell keeps the cell's length.
            for (QChar &c : folded)
                c = QChar(TFilterCondition::FoldChar(c.unicode()));
            EXPECT_EQ(condition.MatchesFolded(folded), condition.Matches(cell))
                << text.toStdString() << " / " << cell.toStdString();
        }
    }
    // Comparisons and case-sensitive conditions need the cells as they are.
    EXPECT_FALSE(TFilterCondition(">st").CanMatchFolded());
    EXPECT_FALSE(TFilterCondition("=*st*", true).CanMatchFolded());
}

namespace {

// Folds a text character by character, the plain reading of "case ignored".
QString foldedText(QStringView text)
{
    QString folded;
    for (const QChar c : text)
        folded += QChar(TFilterCondition::FoldChar(c.unicode()));
    return folded;
}

// Long cells are scanned several characters at a time; the answer must be
// the one of folding the cell and looking for the literal in it, wherever
// the literal stands (start, end, across a block edge) and for characters
// with several case forms ("ſ" and "s" fold to "S", "ı" and "i" to "I").
TEST(FilterCondition, ContainsAndBeginsWithAgreeWithFoldingTheCell)
{
    // Seed 11 keeps the 20000 cases fixed from run to run.
    QRandomGenerator rng(11);
    // Blanks only inside cells: the condition text is trimmed.
    const QString chars = QStringLiteral("sStTaäÄıiIſßx");
    for (int n = 0; n < 20000; ++n) {
        QString literal, cell;
        // Literals have 1 to 4 characters and cells 0 to 39, with about one cell character in
        // eight a blank.
        for (int i = 1 + int(rng.bounded(4)); i > 0; --i)
            literal += chars[rng.bounded(int(chars.size()))];
        for (int i = int(rng.bounded(40)); i > 0; --i)
            cell += rng.bounded(8) == 0 ? QChar(u' ') : chars[rng.bounded(int(chars.size()))];
        // About one case in four is case-sensitive. The reference then compares the unfolded
        // texts.
        const bool caseSensitive = rng.bounded(4) == 0;
        const QString foldedCell = caseSensitive ? cell : foldedText(cell);
        const QString foldedLiteral = caseSensitive ? literal : foldedText(literal);
        // "=*literal*" asks whether the cell contains the literal, and "literal*" whether the cell
        // begins with it.
        const TFilterCondition contains(QStringLiteral("=*") + literal + u'*', caseSensitive);
        ASSERT_EQ(contains.Matches(cell), foldedCell.contains(foldedLiteral))
            << "*" << literal.toStdString() << "* in " << cell.toStdString() << " case " << caseSensitive;
        const TFilterCondition beginsWith(literal + u'*', caseSensitive);
        ASSERT_EQ(beginsWith.Matches(cell), foldedCell.startsWith(foldedLiteral))
            << literal.toStdString() << "* at " << cell.toStdString() << " case " << caseSensitive;
    }
}

} // namespace
