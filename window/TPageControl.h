#pragma once
#include <QTabWidget>

// The main window's page control. When its page changes while the keyboard
// focus is on the page that goes, the focus moves to the page control's own
// tabs, not into the page that comes: entering the film card counts as an
// edit, and merely showing the card must not.
class TPageControl : public QTabWidget
{
    Q_OBJECT
public:
    explicit TPageControl(QWidget *parent = nullptr);

private:
    void leaveCurrentPage();
};
