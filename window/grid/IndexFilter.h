#pragma once
#include <QList>
#include <QString>

#include <optional>

// The conditions behind the index bar's buttons and the search box. Both
// filter the list grid through one condition on one column, given by its
// default column title.

struct TIndexButton {
    QString Name;      // "FilterAlle", "FilterZahl", "FilterA" .. "FilterZ", "FilterSonst"
    QString Caption;   // "Alle", "0..9", "A" .. "Z", "sonstige"
    QString Condition; // empty for "Alle", which clears the filter instead
    bool ShowsListPage = false; // "Alle", "A", "B" and "C" bring the list page to the front
};

// The 29 buttons of the index bar, from left to right.
const QList<TIndexButton> &IndexButtons();

// The condition on the "Titel" column for the button at index (0..28); none
// for "Alle" and for an index outside the bar.
std::optional<QString> IndexButtonCondition(int index);

// The column titles offered by the search box, in this order.
const QStringList &SearchColumnItems();

// The condition the search box builds from the selected column item (empty
// when no item is selected, e.g. a typed text), the operator and the search
// text. Columns compared by value ("Nummer", "Länge", "Disks", "Bild", "Ton",
// "FSK") get the operator followed by the text; all others a pattern: for
// "=" "*text*" (the cell contains the text), else the operator, the text and
// "*".
QString SearchCondition(const QString &selectedItem, const QString &op, const QString &text);
