/*
 * Builds a non-floating toolbar with one action per entry of IndexButtons(), each reporting its
 * own position to buttonClick. A click can first emit ListPageWanted and then either puts that
 * button's condition on the grid's "Titel" column or clears the grid's filter. The grid is held by
 * a QPointer, so a destroyed grid reads as null and leaves clicks without effect on it.
 */
#include "window/grid/TIndexBar.h"

#include "window/grid/IndexFilter.h"
#include "window/grid/TListGrid.h"

#include <QAction>

TIndexBar::TIndexBar(QWidget *parent)
    : QToolBar(QStringLiteral("ToolbarIndex"), parent)
{
    setObjectName(QStringLiteral("ToolbarIndex"));
    setFloatable(false);
    setAllowedAreas(Qt::TopToolBarArea | Qt::LeftToolBarArea);
    const auto &buttons = IndexButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        QAction *a = addAction(buttons[i].Caption);
        a->setObjectName(buttons[i].Name);
        // i is captured by value, so each action keeps its own index into IndexButtons().
        connect(a, &QAction::triggered, this, [this, i] { buttonClick(i); });
        m_buttons.append(a);
    }
}

void TIndexBar::SetGrid(TListGrid *grid)
{
    m_grid = grid;
}

TListGrid *TIndexBar::Grid() const
{
    return m_grid;
}

QAction *TIndexBar::Button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

QAction *TIndexBar::Button(const QString &name) const
{
    for (QAction *a : m_buttons) {
        if (a->objectName() == name)
            return a;
    }
    return nullptr;
}

void TIndexBar::buttonClick(int index)
{
    const auto &buttons = IndexButtons();
    if (index < 0 || index >= buttons.size())
        return;
    if (buttons[index].ShowsListPage)
        emit ListPageWanted();
    // The list page is asked for even when no grid is attached.
    if (!m_grid)
        return;
    // An empty condition (as for the button that shows all) clears the filter, and ClearFilter
    // leaves the switch on.
    if (const auto condition = IndexButtonCondition(index))
        m_grid->ApplyFilter(QStringLiteral("Titel"), *condition);
    else
        m_grid->ClearFilter();
}
