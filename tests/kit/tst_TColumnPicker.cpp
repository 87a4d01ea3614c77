#include "kit/TColumnPicker.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

const QStringList Fields{"Nummer", "Titel", "Land", "Jahr"};

// A picker with four entries on each side: A..D available, 1..4 chosen.
struct PickerHost
{
    explicit PickerHost(TColumnPicker::SideButtons side = TColumnPicker::SideButtons::Centred,
                        const QList<QWidget *> &extras = {})
        : picker(side, extras)
    {
        picker.SetEntries({"A", "B", "C", "D"}, {"1", "2", "3", "4"});
    }

    static void select(QListWidget *list, int row) { list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect); }

    TColumnPicker picker;
};

TEST(ColumnPicker, ShowsTheTwoListsUnderTheirCaptions)
{
    TColumnPicker picker(TColumnPicker::SideButtons::Centred);
    EXPECT_EQ(picker.AvailableLabel->text(), QStringLiteral("verfügbar:"));
    EXPECT_EQ(picker.ChosenLabel->text(), QStringLiteral("ausgewählt:"));
    EXPECT_EQ(picker.lbAllColumns->objectName(), QStringLiteral("lbAllColumns"));
    EXPECT_EQ(picker.lbSelectedColumns->objectName(), QStringLiteral("lbSelectedColumns"));
    for (QListWidget *list : {picker.lbAllColumns, picker.lbSelectedColumns})
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);

    picker.SetEntries(Fields, {"Genre"});
    EXPECT_EQ(picker.Available(), Fields);
    EXPECT_EQ(picker.Chosen(), QStringList{"Genre"});
    EXPECT_EQ(TColumnPicker::SelectedRow(picker.lbAllColumns), -1);
    // Filling again replaces both lists.
    picker.SetEntries({}, Fields);
    EXPECT_TRUE(picker.Available().isEmpty());
    EXPECT_EQ(picker.Chosen(), Fields);
}

// Each command, through its button, from the given selection.
struct MoveCase {
    const char *what;
    std::function<QToolButton *(TColumnPicker &)> button;
    int availableRow; // selected row before, -1 none
    int chosenRow;
    QStringList available; // after
    QStringList chosen;
    int availableSelected; // after
    int chosenSelected;
};

void PrintTo(const MoveCase &c, std::ostream *os) { *os << c.what; }

class ColumnPickerMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ColumnPickerMoves, ButtonMovesEntries)
{
    const MoveCase &c = GetParam();
    PickerHost h;
    if (c.availableRow >= 0)
        h.select(h.picker.lbAllColumns, c.availableRow);
    if (c.chosenRow >= 0)
        h.select(h.picker.lbSelectedColumns, c.chosenRow);
    c.button(h.picker)->click();
    EXPECT_EQ(h.picker.Available(), c.available);
    EXPECT_EQ(h.picker.Chosen(), c.chosen);
    EXPECT_EQ(TColumnPicker::SelectedRow(h.picker.lbAllColumns), c.availableSelected);
    EXPECT_EQ(TColumnPicker::SelectedRow(h.picker.lbSelectedColumns), c.chosenSelected);
}

QToolButton *addButton(TColumnPicker &p) { return p.sbAdd; }
QToolButton *removeButton(TColumnPicker &p) { return p.sbRemove; }
QToolButton *addAllButton(TColumnPicker &p) { return p.sbAddAll; }
QToolButton *removeAllButton(TColumnPicker &p) { return p.sbRemoveAll; }
QToolButton *upButton(TColumnPicker &p) { return p.spUp; }
QToolButton *downButton(TColumnPicker &p) { return p.sbDown; }

INSTANTIATE_TEST_SUITE_P(Commands, ColumnPickerMoves, ::testing::Values(
    // Across: to the end of the other list; the entry now in the moved one's
    // place is selected, the last one when it was the end.
    MoveCase{"add from the middle", addButton, 1, -1, {"A", "C", "D"}, {"1", "2", "3", "4", "B"}, 1, -1},
    MoveCase{"add the last", addButton, 3, -1, {"A", "B", "C"}, {"1", "2", "3", "4", "D"}, 2, -1},
    MoveCase{"add without selection", addButton, -1, 2, {"A", "B", "C", "D"}, {"1", "2", "3", "4"}, -1, 2},
    MoveCase{"remove goes to the end", removeButton, -1, 0, {"A", "B", "C", "D", "1"}, {"2", "3", "4"}, -1, 0},
    MoveCase{"add all keeps the order", addAllButton, 2, -1, {}, {"1", "2", "3", "4", "A", "B", "C", "D"}, -1, -1},
    MoveCase{"remove all keeps the order", removeAllButton, -1, -1, {"A", "B", "C", "D", "1", "2", "3", "4"}, {}, -1, -1},
    // Within the chosen list: the entry swaps with its neighbour and stays
    // selected; at the ends nothing moves.
    MoveCase{"up", upButton, -1, 2, {"A", "B", "C", "D"}, {"1", "3", "2", "4"}, -1, 1},
    MoveCase{"up at the top", upButton, -1, 0, {"A", "B", "C", "D"}, {"1", "2", "3", "4"}, -1, 0},
    MoveCase{"down", downButton, -1, 1, {"A", "B", "C", "D"}, {"1", "3", "2", "4"}, -1, 2},
    MoveCase{"down at the bottom", downButton, -1, 3, {"A", "B", "C", "D"}, {"1", "2", "3", "4"}, -1, 3},
    MoveCase{"up moves no available entry", upButton, 2, -1, {"A", "B", "C", "D"}, {"1", "2", "3", "4"}, 2, -1}
));

TEST(ColumnPicker, AnEntryThatIsOnlyCurrentDoesNotMove)
{
    // A window that clears the chosen list's selection on a click in the
    // other list leaves its current entry behind; up and down ignore it.
    PickerHost h;
    h.select(h.picker.lbSelectedColumns, 2);
    h.picker.lbSelectedColumns->clearSelection();
    ASSERT_EQ(h.picker.lbSelectedColumns->currentRow(), 2);
    h.picker.MoveUp();
    h.picker.MoveDown();
    EXPECT_EQ(h.picker.Chosen(), (QStringList{"1", "2", "3", "4"}));
}

TEST(ColumnPicker, EmptyListsTakeEveryCommand)
{
    TColumnPicker picker(TColumnPicker::SideButtons::AtTop);
    for (QToolButton *b : {picker.sbAdd, picker.sbRemove, picker.sbAddAll, picker.sbRemoveAll, picker.spUp,
                           picker.sbDown})
        b->click();
    EXPECT_TRUE(picker.Available().isEmpty());
    EXPECT_TRUE(picker.Chosen().isEmpty());
}

TEST(ColumnPicker, SideButtonsStandAtTopOrCentredWithTheExtrasBelow)
{
    auto *extra = TColumnPicker::PictureButton(QStyle::SP_FileDialogDetailedView, "sbEdit");
    PickerHost top(TColumnPicker::SideButtons::AtTop, {extra});
    PickerHost centred;
    for (PickerHost *h : {&top, &centred}) {
        h->picker.resize(370, 300);
        h->picker.show();
    }
    const QListWidget *list = top.picker.lbSelectedColumns;
    EXPECT_EQ(top.picker.spUp->y(), list->y());
    EXPECT_LT(top.picker.spUp->y(), top.picker.sbDown->y());
    EXPECT_LT(top.picker.sbDown->y(), extra->y());
    EXPECT_EQ(extra->parentWidget(), &top.picker);
    // Centred: as far from the top of the list as the down button from its
    // bottom (give or take the rounding of the spare room).
    const QListWidget *centredList = centred.picker.lbSelectedColumns;
    const int above = centred.picker.spUp->y() - centredList->y();
    const int below = centredList->geometry().bottom() - centred.picker.sbDown->geometry().bottom();
    EXPECT_GT(above, 20);
    EXPECT_LE(std::abs(above - below), 1);

    // Tab goes through the controls as they stand, the extras last.
    const QList<QWidget *> expected{top.picker.lbAllColumns, top.picker.sbAdd, top.picker.sbRemove,
                                    top.picker.sbAddAll, top.picker.sbRemoveAll, top.picker.lbSelectedColumns,
                                    top.picker.spUp, top.picker.sbDown, extra};
    QList<QWidget *> chain{top.picker.lbAllColumns};
    for (QWidget *w = chain.first()->nextInFocusChain(); w && w != chain.first(); w = w->nextInFocusChain())
        if (expected.contains(w))
            chain << w;
    EXPECT_EQ(chain, expected);
}

TEST(ColumnPicker, PictureButtonsAreSmallAndRaised)
{
    std::unique_ptr<QToolButton> b(TColumnPicker::PictureButton(QStyle::SP_ArrowUp, "spUp"));
    EXPECT_EQ(b->objectName(), QStringLiteral("spUp"));
    EXPECT_TRUE(b->autoRaise());
    EXPECT_EQ(b->size(), QSize(24, 22));
    EXPECT_FALSE(b->icon().isNull());
}

} // namespace

// On a dark palette the black double arrows take the button text's colour
// instead of vanishing into the button; the coloured single arrows keep
// theirs.
TEST(ColumnPicker, PicturesStayVisibleOnADarkPalette)
{
    const QPalette before = QApplication::palette();
    QPalette dark(QColor(53, 53, 56), QColor(45, 45, 48));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    TColumnPicker picker(TColumnPicker::SideButtons::Centred);
    QApplication::setPalette(before);
    TColumnPicker onLight(TColumnPicker::SideButtons::Centred);

    const auto meanLightness = [](const QToolButton *b) {
        const QImage image = b->icon().pixmap(16).toImage();
        int sum = 0, n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) >= 128) {
                    sum += QColor::fromRgba(image.pixel(x, y)).lightness();
                    ++n;
                }
        return n ? sum / n : -1;
    };
    for (const QToolButton *b : {picker.sbAddAll, picker.sbRemoveAll}) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_GT(meanLightness(b), 160);
    }
    EXPECT_EQ(picker.sbAdd->icon().pixmap(16).toImage(), onLight.sbAdd->icon().pixmap(16).toImage());
    EXPECT_EQ(picker.sbAddAll->icon().pixmap(16).size(), onLight.sbAddAll->icon().pixmap(16).size());
}
