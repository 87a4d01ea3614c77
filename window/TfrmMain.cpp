/*
 * Builds the main window, starts the program and shuts it down, and ties the list grid to the film
 * card. The constructor runs buildComponents, which creates every widget and helper and connects
 * their signals, and then FormCreate, which checks for a second instance, creates the file manager
 * and hands it to the helpers. The first showEvent runs FormShow, which applies the saved settings
 * and opens the first catalogue; closeEvent asks FormCloseQuery and then FormClose, which saves
 * the settings. All members reach one global TSettings object through settings(). The current film
 * is shared between the grid handlers and the card: selecting a row stores the card into the old
 * film before loading the new one.
 */
#include "window/TfrmMain.h"

#include "core/AppDir.h"
#include "core/Exception.h"
#include "core/FieldTables.h"
#include "core/IMessageBox.h"
#include "core/TFileManager.h"
#include "core/TMovieList.h"
#include "core/TSettings.h"
#include "kit/ScreenFit.h"
#include "kit/TPageControl.h"
#include "window/TInstanceGuard.h"
#include "window/TMainActions.h"
#include "window/TMainCardCommands.h"
#include "window/TMainDocuments.h"
#include "window/TMainExchangeCommands.h"
#include "window/TMainInfoCommands.h"
#include "window/TPlatformDialogs.h"
#include "window/TRecentFiles.h"
#include "window/TSkinData.h"
#include "window/TTipOfDay.h"
#include "window/TToolbarLayout.h"
#include "window/TUpdateChecker.h"
#include "window/card/TDropDownLists.h"
#include "window/card/TMovieFrame.h"
#include "window/dialogs/ProgramDialogs.h"
#include "window/dialogs/TOptionsHost.h"
#include "window/dialogs/TfrmColumns.h"
#include "window/grid/TIndexBar.h"
#include "window/grid/TListGrid.h"
#include "window/grid/TSearchBar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {
// Set as the window's "HelpContext" property in the constructor.
constexpr int HelpContextMain = 1000;

// Skin setting value that ApplySettings treats like an empty skin name: the skin is switched off.
const QString kNoSkin = QStringLiteral("-- keins --");

// Creates the global settings object on first use, so any member can reach it, even during
// buildComponents; the destructor releases it again.
TSettings &settings()
{
    if (!Settings())
        SetSettings(std::make_unique<TSettings>());
    return *Settings();
}
}

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setProperty("HelpContext", HelpContextMain);
    // The field names are filled before buildComponents, so they exist before any widget is made.
    Fields = FieldNames();
    buildComponents();
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // FormDestroy: the settings object ends with the window that saved it.
    // The grid writes column moves into the settings: it goes first.
    delete asgListe;
    asgListe = nullptr;
    // Only a window whose start was accepted releases the global settings; after a refused start
    // they are left in place.
    if (!m_startRefused)
        SetSettings(nullptr);
}

void TfrmMain::buildComponents()
{
    // Start size only; ApplySettings replaces it with the saved size when the window was last in
    // its normal state.
    resize(900, 670);
    Actions = new TMainActions(this);
    ToolbarMain = Actions->ToolbarMain;
    ToolbarIndex = Actions->ToolbarIndex;
    ToolWinSuche = Actions->ToolWinSuche;
    // The layout holds the three bars; ApplySettings loads their positions and SaveWindowSettings
    // writes them back.
    m_toolbarLayout = std::make_unique<TToolbarLayout>(this, Actions->TBToolbar2,
                                                       QList<QToolBar *>{ToolbarMain, ToolWinSuche, ToolbarIndex});

    pgcKartei = new TPageControl(this);
    pgcKartei->setObjectName(QStringLiteral("pgcKartei"));
    tbsGesamtliste = new QWidget;
    tbsGesamtliste->setObjectName(QStringLiteral("tbsGesamtliste"));
    tbsFilmInfo = new QWidget;
    tbsFilmInfo->setObjectName(QStringLiteral("tbsFilmInfo"));
    // The tab order matters: index 0 is the list, which FormShow, the index bar and the
    // currentChanged handler below select by number; index 1 is the card.
    pgcKartei->addTab(tbsGesamtliste, QStringLiteral("Gesamtliste"));
    pgcKartei->addTab(tbsFilmInfo, QStringLiteral("FilmInfo"));
    setCentralWidget(pgcKartei);

    gbListe = new QGroupBox(tbsGesamtliste);
    gbListe->setObjectName(QStringLiteral("gbListe"));
    auto *listLayout = new QVBoxLayout(tbsGesamtliste);
    listLayout->addWidget(gbListe);
    asgListe = new TListGrid(gbListe);
    asgListe->setObjectName(QStringLiteral("asgListe"));
    asgListe->SetColumns(&settings().Columns);
    // Titles wider than their column end in an ellipsis instead of being cut
    // off on both sides.
    asgListe->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    asgListe->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    auto *gridLayout = new QVBoxLayout(gbListe);
    gridLayout->addWidget(asgListe);

    // The card needs more room than a small screen has; it scrolls there
    // rather than make the whole window larger than the screen.
    auto *cardScroller = new QScrollArea(tbsFilmInfo);
    cardScroller->setObjectName(QStringLiteral("sbxFilmInfo"));
    cardScroller->setFrameShape(QFrame::NoFrame);
    cardScroller->setWidgetResizable(true);
    MovieFrame = new TMovieFrame;
    MovieFrame->setObjectName(QStringLiteral("MovieFrame"));
    cardScroller->setWidget(MovieFrame);
    auto *cardLayout = new QVBoxLayout(tbsFilmInfo);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->addWidget(cardScroller);
    MovieFrame->BindCoverActions(Actions->Action(QStringLiteral("ActionCoverImport")),
                                 Actions->Action(QStringLiteral("ActionCoverLink")),
                                 Actions->Action(QStringLiteral("ActionCoverSaveAs")),
                                 Actions->Action(QStringLiteral("ActionCoverDelete")));
    CardCommands = new TMainCardCommands(this);
    ExchangeCommands = new TMainExchangeCommands(this);
    InfoCommands = new TMainInfoCommands(this);
    // Catalog is a lambda rather than a pointer, so the lists always read the catalogue that
    // MovieList holds now, even after SetMovieList has replaced it.
    DropDownLists = new TDropDownLists(MovieFrame, &settings(), this);
    DropDownLists->Catalog = [this] { return MovieList.get(); };

    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // Panel 0 stretches over the free width; panels 1 and 2 keep fixed widths at the right edge.
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    }
    StatusPanels[1]->setFixedWidth(75);
    StatusPanels[2]->setFixedWidth(175);
    StatusBar1->addWidget(StatusPanels[0], 1);
    StatusBar1->addPermanentWidget(StatusPanels[1]);
    StatusBar1->addPermanentWidget(StatusPanels[2]);

    TBMRUList1 = new TRecentFiles(this);
    TBMRUList1->setObjectName(QStringLiteral("TBMRUList1"));
    TBMRUList1->AttachToMenu(Actions->mnuDatei, Actions->RecentFilesMarker);

    SkinData1 = new TSkinData(this);
    SkinData1->setObjectName(QStringLiteral("SkinData1"));
    SkinData2 = new TSkinData(this);
    SkinData2->setObjectName(QStringLiteral("SkinData2"));
    // Only SkinData1 is connected; SkinData2 just receives the same skin file.
    connect(SkinData1, &TSkinData::FormSkin, this, &TfrmMain::SkinData1FormSkin);
    connect(SkinData1, &TSkinData::SkinChanged, this, &TfrmMain::SkinData1SkinChanged);

    AutoUpgrader = new TUpdateChecker(this);
    AutoUpgrader->setObjectName(QStringLiteral("AutoUpgrader"));
    connect(AutoUpgrader, &TUpdateChecker::UpdateAvailable, this, &TfrmMain::showUpdate);
    // NoUpdate comes only while ShowNoUpdate is set, which ActionProgramUpdateExecute does before
    // an on-demand check.
    connect(AutoUpgrader, &TUpdateChecker::NoUpdate, this, [] {
        ShowProgramMessage(QStringLiteral("Es ist keine neuere Version verfügbar."), MessageKind::Information,
                           {MessageCaption::Ok});
    });
    connect(AutoUpgrader, &TUpdateChecker::CheckFailed, this, [](const QString &message) {
        ShowProgramMessage(message, MessageKind::Error, {MessageCaption::Ok});
    });

    JvTipOfDay = new TTipOfDay(this);
    // The check box of the tips decides about the next start.
    connect(JvTipOfDay, &QDialog::finished, this,
            [this] { settings().ShowTipsOnStartup = JvTipOfDay->ShowAtStartup(); });

    Documents = new TMainDocuments(this);
    Actions->ToolbarIndex->SetGrid(asgListe);
    Actions->ToolWinSuche->SetGrid(asgListe);
    connect(Actions->ToolbarIndex, &TIndexBar::ListPageWanted, this, [this] { pgcKartei->setCurrentIndex(0); });
    // Clicks on a recent file go through RunCommand, like every other handler, so an error is
    // shown instead of ending the program.
    connect(TBMRUList1, &TRecentFiles::Clicked, Documents, [this](TRecentFiles *sender, const QString &name) {
        RunCommand([&] { Documents->TBMRUList1Click(sender, name); });
    });
    // The program's own errors inside the selection handlers are dropped:
    // the card keeps what it showed. Anything else is a fault and goes to
    // the error box.
    auto quiet = [](auto &&f) {
        RunCommand([&] {
            try {
                f();
            } catch (const Exception &) {
            }
        });
    };
    // Each grid signal runs its handler through quiet, so an Exception inside a selection handler
    // is dropped and any other error still goes through RunCommand.
    connect(asgListe, &TListGrid::ClickCell, this, [this, quiet](int r, int c) { quiet([&] { asgListeClickCell(r, c); }); });
    connect(asgListe, &TListGrid::DblClickCell, this, [this, quiet](int r, int c) { quiet([&] { asgListeDblClickCell(r, c); }); });
    connect(asgListe, &TListGrid::RightClickCell, this, [this, quiet](int r, int c) { quiet([&] { asgListeRightClickCell(r, c); }); });
    connect(asgListe, &TListGrid::GridClick, this, [this, quiet](int r, int c) { quiet([&] { asgListeClick(r, c); }); });
    // The grid reports its totals as the group box title.
    connect(asgListe, &TListGrid::TotalsChanged, gbListe, &QGroupBox::setTitle);
    connect(DropDownLists, &TDropDownLists::skinReapplyRequested, SkinData1, &TSkinData::Reapply);
    // Entering a card panel marks the catalogue as modified; the check covers the time before
    // FormCreate creates FileManager.
    connect(MovieFrame, &TMovieFrame::panelEntered, this, [this] {
        if (FileManager)
            FileManager->SetModified(true);
    });
    // Going back to the list tab stores the card and refills the grid through tbsGesamtlisteShow.
    connect(pgcKartei, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0)
            RunCommand([this] { tbsGesamtlisteShow(); });
    });
    connectHandlers();
}

void TfrmMain::connectHandlers()
{
    TMainActions *a = Actions;
    // Handlers are registered by action name; enableAction later checks HasHandler, so an action
    // that has no handler here stays disabled.
    a->SetHandler(QStringLiteral("ActionCatalogNew"), [this] { ActionCatalogNewExecute(); });
    a->SetHandler(QStringLiteral("ActionCatalogOpen"), [this] { ActionCatalogOpenExecute(); });
    a->SetHandler(QStringLiteral("ActionCatalogSave"), [this] { ActionCatalogSaveExecute(); });
    a->SetHandler(QStringLiteral("ActionCatalogSaveAs"), [this] { ActionCatalogSaveAsExecute(); });
    a->SetHandler(QStringLiteral("ActionCatalogProperties"), [this] { ActionCatalogPropertiesExecute(); });
    a->SetHandler(QStringLiteral("ActionProgramConfig"), [this] { ActionProgramConfigExecute(); });
    a->SetHandler(QStringLiteral("ActionProgramInfo"), [this] { ActionProgramInfoExecute(); });
    a->SetHandler(QStringLiteral("ActionProgramExit"), [this] { ActionProgramExitExecute(); });
    a->SetHandler(QStringLiteral("ActionProgramHelp"), [this] { ActionProgramHelpExecute(); });
    a->SetHandler(QStringLiteral("ActionProgramUpdate"), [this] { ActionProgramUpdateExecute(); });
    // The menu has already inverted the check mark when these run.
    a->SetHandler(QStringLiteral("ActionAnsichtShortCut"),
                  [this] { setBarVisible(ToolbarMain, "ActionAnsichtShortCut", settings().ShowShortCut); });
    a->SetHandler(QStringLiteral("ActionAnsichtSuche"),
                  [this] { setBarVisible(ToolWinSuche, "ActionAnsichtSuche", settings().ShowSuche); });
    a->SetHandler(QStringLiteral("ActionAnsichtIndex"),
                  [this] { setBarVisible(ToolbarIndex, "ActionAnsichtIndex", settings().ShowIndex); });
}

void TfrmMain::FormCreate()
{
    // REEL_VERSION is a macro with the version text, set when the program is built.
    VersionString = QStringLiteral(REEL_VERSION);

    m_guard = std::make_unique<TInstanceGuard>(QStringLiteral("Reelstacker2"));
    // A refused start still builds the whole window; showEvent, closeEvent and the destructor
    // check m_startRefused instead.
    if (!m_guard->Acquire(100)) {
        m_startRefused = true;
        ShowPlatformWarning(nullptr, QString::fromUtf8("Achtung: Das Programm [REELSTACKER] läuft bereits\n"
                                                       "und kann nicht ein weiteres Mal gestartet werden."));
    }

    // The service URL is set even on a refused start; only the automatic check depends on the
    // flag.
    AutoUpgrader->SetInfoUrl(TUpdateChecker::DefaultInfoUrl());
    // A refused start ends before the delayed check could matter.
    if (!m_startRefused)
        AutoUpgrader->SetAutoCheck(true);

    // A folder that cannot be created only raises a warning; the start goes on.
    CheckDir(QStringLiteral("Templates"));
    CheckDir(QStringLiteral("Scripts"));
    CheckDir(QStringLiteral("Skins"));

    SetupColumns();

    // FileManager exists only from here on; handlers that could fire earlier, such as the card's
    // panelEntered, check it for null.
    FileManager = new TFileManager(this);
    FileManager->setObjectName(QStringLiteral("FileManager"));
    Documents->SetupFileManager(FileManager);
    DropDownLists->FileManager = FileManager;
    // The command helpers connect only after the file manager is set up by Documents and passed to
    // the drop-down lists.
    CardCommands->Connect();
    ExchangeCommands->Connect();
    InfoCommands->Connect();

    TSettings &s = settings();
    // The check marks start from the settings, so the first click inverts the stored state and
    // setBarVisible writes it back.
    Actions->Action(QStringLiteral("ActionAnsichtShortCut"))->setChecked(s.ShowShortCut);
    Actions->Action(QStringLiteral("ActionAnsichtSuche"))->setChecked(s.ShowSuche);
    Actions->Action(QStringLiteral("ActionAnsichtIndex"))->setChecked(s.ShowIndex);

    SkinData1->SetTarget(this);
}

bool TfrmMain::CheckDir(const QString &name)
{
    // An installed program's folders are the user's, filled from the
    // shipped ones on the first start.
    const QString folder = AppDir() + name;
    // folder is used only in the warning; PrepareUserFolder is given the bare name.
    if (PrepareUserFolder(name))
        return true;
    ShowPlatformWarning(this, QStringLiteral("Verzeichnis ") + QDir::toNativeSeparators(folder)
                                  + QStringLiteral(" kann nicht angelegt werden!"));
    return false;
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // showEvent comes on every show, but m_shown lets FormShow run only once; a refused start
    // never runs it.
    if (m_shown || m_startRefused)
        return;
    m_shown = true;
    // As with every handler of the window, a failure reaches the error box
    // instead of ending the program.
    RunCommand([this] { FormShow(); });
}

void TfrmMain::FormShow()
{
    // Settings come first, so the saved size is set before the window is centred.
    ApplySettings();
    // The window opens centred on its screen, and no larger than it.
    CentreOnScreen(this);
    pgcKartei->setCurrentIndex(0);
    TSettings &s = settings();
    // Choice of catalogue: one from the command line, else the auto-load file when enabled and
    // named, else a new catalogue. std::exchange empties StartCatalogue so it is opened only once.
    if (!StartCatalogue.isEmpty())
        Documents->OpenCatalogFile(std::exchange(StartCatalogue, QString()));
    else if (s.AutoLoadEnabled && !s.AutoLoadFile.isEmpty())
        FileManager->Open(s.AutoLoadFile);
    else
        FileManager->New();
    // Loads the card with the film in row 1; when row 1 has no film, the card stays empty.
    asgListeClickCell(1, 0);
    // A settings file that was not read at all is worth one word: the
    // program runs on defaults and will write the file anew.
    if (!s.LoadProblem.isEmpty()) {
        // Emptying LoadProblem means the warning is shown only once.
        const QString problem = std::exchange(s.LoadProblem, QString());
        ShowProgramMessage(problem, MessageKind::Warning, {MessageCaption::Ok});
    }
    // The keyboard starts in the list.
    asgListe->setFocus();
    // The tips open once the window is on the screen, and never over a window
    // that starts minimised.
    if (JvTipOfDay->ShowAtStartup() && !isMinimized())
        QTimer::singleShot(0, this, [this] {
            // The zero-delay timer runs after pending events, so the window is checked again at
            // that moment before the tips open.
            if (isVisible() && !isMinimized())
                ShowTips();
        });
}

void TfrmMain::ShowTips()
{
    // The tip index follows the day of the year: 1 January gives tip 0, 1 February gives tip 31.
    JvTipOfDay->ShowTip(QDate::currentDate().dayOfYear() - 1);
    JvTipOfDay->show();
    JvTipOfDay->raise();
}

void TfrmMain::ApplySettings()
{
    TSettings &s = settings();
    // Toolbar positions first, then which buttons of the main bar are shown.
    m_toolbarLayout->LoadPositions(s.MainToolbars);

    TToolbarLayout::LoadButtonVisibility(s.MainToolbars, ToolbarMain->objectName(), Actions->ToolbarMainItems);

    // The state codes match SaveWindowSettings: 0 minimised, 1 normal with the saved size when
    // both sides are positive, 2 maximised; any other value opens a normal window at its current
    // size.
    switch (s.MainWindow.State) {
    case 0:
        setWindowState(Qt::WindowMinimized);
        break;
    case 1:
        setWindowState(Qt::WindowNoState);
        if (s.MainWindow.Width > 0 && s.MainWindow.Height > 0)
            resize(s.MainWindow.Width, s.MainWindow.Height);
        break;
    case 2:
        setWindowState(Qt::WindowMaximized);
        break;
    default:
        setWindowState(Qt::WindowNoState);
        break;
    }

    TBMRUList1->SetItems(s.MRUFiles);
    JvTipOfDay->SetShowAtStartup(s.ShowTipsOnStartup);
    // The saved option overrides the SetAutoCheck(true) of FormCreate; switched off, the pending
    // automatic check is dropped.
    AutoUpgrader->SetAutoCheck(s.CheckUpdates);

    // Both skin objects load the same file from the Skins sub-folder of AppDir(), but only
    // SkinData1 is switched on.
    if (!s.Skin.isEmpty() && s.Skin != kNoSkin) {
        SkinData1->SetActive(true);
        const QString file = AppDir() + QStringLiteral("Skins/") + s.Skin;
        SkinData1->SetSkinFile(file);
        SkinData2->SetSkinFile(file);
        ApplySkinColors();
    } else {
        SkinData1->SetActive(false);
        // The parts painted by hand follow the desktop's palette as well.
        ApplySkinColors();
    }
    // ApplyOptions runs last, after the skin, so the drop-down lists, the recent-file limit and
    // the help file are set on every settings load.
    ApplyOptions();
}

void TfrmMain::ApplyOptions()
{
    TSettings &s = settings();
    FillDropDownLists();
    TBMRUList1->SetMaxItems(s.RecentFiles);
    // The help file name is worked out anew each time the options are applied.
    s.HelpFile = HelpCollectionFile();
}

void TfrmMain::ApplySkinColors()
{
    // Each background painted here comes with its text colour: a skin
    // gives both, without one both follow the desktop's palette.
    const bool active = SkinData1->Active();
    // Without a skin, the face colours come from the Button and ButtonText roles and the window
    // colours from Base and Text.
    const QPalette base = QApplication::palette();
    const QColor face = active ? SkinData1->FaceColor() : base.color(QPalette::Button);
    const QColor faceText = active ? SkinData1->FaceTextColor() : base.color(QPalette::ButtonText);
    const QColor window = active ? SkinData1->WindowColor() : base.color(QPalette::Base);
    const QColor windowText = active ? SkinData1->WindowTextColor() : base.color(QPalette::Text);

    const auto paintFace = [&](QWidget *w) {
        QPalette p = w->palette();
        // The Active and Inactive groups get the same colours, so the colours stay when the window
        // loses focus; the Disabled group gets only the backgrounds and keeps its own text
        // colours.
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(group, QPalette::Window, face);
            p.setColor(group, QPalette::Button, face);
            p.setColor(group, QPalette::WindowText, faceText);
            p.setColor(group, QPalette::ButtonText, faceText);
        }
        p.setColor(QPalette::Disabled, QPalette::Window, face);
        p.setColor(QPalette::Disabled, QPalette::Button, face);
        w->setPalette(p);
    };
    paintFace(ToolWinSuche);
    // A toolbar paints its Window colour only when autoFillBackground is on.
    ToolWinSuche->setAutoFillBackground(true);
    paintFace(asgListe->horizontalHeader());

    MovieFrame->ApplyNumberBoxColors(window, face, windowText, faceText);
}

// Both skin signals repaint the parts painted by hand.
void TfrmMain::SkinData1FormSkin(QWidget *)
{
    ApplySkinColors();
}

void TfrmMain::SkinData1SkinChanged()
{
    ApplySkinColors();
}

bool TfrmMain::FormCloseQuery()
{
    // PrepareSaveDialog runs first, then the file name for the next start is saved while
    // FileManager still knows it.
    Documents->PrepareSaveDialog();
    TSettings &s = settings();
    // With AutoLoadLast the current file becomes the auto-load file, which FormShow opens on the
    // next start when auto-loading is enabled.
    if (s.AutoLoadLast)
        s.AutoLoadFile = FileManager->FileName();
    // Close's answer decides: false keeps the window open, because closeEvent then ignores the
    // event.
    return FileManager->Close();
}

void TfrmMain::FormClose()
{
    // Open tips give their check box to the settings before these are saved.
    if (JvTipOfDay->isVisible())
        JvTipOfDay->close();
    // Settings are saved while the catalogue and current film still exist.
    SaveWindowSettings();
    m_currentMovie.reset();
    // The current film goes first, then the catalogue, through SetMovieList, so the grid lets go
    // of it before it is freed.
    SetMovieList(nullptr);
    // A second close request is accepted at once, without asking again.
    m_closed = true;
}

void TfrmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A new desktop palette (another theme) reaches the parts painted by
    // hand; a skin's palette is its own and stays.
    const bool newPalette = event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange;
    // The null checks cover palette events that arrive while SkinData1 or MovieFrame does not
    // exist yet.
    if (newPalette && SkinData1 && !SkinData1->Active() && MovieFrame)
        ApplySkinColors();
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // A refused start, or a window already past FormClose, closes without any questions.
    if (m_startRefused || m_closed) {
        event->accept();
        return;
    }
    // An open script window is closed first and this close request is dropped.
    if (InfoCommands->CloseScriptWindowFirst()) {
        event->ignore();
        return;
    }
    bool mayClose = false;
    // If FormCloseQuery throws, RunCommand reports it, mayClose stays false and the window stays
    // open.
    RunCommand([&] { mayClose = FormCloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TfrmMain::SaveWindowSettings()
{
    TSettings &s = settings();
    // Width and height are written only in the normal state, so a maximised or minimised window
    // keeps its last normal size.
    if (isMinimized()) {
        s.MainWindow.State = 0;
    } else if (isMaximized()) {
        s.MainWindow.State = 2;
    } else {
        s.MainWindow.State = 1;
        s.MainWindow.Width = width();
        s.MainWindow.Height = height();
    }
    s.MRUFiles = TBMRUList1->Items();

    // The toolbar element is emptied before it is filled again, so bars and buttons no longer
    // present do not stay in it.
    if (!s.MainToolbars.isNull()) {
        XmlEmptyElement(s.MainToolbars);
        m_toolbarLayout->SavePositions(s.MainToolbars);
        TToolbarLayout::SaveButtons(s.MainToolbars, ToolbarMain->objectName(), Actions->ToolbarMainItems);
    }
    // Writes the settings file; it runs from FormClose.
    s.Save();
}

QMenu *TfrmMain::createPopupMenu()
{
    // popLeisten belongs to the window; QMainWindow frees what this returns.
    auto *menu = new QMenu(this);
    // The menu holds the same actions as popLeisten, so their check marks stay in step with the
    // View menu.
    menu->addActions(Actions->popLeisten->actions());
    return menu;
}

void TfrmMain::ActionProgramExitExecute()
{
    close();
}

void TfrmMain::ActionProgramHelpExecute()
{
    settings().ShowFormHelp(this);
}

void TfrmMain::ActionProgramUpdateExecute()
{
    // Reports "no update" and failures as well; CheckNow leaves a check that is already running
    // alone.
    AutoUpgrader->SetShowNoUpdate(true);
    AutoUpgrader->CheckNow();
}

void TfrmMain::showUpdate(const TUpdateInfo &info)
{
    QString text = QStringLiteral("Eine neue Version von vividReelstacker ist verfügbar: %1").arg(info.Version);
    // Without a valid page the message offers only OK.
    if (!info.Page.isValid()) {
        ShowProgramMessage(text, MessageKind::Information, {MessageCaption::Ok});
        return;
    }
    text += QStringLiteral("\n\nDownload-Seite: %1").arg(info.Page.toString());
    // The page button comes first in the list; the page opens only when the answer is 1.
    const int answer = ShowProgramMessage(text, MessageKind::Information,
                                          {QStringLiteral("&Download-Seite öffnen"), MessageCaption::Ok});
    // Only the page is opened, in the browser; the program downloads nothing.
    if (answer == 1)
        QDesktopServices::openUrl(info.Page);
}

void TfrmMain::setBarVisible(QToolBar *bar, const char *action, bool &setting)
{
    // The action is looked up by the name passed in, for example "ActionAnsichtSuche" with
    // settings().ShowSuche.
    const bool on = Actions->Action(QLatin1String(action))->isChecked();
    bar->setVisible(on);
    setting = on;
}

void TfrmMain::ActionCatalogNewExecute() { Documents->ActionCatalogNewExecute(); }
void TfrmMain::ActionCatalogOpenExecute() { Documents->ActionCatalogOpenExecute(); }
void TfrmMain::ActionCatalogSaveExecute() { Documents->ActionCatalogSaveExecute(); }
void TfrmMain::ActionCatalogSaveAsExecute() { Documents->ActionCatalogSaveAsExecute(); }
void TfrmMain::GetCatalogFileName(QString &fileName) const { Documents->GetCatalogFileName(fileName); }

void TfrmMain::ActionCatalogPropertiesExecute()
{
    ProgramDialogs::ActionCatalogPropertiesExecute(this, MovieList, FileManager);
}

void TfrmMain::ActionProgramConfigExecute()
{
    // The host's callbacks let the options dialog switch the skin and the automatic check while it
    // is open; ApplyOptions is passed as the last callback.
    TOptionsHost host;
    host.SetSkinFile = [this](const QString &fileName) {
        SkinData1->SetSkinFile(fileName);
        SkinData2->SetSkinFile(fileName);
    };
    host.SetSkinActive = [this](bool active) { SkinData1->SetActive(active); };
    host.ApplySkinColors = [this] { ApplySkinColors(); };
    host.SetAutoCheck = [this](bool on) { AutoUpgrader->SetAutoCheck(on); };
    ProgramDialogs::ActionProgramConfigExecute(this, ToolbarMain, host, [this] { ApplyOptions(); });
}

void TfrmMain::ActionProgramInfoExecute()
{
    ProgramDialogs::ActionProgramInfoExecute(this);
}

// --- data exchange and film information ---

void TfrmMain::ActionProgramPrintExecute() { ExchangeCommands->ActionProgramPrintExecute(); }
void TfrmMain::ActionProgramLoanExecute() { ExchangeCommands->ActionProgramLoanExecute(); }
void TfrmMain::ActionCatalogImportExecute() { ExchangeCommands->ActionCatalogImportExecute(); }
void TfrmMain::ActionCatalogExportExecute() { ExchangeCommands->ActionCatalogExportExecute(); }
void TfrmMain::MarkPrintSelection() { ExchangeCommands->MarkPrintSelection(); }

void TfrmMain::ActionMovieGetInfosExecute() { InfoCommands->ActionMovieGetInfosExecute(); }
void TfrmMain::ActionProgramScriptExecute() { InfoCommands->ActionProgramScriptExecute(); }
void TfrmMain::ActionMovieScriptExecute() { InfoCommands->ActionProgramScriptExecute(); }
void TfrmMain::ActionMovieFilmDBExecute() { InfoCommands->ActionMovieFilmDBExecute(); }
void TfrmMain::SetProgressWindow(TfrmProgress *progress) { InfoCommands->Progress = progress; }

// --- list grid and film card ---

void TfrmMain::SetupColumns()
{
    // Sets the column table again, then rebuilds the grid's columns; the column editor in
    // asgListeRightClickCell relies on this.
    asgListe->SetColumns(&settings().Columns);
    asgListe->SetupColumns();
}

void TfrmMain::FillGrid()
{
    // The grid keeps a current row through a refill: the row of the film on
    // the card when the grid shows it (a stored card may have moved it by the
    // sort), else the same place as before; the first fill starts on row 1.
    // Without this the commands that work on the current row (deleting)
    // would find only the header after every stored card.
    const int row = asgListe->Row();
    // Example: the old row 7, 5 film rows after the refill and no film on the card gives clamp(7,
    // 1, 5) = 5; a card film in row 3 gives row 3.
    const bool framed = asgListe->SelectionFrame();
    asgListe->SetMovieList(MovieList.get());
    gbListe->setTitle(asgListe->FillGrid());
    const int rows = asgListe->FilmRowCount();
    if (rows > 0) {
        // Only a row of 1 or more counts as the film's row; row 0 is the header.
        const int filmRow = CurrentMovie() ? asgListe->RowOfMovie(CurrentMovie()) : -1;
        asgListe->SelectRow(filmRow >= 1 ? filmRow : std::clamp(row, 1, rows));
        // A grid that showed no selection frame before the refill has it switched off again after
        // SelectRow.
        if (!framed)
            asgListe->SetSelectionFrame(false);
    }
}

void TfrmMain::SetMovieList(std::unique_ptr<TMovieList> list)
{
    // The grid drops its view of the old list before the unique_ptr frees it.
    asgListe->SetMovieList(nullptr);
    MovieList = std::move(list);
}

int TfrmMain::ColumnOf(const QString &title) const
{
    return asgListe->ColumnOf(title);
}

void TfrmMain::storeCardQuietly()
{
    // A card that cannot be stored (a number box that is no number) loses
    // its edits; selecting must go on.
    try {
        if (CurrentMovie())
            MovieFrame->StoreToMovie(CurrentMovie());
    } catch (const Exception &) {
    }
}

void TfrmMain::enableAction(const char *name, bool on)
{
    // Commands the program does not offer yet stay disabled.
    if (Actions->HasHandler(QLatin1String(name)))
        Actions->Action(QLatin1String(name))->setEnabled(on);
}

void TfrmMain::deselect()
{
    // The card is stored before the current film is dropped, so its edits are not lost.
    storeCardQuietly();
    asgListe->SetSelectionFrame(false);
    m_currentMovie.reset();
    // With no film selected there is nothing to delete.
    enableAction("ActionMovieDelete", false);
}

void TfrmMain::asgListeClickCell(int row, int)
{
    // The frame is shown even when the row turns out to have no film.
    asgListe->SetSelectionFrame(true);
    // The previous film gets the card's edits before another film is loaded.
    storeCardQuietly();
    if (!MovieList)
        return;
    // The header and rows without a film leave the current film as it is.
    TMovie *movie = asgListe->MovieOfRow(row);
    if (!movie)
        return;
    // SharedOf gives the catalogue's shared pointer to the film; when it is null, the card is left
    // as it is.
    m_currentMovie = MovieList->SharedOf(movie);
    if (m_currentMovie) {
        MovieFrame->LoadFromMovie(*m_currentMovie);
        ShowCover(m_currentMovie.get());
    }
}

void TfrmMain::ShowCover(TMovie *movie)
{
    CardCommands->ShowCover(movie);
}

void TfrmMain::asgListeDblClickCell(int row, int col)
{
    asgListeClickCell(row, col);
    // Moves to the next tab and wraps: with two tabs, 0 goes to 1 and 1 goes back to 0.
    pgcKartei->setCurrentIndex(pgcKartei->currentIndex() + 1 < pgcKartei->count() ? pgcKartei->currentIndex() + 1 : 0);
}

void TfrmMain::asgListeRightClickCell(int row, int col)
{
    // The five film commands are enabled before the row is checked, even for a row below -1, which
    // then returns without a menu.
    for (const char *n : {"ActionMovieAdd", "ActionMovieDelete", "ActionMovieGetInfos", "ActionMovieScript",
                          "ActionMovieFilmDB"})
        enableAction(n, true);
    // Row -1 (outside the rows) deselects and opens the menu; row 0 (the header) opens the column
    // editor without a menu; a film row is selected and loaded, then the menu opens.
    if (row == -1) {
        deselect();
    } else if (row == 0) {
        TfrmColumns editor(this);
        if (editor.Execute()) {
            SetupColumns();
            FillGrid();
        }
        return;
    } else if (row >= 1) {
        asgListe->SelectRow(row);
        asgListe->SetSelectionFrame(true);
        asgListeClickCell(row, col);
    } else {
        return;
    }
    Actions->popListe->popup(QCursor::pos());
}

void TfrmMain::asgListeClick(int row, int col)
{
    // Only a click on (-1, -1) deselects; any other click enables deleting.
    if (row == -1 && col == -1)
        deselect();
    else
        enableAction("ActionMovieDelete", true);
}

void TfrmMain::FillDropDownLists()
{
    DropDownLists->FillDropDownLists();
}

int TfrmMain::StoreCurrentMovie(TMovie *movie)
{
    // Answers -1 for a null film and 0 otherwise.
    if (!movie)
        return -1;
    MovieFrame->StoreToMovie(movie);
    // New values typed on the card join the drop-down lists.
    DropDownLists->AddDropDownValues();
    // The refill runs with the filter switched off; its previous state is restored afterwards.
    const bool filtered = asgListe->FilterActive();
    asgListe->SetFilterActive(false);
    FillGrid();
    asgListe->SetFilterActive(filtered);
    return 0;
}

void TfrmMain::StoreCurrentMovieIfModified()
{
    // Stores only when the catalogue is marked as modified and a film is on the card.
    if (FileManager->Modified() && CurrentMovie())
        StoreCurrentMovie(CurrentMovie());
}

void TfrmMain::tbsGesamtlisteShow()
{
    // With no current film StoreCurrentMovie returns -1 and the grid is not refilled.
    StoreCurrentMovie(CurrentMovie());
}
