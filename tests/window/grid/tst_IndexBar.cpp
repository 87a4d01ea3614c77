/*
 * Checks TIndexBar, a toolbar of 29 buttons (all, digits, A to Z, others) whose actions filter the
 * grid provided by FilterBarFixture. SetUp adds 13 films whose titles cover the edge cases, fills
 * the grid and hands it to the bar. click triggers a button found by object name and returns the
 * titles then shown. Some buttons emit ListPageWanted before the filter changes, and they do so
 * even when the bar has no grid.
 */
#include "FilterBarFixture.h"

#include "window/grid/TIndexBar.h"

#include <QAction>
#include <QToolButton>

namespace {

class IndexBarTest : public FilterBarFixture
{
protected:
    void SetUp() override
    {
        FilterBarFixture::SetUp();
        // The titles include the border cases of the digit button ("0", "9 Songs", "1984"), an
        // umlaut, a bracket and an empty title.
        const QStringList titles = {"Alien", "alligator", "Brazil", "Cobra", "zorro", "2001 Odyssee", "7",
                                    "9 Songs", "1984", "0", "(500) Days", QStringLiteral("Über"), ""};
        int number = 1;
        for (const QString &t : titles)
            addFilm(number++, t);
        grid.FillGrid();
        bar.SetGrid(&grid);
    }

    QStringList click(const QString &name)
    {
        QAction *a = bar.Button(name);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. A missing button is recorded and its trigger skipped.
        EXPECT_NE(a, nullptr) << name.toStdString();
        if (a)
            a->trigger();
        return shownTitles();
    }

    TIndexBar bar;
};

TEST_F(IndexBarTest, ButtonsFromLeftToRight)
{
    EXPECT_EQ(bar.objectName(), QStringLiteral("ToolbarIndex"));
    EXPECT_EQ(bar.windowTitle(), QStringLiteral("ToolbarIndex"));
    EXPECT_FALSE(bar.isFloatable());
    const QList<QAction *> actions = bar.actions();
    ASSERT_EQ(actions.size(), 29);
    QStringList names, captions;
    for (QAction *a : actions) {
        names.append(a->objectName());
        captions.append(a->text());
        EXPECT_NE(qobject_cast<QToolButton *>(bar.widgetForAction(a)), nullptr);
    }
    EXPECT_EQ(names.first(), QStringLiteral("FilterAlle"));
    EXPECT_EQ(names[1], QStringLiteral("FilterZahl"));
    EXPECT_EQ(names[2], QStringLiteral("FilterA"));
    EXPECT_EQ(names[27], QStringLiteral("FilterZ"));
    EXPECT_EQ(names.last(), QStringLiteral("FilterSonst"));
    EXPECT_EQ(captions.mid(0, 3), QStringList({"Alle", "0..9", "A"}));
    EXPECT_EQ(captions[27], QStringLiteral("Z"));
    EXPECT_EQ(captions.last(), QStringLiteral("sonstige"));
    // Button 2 is "A", so button 5 is "D".
    EXPECT_EQ(bar.Button(5), bar.Button(QStringLiteral("FilterD")));
}

TEST_F(IndexBarTest, LettersIgnoreCase)
{
    EXPECT_EQ(click("FilterA"), sorted({"Alien", "alligator"}));
    EXPECT_EQ(click("FilterZ"), QStringList({"zorro"}));
    EXPECT_EQ(click("FilterQ"), QStringList());
}

TEST_F(IndexBarTest, DigitsComparedAsTextOrNumber)
{
    // "2001 Odyssee" lies between "0" and "9" as text, 7 as a number;
    // "9 Songs" is not below "9", 1984 not below 9, and 0 not above 0.
    EXPECT_EQ(click("FilterZahl"), sorted({"2001 Odyssee", "7"}));
}

TEST_F(IndexBarTest, OthersAreNeitherLettersNorDigits)
{
    EXPECT_EQ(click("FilterSonst"), sorted({"", "(500) Days", QStringLiteral("Über")}));
}

TEST_F(IndexBarTest, EmptyTitleOnlyUnderOthersAndAll)
{
    for (QAction *a : bar.actions()) {
        a->trigger();
        const bool shown = shownTitles().contains(QString());
        const bool expected = a->objectName() == u"FilterSonst" || a->objectName() == u"FilterAlle";
        EXPECT_EQ(shown, expected) << a->objectName().toStdString();
    }
}

TEST_F(IndexBarTest, AllClearsTheFilter)
{
    click("FilterB");
    ASSERT_EQ(grid.FilmRowCount(), 1);
    // After "Alle" every film shows, yet the grid still reports an active filter.
    EXPECT_EQ(click("FilterAlle").size(), list.Count());
    EXPECT_TRUE(grid.FilterActive());
    // The next button filters the whole catalogue again, not the last result.
    EXPECT_EQ(click("FilterC"), QStringList({"Cobra"}));
    EXPECT_EQ(click("FilterA"), sorted({"Alien", "alligator"}));
}

TEST_F(IndexBarTest, OnlyAllAndABCAskForTheListPage)
{
    QStringList asked;
    QString current;
    // The lambda records the caption of the button being triggered whenever the bar asks for the
    // list page.
    QObject::connect(&bar, &TIndexBar::ListPageWanted, [&] { asked.append(current); });
    for (QAction *a : bar.actions()) {
        current = a->text();
        a->trigger();
    }
    EXPECT_EQ(asked, QStringList({"Alle", "A", "B", "C"}));
}

TEST_F(IndexBarTest, ListPageComesBeforeTheFilter)
{
    click("FilterZ");
    int rowsWhenAsked = -1;
    // The row count is taken when the signal fires. It is 1 after "Z" has filtered, which shows
    // that "Alle" asks before it clears the filter. When "A" asks, all rows are still shown.
    QObject::connect(&bar, &TIndexBar::ListPageWanted, [&] { rowsWhenAsked = grid.FilmRowCount(); });
    click("FilterAlle");
    EXPECT_EQ(rowsWhenAsked, 1);
    click("FilterA");
    EXPECT_EQ(rowsWhenAsked, list.Count());
}

TEST_F(IndexBarTest, ButtonsByNameReplaceTheFilterInTurn)
{
    EXPECT_EQ(click("FilterB"), QStringList({"Brazil"}));
    EXPECT_EQ(click("FilterZahl"), sorted({"2001 Odyssee", "7"}));
    EXPECT_EQ(click("FilterZ"), QStringList({"zorro"}));
    click("FilterAlle");
    EXPECT_EQ(grid.FilmRowCount(), list.Count());
}

TEST(IndexBarWithoutGrid, StillAsksForTheListPage)
{
    TIndexBar bar;
    int asked = 0;
    QObject::connect(&bar, &TIndexBar::ListPageWanted, [&] { ++asked; });
    for (const char *name : {"FilterA", "FilterAlle", "FilterSonst"})
        bar.Button(QLatin1String(name))->trigger();
    // Of the three buttons, "FilterA" and "FilterAlle" ask for the page and "FilterSonst" does
    // not, which makes 2.
    EXPECT_EQ(asked, 2);
}

} // namespace
