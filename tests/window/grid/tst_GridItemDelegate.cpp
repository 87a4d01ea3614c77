#include "window/grid/TGridItemDelegate.h"

#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

QString repeated(const QString &piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(GridItemDelegate, CutsOnlyLinesFarWiderThanTheCell)
{
    const QString prose = repeated(QStringLiteral("Ein „Schatten“ über der Stadt – 5 € … "), 40);
    // 64 pixels: a line keeps 2 * 64 + 32 characters.
    EXPECT_EQ(TGridItemDelegate::ShownText(prose, 64), prose.left(160));
    EXPECT_EQ(TGridItemDelegate::ShownText(prose.left(160), 64), prose.left(160));
    EXPECT_EQ(TGridItemDelegate::ShownText(QStringLiteral("Alien"), 64), QStringLiteral("Alien"));
    // Each line is cut on its own, and every line break stays.
    const QString lines = prose + u'\n' + QStringLiteral("kurz") + QChar(0x2028) + prose;
    EXPECT_EQ(TGridItemDelegate::ShownText(lines, 64),
              prose.left(160) + u'\n' + QStringLiteral("kurz") + QChar(0x2028) + prose.left(160));
    // Characters that may take no width or lay out right to left keep their
    // line whole.
    for (const QChar odd : {QChar(0x00ad), QChar(0x200b), QChar(0x05d0), QChar(0x0301), QChar(u'\t')}) {
        const QString text = odd + prose;
        EXPECT_EQ(TGridItemDelegate::ShownText(text, 64), text) << int(odd.unicode());
    }
    EXPECT_EQ(TGridItemDelegate::ShownText(prose, 0), prose.left(32));
}

QImage paintTable(QAbstractItemModel &model, QAbstractItemDelegate *delegate)
{
    QTableView view;
    view.setItemDelegate(delegate);
    view.setWordWrap(false);
    view.setModel(&model);
    view.resize(700, 260);
    view.setColumnWidth(0, 64);
    view.setColumnWidth(1, 180);
    view.setColumnWidth(2, 400);
    view.selectRow(1);
    return view.grab().toImage();
}

// The cut is invisible: the grid paints exactly the pixels the standard
// painter paints, for long single-line texts, texts with line breaks,
// texts with soft hyphens, and a selected row.
TEST(GridItemDelegate, PaintsTheSamePixelsAsTheStandardPainter)
{
    const QString prose = repeated(QStringLiteral("Ein „Schatten“ über der Stadt, Straße und ſonst … "), 30);
    const QStringList texts = {prose, QStringLiteral("Kurz"), prose + u'\n' + prose,
                               QStringLiteral("Zeile eins\nZeile zwei"), repeated(QStringLiteral("Wort\u00ad"), 200),
                               repeated(QStringLiteral("iiii.llll "), 200), QString()};
    QStandardItemModel model(int(texts.size()), 3);
    for (int row = 0; row < texts.size(); ++row) {
        for (int column = 0; column < 3; ++column)
            model.setItem(row, column, new QStandardItem(texts[(row + column) % texts.size()]));
    }
    QStyledItemDelegate standard;
    TGridItemDelegate cutting;
    const QImage expected = paintTable(model, &standard);
    const QImage actual = paintTable(model, &cutting);
    ASSERT_EQ(expected.size(), actual.size());
    EXPECT_TRUE(expected == actual);
}

} // namespace
