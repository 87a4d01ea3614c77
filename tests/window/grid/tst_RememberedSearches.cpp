/*
 * Checks a store of earlier search results held per column, search and row count: a remembered
 * result comes back for the same column, text, case setting and row count, and a change in any one
 * of these misses. The store keeps Kept entries at most, pushing out the oldest first, and Clear
 * empties it. Each test builds its own store.
 */
#include "window/grid/TFilterCondition.h"
#include "window/grid/TRememberedSearches.h"

#include <gtest/gtest.h>

namespace {

// One flag per row for three rows, so a lookup must ask for 3 rows to hit it.
const std::vector<quint8> Rows = {1, 0, 1};

TEST(RememberedSearches, FindsOnlyTheSameSearchOnAsManyRows)
{
    TRememberedSearches searches;
    searches.Remember(2, TFilterCondition(u"=*st*"_qs), Rows);
    const TFilterCondition same(u"=*st*"_qs);
    ASSERT_NE(searches.Find(2, same, 3), nullptr);
    EXPECT_EQ(*searches.Find(2, same, 3), Rows);

    struct Case {
        const char *what;
        int column;
        TFilterCondition condition;
        size_t rows;
    };
    const Case misses[] = {
        {"another column", 3, TFilterCondition(u"=*st*"_qs), 3},
        {"another text", 2, TFilterCondition(u"=*s*"_qs), 3},
        {"case-sensitive", 2, TFilterCondition(u"=*st*"_qs, true), 3},
        {"other rows", 2, TFilterCondition(u"=*st*"_qs), 4},
    };
    for (const Case &c : misses)
        EXPECT_EQ(searches.Find(c.column, c.condition, c.rows), nullptr) << c.what;
}

TEST(RememberedSearches, KeepsTheNewestAndForgetsOnClear)
{
    TRememberedSearches searches;
    // Runs Kept + 1 times (i from 0 through Kept), so exactly one entry, the first with text "0",
    // must be pushed out.
    for (size_t i = 0; i <= TRememberedSearches::Kept; ++i)
        searches.Remember(0, TFilterCondition(QString::number(i)), {quint8(i % 2)});
    EXPECT_EQ(searches.Count(), TRememberedSearches::Kept);
    // The oldest went first.
    EXPECT_EQ(searches.Find(0, TFilterCondition(u"0"_qs), 1), nullptr);
    const std::vector<quint8> *newest = searches.Find(0, TFilterCondition(QString::number(TRememberedSearches::Kept)), 1);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(*newest, std::vector<quint8>{quint8(TRememberedSearches::Kept % 2)});

    searches.Clear();
    EXPECT_EQ(searches.Count(), 0u);
    EXPECT_EQ(searches.Find(0, TFilterCondition(QString::number(TRememberedSearches::Kept)), 1), nullptr);
}

} // namespace
