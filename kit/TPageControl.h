#pragma once
#include <QTabWidget>

// A page control whose page change never moves the keyboard focus into the
// page that comes. When the page changes while the focus is on the page that
// goes, the focus moves to the page control's own tabs: entering a panel of
// the film card counts as an edit, and merely showing a page must not.
class TPageControl : public QTabWidget
{
    Q_OBJECT
public:
    explicit TPageControl(QWidget *parent = nullptr);

private:
    void leaveCurrentPage();
};
