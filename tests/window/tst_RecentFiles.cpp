// The recent-files list of the "Datei" menu.
#include "window/TRecentFiles.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(RecentFiles, AddPutsOnTopMovesCaseInsensitiveAndKeepsTheLimit)
{
    TRecentFiles list;
    list.SetMaxItems(3);
    list.Add(QStringLiteral("/k/a.qxc"));
    // An empty name is ignored, so the list still holds only the first entry.
    list.Add(QString());
    EXPECT_EQ(list.Items(), QStringList{QStringLiteral("/k/a.qxc")});
    list.Add(QStringLiteral("/k/b.qxc"));
    list.Add(QStringLiteral("/k/c.qxc"));
    // The name matches "/k/a.qxc" regardless of case, so the old entry goes and this spelling
    // moves to the top: a, b, c becomes A, c, b.
    list.Add(QStringLiteral("/K/A.QXC"));
    EXPECT_EQ(list.Items(), (QStringList{"/K/A.QXC", "/k/c.qxc", "/k/b.qxc"}));
    // A fourth distinct name at a limit of 3 pushes the oldest, b, off the bottom.
    list.Add(QStringLiteral("/k/d.qxc"));
    EXPECT_EQ(list.Items(), (QStringList{"/k/d.qxc", "/K/A.QXC", "/k/c.qxc"}));
    // Lowering the limit trims the list at once, keeping the newest entry.
    list.SetMaxItems(1);
    EXPECT_EQ(list.Items(), QStringList{"/k/d.qxc"});
}

TEST(RecentFiles, SetItemsDropsEmptyNamesAndTrims)
{
    TRecentFiles list;
    list.SetMaxItems(2);
    // The empty name is dropped first, then "/c" falls beyond the limit of 2.
    list.SetItems({"/a", "", "/b", "/c"});
    EXPECT_EQ(list.Items(), (QStringList{"/a", "/b"}));
}

TEST(RecentFiles, MenuShowsEntriesBetweenTheSeparatorsAndReportsClicks)
{
    QMenu menu;
    menu.addAction(QStringLiteral("neu"));
    QAction *marker = menu.addSeparator();
    QAction *end = menu.addSeparator();
    QAction *exit = menu.addAction(QStringLiteral("Beenden"));
    TRecentFiles list;
    list.AttachToMenu(&menu, marker);
    list.SetItems({"/x/eins.qxc", "/x/zwei.qxc"});

    const QList<QAction *> actions = menu.actions();
    // Six actions: "neu", the marker, the two entries, the end separator and "Beenden".
    ASSERT_EQ(actions.size(), 6);
    EXPECT_EQ(actions.at(1), marker);
    EXPECT_EQ(actions.at(2)->text(), QStringLiteral("&1 /x/eins.qxc"));
    EXPECT_EQ(actions.at(3)->text(), QStringLiteral("&2 /x/zwei.qxc"));
    EXPECT_EQ(actions.at(4), end);
    EXPECT_EQ(actions.at(5), exit);

    QSignalSpy spy(&list, &TRecentFiles::Clicked);
    actions.at(3)->trigger();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(1).toString(), QStringLiteral("/x/zwei.qxc"));

    // Re-adding an existing name reorders the entries in place; the action count stays 6.
    list.Add(QStringLiteral("/x/zwei.qxc"));
    EXPECT_EQ(menu.actions().at(2)->text(), QStringLiteral("&1 /x/zwei.qxc"));
    EXPECT_EQ(menu.actions().size(), 6);

    // An ampersand in a name is shown as written; the click gives the name.
    list.Add(QStringLiteral("/x/Krimi & Co.qxc"));
    // Qt reads a single ampersand as a shortcut mark, so the menu text doubles it, while "&1"
    // stays the shortcut.
    EXPECT_EQ(menu.actions().at(2)->text(), QStringLiteral("&1 /x/Krimi && Co.qxc"));
    menu.actions().at(2)->trigger();
    EXPECT_EQ(spy.last().at(1).toString(), QStringLiteral("/x/Krimi & Co.qxc"));
}
