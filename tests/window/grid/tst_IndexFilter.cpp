/*
 * Checks the index bar's buttons and the condition strings built by IndexButtonCondition and
 * SearchCondition, then compiles some of those strings with TFilterCondition to see which cell
 * texts they let through. The tests read buttons and conditions side by side by index: the
 * show-all button at 0 and any index outside 1..28 have no condition.
 */
#include "window/grid/IndexFilter.h"
#include "window/grid/TFilterCondition.h"

#include <gtest/gtest.h>

namespace {

TEST(IndexFilter, TwentyNineButtonsFromLeftToRight)
{
    const auto &buttons = IndexButtons();
    // 29 buttons: 0 is "Alle", 1 is "0..9", 2 through 27 are the 26 letters A..Z (2 + 25 = 27 for
    // Z), and 28 is "sonstige".
    ASSERT_EQ(buttons.size(), 29);
    EXPECT_EQ(buttons[0].Caption, QStringLiteral("Alle"));
    EXPECT_EQ(buttons[1].Caption, QStringLiteral("0..9"));
    EXPECT_EQ(buttons[2].Name, QStringLiteral("FilterA"));
    EXPECT_EQ(buttons[27].Caption, QStringLiteral("Z"));
    EXPECT_EQ(buttons[28].Name, QStringLiteral("FilterSonst"));
    EXPECT_EQ(buttons[28].Caption, QStringLiteral("sonstige"));
    // Only buttons flagged ShowsListPage are collected, in button order: here "Alle", A, B and C,
    // with "0..9" skipped.
    QStringList front;
    for (const auto &b : buttons) {
        if (b.ShowsListPage)
            front.append(b.Caption);
    }
    EXPECT_EQ(front, QStringList({"Alle", "A", "B", "C"}));
}

TEST(IndexFilter, ButtonConditions)
{
    EXPECT_FALSE(IndexButtonCondition(0).has_value());
    EXPECT_FALSE(IndexButtonCondition(29).has_value());
    EXPECT_FALSE(IndexButtonCondition(-1).has_value());
    EXPECT_EQ(*IndexButtonCondition(1), QStringLiteral(">0 & <9"));
    EXPECT_EQ(*IndexButtonCondition(2), QStringLiteral("A*"));
    EXPECT_EQ(*IndexButtonCondition(27), QStringLiteral("Z*"));
    const QString sonst = *IndexButtonCondition(28);
    EXPECT_TRUE(sonst.startsWith(QStringLiteral("!A* & !B* & ")));
    EXPECT_TRUE(sonst.endsWith(QStringLiteral("!8* & !9* & !0")));
    // 36 '&' separators join 37 exclusions, so the count pins how many terms are ruled out without
    // listing each one.
    EXPECT_EQ(sonst.count(u'&'), 36);
}

TEST(IndexFilter, SearchConditions)
{
    // Nummer, FSK and Länge keep the operator and the text as typed. Other columns, including an
    // empty column name and "Cover vorhanden", turn "=" text into *text* to match anywhere, and
    // give "<" text only a trailing *.
    EXPECT_EQ(SearchCondition("Nummer", "<", "100"), QStringLiteral("<100"));
    EXPECT_EQ(SearchCondition("FSK", ">=", "16"), QStringLiteral(">=16"));
    EXPECT_EQ(SearchCondition(QStringLiteral("Länge"), "=", "90"), QStringLiteral("=90"));
    EXPECT_EQ(SearchCondition("Titel", "=", "stern"), QStringLiteral("=*stern*"));
    EXPECT_EQ(SearchCondition("Titel", "<", "M"), QStringLiteral("<M*"));
    EXPECT_EQ(SearchCondition(QString(), "=", "x"), QStringLiteral("=*x*"));
    EXPECT_EQ(SearchCondition("Cover vorhanden", "=", "ja"), QStringLiteral("=*ja*"));
    EXPECT_EQ(SearchColumnItems().size(), 16);
}

TEST(IndexFilter, EmptySearchText)
{
    // "Nummer" with "=" and nothing typed hides every row; "Titel" shows all.
    const TFilterCondition nummer(SearchCondition("Nummer", "=", ""));
    EXPECT_FALSE(nummer.Matches(u"1"));
    EXPECT_FALSE(nummer.Matches(u"-1"));
    const TFilterCondition titel(SearchCondition("Titel", "=", ""));
    EXPECT_TRUE(titel.Matches(u"Alien"));
    EXPECT_TRUE(titel.Matches(u""));
}

TEST(IndexFilter, SearchFskAtLeast16)
{
    const TFilterCondition fsk(SearchCondition("FSK", ">=", "16"));
    EXPECT_FALSE(fsk.Matches(u"0"));
    // "6" fails, so the comparison is numeric: as text, "6" would sort after "16".
    EXPECT_FALSE(fsk.Matches(u"6"));
    EXPECT_FALSE(fsk.Matches(u"12"));
    EXPECT_TRUE(fsk.Matches(u"16"));
    EXPECT_TRUE(fsk.Matches(u"18"));
}

TEST(IndexFilter, SearchTitleContainsAnyCase)
{
    const TFilterCondition c(SearchCondition("Titel", "=", "RING"));
    EXPECT_TRUE(c.Matches(u"Der Herr der Ringe"));
    EXPECT_TRUE(c.Matches(u"ring"));
    // "Rin" is shorter than the search text, so it cannot contain it, even though case is ignored.
    EXPECT_FALSE(c.Matches(u"Rin"));
}

} // namespace
