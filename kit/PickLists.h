#pragma once
#include <QStringList>
#include <QStyle>

class QListWidget;
class QToolButton;

// The two lists of a column picker (available entries on the left, chosen
// ones on the right) and its small picture buttons, as the column editor and
// the CSV export show them. Rows count from 0; -1 means none.

// An auto-raised 24 x 22 tool button showing a picture of the style.
QToolButton *PickListButton(QStyle::StandardPixmap pixmap, const char *name);
// The six buttons beside the lists, named as both windows name them: sbAdd,
// sbRemove, sbAddAll, sbRemoveAll, spUp, sbDown.
void CreatePickListButtons(QToolButton *&add, QToolButton *&remove, QToolButton *&addAll,
                           QToolButton *&removeAll, QToolButton *&up, QToolButton *&down);
// The first selected row, -1 without a selection.
int PickListSelectedRow(const QListWidget *list);
// Selects row alone; a row outside the list clears the selection.
void PickListSelectRow(QListWidget *list, int row);
// The texts of all entries in order.
QStringList PickListTexts(const QListWidget *list);
// Moves the selected entry of from to the end of to; the entry now at the
// same place in from (or the last one) becomes selected.
void PickListMoveSelected(QListWidget *from, QListWidget *to);
// Moves every entry of from to the end of to.
void PickListMoveAll(QListWidget *from, QListWidget *to);
