// The main window's start-up, settings, view switches, closing and the
// single-instance refusal.
#include "MainWindowFixture.h"

#include "core/AppDir.h"
#include "core/FieldTables.h"
#include "window/TMainActions.h"
#include "window/TRecentFiles.h"
#include "window/TSkinData.h"
#include "window/TTipOfDay.h"
#include "window/TUpdateChecker.h"
#include "window/card/TMovieFrame.h"
#include "window/grid/TListGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QScreen>
#include <QDialog>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

namespace {
// The parse result is not checked; on failure the document stays empty and every later lookup
// yields a null element, whose attribute() returns an empty string, so the assertions fail on
// their values.
QDomDocument readXml(const QString &path)
{
    QDomDocument doc;
    doc.setContent(TestSupport::readFile(path));
    return doc;
}
// Walks from the Settings element under the root through each slash-separated part, taking the
// first child of that name. Once a part is missing the element is null and stays null, so
// "Main/MRU" without Main gives a null element.
QDomElement settingsChild(const QDomDocument &doc, const QString &path)
{
    QDomElement e = doc.documentElement().firstChildElement(QStringLiteral("Settings"));
    for (const QString &part : path.split(QLatin1Char('/')))
        e = e.firstChildElement(part);
    return e;
}
}

// A start without a settings file must use the designed defaults: a 900 x 670 normal window, all
// three bars shown and checked, an empty untitled catalogue, and the program folders created.
TEST_F(MainWindowTest, FirstStartWithoutSettingsFile)
{
    ASSERT_FALSE(QFile::exists(settingsFile()));
    TfrmMain *m = start();
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->StartRefused());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("|").toStdString();
    EXPECT_EQ(m->size(), QSize(900, 670));
    EXPECT_EQ(m->windowState(), Qt::WindowNoState);
    EXPECT_TRUE(m->ToolbarMain->isVisibleTo(m));
    EXPECT_TRUE(m->ToolbarIndex->isVisibleTo(m));
    EXPECT_TRUE(m->ToolWinSuche->isVisibleTo(m));
    for (const char *a : {"ActionAnsichtShortCut", "ActionAnsichtSuche", "ActionAnsichtIndex"})
        EXPECT_TRUE(m->Actions->Action(a)->isChecked()) << a;
    EXPECT_EQ(m->windowTitle(), QStringLiteral("vividReelstacker 2.0.0 - <untitled>"));
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("vividReelstacker"));
    EXPECT_EQ(m->VersionString, QStringLiteral("2.0.0"));
    ASSERT_TRUE(m->MovieList);
    EXPECT_EQ(m->MovieList->Count(), 0);
    EXPECT_EQ(m->CurrentMovie(), nullptr);
    EXPECT_TRUE(m->StatusPanels[1]->text().isEmpty());
    EXPECT_EQ(m->pgcKartei->currentIndex(), 0);
    EXPECT_EQ(m->gbListe->title(),
              QString::fromUtf8("Gesamt: 0 Filme   Gesamtgröße: 0 MB   Gesamtdauer: 00:00:00 h verteilt auf: 0 Disks"));
    // The program's folders and the shared field list.
    for (const char *f : {"Templates", "Scripts", "Skins"})
        EXPECT_TRUE(QDir(AppDir() + f).exists()) << f;
    // The window's field list is the shared one: 51 names, with "Inhalt" at index 24.
    EXPECT_EQ(FieldList(), FieldNames());
    EXPECT_EQ(m->Fields.size(), 51);
    EXPECT_EQ(m->Fields.at(24), QStringLiteral("Inhalt"));
    EXPECT_EQ(Settings()->HelpFile, AppDir() + "help/vividReelstacker.qhc");
    // The shared windows made at start-up.
    for (const char *n : {"frmInput", "frmMessage", "frmProperties"})
        EXPECT_TRUE(m->findChild<QDialog *>(n)) << n;
    // The document dialogs' filters.
    EXPECT_EQ(openFilter, QStringLiteral("Reelstacker Datenbank (*.qxc)|*.qxc"));
    // Saving offers XML in addition to the catalogue format that opening offers.
    EXPECT_EQ(saveFilter, QStringLiteral("Reelstacker Datenbank (*.qxc)|*.qxc|XML (*.xml)|*.xml"));
}

TEST_F(MainWindowTest, MenusToolbarAndActions)
{
    TfrmMain *m = start(false);
    ASSERT_TRUE(m);
    QStringList menus;
    for (QAction *a : m->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"Datei", "Film", "Tools", "Ansicht", "Info"}));

    QStringList items;
    for (QAction *a : m->Actions->ToolbarMainItems)
        items << a->objectName();
    // The main tool bar has 20 entries in design order, separators included; index 16 is TBItem22,
    // the print button tested at the end.
    EXPECT_EQ(items, (QStringList{"itNeu", "itOpen", "itSave", "TBItem11", "TBItem24", "TBItem23",
                                  "TBSeparatorItem1", "itAdd", "itDelete", "TBSeparatorItem2", "TBItem17",
                                  "TBItem18", "TBItem19", "TBSeparatorItem7", "TBItem20", "TBItem21", "TBItem22",
                                  "TBSeparatorItem6", "TBItem29", "itExit"}));
    // The index bar has 29 buttons, from "Alle" to "sonstige".
    EXPECT_EQ(m->Actions->IndexButtons.size(), 29);
    EXPECT_EQ(m->Actions->IndexButtons.first()->text(), QStringLiteral("Alle"));
    EXPECT_EQ(m->Actions->IndexButtons.last()->text(), QStringLiteral("sonstige"));

    struct Row { const char *name, *caption, *hint; };
    const Row rows[] = {
        {"ActionCatalogNew", "neu", "eine neue Datenbank anlegen"},
        {"ActionCatalogOpen", "öffnen", "eine Datenbank öffnen"},
        {"ActionCatalogSaveAs", "speichern unter", "eine Datenbank unter neuem Namen speichern"},
        {"ActionMovieGetInfos", "... aus Filmdatei", ""},
        {"ActionCoverSaveAs", "Speichern als", "Cover unter neuem Namen abspeichern"},
        {"ActionProgramConfig", "Einstellungen", "Programm-Einstellungen"},
        {"ActionProgramExit", "Beenden", "Programm beenden"},
        {"ActionAnsichtIndex", "Index", ""},
    };
    for (const Row &r : rows) {
        QAction *a = m->Actions->Action(r.name);
        ASSERT_TRUE(a) << r.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(r.caption)) << r.name;
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(r.hint)) << r.name;
    }
    // 27 commands in total. ActionsWithoutHandler being empty means every one of them is
    // connected.
    EXPECT_EQ(m->Actions->Actions().size(), 27);
    // Every command has its handler; those that need no selected film or
    // cover are usable once the window is up.
    EXPECT_EQ(m->Actions->ActionsWithoutHandler(), QStringList());
    for (const char *a : {"ActionCatalogNew", "ActionCatalogOpen", "ActionCatalogSave", "ActionCatalogSaveAs",
                          "ActionCatalogImport", "ActionCatalogExport", "ActionProgramPrint", "ActionProgramLoan",
                          "ActionMovieGetInfos", "ActionMovieScript", "ActionMovieFilmDB", "ActionProgramScript",
                          "ActionProgramExit", "ActionProgramHelp", "ActionProgramUpdate", "ActionAnsichtShortCut",
                          "ActionAnsichtSuche", "ActionAnsichtIndex"})
        EXPECT_TRUE(m->Actions->Action(a)->isEnabled()) << a;

    // The grid's popup menu.
    QStringList pop;
    for (QAction *a : m->Actions->popListe->actions())
        pop << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(pop, (QStringList{QString::fromUtf8("Film hinzufügen"), QString::fromUtf8("Eintrag löschen"), "-",
                                "Filminfos", "-", "Drucken", "-", "Verleih"}));
    QStringList infos;
    // Entry 3 of the popup, after "Film hinzufügen", "Eintrag löschen" and a separator, is the
    // "Filminfos" submenu with its three sources.
    for (QAction *a : m->Actions->popListe->actions().at(3)->menu()->actions())
        infos << a->text();
    EXPECT_EQ(infos, (QStringList{"... aus Filmdatei", "... via Script", "... via FilmDB"}));
    QStringList datei;
    for (QAction *a : m->Actions->mnuDatei->actions())
        datei << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(datei, (QStringList{"neu", QString::fromUtf8("öffnen"), "speichern", "speichern unter", "Importieren",
                                  "Exportieren", "Eigenschaften", "Drucken", "-", "-", "Beenden"}));

    // A tool-bar item with its own hint keeps it when its action changes.
    QWidget *b = m->ToolbarMain->widgetForAction(m->Actions->ToolbarMainItems.at(16));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->toolTip(), QStringLiteral("Drucken"));
    // Enabling the print action must not overwrite the tool tip that the button at index 16
    // carries on its own.
    m->Actions->Action("ActionProgramPrint")->setEnabled(true);
    EXPECT_EQ(b->toolTip(), QStringLiteral("Drucken"));
}

TEST_F(MainWindowTest, SecondStartIsRefusedWithTheWarning)
{
    TfrmMain *first = start();
    ASSERT_TRUE(first);
    QFile::remove(settingsFile());
    // The second window is built directly and not through start(), and the unique_ptr owns it. Its
    // constructor must detect the running first window and refuse with a single warning.
    std::unique_ptr<TfrmMain> second(new TfrmMain);
    EXPECT_TRUE(second->StartRefused());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.first(), QString::fromUtf8("Achtung: Das Programm [REELSTACKER] läuft bereits\n"
                                                  "und kann nicht ein weiteres Mal gestartet werden."));
    // A refused start shows nothing and writes no settings.
    second->show();
    EXPECT_EQ(second->MovieList, nullptr);
    second->close();
    EXPECT_FALSE(QFile::exists(settingsFile()));
    second.reset();
    // Destroying the refused window must not affect the first one's state.
    EXPECT_FALSE(first->StartRefused());
}

TEST_F(MainWindowTest, FolderThatCannotBeCreatedIsReported)
{
    // A file in the way of the folder.
    QDir(AppDir()).rename("Templates", "Templates.moved");
    // A plain file named Templates blocks creating the folder, so start-up has to report it.
    TestSupport::writeFile(AppDir() + "Templates", "x");
    TfrmMain *m = start(false);
    QFile::remove(AppDir() + "Templates");
    // The folder is restored before any ASSERT, since a failing ASSERT returns at once and would
    // otherwise leave the file in place for later tests.
    QDir(AppDir()).rename("Templates.moved", "Templates");
    ASSERT_TRUE(m);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.first(), QStringLiteral("Verzeichnis ") + QDir::toNativeSeparators(AppDir() + "Templates")
                                    + QStringLiteral(" kann nicht angelegt werden!"));
}

TEST_F(MainWindowTest, CloseSavesPlacementRecentFilesAndToolbarLayout)
{
    const QString a = writeCatalog("a.qxc", {{1, "Alien", ""}});
    TfrmMain *m = start();
    ASSERT_TRUE(m);
    m->resize(1000, 750);
    m->FileManager->Open(a);
    m->Actions->ToolbarMainItems.at(0)->setVisible(false);
    m->Actions->Action("ActionAnsichtIndex")->trigger();
    EXPECT_FALSE(m->ToolbarIndex->isVisibleTo(m));
    EXPECT_FALSE(m->Actions->Action("ActionAnsichtIndex")->isChecked());
    EXPECT_FALSE(Settings()->ShowIndex);
    ASSERT_TRUE(closeWindow());

    const QDomDocument doc = readXml(settingsFile());
    const QDomElement main = settingsChild(doc, "Main");
    EXPECT_EQ(main.attribute("WindowState"), "1");
    EXPECT_EQ(main.attribute("WindowWidth"), "1000");
    EXPECT_EQ(main.attribute("WindowHeight"), "750");
    EXPECT_EQ(main.attribute("ShowIndex"), "0");
    EXPECT_EQ(settingsChild(doc, "Main/MRU").firstChildElement().attribute("Name"), a);
    const QDomElement bars = settingsChild(doc, "Main/Toolbars");
    for (const char *bar : {"TBToolbar2", "ToolbarMain", "ToolbarIndex", "ToolWinSuche"})
        EXPECT_FALSE(bars.firstChildElement(bar).isNull()) << bar;
    EXPECT_EQ(bars.firstChildElement("ToolbarIndex").attribute("Visible"), "0");
    QStringList buttons;
    for (QDomElement b = bars.firstChildElement("ToolbarMain").firstChildElement("Button"); !b.isNull();
         b = b.nextSiblingElement("Button"))
        buttons << b.attribute("Name") + "=" + b.attribute("Visible");
    // Buttons are written with Visible "0" for hidden and "-1" for shown. The hidden first item
    // (itNeu) comes out as "itNeu=0", and the separator at index 6 is stored like a button.
    ASSERT_EQ(buttons.size(), 20);
    EXPECT_EQ(buttons.at(0), "itNeu=0");
    EXPECT_EQ(buttons.at(1), "itOpen=-1");
    EXPECT_EQ(buttons.at(6), "TBSeparatorItem1=-1");

    // The next start takes it all back.
    m = start();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->size(), QSize(1000, 750));
    EXPECT_FALSE(m->ToolbarIndex->isVisibleTo(m));
    EXPECT_TRUE(m->ToolbarMain->isVisibleTo(m));
    EXPECT_FALSE(m->Actions->Action("ActionAnsichtIndex")->isChecked());
    EXPECT_FALSE(m->Actions->ToolbarMainItems.at(0)->isVisible());
    EXPECT_TRUE(m->Actions->ToolbarMainItems.at(1)->isVisible());
    EXPECT_EQ(m->TBMRUList1->Items(), QStringList{a});
    // The view switch shows the bar again.
    m->Actions->Action("ActionAnsichtIndex")->trigger();
    EXPECT_TRUE(m->ToolbarIndex->isVisibleTo(m));
    EXPECT_TRUE(Settings()->ShowIndex);
}

// A Button naming an unknown item and one with no name are both skipped. itSave with "False" and
// itOpen with "kaputt" are both hidden. itNeu has no entry and stays visible, and the index bar
// stays visible despite Visible "abc" and DockRow -5.
TEST_F(MainWindowTest, ButtonElementsNamingNothingAreIgnored)
{
    TestSupport::writeFile(settingsFile(),
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><Reelstacker><Settings><Main><Toolbars>"
        "<ToolbarMain><Button Name=\"gibtsnicht\" Visible=\"0\"/><Button Visible=\"0\"/>"
        "<Button Name=\"itSave\" Visible=\"False\"/><Button Name=\"itOpen\" Visible=\"kaputt\"/></ToolbarMain>"
        "<ToolbarIndex Visible=\"abc\" DockRow=\"-5\"/>"
        "</Toolbars></Main></Settings></Reelstacker>");
    TfrmMain *m = start();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->Actions->ToolbarMainItems.at(0)->isVisible());
    EXPECT_FALSE(m->Actions->ToolbarMainItems.at(2)->isVisible());
    // Read as the settings read Booleans: a word other than True is false.
    EXPECT_FALSE(m->Actions->ToolbarMainItems.at(1)->isVisible());
    EXPECT_TRUE(m->ToolbarIndex->isVisibleTo(m));
}

TEST_F(MainWindowTest, ASettingsFileFarTooDeepStartsOnDefaultsWithAWarning)
{
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    // 100000 unclosed nested elements follow the settings, so the file does not parse; start-up
    // falls back to defaults (width 900, not the 700 in the file) and shows one message naming the
    // file.
    TestSupport::writeFile(settingsFile(), "<Reelstacker><Settings><Main WindowWidth=\"700\"/></Settings>" + deep);
    TfrmMain *m = start();
    ASSERT_TRUE(m);
    EXPECT_EQ(Settings()->MainWindow.Width, 900);
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls.first().kind, 0);
    EXPECT_TRUE(box.calls.first().text.contains(settingsFile())) << box.calls.first().text.toStdString();
    EXPECT_EQ(box.calls.first().buttons, QList<QVariant>{2});
}

TEST_F(MainWindowTest, WindowStatesAreStoredAndRestored)
{
    TfrmMain *m = start();
    ASSERT_TRUE(m);
    m->setWindowState(Qt::WindowMinimized);
    // Minimised is saved as 0 and maximised as 2.
    m->SaveWindowSettings();
    EXPECT_EQ(Settings()->MainWindow.State, 0);
    m->setWindowState(Qt::WindowMaximized);
    m->SaveWindowSettings();
    EXPECT_EQ(Settings()->MainWindow.State, 2);

    // Applying 0 minimises and 2 maximises; an out-of-range 7 leaves the window in no special
    // state.
    for (int state : {0, 2, 7}) {
        Settings()->MainWindow.State = state;
        m->ApplySettings();
        if (state == 0)
            EXPECT_TRUE(m->windowState() & Qt::WindowMinimized);
        else if (state == 2)
            EXPECT_TRUE(m->windowState() & Qt::WindowMaximized);
        else
            EXPECT_EQ(m->windowState(), Qt::WindowNoState);
    }
}

// The window opens whole on the screen it opens on, its title bar
// included: with the designed size on a screen of 800 x 600, and with a size
// saved on a larger screen (a laptop away from its monitor).
TEST_F(MainWindowTest, OpensWholeOnItsScreenWhateverSizeWasSaved)
{
    QScreen *small = TestSupport::smallScreen();
    if (!small)
        GTEST_SKIP() << "needs the two test screens";
    QScreen *large = QGuiApplication::primaryScreen();
    struct Case {
        const char *what;
        // An invalid (empty) size means no settings file is written, so the designed size is used.
        QSize saved; // empty: no settings file
        QScreen *screen;
    };
    const Case cases[] = {
        {"designed size on 800 x 600", {}, small},
        {"saved on a wider screen, on 800 x 600", {1054, 670}, small},
        {"saved on a large monitor, on 800 x 600", {3800, 2100}, small},
        {"saved on a large monitor, on 1600 x 1000", {3800, 2100}, large},
    };
    for (const Case &c : cases) {
        QFile::remove(settingsFile());
        if (c.saved.isValid())
            TestSupport::writeFile(settingsFile(), QStringLiteral("<Reelstacker><Settings><Main WindowState=\"1\" "
                                                                  "WindowWidth=\"%1\" WindowHeight=\"%2\"/>"
                                                                  "</Settings></Reelstacker>")
                                                       .arg(c.saved.width())
                                                       .arg(c.saved.height())
                                                       .toUtf8());
        TfrmMain *m = start(false);
        ASSERT_TRUE(m);
        m->move(c.screen->geometry().topLeft());
        m->show();
        QApplication::processEvents();
        EXPECT_EQ(m->screen(), c.screen) << c.what;
        // frameInside checks the frame geometry, so the title bar also has to lie within the
        // screen.
        EXPECT_TRUE(TestSupport::frameInside(m, c.screen)) << c.what << ": " << TestSupport::frameAndArea(m, c.screen);
        ASSERT_TRUE(closeWindow());
    }
}

TEST_F(MainWindowTest, TheSmallestWindowFitsAScreenOf800By600)
{
    QScreen *small = TestSupport::smallScreen();
    if (!small)
        GTEST_SKIP() << "needs the two test screens";
    TfrmMain *m = start(false);
    ASSERT_TRUE(m);
    m->move(small->geometry().topLeft());
    m->show();
    QApplication::processEvents();
    // Smallest on each page: the film card needs more room than the list.
    for (int page : {0, 1}) {
        m->pgcKartei->setCurrentIndex(page);
        // expandedTo takes the larger value in each dimension: a hint of 700 x 500 and a minimum
        // of 750 x 450 give 750 x 500, the smallest size the window can really take.
        m->resize(m->minimumSizeHint().expandedTo(m->minimumSize()));
        QApplication::processEvents();
        const QSize frame = m->frameGeometry().size();
        EXPECT_LE(frame.width(), 800) << "page " << page;
        EXPECT_LE(frame.height(), 600) << "page " << page;
    }
}

TEST_F(MainWindowTest, AutoLoadOptions)
{
    const QString a = writeCatalog("auto.qxc", {{3, "Brazil", ""}, {1, "Alien", ""}});
    // Enabled with an empty file: a new catalogue, no error.
    TfrmMain *m = start(false);
    // The settings are changed after start(false) but before show(), so the auto-load happens when
    // the window is shown.
    Settings()->AutoLoadEnabled = true;
    Settings()->AutoLoadFile.clear();
    m->show();
    EXPECT_EQ(m->windowTitle(), QStringLiteral("vividReelstacker 2.0.0 - <untitled>"));
    EXPECT_TRUE(box.calls.isEmpty());
    // Last on: the name is stored at close, also when it is empty.
    Settings()->AutoLoadLast = true;
    m->FileManager->Open(a);
    // With AutoLoadLast on, closing stores the open catalogue's name as AutoLoadFile.
    ASSERT_TRUE(closeWindow());

    m = start(false);
    EXPECT_EQ(Settings()->AutoLoadFile, a);
    EXPECT_TRUE(Settings()->AutoLoadEnabled);
    m->show();
    EXPECT_EQ(m->FileManager->FileName(), a);
    EXPECT_EQ(m->MovieList->Count(), 2);
    ASSERT_TRUE(m->CurrentMovie());
    // Row 1 of the grid, which starts sorted by number.
    EXPECT_EQ(m->CurrentMovie()->Titel(), QStringLiteral("Alien"));
    m->ActionCatalogNewExecute();
    ASSERT_TRUE(closeWindow());
    m = start(false);
    EXPECT_TRUE(Settings()->AutoLoadFile.isEmpty());
    Settings()->AutoLoadEnabled = false;
    Settings()->AutoLoadFile = a;
    m->show();
    EXPECT_TRUE(m->FileManager->FileName().isEmpty()) << "without Enabled nothing is opened";
}

TEST_F(MainWindowTest, CloseQuestionCancelKeepsTheWindowOpen)
{
    TfrmMain *m = start();
    ASSERT_TRUE(m);
    Settings()->AutoLoadLast = true;
    Settings()->AutoLoadFile = QStringLiteral("/alt.qxc");
    m->FileManager->SetModified(true);
    EXPECT_EQ(m->StatusPanels[1]->text(), QStringLiteral("modified"));
    // Answer 3 to the save question cancels: the window stays open and no settings are written,
    // although AutoLoadFile has already been cleared before the question was asked.
    box.answers = {3};
    EXPECT_FALSE(closeWindow());
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls.first().text, QString::fromUtf8("Die Datei wurde verändert. Jetzt speichern?"));
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(Settings()->AutoLoadFile.isEmpty()) << "set before the question";
    EXPECT_FALSE(QFile::exists(settingsFile()));
    // "&Nein" closes without saving the catalogue.
    box.answers = {2};
    // Answer 2, "&Nein", closes without saving the catalogue but still writes the settings file.
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(QFile::exists(settingsFile()));
}

TEST_F(MainWindowTest, SkinIsLoadedFromTheSkinsFolder)
{
    QDir(AppDir()).mkpath("Skins");
    // The skin's header comment supplies FaceColor, which the tool window and the grid header take
    // up as palette colours next to the style sheet.
    TestSupport::writeFile(AppDir() + "Skins/test.skn",
                           "/* vividReelstacker skin\n * FaceColor: #123456\n * WindowColor: #fedcba\n */\n"
                           "QToolBar { background: #123456; }\n");
    TfrmMain *m = start(false);
    Settings()->Skin = QStringLiteral("test.skn");
    m->show();
    EXPECT_TRUE(m->SkinData1->Active());
    EXPECT_TRUE(m->SkinData1->Loaded());
    // The second skin object shares the file but stays inactive.
    EXPECT_EQ(m->SkinData2->SkinFile(), m->SkinData1->SkinFile());
    EXPECT_FALSE(m->SkinData2->Active());
    EXPECT_TRUE(m->styleSheet().contains("#123456"));
    EXPECT_EQ(m->ToolWinSuche->palette().color(QPalette::Window), QColor("#123456"));
    EXPECT_EQ(m->asgListe->horizontalHeader()->palette().color(QPalette::Button), QColor("#123456"));

    // "-- keins --" switches the skin off. After ApplySkinColors the tool window goes back to the
    // application palette's button colour.
    Settings()->Skin = QStringLiteral("-- keins --");
    m->ApplySettings();
    EXPECT_FALSE(m->SkinData1->Active());
    EXPECT_TRUE(m->styleSheet().isEmpty());
    m->ApplySkinColors();
    EXPECT_EQ(m->ToolWinSuche->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
}

TEST_F(MainWindowTest, MissingSkinFileLoadsNothing)
{
    TfrmMain *m = start(false);
    Settings()->Skin = QStringLiteral("gibtsnicht.skn");
    m->show();
    // A missing file still marks the skin active but loads nothing, and the rest of the start-up
    // continues.
    EXPECT_TRUE(m->SkinData1->Active());
    EXPECT_FALSE(m->SkinData1->Loaded());
    EXPECT_TRUE(m->styleSheet().isEmpty());
    EXPECT_TRUE(m->windowTitle().endsWith("<untitled>")) << "the rest of the start went on";
}

TEST_F(MainWindowTest, UpdateCheckFollowsTheSetting)
{
    TfrmMain *m = start(false);
    Settings()->CheckUpdates = false;
    m->show();
    EXPECT_FALSE(m->AutoUpgrader->AutoCheckTimer().isActive());
    Settings()->CheckUpdates = true;
    m->ApplySettings();
    EXPECT_TRUE(m->AutoUpgrader->AutoCheckTimer().isActive());
    // Turning automatic checks on starts a timer with a 20000 ms interval.
    EXPECT_EQ(m->AutoUpgrader->AutoCheckTimer().interval(), 20000);
}

TEST_F(MainWindowTest, UpdateCommandReportsNoUpdateAndAnnouncesANewerVersion)
{
    TfrmMain *m = start();
    ASSERT_TRUE(m);
    const QString info = dir + "version.ini";
    // The update information comes from a local file, so no network is needed.
    m->AutoUpgrader->SetInfoUrl(QUrl::fromLocalFile(info));

    // Number 1 with the running version 2.0.0 yields the "no newer version" message with one box.
    TestSupport::writeFile(info, "[Update]\nNumber=1\nVersion=2.0.0\n");
    QSignalSpy finished(m->AutoUpgrader, &TUpdateChecker::Finished);
    m->Actions->Action("ActionProgramUpdate")->trigger();
    // The check reports through the Finished signal; each wait allows up to 5 seconds.
    ASSERT_TRUE(finished.wait(5000));
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls.at(0).text, QString::fromUtf8("Es ist keine neuere Version verfügbar."));
    EXPECT_EQ(box.calls.at(0).kind, 2);

    // Number 2 announces 2.1.0 with its page in a box with two buttons; answer 2 closes it without
    // opening the page.
    TestSupport::writeFile(info, "[Update]\nNumber=2\nVersion=2.1.0\nPage=https://example.org/download.html\n");
    box.answers = {2};   // "&OK": the page is not opened
    m->ActionProgramUpdateExecute();
    ASSERT_TRUE(finished.wait(5000));
    ASSERT_EQ(box.calls.size(), 2);
    EXPECT_TRUE(box.calls.at(1).text.contains("2.1.0"));
    EXPECT_TRUE(box.calls.at(1).text.contains("https://example.org/download.html"));
    EXPECT_EQ(box.calls.at(1).buttons.size(), 2);
}

TEST_F(MainWindowTest, ToolbarPlacesSurviveARestart)
{
    TfrmMain *m = start();
    ASSERT_TRUE(m);
    // Design layout: main bar and search bar in the first line, index bar below.
    EXPECT_EQ(m->toolBarArea(m->ToolbarIndex), Qt::TopToolBarArea);
    EXPECT_TRUE(m->toolBarBreak(m->ToolbarIndex));
    EXPECT_FALSE(m->toolBarBreak(m->ToolWinSuche));
    // Moving the search bar to the left area must come back as Dock "TBLeft", while the index bar
    // keeps DockRow 1 below the main bar's row 0.
    m->addToolBar(Qt::LeftToolBarArea, m->ToolWinSuche);
    QApplication::processEvents();
    ASSERT_TRUE(closeWindow());

    const QDomElement bars = settingsChild(readXml(settingsFile()), "Main/Toolbars");
    EXPECT_EQ(bars.firstChildElement("ToolWinSuche").attribute("Dock"), "TBLeft");
    EXPECT_EQ(bars.firstChildElement("ToolbarIndex").attribute("DockRow"), "1");
    EXPECT_EQ(bars.firstChildElement("ToolbarMain").attribute("DockRow"), "0");

    m = start();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->toolBarArea(m->ToolWinSuche), Qt::LeftToolBarArea);
    EXPECT_EQ(m->toolBarArea(m->ToolbarMain), Qt::TopToolBarArea);
    EXPECT_EQ(m->toolBarArea(m->ToolbarIndex), Qt::TopToolBarArea);
    EXPECT_TRUE(m->toolBarBreak(m->ToolbarIndex));
    EXPECT_TRUE(m->ToolWinSuche->isVisibleTo(m));
}

TEST_F(MainWindowTest, TipsOpenAfterStartUpAndTheCheckBoxDecidesTheNextStart)
{
    // The fixture's tips flag makes this start show the tip window.
    tips = true;
    TfrmMain *m = start();
    ASSERT_TRUE(m);
    TTipOfDay *t = m->JvTipOfDay;
    // The tips appear only after events are processed, so never before the main window is on
    // screen.
    EXPECT_FALSE(t->isVisible()) << "not before the window is on the screen";
    QApplication::processEvents();
    ASSERT_TRUE(t->isVisible());
    EXPECT_FALSE(t->isModal());
    EXPECT_EQ(t->windowTitle(), "Tips und Tricks");
    EXPECT_EQ(t->lblHeader->text(), "Schon gewusst... ?");
    EXPECT_EQ(t->cbZeigeTips->text(), "&Zeige Tips");
    EXPECT_EQ(t->btnNaechster->text(), QString::fromUtf8("&Nächster Tip"));
    EXPECT_EQ(t->btnSchliessen->text(), QString::fromUtf8("&Schließen"));
    EXPECT_TRUE(t->cbZeigeTips->isChecked());
    ASSERT_EQ(t->Tips.size(), 2);
    EXPECT_TRUE(t->Tips.at(0).startsWith(QString::fromUtf8("Sie können die Spalten der Gesamtliste vertauschen.")));
    EXPECT_TRUE(t->Tips.at(1).endsWith(QString::fromUtf8("die gewünschten Spalten auswählen.")));
    // "Nächster Tip" walks through the tips and starts again.
    const int first = t->CurrentTip();
    EXPECT_EQ(t->lblTip->text(), t->Tips.at(first));
    t->btnNaechster->click();
    EXPECT_EQ(t->lblTip->text(), t->Tips.at((first + 1) % 2));
    t->btnNaechster->click();
    EXPECT_EQ(t->lblTip->text(), t->Tips.at(first));

    // Switched off and closed: the next start shows no tips.
    t->cbZeigeTips->setChecked(false);
    t->btnSchliessen->click();
    EXPECT_FALSE(t->isVisible());
    // Closing the tip window writes the check box state to the settings at once, and the close
    // then stores it as "0".
    EXPECT_FALSE(Settings()->ShowTipsOnStartup);
    ASSERT_TRUE(closeWindow());
    EXPECT_EQ(settingsChild(readXml(settingsFile()), "Options/Display").attribute("ShowTipsOnStartup"), "0");

    m = start();
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->JvTipOfDay->cbZeigeTips->isChecked());
    QApplication::processEvents();
    EXPECT_FALSE(m->JvTipOfDay->isVisible());
}

// The tip window is still open when the main window closes, so its check box value has to reach
// the settings anyway.
TEST_F(MainWindowTest, TipsStillOpenWhenTheWindowClosesGiveTheirChoiceToTheSettings)
{
    tips = true;
    TfrmMain *m = start();
    ASSERT_TRUE(m);
    QApplication::processEvents();
    ASSERT_TRUE(m->JvTipOfDay->isVisible());
    m->JvTipOfDay->cbZeigeTips->setChecked(false);
    ASSERT_TRUE(closeWindow());
    EXPECT_EQ(settingsChild(readXml(settingsFile()), "Options/Display").attribute("ShowTipsOnStartup"), "0");
}

// The keyboard starts in the list, not on a tool button where a stray Enter
// or Space would start a command; the buttons of the tool bars never take the
// focus from the list or the card.
TEST_F(MainWindowTest, StartFocusIsInTheListAndToolButtonsNeverTakeIt)
{
    TfrmMain *m = start();
    ASSERT_TRUE(m);
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    EXPECT_EQ(QApplication::focusWidget(), m->asgListe);
    for (QToolBar *bar : {m->ToolbarMain, m->ToolbarIndex}) {
        for (QAction *a : bar->actions()) {
            // Every non-separator button of both bars must refuse focus, so a stray Enter or Space
            // cannot start a command.
            if (QWidget *b = bar->widgetForAction(a); b && !a->isSeparator())
                EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << a->objectName().toStdString() << " " << a->text().toStdString();
        }
    }
    // A click on a tool button leaves the focus where it was.
    m->asgListe->setFocus();
    QWidget *add = m->ToolbarMain->widgetForAction(m->Actions->Action(QStringLiteral("ActionMovieAdd")));
    // If the add action has no widget of its own on the bar, the button is looked up through its
    // itAdd object name instead.
    if (!add) {
        for (QAction *a : m->ToolbarMain->actions())
            if (a->objectName() == QLatin1String("itAdd"))
                add = m->ToolbarMain->widgetForAction(a);
    }
    ASSERT_TRUE(add);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_NE(QApplication::focusWidget(), add);
}

// The context menus of the web view and of the code editor come from their
// libraries; they speak German too where the machine has their translations.
TEST_F(MainWindowTest, LibraryTextsOfWebViewAndCodeEditorAreGerman)
{
    // Each case runs only when its translation file exists, and the translated text must differ
    // from the English source. The test is skipped when no file was found.
    InitApplication();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    struct Case {
        const char *file;
        const char *context;
        const char *text;
    };
    const Case cases[] = {
        {"qtbase_de.qm", "QLineEdit", "&Undo"},
        {"qtwebengine_de.qm", "QWebEnginePage", "Close Page"},
        {"qscintilla_de.qm", "QsciScintilla", "&Undo"},
    };
    int checked = 0;
    for (const Case &c : cases) {
        if (!QFile::exists(folder + QLatin1Char('/') + QLatin1String(c.file)))
            continue;
        ++checked;
        EXPECT_NE(QCoreApplication::translate(c.context, c.text), QLatin1String(c.text)) << c.file;
    }
    if (!checked)
        GTEST_SKIP() << "no Qt translations installed";
}
