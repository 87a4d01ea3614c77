/*
 * Records and restores the places of a main window's tool bars as Place records holding dock,
 * line, order and visibility. currentPlaces() reads them from the laid-out geometry while the
 * window is visible. Otherwise it takes them from m_applied, the layout last set up, or from
 * QMainWindow's breaks for a bar not found there. SavePositions writes these records.
 * LoadPositions lays the stored values over them, sorts them, rebuilds both docks and keeps the
 * result in m_applied. The button functions are static and only touch the bar's child elements.
 */
#include "window/TToolbarLayout.h"

#include "core/SettingsXml.h"
#include "core/TSettings.h"

#include <QAction>
#include <QMainWindow>
#include <QMap>
#include <QToolBar>

#include <algorithm>

namespace {
const QString kTop = QStringLiteral("TBTop");
const QString kLeft = QStringLiteral("TBLeft");
}

TToolbarLayout::TToolbarLayout(QMainWindow *window, QWidget *menuBar, const QList<QToolBar *> &bars)
    : m_window(window)
    , m_menuBar(menuBar)
    , m_bars(bars)
{
    // The design layout: every bar in the top dock, in the given order, one
    // line per break the window has.
    m_applied = currentPlaces();
}

QList<TToolbarLayout::Place> TToolbarLayout::currentPlaces() const
{
    QList<Place> places;
    // Rows come from the break structure QMainWindow keeps; within an area
    // bars appear in the order they were added, which is line order.
    QMap<QString, int> rowOfArea;
    QMap<QString, int> posOfArea;
    // Geometry only says where a bar stands once the window has been laid out.
    const bool laidOut = m_window->isVisible();
    for (QToolBar *bar : m_bars) {
        const Qt::ToolBarArea area = m_window->toolBarArea(bar);
        const QString dock = area == Qt::LeftToolBarArea ? kLeft : kTop;
        // isVisibleTo tells whether the bar would show with the window, even while the window
        // itself is hidden.
        Place p{bar, dock, 0, 0, bar->isVisibleTo(m_window)};
        auto prev = std::find_if(m_applied.cbegin(), m_applied.cend(), [bar](const Place &q) { return q.bar == bar; });
        if (laidOut && p.visible) {
            const QRect g = bar->geometry();
            // In the top dock a line is a y offset and the position an x offset; the left dock
            // swaps them.
            p.row = dock == kTop ? g.y() : g.x();
            p.pos = dock == kTop ? g.x() : g.y();
        } else if (prev != m_applied.cend()) {
            // A hidden bar or an unshown window repeats the last applied place, its dock included.
            p.row = prev->row;
            p.pos = prev->pos;
            p.dock = prev->dock;
        } else {
            // A break before a bar starts the next line and restarts the position count: for A, B,
            // C with a break before C, they get (0,0), (0,1) and (1,0).
            if (m_window->toolBarBreak(bar))
                rowOfArea[dock] += 1, posOfArea[dock] = 0;
            p.row = rowOfArea.value(dock);
            p.pos = posOfArea.value(dock);
            posOfArea[dock] += 1;
        }
        places.append(p);
    }
    if (laidOut) {
        // Geometry gives pixel lines; turn the distinct line offsets of each
        // dock into line numbers 0, 1, ...
        for (const QString &dock : {kTop, kLeft}) {
            QList<int> lines;
            for (const Place &p : places)
                if (p.dock == dock && p.visible && !lines.contains(p.row))
                    lines.append(p.row);
            std::sort(lines.begin(), lines.end());
            for (Place &p : places)
                if (p.dock == dock && p.visible)
                    p.row = int(lines.indexOf(p.row));
        }
    }
    return places;
}

void TToolbarLayout::SavePositions(QDomElement element) const
{
    if (element.isNull())
        return;
    if (m_menuBar) {
        const QString name = m_menuBar->objectName();
        XmlWritePositionString(name, QStringLiteral("Dock"), QStringLiteral("TBMainMenu"), element);
        // The menu bar is always written as visible.
        XmlWritePositionInt(name, QStringLiteral("Visible"), 1, element);
    }
    for (const Place &p : currentPlaces()) {
        const QString name = p.bar->objectName();
        XmlWritePositionInt(name, QStringLiteral("Visible"), p.visible ? 1 : 0, element);
        XmlWritePositionString(name, QStringLiteral("Dock"), p.dock, element);
        XmlWritePositionInt(name, QStringLiteral("DockRow"), p.row, element);
        XmlWritePositionInt(name, QStringLiteral("DockPos"), p.pos, element);
    }
}

void TToolbarLayout::LoadPositions(const QDomElement &element)
{
    QList<Place> places = currentPlaces();
    if (element.isNull())
        return;
    for (Place &p : places) {
        const QString name = p.bar->objectName();
        // The current values are the defaults, so missing entries keep them. A -1 read leaves
        // visibility as it is.
        const int visible = XmlReadPositionInt(name, QStringLiteral("Visible"), p.visible ? 1 : 0, element);
        if (visible != -1)
            p.visible = visible != 0;
        const QString dock = XmlReadPositionString(name, QStringLiteral("Dock"), p.dock, element);
        if (dock == kTop || dock == kLeft)
            p.dock = dock;
        const int row = XmlReadPositionInt(name, QStringLiteral("DockRow"), p.row, element);
        // Only rows 0 to 99 are taken; any other row keeps the current one.
        if (row >= 0 && row < 100)
            p.row = row;
        const int pos = XmlReadPositionInt(name, QStringLiteral("DockPos"), p.pos, element);
        if (pos >= 0)
            p.pos = pos;
    }
    // Re-add the bars line by line; a stable sort keeps the design order for
    // equal places.
    std::stable_sort(places.begin(), places.end(), [](const Place &a, const Place &b) {
        if (a.dock != b.dock)
            return a.dock == kTop;
        if (a.row != b.row)
            return a.row < b.row;
        return a.pos < b.pos;
    });
    // Every bar and its break is taken out first, so the re-adding below sets the whole order
    // anew.
    for (const Place &p : places) {
        m_window->removeToolBarBreak(p.bar);
        m_window->removeToolBar(p.bar);
    }
    QString lastDock;
    int lastRow = -1;
    for (const Place &p : places) {
        const Qt::ToolBarArea area = p.dock == kLeft ? Qt::LeftToolBarArea : Qt::TopToolBarArea;
        // A break only separates lines within one dock. Row numbers with gaps, such as 0 and 2,
        // still give a single break, and the first bar of a dock gets none.
        if (p.dock == lastDock && p.row != lastRow)
            m_window->addToolBarBreak(area);
        m_window->addToolBar(area, p.bar);
        p.bar->setVisible(p.visible);
        lastDock = p.dock;
        lastRow = p.row;
    }
    // Line numbers are kept as read; positions within a line become their order.
    m_applied = places;
}

void TToolbarLayout::SaveButtons(QDomElement element, const QString &toolbarName, const QList<QAction *> &items)
{
    if (element.isNull())
        return;
    // Reuses the first child element named after the bar, or appends a new one.
    QDomDocument doc = element.ownerDocument();
    QDomElement bar = element.firstChildElement(toolbarName);
    if (bar.isNull()) {
        bar = doc.createElement(toolbarName);
        element.appendChild(bar);
    }
    for (QAction *item : items) {
        QDomElement b = doc.createElement(QStringLiteral("Button"));
        b.setAttribute(QStringLiteral("Name"), item->objectName());
        b.setAttribute(QStringLiteral("Visible"), SettingsXml::boolText(item->isVisible()));
        bar.appendChild(b);
    }
}

void TToolbarLayout::LoadButtonVisibility(const QDomElement &element, const QString &toolbarName,
                                          const QList<QAction *> &items)
{
    if (element.isNull())
        return;
    const QDomElement bar = element.firstChildElement(toolbarName);
    // Walks every child element, whatever its tag; any child with a Name attribute counts.
    for (QDomElement b = bar.firstChildElement(); !b.isNull(); b = b.nextSiblingElement()) {
        const QString name = b.attribute(QStringLiteral("Name"));
        if (name.isEmpty())
            continue;
        for (QAction *item : items) {
            // Only the first item with that object name is changed.
            if (item->objectName() == name) {
                item->setVisible(SettingsXml::readBool(b, QStringLiteral("Visible"), item->isVisible()));
                break;
            }
        }
    }
}
