/*
 * Tests the column editor TfrmColumns and its TColumnPicker over a small column model held in the
 * settings, where width 0 marks a hidden column. BeforeShowDialog fills the available and chosen
 * lists from the settings. The click handlers move items between the lists and within them, and
 * StoreSettings writes positions and widths back. A title panel renames the selected entry.
 * ColumnsRunTest runs the dialog modally and closes it in different ways, and the last test covers
 * the stored window state and size.
 */
#include "core/TSettings.h"
#include "window/dialogs/ColumnLists.h"
#include "window/dialogs/TfrmColumns.h"
#include "kit/TColumnPicker.h"
#include "kit/TCorelButton.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A small column model: A (hidden), B, C, D shown in that order, E hidden;
// every other column stands outside the grid so the lists stay short.
class ColumnsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings = SetSettings(std::make_unique<TSettings>());
        // Every entry starts at position -1 with width 64, so only entries 0 to 5 reach the lists
        // and any other entry can be checked for being left alone.
        for (TColumnSetting &c : settings->Columns) {
            c.Title = QStringLiteral("x");
            c.Pos = -1;
            c.Width = 64;
        }
        set(0, "A", 0, 0);
        set(1, "B", 1, 80);
        set(2, "C", 2, 0);   // hidden, between shown ones
        set(3, "D", 3, 120);
        set(4, "E", 4, 0);
        set(5, "F", 5, 40);
        // BeforeShowDialog must run before the lists are read; tests that change the settings call
        // it again to refill them.
        dlg = std::make_unique<TfrmColumns>();
        dlg->BeforeShowDialog();
    }
    void TearDown() override
    {
        dlg.reset();
        SetSettings(nullptr);
    }
    void set(int entry, const char *title, int pos, int width)
    {
        settings->Columns[entry] = TColumnSetting{QString::fromLatin1(title), pos, width};
    }
    // ClearAndSelect makes the row the list's only selection; the picker then clears the selection
    // of the other list.
    void select(QListWidget *list, int row) { list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect); }

    TSettings *settings = nullptr;
    std::unique_ptr<TfrmColumns> dlg;
};

TEST_F(ColumnsTest, ListsShowColumnsInGridOrder)
{
    // Width decides the list: A, C and E have width 0, while B, D and F are shown.
    EXPECT_EQ((QStringList{"A", "C", "E"}), dlg->Picker->Available());
    EXPECT_EQ((QStringList{"B", "D", "F"}), dlg->Picker->Chosen());

    // Grid order, not entry order; equal positions in entry order.
    set(5, "F", 0, 40);
    dlg->BeforeShowDialog();
    EXPECT_EQ((QStringList{"F", "B", "D"}), dlg->Picker->Chosen());
    // A position outside 0..50 is in neither list.
    set(3, "D", 51, 120);
    dlg->BeforeShowDialog();
    EXPECT_EQ((QStringList{"F", "B"}), dlg->Picker->Chosen());
}

TEST_F(ColumnsTest, AddAndRemoveKeepTheSelectionInPlace)
{
    // C is taken from row 1 and appended to the end of the chosen list.
    select(dlg->lbAllColumns, 1); // C
    dlg->sbAddClick();
    EXPECT_EQ((QStringList{"A", "E"}), dlg->Picker->Available());
    EXPECT_EQ((QStringList{"B", "D", "F", "C"}), dlg->Picker->Chosen());
    EXPECT_EQ(1, TColumnPicker::SelectedRow(dlg->lbAllColumns)); // E moved up into the place

    dlg->sbAddClick(); // E, the last one: the new last item is selected
    EXPECT_EQ((QStringList{"A"}), dlg->Picker->Available());
    EXPECT_EQ(0, TColumnPicker::SelectedRow(dlg->lbAllColumns));
    dlg->sbAddClick();
    EXPECT_TRUE(dlg->Picker->Available().isEmpty());
    dlg->sbAddClick(); // nothing left: nothing happens
    EXPECT_EQ((QStringList{"B", "D", "F", "C", "E", "A"}), dlg->Picker->Chosen());

    // Removing B returns it to the available list and selects D, which moved up into row 0.
    select(dlg->lbSelectedColumns, 0);
    dlg->sbRemoveClick();
    EXPECT_EQ((QStringList{"B"}), dlg->Picker->Available());
    EXPECT_EQ(0, TColumnPicker::SelectedRow(dlg->lbSelectedColumns));
    EXPECT_EQ(QStringLiteral("D"), dlg->lbSelectedColumns->item(0)->text());
}

TEST_F(ColumnsTest, AddAllAndRemoveAllKeepTheOrder)
{
    // Add all appends the available columns in their own order after the chosen ones, and remove
    // all then keeps that combined order.
    dlg->sbAddAllClick();
    EXPECT_TRUE(dlg->Picker->Available().isEmpty());
    EXPECT_EQ((QStringList{"B", "D", "F", "A", "C", "E"}), dlg->Picker->Chosen());
    dlg->sbRemoveAllClick();
    EXPECT_EQ((QStringList{"B", "D", "F", "A", "C", "E"}), dlg->Picker->Available());
    EXPECT_TRUE(dlg->Picker->Chosen().isEmpty());
}

TEST_F(ColumnsTest, UpAndDownSwapWithTheNeighbourAndStopAtTheEnds)
{
    // F at row 2 moves up twice to row 0, and a third press has no effect.
    select(dlg->lbSelectedColumns, 2); // F
    dlg->spUpClick();
    EXPECT_EQ((QStringList{"B", "F", "D"}), dlg->Picker->Chosen());
    EXPECT_EQ(1, TColumnPicker::SelectedRow(dlg->lbSelectedColumns));
    dlg->spUpClick();
    dlg->spUpClick(); // already first
    EXPECT_EQ((QStringList{"F", "B", "D"}), dlg->Picker->Chosen());
    EXPECT_EQ(0, TColumnPicker::SelectedRow(dlg->lbSelectedColumns));

    select(dlg->lbSelectedColumns, 2);
    dlg->sbDownClick(); // already last
    EXPECT_EQ((QStringList{"F", "B", "D"}), dlg->Picker->Chosen());
    select(dlg->lbSelectedColumns, 0);
    // Down from row 0 swaps F with B, and the selection follows to row 1.
    dlg->sbDownClick();
    EXPECT_EQ((QStringList{"B", "F", "D"}), dlg->Picker->Chosen());
    EXPECT_EQ(1, TColumnPicker::SelectedRow(dlg->lbSelectedColumns));
}

// Selecting in one list clears the other list's selection, so SelectedRow reports -1 for it.
TEST_F(ColumnsTest, OnlyOneListHasASelection)
{
    select(dlg->lbAllColumns, 0);
    select(dlg->lbSelectedColumns, 1);
    EXPECT_EQ(-1, TColumnPicker::SelectedRow(dlg->lbAllColumns));
    select(dlg->lbAllColumns, 2);
    EXPECT_EQ(-1, TColumnPicker::SelectedRow(dlg->lbSelectedColumns));
}

// Worked trace: adding A gives B, D, F, A; moving F up twice gives F, B, D, A; removing B leaves
// F, D, A shown and C, E, B hidden, so positions run 0 to 5 in that order.
TEST_F(ColumnsTest, StoreGivesPositionsInListOrderAndWidthsToTheShownColumns)
{
    select(dlg->lbAllColumns, 0); // A, width 0
    dlg->sbAddClick();
    select(dlg->lbSelectedColumns, 2); // F to the top
    dlg->spUpClick();
    dlg->spUpClick();
    select(dlg->lbSelectedColumns, 1); // B away
    dlg->sbRemoveClick();
    dlg->StoreSettings();

    const auto &c = settings->Columns;
    // Shown: F, D, A
    EXPECT_EQ(0, c[5].Pos);
    EXPECT_EQ(40, c[5].Width);
    EXPECT_EQ(1, c[3].Pos);
    EXPECT_EQ(120, c[3].Width);
    EXPECT_EQ(2, c[0].Pos);
    EXPECT_EQ(64, c[0].Width); // taken from the available list
    // Hidden: C, E, B follow
    EXPECT_EQ(3, c[2].Pos);
    EXPECT_EQ(4, c[4].Pos);
    EXPECT_EQ(5, c[1].Pos);
    // A hidden column is stored with width 0.
    EXPECT_EQ(0, c[1].Width);
    // Columns not listed keep what they had.
    EXPECT_EQ(-1, c[10].Pos);
    EXPECT_EQ(64, c[10].Width);
}

// With nothing chosen, StoreSettings writes width 0 to all six entries.
TEST_F(ColumnsTest, RemovingEveryColumnHidesThemAllInTheModel)
{
    dlg->sbRemoveAllClick();
    dlg->StoreSettings();
    for (int entry = 0; entry < 6; ++entry)
        EXPECT_EQ(0, settings->Columns[entry].Width) << entry;
}

TEST_F(ColumnsTest, DuplicateTitlesStandForTheHigherEntry)
{
    set(3, "B", 3, 120); // entries 1 and 3 both titled "B"
    // ColumnEntryOfTitle matches case-sensitively and returns the higher entry when two entries
    // share a title.
    EXPECT_EQ(3, ColumnEntryOfTitle(settings->Columns, QStringLiteral("B")));
    EXPECT_EQ(-1, ColumnEntryOfTitle(settings->Columns, QStringLiteral("b")));
    dlg->BeforeShowDialog();
    // The chosen list still shows both items titled B in grid order, but each maps back to entry
    // 3.
    EXPECT_EQ((QStringList{"B", "B", "F"}), dlg->Picker->Chosen());
    select(dlg->lbSelectedColumns, 0);
    dlg->sbRemoveClick();
    dlg->StoreSettings();
    // Both items wrote entry 3; entry 1 was left alone.
    EXPECT_EQ(1, settings->Columns[1].Pos);
    EXPECT_EQ(80, settings->Columns[1].Width);
    EXPECT_EQ(0, settings->Columns[3].Width);
    EXPECT_EQ(5, settings->Columns[3].Pos); // last of A, C, E, B

}

TEST_F(ColumnsTest, TitleEditingRenamesTheColumnAndRestoresTheLayout)
{
    select(dlg->lbSelectedColumns, 1); // D
    // Editing opens the panel for the selected item's entry, loads its title, disables OK and
    // grows the dialog to the editing height.
    dlg->sbEditClick();
    EXPECT_EQ(3, dlg->EditedEntry());
    EXPECT_EQ(QStringLiteral("D"), dlg->edtNewTitle->text());
    EXPECT_FALSE(dlg->pnlEdit->isHidden());
    EXPECT_FALSE(dlg->btn3->isEnabled());
    EXPECT_EQ(TfrmColumns::ClientHeightEditing, dlg->height());
    EXPECT_EQ(TfrmColumns::ClientWidth, dlg->width());

    dlg->edtNewTitle->setText(QStringLiteral("Dauer"));
    // Restore puts the stored title back into the edit box.
    dlg->sbRestoreClick();
    EXPECT_EQ(QStringLiteral("D"), dlg->edtNewTitle->text());

    // Moves made while the panel is open are dropped by the confirmation.
    select(dlg->lbSelectedColumns, 0);
    dlg->sbRemoveClick();
    dlg->edtNewTitle->setText(QStringLiteral("Dauer"));
    // Return in the edit box confirms the title, then rebuilds the lists from the settings, closes
    // the panel and returns the dialog to its normal height.
    QTest::keyClick(dlg->edtNewTitle, Qt::Key_Return);
    EXPECT_EQ(QStringLiteral("Dauer"), settings->Columns[3].Title);
    EXPECT_EQ((QStringList{"B", "Dauer", "F"}), dlg->Picker->Chosen());
    EXPECT_TRUE(dlg->pnlEdit->isHidden());
    EXPECT_TRUE(dlg->btn3->isEnabled());
    EXPECT_TRUE(dlg->edtNewTitle->text().isEmpty());
    EXPECT_EQ(TfrmColumns::ClientHeight, dlg->height());
}

TEST_F(ColumnsTest, TitleEditingCancelledOrWithoutSelectionChangesNoTitle)
{
    select(dlg->lbAllColumns, 0);
    // Double-clicking an available item also opens the panel; Cancel closes it without changing
    // the title.
    dlg->lbAllColumnsDblClick();
    dlg->edtNewTitle->setText(QStringLiteral("neu"));
    dlg->sbCancelClick();
    EXPECT_EQ(QStringLiteral("A"), settings->Columns[0].Title);
    EXPECT_TRUE(dlg->pnlEdit->isHidden());
    EXPECT_EQ(TfrmColumns::ClientHeight, dlg->height());

    dlg->lbAllColumns->clearSelection();
    // With nothing selected, EditedEntry is -1 and confirming renames no entry.
    dlg->sbEditClick();
    EXPECT_EQ(-1, dlg->EditedEntry());
    EXPECT_TRUE(dlg->edtNewTitle->text().isEmpty());
    dlg->edtNewTitle->setText(QStringLiteral("neu"));
    dlg->sbOKClick();
    for (const TColumnSetting &c : settings->Columns)
        EXPECT_NE(QStringLiteral("neu"), c.Title);
    // An empty title is taken as it is.
    select(dlg->lbSelectedColumns, 0);
    dlg->sbEditClick();
    dlg->edtNewTitle->clear();
    dlg->sbOKClick();
    EXPECT_TRUE(settings->Columns[1].Title.isEmpty());
}

TEST_F(ColumnsTest, DoubleClickOnAnItemOrBesideOpensThePanel)
{
    // The dialog is shown so that the list viewport has a real size for the mouse positions.
    dlg->show();
    QListWidget *list = dlg->lbSelectedColumns;
    const QPoint onD = list->visualItemRect(list->item(1)).center();
    // The click selects D first, so the double-click opens the panel for entry 3.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onD);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onD);
    EXPECT_FALSE(dlg->pnlEdit->isHidden());
    EXPECT_EQ(3, dlg->EditedEntry());
    dlg->sbCancelClick();

    dlg->lbAllColumns->clearSelection();
    list->clearSelection();
    // This point lies below the last item, which the assert confirms; a double-click there still
    // opens the panel, with no entry.
    const QPoint below(5, list->viewport()->height() - 3);
    ASSERT_FALSE(list->indexAt(below).isValid());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
    EXPECT_FALSE(dlg->pnlEdit->isHidden());
    EXPECT_EQ(-1, dlg->EditedEntry());
}

// Runs the editor modally and presses a button (or the close box) once it is up.
class ColumnsRunTest : public ColumnsTest
{
protected:
    // The callbacks are queued on the dialog and run once Execute's loop starts. They are captured
    // by reference, which holds because Execute blocks until the dialog closes.
    bool run(const std::function<void(TfrmColumns &)> &change, const std::function<void(TfrmColumns &)> &close)
    {
        TfrmColumns &d = *dlg;
        QTimer::singleShot(0, &d, [&] {
            change(d);
            close(d);
        });
        return d.Execute();
    }
    // Finds the single chosen item titled B and removes it, so a stored result shows entry 1 with
    // width 0.
    static void hideB(TfrmColumns &d)
    {
        const auto found = d.lbSelectedColumns->findItems(QStringLiteral("B"), Qt::MatchExactly);
        ASSERT_EQ(1, found.size());
        d.lbSelectedColumns->setCurrentItem(found.first(), QItemSelectionModel::ClearAndSelect);
        d.sbRemoveClick();
    }
};

TEST_F(ColumnsRunTest, OkReportsOkAndStoresTheLists)
{
    // OK also stores state 1 in the window settings and leaves the dialog at its normal height.
    EXPECT_TRUE(run(hideB, [](TfrmColumns &d) { d.btn3->click(); }));
    EXPECT_EQ(0, settings->Columns[1].Width);
    EXPECT_EQ(1, settings->ColumnsWindow.State);
    EXPECT_EQ(TfrmColumns::ClientHeight, dlg->height());
}

TEST_F(ColumnsRunTest, CancelEscapeAndCloseBoxStoreTheListsButReportNoOk)
{
    const std::vector<std::function<void(TfrmColumns &)>> closers = {
        [](TfrmColumns &d) { d.btn2->click(); },
        [](TfrmColumns &d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](TfrmColumns &d) { d.close(); },
    };
    for (size_t i = 0; i < closers.size(); ++i) {
        // Entry 1 is reset before each run so that every closer starts with B shown.
        settings->Columns[1] = TColumnSetting{QStringLiteral("B"), 1, 80};
        EXPECT_FALSE(run(hideB, closers[i])) << i;
        // Even without OK, the lists are stored.
        EXPECT_EQ(0, settings->Columns[1].Width) << i;
    }
}

TEST_F(ColumnsRunTest, OkIsDisabledWhileTheTitlePanelIsOpen)
{
    // With the title panel open, OK is disabled, so the dialog stays up until Cancel and Execute
    // reports no OK.
    EXPECT_FALSE(run([](TfrmColumns &d) { d.sbEditClick(); },
                     [](TfrmColumns &d) {
                         d.btn3->click(); // disabled: no effect
                         EXPECT_TRUE(d.isVisible());
                         d.btn2->click();
                     }));
}

TEST(ColumnsPlacement, RestoresAMaximisedStateAndStoresTheOuterSize)
{
    TSettings *settings = SetSettings(std::make_unique<TSettings>());
    // State 2 makes the constructor maximise the dialog instead of centring it over its owner.
    settings->ColumnsWindow = TWindowSetting{2, 500, 400};
    {
        TfrmColumns dlg;
        EXPECT_TRUE(dlg.windowState() & Qt::WindowMaximized);
        EXPECT_FALSE(dlg.CentredOverOwner());
    }
    // State 1 centres the dialog, and storing writes ClientWidth in place of the 500 held before.
    settings->ColumnsWindow = TWindowSetting{1, 500, 400};
    TfrmColumns dlg;
    EXPECT_TRUE(dlg.CentredOverOwner());
    dlg.StoreSettings();
    EXPECT_EQ(1, settings->ColumnsWindow.State);
    EXPECT_EQ(TfrmColumns::ClientWidth, settings->ColumnsWindow.Width);
    // There is no fixture here, so the settings are cleared by hand.
    SetSettings(nullptr);
}

} // namespace
