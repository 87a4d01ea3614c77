#pragma once
#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QSet>
#include <functional>
#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class TIndexBar;
class TSearchBar;

// Builds the main window's commands: the action list, the menu bar with its
// five menus, the tool bar ToolbarMain, the index bar ToolbarIndex, the search
// bar ToolWinSuche and the two popup menus. Every action and tool-bar item
// carries its component name as object name, which is what the settings file
// stores.
//
// Actions start disabled; an action becomes usable when a handler is
// connected to it (SetHandler). So commands that the program does not offer
// yet are visible but cannot be chosen.
class TMainActions : public QObject
{
    Q_OBJECT
public:
    explicit TMainActions(QMainWindow *window);

    // The action of that component name, nullptr when none.
    QAction *Action(const QString &name) const { return m_actions.value(name); }
    QList<QAction *> Actions() const { return m_actionList; }
    // Connects the action's trigger to handler and enables it.
    void SetHandler(const QString &name, std::function<void()> handler);
    // Names of actions that have no handler (disabled).
    QStringList ActionsWithoutHandler() const;
    bool HasHandler(const QString &name) const { return m_handled.contains(name); }

    QMenuBar *TBToolbar2 = nullptr;   // the menu bar
    QMenu *mnuDatei = nullptr;
    QMenu *mnuFilm = nullptr;
    QMenu *mnuFilminfos = nullptr;
    QMenu *mnuTools = nullptr;
    QMenu *mnuAnsicht = nullptr;
    QMenu *mnuInfo = nullptr;
    // The separator in "Datei" after which the recent files are listed.
    QAction *RecentFilesMarker = nullptr;

    QToolBar *ToolbarMain = nullptr;
    TIndexBar *ToolbarIndex = nullptr;
    TSearchBar *ToolWinSuche = nullptr;
    // The items of ToolbarMain in order, separators included.
    QList<QAction *> ToolbarMainItems;
    // The 29 index-bar buttons ("Alle", "0..9", "A".."Z", "sonstige").
    // The two bars filter the list grid themselves once given the grid.
    QList<QAction *> IndexButtons;

    QLabel *Label1 = nullptr;
    QComboBox *cbFilterColumn = nullptr;
    QComboBox *cbFilterOp = nullptr;
    QLineEdit *edtFilter = nullptr;

    QMenu *popListe = nullptr;
    QMenu *popLeisten = nullptr;

private:
    QAction *add(const QString &name, const QString &category, const QString &caption,
                 const QString &hint, const QIcon &icon = QIcon());
    void buildMenus(QMainWindow *window);
    void buildToolbarMain(QMainWindow *window);
    void buildIndexBar(QMainWindow *window);
    void buildSearchBar(QMainWindow *window);
    void buildPopups(QMainWindow *window);

    QHash<QString, QAction *> m_actions;
    QList<QAction *> m_actionList;
    QSet<QString> m_handled;
};
