#include "window/grid/TGridItemDelegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPalette>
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
    // prose[31] is a blank: the cut moves past it.
    ASSERT_EQ(prose[31], u' ');
    EXPECT_EQ(TGridItemDelegate::ShownText(prose, 0), prose.left(33));
}

TEST(GridItemDelegate, KeepsFewerCharactersWhereNoneIsNarrow)
{
    const QString prose = repeated(QStringLiteral("Schatten, Straße und Stadt "), 40);
    // Characters at least 4 pixels wide: 2 * 64 / 4 + 32 characters still
    // overflow a 64-pixel cell twice over; 1 is the pixel of the plain rule
    // and never less.
    // prose[63] is a blank, so the cut takes one more.
    EXPECT_EQ(TGridItemDelegate::ShownText(prose, 64, 4), prose.left(65));
    EXPECT_EQ(TGridItemDelegate::ShownText(prose, 64, 2.5), prose.left(84));
    EXPECT_EQ(TGridItemDelegate::ShownText(prose, 64, 0.25), prose.left(160));
    // A cut that would end just after a blank takes the next character too.
    const QString words = repeated(QStringLiteral("abc "), 100);
    EXPECT_EQ(TGridItemDelegate::ShownText(words, 64, 4), words.left(65));
}

TEST(GridItemDelegate, NarrowestAdvanceIsTheNarrowestKeptCharacter)
{
    const QFont font = QApplication::font();
    const QFontMetricsF metrics(font);
    const qreal narrowest = TGridItemDelegate::NarrowestAdvance(font);
    EXPECT_GE(narrowest, 1);
    for (const QChar c : QStringLiteral("il.,;:'|!ı ABCmW„“–€"))
        EXPECT_LE(narrowest, std::max<qreal>(metrics.horizontalAdvance(c), 1)) << int(c.unicode());
}

struct Look {
    const char *what;
    QString sheet;
    bool dark;
    bool enabled;
    Qt::LayoutDirection direction = Qt::LeftToRight;
};

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::AlternateBase, QColor(0x28, 0x28, 0x28));
    dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    // Colours of their own for a window in the background and a disabled
    // one, so that the wrong group shows.
    dark.setColor(QPalette::Inactive, QPalette::Text, QColor(0xc0, 0xd0, 0x80));
    dark.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(0xff, 0xe0, 0x40));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    return dark;
}

// Grabs the table twice: the second time the grid draws its lines from
// what it kept of the first.
std::pair<QImage, QImage> paintTable(QAbstractItemModel &model, QAbstractItemDelegate *delegate, const Look &look)
{
    QTableView view;
    view.setStyleSheet(look.sheet);
    if (look.dark)
        view.setPalette(darkPalette());
    view.setEnabled(look.enabled);
    view.setLayoutDirection(look.direction);
    view.setItemDelegate(delegate);
    view.setWordWrap(false);
    view.setModel(&model);
    view.resize(700, 260);
    view.setColumnWidth(0, 64);
    view.setColumnWidth(1, 180);
    view.setColumnWidth(2, 400);
    view.setColumnWidth(3, 5);
    view.selectRow(1);
    const QImage first = view.grab().toImage();
    return {first, view.grab().toImage()};
}

void fill(QStandardItemModel &model, const QStringList &texts)
{
    model.setRowCount(int(texts.size()));
    model.setColumnCount(4);
    for (int row = 0; row < texts.size(); ++row) {
        for (int column = 0; column < 4; ++column) {
            auto *item = new QStandardItem(texts[(row + column) % texts.size()]);
            // Numbers stand on the right, as the grid shows them.
            if (column == 2 && row % 2 == 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            model.setItem(row, column, item);
        }
    }
}

// The cut and the kept lines are invisible: the grid paints exactly the
// pixels the standard painter paints, for long and short single-line texts,
// texts standing on the right, texts with line breaks, soft hyphens, right
// to left or trailing blanks, a column narrower than its margins, and a
// selected row; with the grid's own style sheet, on a dark palette, in a
// window in the background, disabled, and laid out right to left.
TEST(GridItemDelegate, PaintsTheSamePixelsAsTheStandardPainter)
{
    const QString prose = repeated(QStringLiteral("Ein „Schatten“ über der Stadt, Straße und ſonst … "), 30);
    const QStringList texts = {prose,
                               QStringLiteral("Kurz"),
                               prose + u'\n' + prose,
                               QStringLiteral("Zeile eins\nZeile zwei"),
                               repeated(QStringLiteral("Wort\u00ad"), 200),
                               repeated(QStringLiteral("iiii.llll "), 200),
                               QString(),
                               QStringLiteral("1.234,50 €"),
                               QStringLiteral("Am Ende leer   "),
                               QStringLiteral("\u05e9\u05dc\u05d5\u05dd Welt"),
                               QStringLiteral("Œuvre – „Žižek“ ‰ ™ • ‹›")};
    QStandardItemModel model;
    fill(model, texts);
    const Look looks[] = {
        {"plain", QString(), false, true},
        {"grid's sheet", QStringLiteral("QTableView { gridline-color: silver; }"), false, true},
        {"dark", QStringLiteral("QTableView { gridline-color: silver; }"), true, true},
        {"dark, disabled", QString(), true, false},
        {"right to left", QString(), false, true, Qt::RightToLeft},
    };
    for (const Look &look : looks) {
        QStyledItemDelegate standard;
        TGridItemDelegate cutting;
        const QImage expected = paintTable(model, &standard, look).first;
        const auto [actual, again] = paintTable(model, &cutting, look);
        ASSERT_EQ(expected.size(), actual.size()) << look.what;
        EXPECT_TRUE(expected == actual) << look.what;
        EXPECT_TRUE(expected == again) << look.what;
        // The plain lines were drawn by the grid itself, not handed on.
        EXPECT_GT(cutting.KeptLines(), 0) << look.what;
    }
}

// Where a style sheet may style the cells (a skin's rule for them, put on
// the window around the grid), every cell goes to the style. A skin whose
// rules style other things (the windows' colours, menu items) leaves the
// grid drawing its cells, and they look the same.
TEST(GridItemDelegate, LeavesCellsToTheStyleWhereASkinStylesThem)
{
    QStandardItemModel model;
    fill(model, {QStringLiteral("Kurz"), QStringLiteral("Ein langer Titel über die Stadt")});
    const struct {
        const char *sheet;
        bool drawnByTheGrid;
    } skins[] = {
        {"QTableView::item { color: #c00000; padding-left: 6px; }", false},
        {"QAbstractItemView::Item:selected { background: #204060; }", false},
        {"QWidget#liste::item { color: #c00000; }", false},
        {"QFrame QTableView[showGrid=\"true\"]::item { padding-left: 6px; }", false},
        {"::item { color: #c00000; }", false},
        {"*::item { color: #c00000; }", false},
        {".QTableView::item { color: #c00000; }", false},
        {"QWidget { color: #204060; background: #f0e8d0; selection-background-color: #806020; }", true},
        {"QMainWindow { background-color: #34476a; color: #e8edf5; }\n"
         "QMenuBar::item { background: transparent; color: #e8edf5; }\n"
         "QMenuBar::item:selected, QMenu::item:selected { background-color: #4f6fa3; color: #ffffff; }\n"
         "QComboBox::item { color: #c00000; }",
         true},
    };
    for (const auto &skin : skins) {
        QWidget window;
        window.setStyleSheet(QString::fromUtf8(skin.sheet));
        QTableView view(&window);
        view.setObjectName(QStringLiteral("liste"));
        view.setWordWrap(false);
        view.setModel(&model);
        view.resize(400, 120);
        view.selectRow(1);
        QStyledItemDelegate standard;
        view.setItemDelegate(&standard);
        const QImage expected = view.grab().toImage();
        TGridItemDelegate cutting;
        view.setItemDelegate(&cutting);
        EXPECT_TRUE(view.grab().toImage() == expected) << skin.sheet;
        EXPECT_EQ(cutting.KeptLines() > 0, skin.drawnByTheGrid) << skin.sheet;
    }
}

// A skin switched while the grid is shown: the grid follows the sheet in
// force now, not the one it last looked at.
TEST(GridItemDelegate, FollowsASkinSwitchedWhileShown)
{
    QStandardItemModel model;
    fill(model, {QStringLiteral("Kurz"), QStringLiteral("Ein langer Titel über die Stadt")});
    QWidget window;
    QTableView view(&window);
    view.setWordWrap(false);
    view.setModel(&model);
    view.resize(400, 120);
    QStyledItemDelegate standard;
    TGridItemDelegate cutting;
    const QString menus = QStringLiteral("QMenu::item:selected { background-color: #4f6fa3; }");
    const QString cells = QStringLiteral("QTableView::item { color: #c00000; padding-left: 6px; }");
    for (const QString &sheet : {menus, cells, QString(), cells, QString(menus).append(u' ')}) {
        window.setStyleSheet(sheet);
        view.setItemDelegate(&standard);
        const QImage expected = view.grab().toImage();
        view.setItemDelegate(&cutting);
        EXPECT_TRUE(view.grab().toImage() == expected) << sheet.toStdString();
    }
}

} // namespace
