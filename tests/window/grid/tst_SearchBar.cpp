/*
 * Drives the search bar against a grid that the fixture fills with films of known number, title
 * and FSK age, and checks which rows stay shown. Typing in the text box filters at once and a new
 * operator applies the search again, while a new column takes effect only after Enter. The layout
 * test checks vertical centring and that the text box takes the width left over. A bar without a
 * grid, or whose grid has been destroyed, keeps its input and filters nothing until a grid is set
 * and the next change comes.
 */
#include "FilterBarFixture.h"

#include "window/grid/IndexFilter.h"
#include "window/grid/TSearchBar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class SearchBarTest : public FilterBarFixture
{
protected:
    // The bar gets the grid only after FillGrid, so all six films are there when it first sees it;
    // the first argument of addFilm is the number, the third the FSK age.
    void SetUp() override
    {
        FilterBarFixture::SetUp();
        addFilm(1, "Der Herr der Ringe", 12);
        addFilm(2, "Der Ring", 16);
        addFilm(11, "Matrix", 16);
        addFilm(12, "Alien", 18);
        addFilm(21, "Zorro", 6);
        addFilm(100, "brazil", 0);
        grid.FillGrid();
        bar.SetGrid(&grid);
    }

    // ASSERT_GE ends only this helper, not the test, when the item is missing; the current choice
    // then stays as it was.
    void pickColumn(const QString &item)
    {
        const int index = bar.cbFilterColumn->findText(item);
        ASSERT_GE(index, 0);
        bar.cbFilterColumn->setCurrentIndex(index);
    }

    void pickOp(const QString &op)
    {
        const int index = bar.cbFilterOp->findText(op);
        ASSERT_GE(index, 0);
        bar.cbFilterOp->setCurrentIndex(index);
    }

    TSearchBar bar;
};

TEST_F(SearchBarTest, StartState)
{
    EXPECT_EQ(bar.objectName(), QStringLiteral("ToolWinSuche"));
    EXPECT_EQ(bar.windowTitle(), QStringLiteral("ToolWinSuche"));
    EXPECT_FALSE(bar.isFloatable());
    EXPECT_EQ(bar.Label1->text(), QStringLiteral("Suche: "));
    EXPECT_TRUE(bar.cbFilterColumn->isEditable());
    EXPECT_EQ(bar.cbFilterColumn->currentText(), QStringLiteral("Titel"));
    // Index -1 with the text "Titel" means the column shows as edit text, not as a picked item.
    EXPECT_EQ(bar.cbFilterColumn->currentIndex(), -1);
    QStringList items;
    for (int i = 0; i < bar.cbFilterColumn->count(); ++i)
        items.append(bar.cbFilterColumn->itemText(i));
    EXPECT_EQ(items, SearchColumnItems());
    EXPECT_EQ(items.first(), QStringLiteral("Nummer"));
    EXPECT_EQ(items.last(), QStringLiteral("Cover vorhanden"));
    EXPECT_EQ(bar.cbFilterOp->currentText(), QStringLiteral("="));
    QStringList ops;
    for (int i = 0; i < bar.cbFilterOp->count(); ++i)
        ops.append(bar.cbFilterOp->itemText(i));
    EXPECT_EQ(ops, QStringList({"=", "<", ">", "<=", ">="}));
    EXPECT_TRUE(bar.edtFilter->text().isEmpty());
    EXPECT_EQ(bar.edtFilter->placeholderText(), QStringLiteral("Suchbegriff"));
    // Nothing is filtered until the user changes something.
    EXPECT_EQ(grid.FilmRowCount(), 6);
}

TEST_F(SearchBarTest, TitleContainsTextInAnyCase)
{
    bar.edtFilter->setText("RING");
    EXPECT_EQ(shownTitles(), sorted({"Der Herr der Ringe", "Der Ring"}));
    // "i" occurs in five titles and only "Zorro" lacks it; "RING" above matched "Ringe" and "Ring"
    // regardless of case.
    bar.edtFilter->setText("i");
    EXPECT_EQ(shownTitles(), sorted({"Der Herr der Ringe", "Der Ring", "Matrix", "Alien", "brazil"}));
    bar.edtFilter->clear();
    EXPECT_EQ(grid.FilmRowCount(), 6);
}

TEST_F(SearchBarTest, TitleBelowTextComparesAsText)
{
    pickOp("<");
    bar.edtFilter->setText("M");
    // "brazil" counts as below "M" although lowercase 'b' has a higher code than 'M', so the text
    // comparison ignores case; "Matrix" is longer than "M" and so not below it.
    EXPECT_EQ(shownTitles(), sorted({"Der Herr der Ringe", "Der Ring", "Alien", "brazil"}));
}

TEST_F(SearchBarTest, EmptyNumberHidesEveryRow)
{
    pickColumn("Nummer");
    bar.edtFilter->clear();
    // Return applies the column change; with an empty text the number column keeps no film,
    // whereas clearing the title text showed all six.
    QTest::keyClick(bar.edtFilter, Qt::Key_Return);
    EXPECT_EQ(grid.FilmRowCount(), 0);
}

TEST_F(SearchBarTest, OperatorChangeAppliesAgain)
{
    pickColumn("FSK");
    bar.edtFilter->setText("16");
    // The FSK ages are 12, 16, 16, 18, 6 and 0: "=16" keeps the two 16s, ">=16" adds the 18, "<16"
    // keeps 12, 6 and 0.
    EXPECT_EQ(shownTitles(), sorted({"Der Ring", "Matrix"}));
    pickOp(">=");
    EXPECT_EQ(shownTitles(), sorted({"Der Ring", "Matrix", "Alien"}));
    pickOp("<");
    EXPECT_EQ(shownTitles(), sorted({"Der Herr der Ringe", "Zorro", "brazil"}));
}

TEST_F(SearchBarTest, ColumnChangeAloneDoesNothingUntilEnter)
{
    bar.edtFilter->setText("1");
    EXPECT_EQ(grid.FilmRowCount(), 0);   // no title contains "1"
    pickColumn("Nummer");
    // Picking the column alone leaves the title filter in force.
    EXPECT_EQ(grid.FilmRowCount(), 0);
    QTest::keyClick(bar.edtFilter, Qt::Key_Return);
    // Only number 1 is kept, not 11, 12, 21 or 100, so "=" on the number column compares the value
    // rather than looking for the text.
    EXPECT_EQ(shownTitles(), QStringList({"Der Herr der Ringe"}));   // Nummer = 1
    pickColumn("Titel");
    // Key_Enter works like Key_Return and goes back to the title column, where no title contains
    // "1".
    QTest::keyClick(bar.edtFilter, Qt::Key_Enter);
    EXPECT_EQ(grid.FilmRowCount(), 0);
    // An ordinary character passed to edtFilterKeyPress leaves the filter as it was.
    bar.edtFilterKeyPress(u'x');
    EXPECT_EQ(grid.FilmRowCount(), 0);
}

TEST_F(SearchBarTest, EnterAppliesTheConditionToANewFilm)
{
    bar.edtFilter->setText("ring");
    addFilm(3, "Ringo");
    grid.FillGrid();
    // QChar(13) is a carriage return, taken as Enter: the current text is applied again, so
    // "Ringo", added after the text was set, is shown too.
    bar.edtFilterKeyPress(QChar(13));
    EXPECT_EQ(shownTitles(), sorted({"Der Herr der Ringe", "Der Ring", "Ringo"}));
}

TEST_F(SearchBarTest, TypedColumnTextSearchesAsPattern)
{
    // A typed text that is no column title filters grid column 0 ("Nummer")
    // with a "contains" pattern.
    bar.cbFilterColumn->setEditText("irgendwas");
    bar.edtFilter->setText("1");
    // With "1" as a contained pattern the numbers 1, 11, 12, 21 and 100 stay and only number 2
    // goes.
    EXPECT_EQ(shownTitles(), sorted({"Der Herr der Ringe", "Matrix", "Alien", "Zorro", "brazil"}));
    // An item picked and then typed over no longer counts as selected.
    pickColumn("FSK");
    // The typed text equals a column title, so the title column is searched even though no item
    // counts as picked: "o" occurs only in "Zorro".
    bar.cbFilterColumn->setEditText("Titel");
    EXPECT_TRUE(bar.SelectedColumnItem().isEmpty());
    bar.edtFilter->setText("o");
    EXPECT_EQ(shownTitles(), sorted({"Zorro"}));
}

TEST_F(SearchBarTest, AmpersandSplitsTheSearchText)
{
    // "=*Ring & Der*": titles ending with "Ring" and beginning with "Der".
    bar.edtFilter->setText("Ring & Der");
    EXPECT_EQ(shownTitles(), QStringList({"Der Ring"}));
}

TEST(SearchBarLayout, ControlsCentredVertically)
{
    // At 25 a 21-high control sits at the top; a control taller than its client gets a negative
    // top, rounded toward zero.
    EXPECT_EQ(TSearchBar::ControlTop(25, 21), 0);
    EXPECT_EQ(TSearchBar::ControlTop(40, 21), 8);
    EXPECT_EQ(TSearchBar::ControlTop(20, 22), -2);   // truncated toward zero

    TSearchBar bar;
    bar.resize(500, 60);
    bar.show();
    QWidget *client = bar.Client();
    // Resizing the client places the controls again, so each must land at ControlTop for height
    // 40.
    client->resize(420, 40);
    for (QWidget *w : {static_cast<QWidget *>(bar.Label1), static_cast<QWidget *>(bar.cbFilterColumn),
                       static_cast<QWidget *>(bar.cbFilterOp), static_cast<QWidget *>(bar.edtFilter)}) {
        EXPECT_EQ(w->y(), TSearchBar::ControlTop(40, w->height())) << w->objectName().toStdString();
    }
    EXPECT_LT(bar.Label1->geometry().right(), bar.cbFilterColumn->x());
    EXPECT_LT(bar.cbFilterColumn->geometry().right(), bar.cbFilterOp->x());
    EXPECT_LT(bar.cbFilterOp->geometry().right(), bar.edtFilter->x());
    // The text box takes what is left of the width.
    const int right = bar.edtFilter->geometry().right();
    // Widening the client by 100 moves only the right edge of the text box, by the same 100.
    client->resize(520, 40);
    EXPECT_EQ(bar.edtFilter->geometry().right(), right + 100);
    // At its design size nothing sticks out at the top.
    EXPECT_GE(client->sizeHint().width(), 298);
    EXPECT_GE(client->sizeHint().height(), 25);
    client->resize(client->sizeHint());
    for (QWidget *w : {static_cast<QWidget *>(bar.cbFilterColumn), static_cast<QWidget *>(bar.edtFilter)})
        EXPECT_GE(w->y(), 0);
}

// Without a grid (none given yet, or the one given is gone) the box keeps
// what the user enters and filters nothing; the grid it gets later is
// filtered only on the next change.
class SearchBarWithoutGrid : public FilterBarFixture
{
protected:
    // Unlike SearchBarTest, SetGrid is not called here, so each test starts with a bar that has no
    // grid.
    void SetUp() override
    {
        FilterBarFixture::SetUp();
        addFilm(1, "Der Ring", 12);
        addFilm(2, "Matrix", 16);
        grid.FillGrid();
    }

    TSearchBar bar;
};

TEST_F(SearchBarWithoutGrid, ChangesAreHarmless)
{
    bar.edtFilter->setText("ring");
    // Switching to the third operator and back would apply the search again with a grid; here only
    // the combo box changes.
    bar.cbFilterOp->setCurrentIndex(2);
    bar.cbFilterOp->setCurrentIndex(0);
    bar.edtFilterKeyPress(QChar(13));
    EXPECT_EQ(bar.Grid(), nullptr);
    EXPECT_EQ(bar.edtFilter->text(), QStringLiteral("ring"));
    EXPECT_EQ(bar.cbFilterOp->currentText(), QStringLiteral("="));

    {
        // This grid is destroyed at the end of the block, and Grid() must then report null instead
        // of the dead grid.
        TListGrid gone;
        bar.SetGrid(&gone);
    }
    EXPECT_EQ(bar.Grid(), nullptr);
    QTest::keyClick(bar.edtFilter, Qt::Key_Return);
    bar.edtFilter->setText("RING");

    // Setting the grid does not apply "RING", entered earlier: both films stay shown until Enter.
    bar.SetGrid(&grid);
    EXPECT_EQ(grid.FilmRowCount(), 2);
    bar.edtFilterKeyPress(QChar(13));
    EXPECT_EQ(shownTitles(), QStringList({"Der Ring"}));
}

} // namespace
