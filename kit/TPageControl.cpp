#include "kit/TPageControl.h"

#include <QApplication>
#include <QTabBar>

TPageControl::TPageControl(QWidget *parent)
    : QTabWidget(parent)
{
    // This handler must run before the tab widget shows the new page (and
    // moves the focus into it), so it is connected before the bar is given
    // to the tab widget.
    auto *bar = new QTabBar(this);
    connect(bar, &QTabBar::currentChanged, this, [this] { leaveCurrentPage(); });
    setTabBar(bar);
}

void TPageControl::leaveCurrentPage()
{
    QWidget *page = currentWidget();
    QWidget *focus = QApplication::focusWidget();
    if (page && focus && page->isAncestorOf(focus))
        tabBar()->setFocus(Qt::OtherFocusReason);
}
