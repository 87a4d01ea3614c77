/*
 * Builds the two-list column picker and moves entries between its lists. File-local helpers work
 * on the lists by text alone: an entry is rebuilt from its text at the end of the other list and
 * the old item is deleted. The constructor creates the lists and picture buttons, arranges them in
 * a four-column grid and wires each button's click to one command. Up and down are left to
 * MoveListItem on the chosen list.
 */
#include "kit/TColumnPicker.h"

#include "kit/ListHelpers.h"

#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The style's double arrows are black glyphs, which vanish on a dark
// palette; there they take the button text's colour.
QIcon legibleGlyph(const QIcon &icon, const QPalette &palette)
{
    // A button colour with lightness 128 or more counts as light and keeps the style's glyph as it
    // is.
    if (palette.color(QPalette::Button).lightness() >= 128)
        return icon;
    QIcon result;
    // SourceIn keeps each pixel's alpha but takes the fill's colour, so the glyph's shape survives
    // in the button text colour at 16, 24 and 32 pixels.
    for (int size : {16, 24, 32}) {
        QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), palette.color(QPalette::ButtonText));
        p.end();
        result.addPixmap(QPixmap::fromImage(image));
    }
    return result;
}

// The rows' texts from top to bottom; an empty list gives an empty list.
QStringList texts(const QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result.append(list->item(i)->text());
    return result;
}

// Selects row alone; a row outside the list clears the selection.
void selectRow(QListWidget *list, int row)
{
    // Reached, for example, after the only entry moved away: qMin(0, -1) passes row -1 here.
    if (row < 0 || row >= list->count()) {
        list->clearSelection();
        return;
    }
    // ClearAndSelect also makes the row current, so the keyboard goes on from there.
    list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

void moveSelected(QListWidget *from, QListWidget *to)
{
    // Example: taking row 2 of three leaves two rows, and qMin(2, 1) selects the new last row;
    // taking row 0 selects the entry that moved up into row 0.
    const int row = TColumnPicker::SelectedRow(from);
    if (row < 0)
        return;
    to->addItem(from->item(row)->text());
    delete from->takeItem(row);
    selectRow(from, qMin(row, from->count() - 1));
}

void moveAll(QListWidget *from, QListWidget *to)
{
    // The entries join the end of the target in their order; neither list has a selection
    // afterwards that this sets.
    to->addItems(texts(from));
    from->clear();
}

} // namespace

TColumnPicker::TColumnPicker(SideButtons placement, const QList<QWidget *> &sideExtras, QWidget *parent)
    : QWidget(parent)
{
    AvailableLabel = new QLabel(QStringLiteral("verfügbar:"));
    ChosenLabel = new QLabel(QStringLiteral("ausgewählt:"));
    lbAllColumns = new QListWidget;
    lbAllColumns->setObjectName(QStringLiteral("lbAllColumns"));
    lbSelectedColumns = new QListWidget;
    lbSelectedColumns->setObjectName(QStringLiteral("lbSelectedColumns"));
    // With single selection, SelectedRow's first selected item is the only one.
    for (QListWidget *list : {lbAllColumns, lbSelectedColumns})
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    sbAdd = PictureButton(QStyle::SP_ArrowRight, "sbAdd");
    sbRemove = PictureButton(QStyle::SP_ArrowLeft, "sbRemove");
    sbAddAll = PictureButton(QStyle::SP_MediaSeekForward, "sbAddAll");
    sbRemoveAll = PictureButton(QStyle::SP_MediaSeekBackward, "sbRemoveAll");
    spUp = PictureButton(QStyle::SP_ArrowUp, "spUp");
    sbDown = PictureButton(QStyle::SP_ArrowDown, "sbDown");

    auto *middle = new QVBoxLayout;
    middle->addStretch(1);
    for (QToolButton *b : {sbAdd, sbRemove, sbAddAll, sbRemoveAll})
        middle->addWidget(b);
    middle->addStretch(1);
    auto *side = new QVBoxLayout;
    // Centred puts a stretch above and below the buttons; AtTop only below, so they keep to the
    // top of the column.
    if (placement == SideButtons::Centred)
        side->addStretch(1);
    side->addWidget(spUp);
    side->addWidget(sbDown);
    for (QWidget *w : sideExtras)
        side->addWidget(w);
    side->addStretch(1);

    // The layout is installed last: the controls join the Tab order as they
    // stand, left to right.
    m_grid = new QGridLayout;
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->addWidget(AvailableLabel, 0, 0);
    m_grid->addWidget(ChosenLabel, 0, 2);
    m_grid->addWidget(lbAllColumns, 1, 0);
    m_grid->addLayout(middle, 1, 1);
    m_grid->addWidget(lbSelectedColumns, 1, 2);
    m_grid->addLayout(side, 1, 3);
    // Only the two list columns grow; the button columns keep the buttons' fixed width.
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(2, 1);
    m_grid->setRowStretch(1, 1);
    setLayout(m_grid);

    connect(sbAdd, &QToolButton::clicked, this, &TColumnPicker::AddSelected);
    connect(sbRemove, &QToolButton::clicked, this, &TColumnPicker::RemoveSelected);
    connect(sbAddAll, &QToolButton::clicked, this, &TColumnPicker::AddAll);
    connect(sbRemoveAll, &QToolButton::clicked, this, &TColumnPicker::RemoveAll);
    connect(spUp, &QToolButton::clicked, this, &TColumnPicker::MoveUp);
    connect(sbDown, &QToolButton::clicked, this, &TColumnPicker::MoveDown);
}

QToolButton *TColumnPicker::PictureButton(QStyle::StandardPixmap pixmap, const char *name)
{
    auto *b = new QToolButton;
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    // Only the two seek glyphs are recoloured; the single arrows stay as the style draws them.
    QIcon icon = QApplication::style()->standardIcon(pixmap);
    if (pixmap == QStyle::SP_MediaSeekForward || pixmap == QStyle::SP_MediaSeekBackward)
        icon = legibleGlyph(icon, QApplication::palette());
    b->setIcon(icon);
    b->setFixedSize(24, 22);
    return b;
}

int TColumnPicker::SelectedRow(const QListWidget *list)
{
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

void TColumnPicker::SetEntries(const QStringList &available, const QStringList &chosen)
{
    // Both lists are emptied first, so no old entry survives next to the new ones.
    lbAllColumns->clear();
    lbSelectedColumns->clear();
    lbAllColumns->addItems(available);
    lbSelectedColumns->addItems(chosen);
}

QStringList TColumnPicker::Available() const { return texts(lbAllColumns); }

QStringList TColumnPicker::Chosen() const { return texts(lbSelectedColumns); }

void TColumnPicker::AddSelected() { moveSelected(lbAllColumns, lbSelectedColumns); }

void TColumnPicker::RemoveSelected() { moveSelected(lbSelectedColumns, lbAllColumns); }

void TColumnPicker::AddAll() { moveAll(lbAllColumns, lbSelectedColumns); }

void TColumnPicker::RemoveAll() { moveAll(lbSelectedColumns, lbAllColumns); }

void TColumnPicker::MoveUp() { MoveListItem(lbSelectedColumns, true); }

void TColumnPicker::MoveDown() { MoveListItem(lbSelectedColumns, false); }

// A grid layout's spacing applies both between columns and between rows, so it also sets the gap
// between the labels and the lists.
void TColumnPicker::SetSpacing(int pixels) { m_grid->setSpacing(pixels); }
