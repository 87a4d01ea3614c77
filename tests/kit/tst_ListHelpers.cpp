/*
 * Tests of MoveListItem on tree and list widgets. It moves the current item one row up (true) or
 * down (false), carrying its texts, check state, user data and icon, and keeps it current and
 * selected. It leaves the list unchanged at either end, with nothing current, or with a null
 * widget.
 */
#include "kit/ListHelpers.h"

#include <QListWidget>
#include <QStyle>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class MoveListItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree.setColumnCount(3);
        // 300 rows of three columns, odd rows checked, each holding its index as user data; only
        // row 280 gets an icon, so moving that row shows the icon travels too.
        for (int i = 0; i < 300; ++i) {
            auto *item = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Zeile %1").arg(i),
                                                                QStringLiteral("b%1").arg(i),
                                                                QStringLiteral("c%1").arg(i)});
            item->setCheckState(0, i % 2 ? Qt::Checked : Qt::Unchecked);
            item->setData(0, Qt::UserRole, i);
        }
        tree.topLevelItem(280)->setIcon(0, tree.style()->standardIcon(QStyle::SP_FileIcon));
    }

    void select(int row)
    {
        tree.setCurrentItem(tree.topLevelItem(row));
        tree.topLevelItem(row)->setSelected(true);
    }

    // The first three captions joined, to detect any change at the top.
    QString captions() const
    {
        QString s;
        for (int i = 0; i < 3; ++i)
            s += tree.topLevelItem(i)->text(0) + QLatin1Char(';');
        return s;
    }

    QTreeWidget tree;
};

TEST_F(MoveListItemTest, MovesARowWithEverythingItHolds)
{
    select(280);
    // Row 280 is even, hence unchecked; moving it up swaps it with row 279, and the item count
    // stays 300.
    MoveListItem(&tree, true);
    QTreeWidgetItem *moved = tree.topLevelItem(279);
    EXPECT_EQ(QStringLiteral("Zeile 280"), moved->text(0));
    EXPECT_EQ(QStringLiteral("c280"), moved->text(2));
    EXPECT_EQ(Qt::Unchecked, moved->checkState(0));
    EXPECT_EQ(280, moved->data(0, Qt::UserRole).toInt());
    EXPECT_FALSE(moved->icon(0).isNull());
    EXPECT_EQ(QStringLiteral("Zeile 279"), tree.topLevelItem(280)->text(0));
    EXPECT_EQ(moved, tree.currentItem());
    EXPECT_EQ(QList<QTreeWidgetItem *>{moved}, tree.selectedItems());
    EXPECT_EQ(300, tree.topLevelItemCount());

    MoveListItem(&tree, false);
    // Two moves down take it from 279 to 281.
    MoveListItem(&tree, false);
    EXPECT_EQ(QStringLiteral("Zeile 280"), tree.topLevelItem(281)->text(0));
    EXPECT_EQ(QStringLiteral("Zeile 281"), tree.topLevelItem(280)->text(0));
}

TEST_F(MoveListItemTest, EndsStayPut)
{
    const QString before = captions();
    select(0);
    MoveListItem(&tree, true);
    EXPECT_EQ(before, captions());
    EXPECT_EQ(tree.topLevelItem(0), tree.currentItem());

    tree.clearSelection();
    select(299);
    MoveListItem(&tree, false);
    EXPECT_EQ(QStringLiteral("Zeile 299"), tree.topLevelItem(299)->text(0));
    // Updates are on again after a move that changed nothing.
    EXPECT_TRUE(tree.updatesEnabled());
}

TEST_F(MoveListItemTest, NothingSelectedChangesNothing)
{
    tree.setCurrentItem(nullptr);
    tree.clearSelection();
    const QString before = captions();
    MoveListItem(&tree, false);
    EXPECT_EQ(before, captions());
    // A null tree must be accepted without effect.
    MoveListItem(static_cast<QTreeWidget *>(nullptr), true);
}

TEST(MoveListWidgetItemTest, MovesAndStopsAtTheEnds)
{
    QListWidget list;
    list.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    list.item(2)->setData(Qt::UserRole, 42);
    list.setCurrentRow(2);
    // "c" is already last, so moving it down changes nothing; three moves up reach row 0 and the
    // third one stops there, keeping its user data 42.
    MoveListItem(&list, false);
    EXPECT_EQ(QStringLiteral("c"), list.item(2)->text());
    MoveListItem(&list, true);
    MoveListItem(&list, true);
    MoveListItem(&list, true);
    EXPECT_EQ(QStringLiteral("c"), list.item(0)->text());
    EXPECT_EQ(42, list.item(0)->data(Qt::UserRole).toInt());
    EXPECT_EQ(0, list.currentRow());
    EXPECT_EQ(QStringLiteral("a"), list.item(1)->text());
}

} // namespace
