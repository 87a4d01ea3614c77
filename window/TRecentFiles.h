#pragma once
#include <QObject>
#include <QStringList>

class QAction;
class QMenu;

// The list of recently used catalogue files shown in the "Datei" menu: full
// file names, most recent first, at most MaxItems() of them. Adding a name
// that is already listed (compared without regard to case) moves it to the
// top. The entries are shown between two marker actions of a menu.
class TRecentFiles : public QObject
{
    Q_OBJECT
public:
    explicit TRecentFiles(QObject *parent = nullptr);

    QStringList Items() const { return m_items; }
    // Takes the entries as given (trimmed to the limit).
    void SetItems(const QStringList &items);
    int MaxItems() const { return m_max; }
    void SetMaxItems(int max);

    // Puts a name at the top; an empty name is ignored.
    void Add(const QString &fileName);

    // Shows the entries in menu, after the action "after" (a separator).
    void AttachToMenu(QMenu *menu, QAction *after);
    QList<QAction *> MenuActions() const { return m_actions; }

signals:
    // A menu entry was chosen.
    void Clicked(TRecentFiles *sender, const QString &fileName);

private:
    void trim();
    void rebuildMenu();

    QStringList m_items;
    int m_max = 5;
    QMenu *m_menu = nullptr;
    QAction *m_after = nullptr;
    QList<QAction *> m_actions;
};
