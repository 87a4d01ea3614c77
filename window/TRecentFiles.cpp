/*
 * Keeps a most-recent-first list of file names, capped at m_max, and mirrors it as numbered
 * actions in a menu right after a marker action. Every change trims the list and then rebuilds the
 * menu entries. Triggering an entry emits Clicked with the stored full name.
 */
#include "window/TRecentFiles.h"

#include <QAction>
#include <QDir>
#include <QMenu>

TRecentFiles::TRecentFiles(QObject *parent)
    : QObject(parent)
{
}

void TRecentFiles::SetItems(const QStringList &items)
{
    m_items.clear();
    // Empty names are dropped; duplicates in the given list are kept as they are.
    for (const QString &s : items)
        if (!s.isEmpty())
            m_items.append(s);
    trim();
    rebuildMenu();
}

void TRecentFiles::SetMaxItems(int max)
{
    // A negative maximum counts as zero, which empties the list.
    m_max = qMax(0, max);
    trim();
    rebuildMenu();
}

void TRecentFiles::Add(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    // The loop runs backwards so removeAt does not skip entries. "C:\A.qxc" and "c:\a.qxc" become
    // one entry in the new spelling.
    for (int i = m_items.size() - 1; i >= 0; --i)
        if (m_items.at(i).compare(fileName, Qt::CaseInsensitive) == 0)
            m_items.removeAt(i);
    m_items.prepend(fileName);
    trim();
    rebuildMenu();
}

void TRecentFiles::AttachToMenu(QMenu *menu, QAction *after)
{
    m_menu = menu;
    m_after = after;
    rebuildMenu();
}

void TRecentFiles::trim()
{
    while (m_items.size() > m_max)
        m_items.removeLast();
}

void TRecentFiles::rebuildMenu()
{
    // The old actions are deleted even when no menu is attached any more.
    qDeleteAll(m_actions);
    m_actions.clear();
    if (!m_menu)
        return;
    // Insert before the action that follows the marker, so the entries sit
    // between the two separators of the menu.
    const QList<QAction *> all = m_menu->actions();
    const int at = all.indexOf(m_after);
    // If the marker is missing or last, before is null and insertAction appends at the end.
    QAction *before = (at >= 0 && at + 1 < all.size()) ? all.at(at + 1) : nullptr;
    for (int i = 0; i < m_items.size(); ++i) {
        const QString name = m_items.at(i);
        // An ampersand in the path is shown, not taken as the entry's key.
        QString shown = QDir::toNativeSeparators(name);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Example: index 0 and "C:\Filme & Serien.qxc" give "&1 C:\Filme && Serien.qxc", which
        // shows "1 C:\Filme & Serien.qxc" with 1 as the key.
        auto *a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), m_menu);
        a->setData(name);
        connect(a, &QAction::triggered, this, [this, name] { emit Clicked(this, name); });
        m_menu->insertAction(before, a);
        m_actions.append(a);
    }
}
