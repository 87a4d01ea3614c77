#pragma once
#include <QSet>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;
class TMovie;
class TScriptResults;

// The results page of the script window: one row per film field 0..50 and a
// cover row (data 99), each with the film's present value and the value the
// scripts found; the ticked rows are taken over on "Übernehmen".
class TScriptResultsPage : public QWidget
{
    Q_OBJECT
public:
    explicit TScriptResultsPage(QWidget *parent = nullptr);

    QTreeWidget *lstValues = nullptr;

    // The rows as the window is created: field names, no values, the cover
    // row without caption.
    void CreateRows();
    // Values and ticks from the film, the result film and what changed.
    void Fill(const TScriptResults &results);
    // The ticked rows: film fields into fields, the cover row into picture.
    void TickedRows(QSet<int> &fields, bool &picture) const;
    // Row of a field index (99 for the cover), null when none.
    QTreeWidgetItem *RowOf(int data) const;
    static int RowData(const QTreeWidgetItem *row);

    // The cover text of a film: "Hier klicken (%4.1f kb)" with its cover size,
    // or empty without cover.
    static QString CoverText(const TMovie &movie);

    // Grey rows: fields no script set, the cover row while no cover came.
    void lstValuesCustomDrawItem();
    // Toggles the tick of the selected row.
    void lstValuesDblClick();
    // A click on the cover row's value cell shows that film's cover. Throws
    // Exception when a linked picture cannot be loaded (a click on the list
    // shows that message).
    void lstValuesMouseUp(const QPoint &pos);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void scrollToTarget();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showCover(const TMovie &movie);
    void showFailure(const QString &text);

    const TScriptResults *m_results = nullptr;
    // The row (its data) to bring into view once the list shows; -1 none.
    int m_scrollTarget = -1;
};
