#pragma once
#include <QDomElement>
#include <QList>
#include <QString>

class QAction;
class QMainWindow;
class QToolBar;
class QWidget;

// Saves and restores where the tool bars of a main window stand, through the
// four position callbacks of the settings (one child element per bar, named
// after the bar's object name). Per bar it keeps:
//   Visible  1 or 0
//   Dock     "TBTop" or "TBLeft" (the dock area)
//   DockRow  the line within the dock, 0 first
//   DockPos  the order within the line (pixels from the line's start)
// The menu bar is written as well ("TBMainMenu", always visible) so that
// every bar of the window has its element; it cannot move.
class TToolbarLayout
{
public:
    TToolbarLayout(QMainWindow *window, QWidget *menuBar, const QList<QToolBar *> &bars);

    void SavePositions(QDomElement element) const;
    // A bar without an element keeps its place and visibility; values that
    // are missing or damaged take the bar's current ones.
    void LoadPositions(const QDomElement &element);

    // The items of one tool bar as "Button" children (attributes "Name" and
    // "Visible", "-1" or "0") of the bar's element, in item order,
    // separators included.
    static void SaveButtons(QDomElement element, const QString &toolbarName, const QList<QAction *> &items);
    // Each "Button" child that names an item sets that item's visibility,
    // read as a Boolean with the item's visibility as default. Elements that
    // name no item, and items without an element, change nothing.
    static void LoadButtonVisibility(const QDomElement &element, const QString &toolbarName,
                                     const QList<QAction *> &items);

private:
    struct Place {
        QToolBar *bar;
        QString dock;
        int row;
        int pos;
        bool visible;
    };
    QList<Place> currentPlaces() const;

    QMainWindow *m_window;
    QWidget *m_menuBar;
    QList<QToolBar *> m_bars;
    // The layout as last applied; used for bars whose geometry says nothing
    // (window never shown, bar hidden).
    QList<Place> m_applied;
};
