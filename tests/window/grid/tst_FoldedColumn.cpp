/*
 * Checks TFoldedColumn, which holds one model column's cells folded and coded as bytes. Fold reads
 * a column from the model. Column reports which column is held, with -1 for none. Holds tells
 * whether a given row's cell was coded, and Cell returns that row's bytes, which decoded() maps
 * back through GridText::CodeChars. A column over the size limit is not folded and the column held
 * before stays, and Clear drops whatever is held.
 */
#include "core/FieldTables.h"
#include "core/TMovieList.h"
#include "window/grid/GridText.h"
#include "window/grid/TFilterCondition.h"
#include "window/grid/TFoldedColumn.h"
#include "window/grid/TMovieGridModel.h"

#include <gtest/gtest.h>

namespace {

// The first test reads row 0 of this column to confirm that it holds the title.
constexpr int TitelEntry = 2;
// The contents column is found by its heading among the default column titles.
const int InhaltEntry = int(DefaultColumnTitles().indexOf(u"Inhalt"));

// A model over a few films with titles and contents.
struct FoldHost {
    TMovieList list;
    TMovieGridModel model;
    explicit FoldHost(const QStringList &titles, const QString &contents = QStringLiteral("Inhalt"))
    {
        for (const QString &title : titles) {
            TMovie *m = list.AddNew();
            m->SetTitel(title);
            m->SetInhalt(contents);
        }
        model.SetMovieList(&list);
    }
};

// The folded characters a coded cell stands for.
QString decoded(QByteArrayView cell)
{
    QString out;
    // Each byte indexes the table of code characters and stands for one folded character.
    for (const char c : cell)
        out += QChar(GridText::CodeChars()[uchar(c)]);
    return out;
}

QString folded(const QString &text)
{
    QString out;
    for (const QChar c : text)
        out += QChar(TFilterCondition::FoldChar(c.unicode()));
    return out;
}

TEST(FoldedColumn, HoldsEveryCodedCellFolded)
{
    const QStringList titles = {u"Stern"_qs, u""_qs, u"Ärger über Öl – 5 €"_qs, u"straße"_qs, u"x"_qs};
    FoldHost host(titles);
    ASSERT_EQ(host.model.data(host.model.index(0, TitelEntry)).toString(), u"Stern"_qs);
    TFoldedColumn column;
    EXPECT_EQ(column.Column(), -1);
    column.Fold(host.model, TitelEntry);
    EXPECT_EQ(column.Column(), TitelEntry);
    for (int row = 0; row < titles.size(); ++row) {
        ASSERT_TRUE(column.Holds(TitelEntry, row)) << row;
        EXPECT_FALSE(column.Holds(TitelEntry + 1, row));
        // Row 1 has an empty title, so it is held yet decodes to an empty string.
        EXPECT_EQ(decoded(column.Cell(row)), folded(titles[row])) << row;
    }
}

TEST(FoldedColumn, LeavesOutCellsWithoutCodesOnly)
{
    // Only the Cyrillic title has characters without a code, so only row 1 is left out.
    FoldHost host({u"Stern"_qs, u"Звезда"_qs, u"Nacht"_qs});
    TFoldedColumn column;
    column.Fold(host.model, TitelEntry);
    EXPECT_TRUE(column.Holds(TitelEntry, 0));
    EXPECT_FALSE(column.Holds(TitelEntry, 1));
    EXPECT_TRUE(column.Holds(TitelEntry, 2));
    // The row after the left-out one starts where its predecessor ended.
    EXPECT_EQ(decoded(column.Cell(2)), u"NACHT"_qs);
}

TEST(FoldedColumn, AColumnTooLongStaysUnfoldedAndKeepsTheColumnBefore)
{
    // 3 films with 40 characters of contents exceed a limit of 100.
    FoldHost host({u"Stern"_qs, u"Nacht"_qs, u"Rest"_qs}, QString(40, u'a'));
    // The argument is the limit. The titles take 5 + 5 + 4 = 14 characters and fit, while 3 × 40 =
    // 120 content characters do not.
    TFoldedColumn column(100);
    column.Fold(host.model, TitelEntry);
    column.Fold(host.model, InhaltEntry);
    EXPECT_EQ(column.Column(), TitelEntry);
    EXPECT_FALSE(column.Holds(InhaltEntry, 0));
    EXPECT_EQ(decoded(column.Cell(1)), u"NACHT"_qs);

    // Cleared (new rows), the titles are folded anew on asking.
    column.Clear();
    EXPECT_EQ(column.Column(), -1);
    EXPECT_FALSE(column.Holds(TitelEntry, 0));
    column.Fold(host.model, TitelEntry);
    EXPECT_TRUE(column.Holds(TitelEntry, 0));
}

} // namespace
