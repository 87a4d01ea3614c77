/*
 * Creates the main window's actions, each disabled and named by its component name, and places
 * them in the menu bar, the main tool bar, the search and index bars and two popups, all parented
 * to the window. The constructor registers every action through add before any build step runs,
 * because each build step looks actions up by name with Action, which returns nullptr for a name
 * not yet added. SetHandler later wires a command to an action through RunCommand, enables it and
 * records its name, so ActionsWithoutHandler can list the actions still disabled. Menus and tool
 * buttons show the shared actions themselves, while the entries of popListe are separate actions
 * that follow their target's enabled state and trigger it.
 */
#include "window/TMainActions.h"

#include "window/TPlatformDialogs.h"
#include "window/grid/TIndexBar.h"
#include "window/grid/TSearchBar.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// A tool-bar item that shows an action but may carry a hint of its own; the
// plain tool button would take the action's hint back whenever the action
// changes (for instance when it is enabled).
class TToolItemButton : public QToolButton
{
public:
    TToolItemButton(QAction *action, const QString &hint, QWidget *parent)
        : QToolButton(parent)
        , m_hint(hint)
    {
        setAutoRaise(true);
        // Tool-bar buttons are clicked, never tabbed to: the keyboard stays
        // in the list or on the card.
        setFocusPolicy(Qt::NoFocus);
        // The default action sets the button's text, icon and tips from the action, so applyHint
        // has to run after it to put the item's own hint over those tips.
        setDefaultAction(action);
        applyHint();
    }

protected:
    // The base handler refreshes the button from its default action, which brings back the
    // action's tips; reapplying the hint afterwards keeps the item's own text, for instance when
    // SetHandler enables the action.
    void actionEvent(QActionEvent *event) override
    {
        QToolButton::actionEvent(event);
        if (event->type() == QEvent::ActionChanged)
            applyHint();
    }

private:
    // With an empty hint the button keeps whatever tips the action gives it.
    void applyHint()
    {
        if (m_hint.isEmpty())
            return;
        setToolTip(m_hint);
        setStatusTip(m_hint);
    }

    QString m_hint;
};

// The desktop's icon of that name when it has an icon theme, else the
// style's own picture.
QIcon icon(const char *themeName, QStyle::StandardPixmap standard)
{
    return QIcon::fromTheme(QLatin1String(themeName), QApplication::style()->standardIcon(standard));
}

// The style has no pictures for "save as" and "print"; without an icon theme
// they are drawn here, so that every tool button shows a picture and the bar
// keeps its width.
QIcon saveAsIcon()
{
    const QIcon themed = QIcon::fromTheme(QStringLiteral("document-save-as"));
    if (!themed.isNull())
        return themed;
    // The pencil is painted over the style's save picture at 16x16 pixels, so the save and save-as
    // buttons look alike but can be told apart.
    QPixmap pm = QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16, 16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A pencil across the lower right corner.
    p.setPen(QPen(QColor(0x80, 0x40, 0x00), 1.2));
    p.setBrush(QColor(0xf0, 0xb0, 0x30));
    const QPointF pencil[] = {{15.5, 8.0}, {16.0, 9.5}, {10.0, 15.5}, {8.0, 16.0}, {8.5, 14.0}, {14.5, 8.0}};
    p.drawPolygon(pencil, int(std::size(pencil)));
    p.end();
    return QIcon(pm);
}

QIcon printIcon()
{
    const QIcon themed = QIcon::fromTheme(QStringLiteral("document-print"));
    if (!themed.isNull())
        return themed;
    // There is no style picture to start from here, so a transparent 16x16 map is filled first and
    // the printer is drawn from back to front: paper going in, then the body, then the printed
    // page over the body.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);                        // paper going in
    p.setBrush(QColor(0xa0, 0xa0, 0xa8));
    p.drawRoundedRect(QRectF(0.5, 5.5, 15, 6), 1.5, 1.5);  // body
    p.setBrush(Qt::white);
    p.drawRect(4, 9, 7, 6);                        // printed page
    p.drawLine(5, 11, 9, 11);
    p.drawLine(5, 13, 9, 13);
    // Drawn last, so that the point sits on top of the body.
    p.setPen(QColor(0x20, 0xa0, 0x20));
    p.drawPoint(13, 7);
    p.end();
    return QIcon(pm);
}

// The exit picture must read on the light bars and on dark skins alike, so
// it is drawn here rather than taken from the style (a black cross) or the
// icon theme (drawn for one background): a red disc with a dark rim and a
// white cross.
QIcon exitIcon()
{
    QIcon icon;
    // One pixmap per size, each drawn from the same 16-unit design scaled by s, so larger icons
    // are drawn sharp instead of being scaled up; at 24 pixels s is 1.5 and the disc spans from
    // 1.5 to 22.5.
    for (int size : {16, 24, 32}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal s = size / 16.0;
        p.setPen(QPen(QColor(0x6e, 0x10, 0x10), 1.0 * s));
        p.setBrush(QColor(0xd8, 0x32, 0x28));
        p.drawEllipse(QRectF(1.0 * s, 1.0 * s, 14.0 * s, 14.0 * s));
        p.setPen(QPen(Qt::white, 2.0 * s, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5.5 * s, 5.5 * s), QPointF(10.5 * s, 10.5 * s));
        p.drawLine(QPointF(10.5 * s, 5.5 * s), QPointF(5.5 * s, 10.5 * s));
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

}

// The actions are children of this object and this object is a child of the window, so they are
// destroyed along with the window. Each add call appends to m_actionList, so the order of these
// calls is the order that Actions and ActionsWithoutHandler report.
TMainActions::TMainActions(QMainWindow *window)
    : QObject(window)
{
    // ActionList1, in the order of its categories.
    add("ActionCatalogNew", "Catalog", "neu", "eine neue Datenbank anlegen", icon("document-new", QStyle::SP_FileIcon));
    add("ActionCatalogOpen", "Catalog", "öffnen", "eine Datenbank öffnen", icon("document-open", QStyle::SP_DialogOpenButton));
    add("ActionCatalogSave", "Catalog", "speichern", "eine Datenbank speichern", icon("document-save", QStyle::SP_DialogSaveButton));
    add("ActionCatalogSaveAs", "Catalog", "speichern unter", "eine Datenbank unter neuem Namen speichern", saveAsIcon());
    add("ActionCatalogImport", "Catalog", "Importieren", "Filmeinträge importieren", icon("document-import", QStyle::SP_ArrowDown));
    add("ActionCatalogExport", "Catalog", "Exportieren", "Filmeinträge exportieren", icon("document-export", QStyle::SP_ArrowUp));
    // An empty hint makes add use the caption as the tool tip and set no status tip; with no icon
    // given, the action has no picture.
    add("ActionCatalogProperties", "Catalog", "Eigenschaften", QString());
    add("ActionMovieAdd", "Movie", "Hinzufügen", "neuer Filmeintrag", icon("list-add", QStyle::SP_FileDialogNewFolder));
    add("ActionMovieDelete", "Movie", "Löschen", "Filmeintrag löschen", icon("edit-delete", QStyle::SP_TrashIcon));
    add("ActionMovieGetInfos", "Movie", "... aus Filmdatei", QString(), icon("video-x-generic", QStyle::SP_DriveDVDIcon));
    add("ActionMovieScript", "Movie", "Script", QString());
    add("ActionMovieFilmDB", "Movie", "FilmDB", QString(), icon("network-server", QStyle::SP_DriveNetIcon));
    // None of the four cover actions is placed in a menu, bar or popup built here; other code
    // reaches them only by name through Action.
    add("ActionCoverImport", "Cover", "Importieren", "Cover importieren");
    add("ActionCoverLink", "Cover", "Verlinken", "Cover verlinken");
    add("ActionCoverSaveAs", "Cover", "Speichern als", "Cover unter neuem Namen abspeichern");
    add("ActionCoverDelete", "Cover", "Löschen", "Cover löschen");
    add("ActionProgramConfig", "Program", "Einstellungen", "Programm-Einstellungen", icon("preferences-system", QStyle::SP_FileDialogDetailedView));
    add("ActionProgramScript", "Program", "Script-Editor", QString(), icon("text-x-script", QStyle::SP_FileDialogContentsView));
    add("ActionProgramPrint", "Program", "Drucken", QString(), printIcon());
    add("ActionProgramLoan", "Program", "Verleih", QString(), icon("contact-new", QStyle::SP_DirHomeIcon));
    add("ActionProgramInfo", "Program", "About", "About");
    add("ActionProgramUpdate", "Program", "Update", QString());
    add("ActionProgramHelp", "Program", "Hilfe", QString(), icon("help-contents", QStyle::SP_DialogHelpButton));
    add("ActionProgramExit", "Program", "Beenden", "Programm beenden", exitIcon());
    add("ActionAnsichtShortCut", "Ansicht", "ShortCut", QString());
    add("ActionAnsichtSuche", "Ansicht", "Suche", QString());
    add("ActionAnsichtIndex", "Ansicht", "Index", QString());
    // Only the three view actions can be checked; the lookup relies on add having inserted them
    // just above.
    for (const char *n : {"ActionAnsichtShortCut", "ActionAnsichtSuche", "ActionAnsichtIndex"})
        m_actions.value(QLatin1String(n))->setCheckable(true);

    // The build steps need all the actions to exist. The search bar is added before the index bar
    // because buildIndexBar starts a new row, and buildPopups comes last because it attaches
    // popLeisten to the three bars.
    buildMenus(window);
    buildToolbarMain(window);
    buildSearchBar(window);
    buildIndexBar(window);
    buildPopups(window);
}

// Actions start disabled and hide their icon in menus, so menu entries show text only while tool
// buttons show the picture. A second add with the same name replaces the hash entry, but both
// actions stay in m_actionList.
QAction *TMainActions::add(const QString &name, const QString &category, const QString &caption,
                           const QString &hint, const QIcon &icon)
{
    auto *a = new QAction(icon, caption, this);
    a->setObjectName(name);
    a->setProperty("category", category);
    a->setIconVisibleInMenu(false);
    // With a hint, the tool tip and the status tip both show it; without one, the tool tip falls
    // back to the caption, so ActionCatalogProperties shows "Eigenschaften".
    if (!hint.isEmpty()) {
        a->setToolTip(hint);
        a->setStatusTip(hint);
    } else {
        a->setToolTip(caption);
    }
    a->setEnabled(false);
    m_actions.insert(name, a);
    m_actionList.append(a);
    return a;
}

// An unknown name is ignored, and nothing is recorded in m_handled. The handler is moved into the
// lambda and runs through RunCommand on each trigger; calling this twice for one name connects a
// second handler, and then both run.
void TMainActions::SetHandler(const QString &name, std::function<void()> handler)
{
    QAction *a = Action(name);
    if (!a)
        return;
    connect(a, &QAction::triggered, this, [handler = std::move(handler)] { RunCommand(handler); });
    m_handled.insert(name);
    a->setEnabled(true);
}

// Walks m_actionList rather than the hash, so the names come in creation order; right after
// construction the result holds all 27 names.
QStringList TMainActions::ActionsWithoutHandler() const
{
    QStringList out;
    for (QAction *a : m_actionList)
        if (!m_handled.contains(a->objectName()))
            out << a->objectName();
    return out;
}

// Takes over the window's own menu bar instead of creating one.
void TMainActions::buildMenus(QMainWindow *window)
{
    TBToolbar2 = window->menuBar();
    TBToolbar2->setObjectName(QStringLiteral("TBToolbar2"));
    auto act = [this](const char *n) { return Action(QLatin1String(n)); };

    mnuDatei = TBToolbar2->addMenu(QStringLiteral("Datei"));
    mnuDatei->setObjectName(QStringLiteral("mnuDatei"));
    for (const char *n : {"ActionCatalogNew", "ActionCatalogOpen", "ActionCatalogSave", "ActionCatalogSaveAs",
                          "ActionCatalogImport", "ActionCatalogExport", "ActionCatalogProperties",
                          "ActionProgramPrint"})
        mnuDatei->addAction(act(n));
    // The recent-file entries belong between this separator and the one named TBMRUList1End, so
    // the exit command stays below the list however long it grows.
    RecentFilesMarker = mnuDatei->addSeparator();
    RecentFilesMarker->setObjectName(QStringLiteral("TBMRUList1Begin"));
    mnuDatei->addSeparator()->setObjectName(QStringLiteral("TBMRUList1End"));
    mnuDatei->addAction(act("ActionProgramExit"));

    mnuFilm = TBToolbar2->addMenu(QStringLiteral("Film"));
    mnuFilm->setObjectName(QStringLiteral("mnuFilm"));
    mnuFilm->addAction(act("ActionMovieAdd"));
    mnuFilm->addAction(act("ActionMovieDelete"));
    mnuFilminfos = mnuFilm->addMenu(QStringLiteral("Filminfos"));
    mnuFilminfos->setObjectName(QStringLiteral("mnuFilminfos"));
    mnuFilminfos->addAction(act("ActionMovieGetInfos"));
    mnuFilminfos->addAction(act("ActionMovieScript"));
    mnuFilminfos->addAction(act("ActionMovieFilmDB"));

    mnuTools = TBToolbar2->addMenu(QStringLiteral("Tools"));
    mnuTools->setObjectName(QStringLiteral("mnuTools"));
    // One QAction can sit in several menus; ActionMovieFilmDB appears under Filminfos and under
    // Tools and has the same state in both.
    for (const char *n : {"ActionProgramConfig", "ActionProgramScript", "ActionProgramLoan", "ActionMovieFilmDB"})
        mnuTools->addAction(act(n));

    mnuAnsicht = TBToolbar2->addMenu(QStringLiteral("Ansicht"));
    mnuAnsicht->setObjectName(QStringLiteral("mnuAnsicht"));
    for (const char *n : {"ActionAnsichtShortCut", "ActionAnsichtSuche", "ActionAnsichtIndex"})
        mnuAnsicht->addAction(act(n));

    mnuInfo = TBToolbar2->addMenu(QStringLiteral("Info"));
    mnuInfo->setObjectName(QStringLiteral("mnuInfo"));
    mnuInfo->addAction(act("ActionProgramUpdate"));
    mnuInfo->addAction(act("ActionProgramInfo"));
}

void TMainActions::buildToolbarMain(QMainWindow *window)
{
    // The bar cannot float and docks only at the top or left; its 16x16 icon size matches the
    // pictures drawn above.
    ToolbarMain = new QToolBar(QStringLiteral("ToolbarMain"), window);
    ToolbarMain->setObjectName(QStringLiteral("ToolbarMain"));
    ToolbarMain->setFloatable(false);
    ToolbarMain->setAllowedAreas(Qt::TopToolBarArea | Qt::LeftToolBarArea);
    ToolbarMain->setIconSize(QSize(16, 16));

    // A null action marks a separator, and a null hint lets the button keep the action's own tips.
    // The item name goes on the tool-bar action that addSeparator or addWidget returns, and the
    // button widget gets the same name plus "Button", for example itNeuButton.
    struct Item { const char *name; const char *action; const char *hint; };
    static const Item items[] = {
        {"itNeu", "ActionCatalogNew", nullptr},
        {"itOpen", "ActionCatalogOpen", nullptr},
        {"itSave", "ActionCatalogSave", nullptr},
        {"TBItem11", "ActionCatalogSaveAs", nullptr},
        {"TBItem24", "ActionCatalogImport", nullptr},
        {"TBItem23", "ActionCatalogExport", nullptr},
        {"TBSeparatorItem1", nullptr, nullptr},
        {"itAdd", "ActionMovieAdd", nullptr},
        {"itDelete", "ActionMovieDelete", nullptr},
        {"TBSeparatorItem2", nullptr, nullptr},
        {"TBItem17", "ActionMovieGetInfos", "Filminfos aus Datei"},
        {"TBItem18", "ActionProgramScript", "Filminfos über Skript"},
        {"TBItem19", "ActionMovieFilmDB", "Filminfos über FilmDB"},
        {"TBSeparatorItem7", nullptr, nullptr},
        {"TBItem20", "ActionProgramConfig", nullptr},
        {"TBItem21", "ActionProgramLoan", "Verleih-Verwaltung"},
        {"TBItem22", "ActionProgramPrint", "Drucken"},
        {"TBSeparatorItem6", nullptr, nullptr},
        {"TBItem29", "ActionProgramHelp", "Hilfetext anzeigen"},
        {"itExit", "ActionProgramExit", nullptr},
    };
    // Every entry, separators included, is appended to ToolbarMainItems in table order.
    for (const Item &it : items) {
        QAction *item = nullptr;
        if (!it.action) {
            item = ToolbarMain->addSeparator();
        } else {
            auto *button = new TToolItemButton(Action(QLatin1String(it.action)),
                                               it.hint ? QString::fromUtf8(it.hint) : QString(), ToolbarMain);
            button->setObjectName(QLatin1String(it.name) + QStringLiteral("Button"));
            item = ToolbarMain->addWidget(button);
        }
        item->setObjectName(QLatin1String(it.name));
        ToolbarMainItems.append(item);
    }
    window->addToolBar(Qt::TopToolBarArea, ToolbarMain);
}

// The bar creates its own label, combo boxes and edit field; their pointers are copied into the
// public fields so that callers reach them through this object.
void TMainActions::buildSearchBar(QMainWindow *window)
{
    auto *bar = new TSearchBar(window);
    ToolWinSuche = bar;
    ToolWinSuche->setAllowedAreas(Qt::TopToolBarArea | Qt::LeftToolBarArea);
    Label1 = bar->Label1;
    cbFilterColumn = bar->cbFilterColumn;
    cbFilterOp = bar->cbFilterOp;
    edtFilter = bar->edtFilter;
    window->addToolBar(Qt::TopToolBarArea, ToolWinSuche);
}

void TMainActions::buildIndexBar(QMainWindow *window)
{
    // The break makes the index bar start a new row in the top area, below the main and search
    // bars.
    window->addToolBarBreak(Qt::TopToolBarArea);
    auto *bar = new TIndexBar(window);
    ToolbarIndex = bar;
    ToolbarIndex->setAllowedAreas(Qt::TopToolBarArea | Qt::LeftToolBarArea);
    // Button(i) is read until it yields null, so the loop takes as many buttons as the bar has.
    // widgetForAction gives each button's widget, which then takes no keyboard focus, like the
    // buttons of the main bar.
    for (int i = 0; bar->Button(i); ++i) {
        IndexButtons.append(bar->Button(i));
        if (QWidget *button = bar->widgetForAction(bar->Button(i)))
            button->setFocusPolicy(Qt::NoFocus);
    }
    window->addToolBar(Qt::TopToolBarArea, ToolbarIndex);
}

void TMainActions::buildPopups(QMainWindow *window)
{
    auto act = [this](const char *n) { return Action(QLatin1String(n)); };
    popListe = new QMenu(window);
    popListe->setObjectName(QStringLiteral("popListe"));
    // The popup names its entries differently from the menus; it gets its
    // own entries that follow and trigger the shared actions.
    auto forward = [this](QMenu *menu, const char *action, const QString &caption) {
        QAction *target = Action(QLatin1String(action));
        QAction *a = menu->addAction(caption.isEmpty() ? target->text() : caption);
        a->setObjectName(QStringLiteral("pop") + QLatin1String(action));
        a->setEnabled(target->isEnabled());
        // The entry is the context object of this connection, so the connection ends when the
        // entry is destroyed.
        connect(target, &QAction::changed, a, [a, target] { a->setEnabled(target->isEnabled()); });
        connect(a, &QAction::triggered, target, &QAction::trigger);
        return a;
    };
    forward(popListe, "ActionMovieAdd", QStringLiteral("Film hinzufügen"));
    forward(popListe, "ActionMovieDelete", QStringLiteral("Eintrag löschen"));
    popListe->addSeparator();
    QMenu *infos = popListe->addMenu(QStringLiteral("Filminfos"));
    forward(infos, "ActionMovieGetInfos", QString());
    forward(infos, "ActionProgramScript", QStringLiteral("... via Script"));
    forward(infos, "ActionMovieFilmDB", QStringLiteral("... via FilmDB"));
    popListe->addSeparator();
    forward(popListe, "ActionProgramPrint", QString());
    popListe->addSeparator();
    forward(popListe, "ActionProgramLoan", QString());

    popLeisten = new QMenu(window);
    popLeisten->setObjectName(QStringLiteral("popLeisten"));
    // The view actions are added themselves, not forwarded, so their check state is the same here
    // and in the Ansicht menu.
    popLeisten->addAction(act("ActionAnsichtShortCut"));
    popLeisten->addAction(act("ActionAnsichtSuche"));
    popLeisten->addAction(act("ActionAnsichtIndex"));
    // The custom policy sends right-clicks on each bar to customContextMenuRequested. Its position
    // is in the bar's coordinates, so it is mapped to screen coordinates before popLeisten opens
    // there.
    for (QToolBar *bar : std::initializer_list<QToolBar *>{ToolbarMain, ToolbarIndex, ToolWinSuche}) {
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(bar, &QWidget::customContextMenuRequested, this,
                [this, bar](const QPoint &pos) { popLeisten->popup(bar->mapToGlobal(pos)); });
    }
}
