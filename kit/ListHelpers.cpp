/*
 * Moves one row of a tree or list widget a place up or down by taking it out and inserting it
 * again. The same item object, with all its data, ends up one row further. Both overloads take the
 * same steps.
 */
#include "kit/ListHelpers.h"

#include <QListWidget>
#include <QTreeWidget>

namespace {

// No repainting while the row is taken out and put back; restored also when
// something in between throws.
class UpdatesPaused
{
public:
    // The earlier updates state is kept and put back, so a list its caller had already paused
    // stays paused after the move.
    explicit UpdatesPaused(QWidget *w) : m_w(w), m_was(w->updatesEnabled()) { m_w->setUpdatesEnabled(false); }
    ~UpdatesPaused() { m_w->setUpdatesEnabled(m_was); }
    UpdatesPaused(const UpdatesPaused &) = delete;
    UpdatesPaused &operator=(const UpdatesPaused &) = delete;

private:
    QWidget *m_w;
    bool m_was;
};

// The current item wins when it is selected; otherwise the first entry of the selection, or
// nullptr when nothing is selected.
template <class Item>
Item *firstSelected(const QList<Item *> &items, Item *current)
{
    if (current && current->isSelected())
        return current;
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace

void MoveListItem(QTreeWidget *list, bool up)
{
    if (!list)
        return;
    QTreeWidgetItem *item = firstSelected(list->selectedItems(), list->currentItem());
    const int index = item ? list->indexOfTopLevelItem(item) : -1;
    if (index < 0)
        return;
    const int target = up ? index - 1 : index + 1;
    if (target < 0 || target >= list->topLevelItemCount())
        return;
    UpdatesPaused paused(list);
    // takeTopLevelItem hands the item back without deleting it, so the same pointer can be
    // inserted at target.
    list->takeTopLevelItem(index);
    list->insertTopLevelItem(target, item);
    // The selection is cleared first, so only the moved row ends up selected.
    list->clearSelection();
    list->setCurrentItem(item);
    item->setSelected(true);
    list->scrollToItem(item, QAbstractItemView::EnsureVisible);
}

void MoveListItem(QListWidget *list, bool up)
{
    if (!list)
        return;
    QListWidgetItem *item = firstSelected(list->selectedItems(), list->currentItem());
    const int index = item ? list->row(item) : -1;
    if (index < 0)
        return;
    const int target = up ? index - 1 : index + 1;
    if (target < 0 || target >= list->count())
        return;
    UpdatesPaused paused(list);
    list->takeItem(index);
    list->insertItem(target, item);
    list->clearSelection();
    list->setCurrentItem(item);
    item->setSelected(true);
    list->scrollToItem(item, QAbstractItemView::EnsureVisible);
}
