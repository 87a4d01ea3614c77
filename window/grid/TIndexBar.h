#pragma once
#include <QPointer>
#include <QToolBar>

class QAction;
class TListGrid;

// The index bar: 29 buttons that narrow the list grid to the films whose
// title begins with a letter, a digit or anything else. Each button replaces
// the grid's filter with its own condition on the "Titel" column; "Alle"
// clears it. "Alle", "A", "B" and "C" also ask for the list page first.
class TIndexBar : public QToolBar
{
    Q_OBJECT
public:
    explicit TIndexBar(QWidget *parent = nullptr);

    // The grid the buttons filter; nullptr leaves the buttons without effect
    // on any grid.
    void SetGrid(TListGrid *grid);
    TListGrid *Grid() const;

    // The button at index 0..28 from left to right, or by its name
    // ("FilterAlle", "FilterZahl", "FilterA" .. "FilterZ", "FilterSonst").
    QAction *Button(int index) const;
    QAction *Button(const QString &name) const;

signals:
    // The list page should come to the front. Sent before the filter
    // changes, so that whatever showing the page does (storing the card,
    // refilling the grid) happens under the old filter.
    void ListPageWanted();

private:
    void buttonClick(int index);

    QList<QAction *> m_buttons;
    QPointer<TListGrid> m_grid;
};
