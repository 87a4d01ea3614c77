#pragma once

class QListWidget;
class QTreeWidget;

// Moves the selected row of a list one place up (up true) or down, keeping
// everything the row holds (texts of all columns, icon, check mark, data).
// The moved row stays selected, current and in view. On the first row going
// up, the last row going down, or without a selected row nothing changes.
void MoveListItem(QTreeWidget *list, bool up);
void MoveListItem(QListWidget *list, bool up);
