#pragma once
#include <QObject>

class TfrmMain;

// The index bar and the search box of the main window: each button and each
// change in the search box replaces the list grid's one filter condition.
class TMainFilter : public QObject
{
    Q_OBJECT
public:
    explicit TMainFilter(TfrmMain *window);

    // One condition on the column of a default title (grid column 0 for any
    // other title), case ignored.
    void ApplyFilter(const QString &title, const QString &condition);
    // The index bar's button at index (0 "Alle" .. 28 "sonstige").
    void IndexButtonClick(int index);
    // The search box's text, Enter in it, or its operator changed.
    void edtFilterChange();

private:
    TfrmMain *m_window;
};
