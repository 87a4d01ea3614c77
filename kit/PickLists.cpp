/*
 * Builds the picture buttons of a column picker and moves entries between its two list widgets by
 * text. After a single move, a neighbouring entry is selected.
 */
#include "kit/PickLists.h"

#include <QApplication>
#include <QListWidget>
#include <QToolButton>

QToolButton *PickListButton(QStyle::StandardPixmap pixmap, const char *name)
{
    auto *b = new QToolButton;
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    b->setIcon(QApplication::style()->standardIcon(pixmap));
    b->setFixedSize(24, 22);
    return b;
}

void CreatePickListButtons(QToolButton *&add, QToolButton *&remove, QToolButton *&addAll,
                           QToolButton *&removeAll, QToolButton *&up, QToolButton *&down)
{
    add = PickListButton(QStyle::SP_ArrowRight, "sbAdd");
    remove = PickListButton(QStyle::SP_ArrowLeft, "sbRemove");
    addAll = PickListButton(QStyle::SP_MediaSeekForward, "sbAddAll");
    removeAll = PickListButton(QStyle::SP_MediaSeekBackward, "sbRemoveAll");
    up = PickListButton(QStyle::SP_ArrowUp, "spUp");
    down = PickListButton(QStyle::SP_ArrowDown, "sbDown");
}

int PickListSelectedRow(const QListWidget *list)
{
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

void PickListSelectRow(QListWidget *list, int row)
{
    if (row < 0 || row >= list->count()) {
        list->clearSelection();
        return;
    }
    // ClearAndSelect makes row the current row and the only selected one.
    list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

QStringList PickListTexts(const QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result.append(list->item(i)->text());
    return result;
}

void PickListMoveSelected(QListWidget *from, QListWidget *to)
{
    const int row = PickListSelectedRow(from);
    if (row < 0)
        return;
    // Only the text goes across. The taken item is deleted because takeItem leaves it with no
    // owner.
    to->addItem(from->item(row)->text());
    delete from->takeItem(row);
    // Removing row 2 of 3 leaves 2 entries, so row 1 is selected. Removing the only entry gives
    // qMin(0, -1) = -1, which clears the selection.
    PickListSelectRow(from, qMin(row, from->count() - 1));
}

void PickListMoveAll(QListWidget *from, QListWidget *to)
{
    // to gets new items made from the texts before from->clear() deletes the originals.
    to->addItems(PickListTexts(from));
    from->clear();
}
