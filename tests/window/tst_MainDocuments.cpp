// The catalogue document commands through the main window: New, Open,
// Save with backup, Save As, recent files and the failed open.
#include "MainWindowFixture.h"

#include "core/AppDir.h"
#include "core/Exception.h"
#include "window/TMainActions.h"
#include "window/TRecentFiles.h"
#include "window/card/TMovieFrame.h"
#include "window/grid/TListGrid.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {
QStringList titlesOf(const QString &path)
{
    TMovieList list;
    list.LoadFromFile(path);
    QStringList out;
    for (const TMoviePtr &m : list)
        out << m->Titel();
    return out;
}
}

TEST_F(MainWindowTest, OpenEditSaveRoundTripThroughTheWindow)
{
    const QString a = writeCatalog("filme.qxc", {{1, "Alien", "Meier"}, {2, "Brazil", ""}});
    TfrmMain *m = start();
    ASSERT_TRUE(m);
    Settings()->Folders[0].Kind = fkRemember;

    openDlg->picks = {a};
    m->Actions->Action("ActionCatalogOpen")->trigger();
    EXPECT_EQ(openDlg->runs, 1);
    EXPECT_TRUE(openDlg->lastProposed.isEmpty());
    EXPECT_EQ(m->windowTitle(), "vividReelstacker 2.0.0 - " + a);
    ASSERT_EQ(m->MovieList->Count(), 2);
    EXPECT_EQ(m->asgListe->FilmRowCount(), 2);
    EXPECT_TRUE(m->gbListe->title().startsWith("Gesamt: 2 Filme"));
    ASSERT_TRUE(m->CurrentMovie());
    EXPECT_EQ(m->CurrentMovie()->Titel(), "Alien");
    EXPECT_EQ(m->MovieFrame->edtTitel->text(), "Alien");
    EXPECT_EQ(m->TBMRUList1->Items().value(0), a);
    EXPECT_EQ(QDir::fromNativeSeparators(Settings()->Folders[0].Path), QDir::fromNativeSeparators(dir));
    EXPECT_TRUE(Settings()->Lists[6].Items.contains("Meier"));
    EXPECT_FALSE(m->FileManager->Modified());
    EXPECT_TRUE(box.calls.isEmpty());

    // Edit on the card, save: the card goes into the film, the old file
    // becomes the backup.
    m->MovieFrame->edtTitel->setText("Alien - Das unheimliche Wesen");
    m->FileManager->SetModified(true);
    EXPECT_EQ(m->StatusPanels[1]->text(), "modified");
    Settings()->Backup = true;
    m->Actions->Action("ActionCatalogSave")->trigger();
    EXPECT_EQ(saveDlg->runs, 0) << "a named catalogue is saved without a dialog";
    EXPECT_EQ(saveDlg->DefaultExt, "qxc");
    EXPECT_FALSE(m->FileManager->Modified());
    EXPECT_TRUE(m->StatusPanels[1]->text().isEmpty());
    EXPECT_EQ(titlesOf(a), (QStringList{"Alien - Das unheimliche Wesen", "Brazil"}));
    EXPECT_EQ(titlesOf(dir + "filme.bak"), (QStringList{"Alien", "Brazil"}));
    EXPECT_TRUE(m->gbListe->title().startsWith("Gesamt: 2 Filme"));

    // A second save replaces the old backup by the previous version.
    m->MovieFrame->edtTitel->setText("Alien 1");
    m->ActionCatalogSaveExecute();
    EXPECT_EQ(titlesOf(dir + "filme.bak").value(0), "Alien - Das unheimliche Wesen");
    EXPECT_EQ(titlesOf(a).value(0), "Alien 1");
}

TEST_F(MainWindowTest, AFailedSaveLeavesTheCatalogueAsItWasBesideItsBackup)
{
    const QString a = writeCatalog("voll.qxc", {{1, "Alien", ""}});
    const QByteArray before = TestSupport::readFile(a);
    TfrmMain *m = start();
    Settings()->Backup = true;
    m->FileManager->Open(a);
    ASSERT_TRUE(m->CurrentMovie());
    // A cover larger than the file size limit: the write fails as on a full disk.
    m->CurrentMovie()->Picture = QByteArray(256 * 1024, 'x');
    m->CurrentMovie()->PictureFile = ".jpg";
    m->FileManager->SetModified(true);

    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        m->ActionCatalogSaveExecute();
    } catch (const Exception &) {
        failed = true;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(failed);
    EXPECT_TRUE(m->FileManager->Modified());
    EXPECT_EQ(TestSupport::readFile(a), before) << "the catalogue keeps its name and its bytes";
    EXPECT_EQ(TestSupport::readFile(dir + "voll.bak"), before);
}

TEST_F(MainWindowTest, SavingTextTheFileCannotHoldAsksFirst)
{
    const QString a = writeCatalog("polnisch.qxc", {{1, "Lodz", ""}});
    const QByteArray before = TestSupport::readFile(a);
    TfrmMain *m = start();
    Settings()->Backup = true;
    m->FileManager->Open(a);
    m->MovieFrame->edtTitel->setText(QString::fromUtf8("Łódź"));
    m->FileManager->SetModified(true);

    // "&Nein": nothing is written, not even the backup; the changes stay.
    box.answers = {2};
    m->ActionCatalogSaveExecute();
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls[0].kind, 3);
    EXPECT_EQ(box.calls[0].buttons, (QList<QVariant>{0, 1}));
    EXPECT_TRUE(box.calls[0].text.contains(QString::fromUtf8("Film 1 \"Łódź\": Titel"))) << box.calls[0].text.toStdString();
    EXPECT_EQ(TestSupport::readFile(a), before);
    EXPECT_FALSE(QFile::exists(dir + "polnisch.bak"));
    EXPECT_TRUE(m->FileManager->Modified());

    // "&Ja": saved as the file can hold it.
    box.answers = {1};
    m->ActionCatalogSaveExecute();
    EXPECT_EQ(box.calls.size(), 2);
    EXPECT_EQ(titlesOf(a), QStringList{QString::fromUtf8("?ód?")});
    EXPECT_FALSE(m->FileManager->Modified());

    // Text the file holds asks nothing.
    m->MovieFrame->edtTitel->setText(QString::fromUtf8("Müde"));
    m->ActionCatalogSaveExecute();
    EXPECT_EQ(box.calls.size(), 2);
}

TEST_F(MainWindowTest, SaveWithoutBackupOptionLeavesNoBakFile)
{
    const QString a = writeCatalog("ohne.qxc", {{1, "Alien", ""}});
    TfrmMain *m = start();
    Settings()->Backup = false;
    m->FileManager->Open(a);
    m->ActionCatalogSaveExecute();
    EXPECT_FALSE(QFile::exists(dir + "ohne.bak"));
    EXPECT_EQ(titlesOf(a), QStringList{"Alien"});
}

TEST_F(MainWindowTest, SaveOfAnUnnamedCatalogue)
{
    TfrmMain *m = start();
    m->FileManager->SetModified(true);
    // Cancelled: nothing changes.
    m->ActionCatalogSaveExecute();
    EXPECT_EQ(saveDlg->runs, 1);
    EXPECT_EQ(saveDlg->lastDefaultExt, "qxc");
    EXPECT_EQ(saveDlg->lastInitialDir, Settings()->Folders[0].GetPath());
    EXPECT_TRUE(m->FileManager->Modified());
    EXPECT_TRUE(m->windowTitle().endsWith("<untitled>"));

    // Chosen: written in the catalogue format whatever the extension.
    saveDlg->picks = {dir + "neu.xml"};
    m->ActionCatalogSaveAsExecute();
    EXPECT_EQ(m->windowTitle(), "vividReelstacker 2.0.0 - " + dir + "neu.xml");
    EXPECT_FALSE(m->FileManager->Modified());
    EXPECT_TRUE(TestSupport::readFile(dir + "neu.xml").startsWith(" QX20 Reelstacker 2.0.x "));
    // Save As proposes the file name without its folder.
    saveDlg->picks = {QString()};
    m->ActionCatalogSaveAsExecute();
    EXPECT_EQ(saveDlg->lastProposed, "neu.xml");
    EXPECT_EQ(saveDlg->lastDefaultExt, "xml");
}

// "meine" typed into the save dialog becomes "meine.qxc", also when the
// open catalogue is called "FILME.QXC"; the open dialog lists catalogues
// whose extension is written either way.
TEST_F(MainWindowTest, ExtensionsAreLowerCaseAndOpenListsBothCases)
{
    const QString upper = writeCatalog("FILME.QXC", {{1, "Alien", ""}});
    TfrmMain *m = start();
    openDlg->picks = {upper};
    m->ActionCatalogOpenExecute();
    EXPECT_EQ(openDlg->lastFilter, "Reelstacker Datenbank (*.qxc)|*.qxc;*.QXC");
    ASSERT_EQ(m->FileManager->FileName(), upper);
    EXPECT_EQ(m->MovieList->Count(), 1);

    // A dialog that adds the default extension as Qt's does.
    struct AddingDialog : IFileDialog {
        QString typed;
        bool Execute() override
        {
            FileName = typed + QLatin1Char('.') + DefaultExt;
            return true;
        }
    };
    auto save = std::make_unique<AddingDialog>();
    save->typed = dir + "meine";
    m->FileManager->SetSaveDialog(std::move(save));
    m->ActionCatalogSaveAsExecute();
    EXPECT_EQ(m->FileManager->FileName(), dir + "meine.qxc");
    EXPECT_TRUE(QFile::exists(dir + "meine.qxc"));
    EXPECT_FALSE(QFile::exists(dir + "meine.QXC"));
}

TEST_F(MainWindowTest, SaveAsFromTheCardLeavesTheCatalogueUnmodified)
{
    // The save dialog is a window of its own: the focus goes from the card
    // into it, leaves it when it closes, and comes back to the card when the
    // main window is active again. That return is no edit.
    struct FocusTakingDialog : IFileDialog {
        QWidget *card = nullptr;
        QString pick;
        bool Execute() override
        {
            QWidget dialog;
            auto *edit = new QLineEdit(&dialog);
            emit qApp->focusChanged(card, edit);
            emit qApp->focusChanged(edit, nullptr);
            FileName = pick;
            return true;
        }
    };
    TfrmMain *m = start();
    m->ActionCatalogNewExecute();
    m->Actions->Action("ActionMovieAdd")->trigger();
    QLineEdit *title = m->MovieFrame->edtTitel;
    emit qApp->focusChanged(m->asgListe, title);
    title->setText("Zardoz");
    EXPECT_TRUE(m->FileManager->Modified());

    auto dialog = std::make_unique<FocusTakingDialog>();
    dialog->card = title;
    dialog->pick = dir + "neu.qxc";
    m->FileManager->SetSaveDialog(std::move(dialog));
    m->ActionCatalogSaveAsExecute();
    emit qApp->focusChanged(nullptr, title);

    EXPECT_FALSE(m->FileManager->Modified());
    EXPECT_TRUE(m->StatusPanels[1]->text().isEmpty());
    EXPECT_EQ(titlesOf(dir + "neu.qxc"), QStringList{"Zardoz"});
    // New asks nothing: there is nothing left to save.
    m->ActionCatalogNewExecute();
    EXPECT_TRUE(box.calls.isEmpty());

    // Entering a card page from the list is still an edit.
    emit qApp->focusChanged(title, m->asgListe);
    emit qApp->focusChanged(m->asgListe, title);
    EXPECT_TRUE(m->FileManager->Modified());
}

TEST_F(MainWindowTest, OpenOfAForeignFileEndsInAnEmptyUnnamedCatalogue)
{
    const QString ok = writeCatalog("gut.qxc", {{1, "Alien", ""}});
    const QString bad = dir + "fremd.qxc";
    TestSupport::writeFile(bad, QByteArray("Dies ist keine Katalogdatei, sondern nur ein Text.\n"));
    TfrmMain *m = start();
    Settings()->Folders[0].Kind = fkRemember;
    m->FileManager->Open(ok);
    ASSERT_EQ(m->MovieList->Count(), 1);

    openDlg->picks = {bad};
    m->ActionCatalogOpenExecute();
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls.first().text, "Die Datei \"" + bad
                                          + "\" kann nicht geladen werden: Die Datei-Version konnte nicht erkannt werden.");
    EXPECT_EQ(box.calls.first().kind, 1);
    EXPECT_EQ(box.calls.first().buttons, QList<QVariant>{2});
    EXPECT_EQ(m->windowTitle(), "vividReelstacker 2.0.0 - <untitled>");
    ASSERT_TRUE(m->MovieList);
    EXPECT_EQ(m->MovieList->Count(), 0);
    EXPECT_EQ(m->pgcKartei->currentIndex(), 0);
    EXPECT_FALSE(m->TBMRUList1->Items().contains(bad));
    EXPECT_TRUE(Settings()->Folders[0].Path.isEmpty()) << "a remembering folder forgets its path";
    EXPECT_TRUE(m->gbListe->title().startsWith("Gesamt: 0 Filme"));
}

TEST_F(MainWindowTest, DamagedCatalogueIsReportedAndItsSaveAsksFirst)
{
    const QString path = writeCatalog("kaputt.qxc", {{1, "Alien", ""}, {2, "Brazil", ""}, {3, "Casablanca", ""}});
    QByteArray bytes = TestSupport::readFile(path);
    bytes.chop(3); // the last record is cut short
    TestSupport::writeFile(path, bytes);
    TfrmMain *m = start();

    openDlg->picks = {path};
    m->ActionCatalogOpenExecute();
    ASSERT_EQ(m->MovieList->Count(), 2);
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_EQ(box.calls.first().text, "Die Datei \"" + path
                                          + "\" ist beschädigt. Es wurden nur 2 Filme gelesen, der Rest der Datei "
                                            "konnte nicht gelesen werden.");
    EXPECT_EQ(box.calls.first().kind, 0);

    // Declining the question keeps the file as it is and the catalogue modified.
    m->FileManager->SetModified(true);
    box.answers = {2};
    m->ActionCatalogSaveExecute();
    ASSERT_EQ(box.calls.size(), 2);
    EXPECT_EQ(box.calls[1].kind, 3);
    EXPECT_TRUE(box.calls[1].text.contains("nicht vollständig geladen"));
    EXPECT_EQ(TestSupport::readFile(path), bytes);
    EXPECT_TRUE(m->FileManager->Modified());

    // Agreeing saves what was read, and the next save asks no more.
    box.answers = {1};
    m->ActionCatalogSaveExecute();
    EXPECT_EQ(box.calls.size(), 3);
    EXPECT_EQ(titlesOf(path), (QStringList{"Alien", "Brazil"}));
    EXPECT_FALSE(m->FileManager->Modified());
    m->FileManager->SetModified(true);
    m->ActionCatalogSaveExecute();
    EXPECT_EQ(box.calls.size(), 3);

    // One film read: the message counts it in the singular.
    const QString one = writeCatalog("eins.qxc", {{1, "Alien", ""}, {2, "Brazil", ""}});
    QByteArray oneBytes = TestSupport::readFile(one);
    oneBytes.chop(1);
    TestSupport::writeFile(one, oneBytes);
    m->FileManager->SetModified(false);
    openDlg->picks = {one};
    m->ActionCatalogOpenExecute();
    ASSERT_EQ(box.calls.size(), 4);
    EXPECT_TRUE(box.calls[3].text.contains("Es wurde nur 1 Film gelesen, der Rest")) << box.calls[3].text.toStdString();
}

TEST_F(MainWindowTest, BorrowersAreCollectedOnceIgnoringCase)
{
    const QString a = writeCatalog("leih.qxc", {{1, "A", "Meier"}, {2, "B", "meier"}, {3, "C", "Schulz"},
                                                {4, "D", "SCHULZ"}, {5, "E", ""}});
    TfrmMain *m = start(false);
    Settings()->Lists[6].Items = QStringList{"MEIER"};
    m->show();
    m->FileManager->Open(a);
    EXPECT_EQ(Settings()->Lists[6].Items, (QStringList{"MEIER", "Schulz"}));
}

TEST_F(MainWindowTest, NewWithoutChangesAsksNothing)
{
    const QString a = writeCatalog("a.qxc", {{1, "Alien", ""}});
    TfrmMain *m = start();
    m->FileManager->Open(a);
    m->Actions->Action("ActionCatalogNew")->trigger();
    EXPECT_TRUE(box.calls.isEmpty());
    EXPECT_EQ(m->windowTitle(), "vividReelstacker 2.0.0 - <untitled>");
    EXPECT_TRUE(m->StatusPanels[1]->text().isEmpty());
    EXPECT_EQ(m->MovieList->Count(), 0);
    EXPECT_EQ(m->asgListe->FilmRowCount(), 0);
    EXPECT_EQ(m->CurrentMovie(), nullptr);
    // Clicking the empty row changes nothing.
    m->asgListeClickCell(1, 0);
    EXPECT_EQ(m->CurrentMovie(), nullptr);
}

TEST_F(MainWindowTest, RecentFileWithCancelledQuestionOnlyMovesTheCurrentName)
{
    const QString a = writeCatalog("a.qxc", {{1, "Alien", ""}});
    const QString b = writeCatalog("b.qxc", {{1, "Brazil", ""}});
    TfrmMain *m = start();
    m->FileManager->Open(b);
    m->FileManager->Open(a);
    m->ActionCatalogNewExecute();
    m->FileManager->Open(b);
    // Recent: b, a. Open b again from the list order a first:
    m->TBMRUList1->SetItems({a, b});
    m->FileManager->SetModified(true);
    box.answers = {3};
    ASSERT_GE(m->TBMRUList1->MenuActions().size(), 2);
    m->TBMRUList1->MenuActions().at(0)->trigger();   // a
    EXPECT_EQ(m->FileManager->FileName(), b);
    EXPECT_TRUE(m->FileManager->Modified());
    EXPECT_EQ(m->TBMRUList1->Items(), (QStringList{b, a}));

    // Answered "&Nein": a is opened; the folder setting is not touched.
    Settings()->Folders[0].Kind = fkRemember;
    Settings()->Folders[0].Path = "/anderswo/";
    box.answers = {2};
    m->TBMRUList1->MenuActions().at(1)->trigger();   // a
    EXPECT_EQ(m->FileManager->FileName(), a);
    EXPECT_EQ(m->MovieList->Count(), 1);
    EXPECT_EQ(m->TBMRUList1->Items(), (QStringList{a, b}));
    EXPECT_EQ(Settings()->Folders[0].Path, "/anderswo/");
}

TEST_F(MainWindowTest, DeletedRecentFileGivesAnErrorAndStaysInTheList)
{
    const QString a = writeCatalog("weg.qxc", {{1, "Alien", ""}});
    TfrmMain *m = start();
    m->FileManager->Open(a);
    m->ActionCatalogNewExecute();
    QFile::remove(a);
    ASSERT_EQ(m->TBMRUList1->Items(), QStringList{a});
    m->TBMRUList1->MenuActions().at(0)->trigger();
    ASSERT_EQ(box.calls.size(), 1);
    EXPECT_TRUE(box.calls.first().text.startsWith("Die Datei \"" + a + "\" kann nicht geladen werden: "));
    EXPECT_EQ(m->MovieList->Count(), 0);
    EXPECT_TRUE(m->FileManager->FileName().isEmpty());
    EXPECT_EQ(m->TBMRUList1->Items(), QStringList{a});
}

TEST_F(MainWindowTest, RecentFilesKeepTheLimitOfTheSettings)
{
    TfrmMain *m = start(false);
    Settings()->RecentFiles = 2;
    Settings()->MRUFiles = {"/1.qxc", "/2.qxc", "/3.qxc"};
    m->show();
    EXPECT_EQ(m->TBMRUList1->Items(), (QStringList{"/1.qxc", "/2.qxc"}));
    EXPECT_EQ(m->TBMRUList1->MenuActions().size(), 2);
}

TEST_F(MainWindowTest, FailedSaveIsReportedAndKeepsTheCatalogueModified)
{
    TfrmMain *m = start();
    m->FileManager->SetModified(true);
    saveDlg->picks = {dir + "fehlt/gibtsnicht/neu.qxc"};
    m->Actions->Action("ActionCatalogSave")->trigger();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_FALSE(warnings.first().isEmpty());
    EXPECT_TRUE(m->FileManager->Modified());
    EXPECT_EQ(m->StatusPanels[1]->text(), "modified");
}

TEST_F(MainWindowTest, CardIsStoredWhenTheListPageIsShownAgain)
{
    const QString a = writeCatalog("k.qxc", {{1, "Alien", ""}, {2, "Brazil", ""}});
    TfrmMain *m = start();
    m->FileManager->Open(a);
    m->pgcKartei->setCurrentIndex(1);
    m->MovieFrame->edtTitel->setText("Zardoz");
    m->pgcKartei->setCurrentIndex(0);
    EXPECT_EQ(m->MovieList->FindByNumber(1)->Titel(), "Zardoz");
    // The grid was refilled and keeps its sort by number.
    EXPECT_EQ(m->asgListe->Cells(m->ColumnOf("Titel"), 1), "Zardoz");

    // Selecting another row stores the card into the old film first.
    m->MovieFrame->edtTitel->setText("Zardoz 2");
    m->asgListeClickCell(2, 0);
    EXPECT_EQ(m->MovieList->FindByNumber(1)->Titel(), "Zardoz 2");
    EXPECT_EQ(m->CurrentMovie()->Titel(), "Brazil");
    // The header is no number: the current film stays.
    m->asgListeClickCell(0, 0);
    EXPECT_EQ(m->CurrentMovie()->Titel(), "Brazil");
    // A click beside the rows deselects.
    m->asgListeClick(-1, -1);
    EXPECT_EQ(m->CurrentMovie(), nullptr);
}

TEST_F(MainWindowTest, StoreIfModifiedOnlyStoresAModifiedCatalogue)
{
    const QString a = writeCatalog("m.qxc", {{1, "Alien", ""}});
    TfrmMain *m = start();
    m->FileManager->Open(a);
    m->MovieFrame->edtTitel->setText("Anders");
    m->StoreCurrentMovieIfModified();
    EXPECT_EQ(m->CurrentMovie()->Titel(), "Alien");
    m->FileManager->SetModified(true);
    m->StoreCurrentMovieIfModified();
    EXPECT_EQ(m->CurrentMovie()->Titel(), "Anders");
    EXPECT_EQ(m->StoreCurrentMovie(nullptr), -1);
}

TEST_F(MainWindowTest, AddedFilmIsShownOnTheCardAndInTheGridAfterwards)
{
    TfrmMain *m = start();
    ASSERT_TRUE(m->Actions->Action("ActionMovieAdd")->isEnabled());
    m->Actions->Action("ActionMovieAdd")->trigger();
    ASSERT_EQ(m->MovieList->Count(), 1);
    ASSERT_TRUE(m->CurrentMovie());
    EXPECT_EQ(m->CurrentMovie()->Nummer, 1);
    EXPECT_EQ(m->pgcKartei->currentIndex(), 1);
    EXPECT_TRUE(m->FileManager->Modified());
    m->MovieFrame->edtTitel->setText("Metropolis");
    m->pgcKartei->setCurrentIndex(0);
    EXPECT_EQ(m->asgListe->FilmRowCount(), 1);
    EXPECT_EQ(m->asgListe->Cells(m->ColumnOf("Titel"), 1), "Metropolis");
    EXPECT_TRUE(m->gbListe->title().startsWith("Gesamt: 1 Film "));
}

TEST_F(MainWindowTest, IndexBarAndSearchFilterTheGridAndSurviveStoringTheCard)
{
    const QString a = writeCatalog("f.qxc", {{1, "Alien", ""}, {2, "Brazil", ""}, {3, "bambi", ""}, {4, "2001", ""}});
    TfrmMain *m = start();
    m->FileManager->Open(a);
    EXPECT_EQ(m->Actions->cbFilterColumn->currentText(), "Titel");
    EXPECT_EQ(m->Actions->cbFilterOp->currentText(), "=");
    EXPECT_EQ(m->Actions->edtFilter->placeholderText(), "Suchbegriff");
    ASSERT_EQ(m->Actions->IndexButtons.size(), 29);

    m->pgcKartei->setCurrentIndex(1);
    m->Actions->IndexButtons.at(3)->trigger();   // "B"
    EXPECT_EQ(m->pgcKartei->currentIndex(), 0) << "A, B and C show the list";
    EXPECT_EQ(m->asgListe->FilmRowCount(), 2);
    // Storing the card refills the grid; the filter stays in force.
    m->asgListeClickCell(1, 0);
    m->StoreCurrentMovie(m->CurrentMovie());
    EXPECT_EQ(m->asgListe->FilmRowCount(), 2);
    EXPECT_TRUE(m->gbListe->title().startsWith("Gesamt: 4 Filme")) << "the totals count the whole catalogue";

    m->Actions->edtFilter->setText("LIE");
    EXPECT_EQ(m->asgListe->FilmRowCount(), 1);
    EXPECT_EQ(m->asgListe->Cells(m->ColumnOf("Titel"), 1), "Alien");

    m->Actions->IndexButtons.at(0)->trigger();   // "Alle"
    EXPECT_EQ(m->asgListe->FilmRowCount(), 4);
}

// On a fresh start the hint in the search box must not become part of what
// the user types: clicking into the box and typing searches for the typed
// text alone.
TEST_F(MainWindowTest, TypingIntoTheFreshSearchBoxSearchesForTheTypedText)
{
    const QString a = writeCatalog("s.qxc", {{1, "Alien", ""}, {2, "Brazil", ""}, {3, "Aliens", ""}});
    TfrmMain *m = start();
    m->FileManager->Open(a);
    QLineEdit *edit = m->Actions->edtFilter;
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    QTest::keyClicks(edit, "alien");
    EXPECT_EQ(edit->text(), "alien");
    EXPECT_EQ(m->asgListe->FilmRowCount(), 2);
    QTest::keyClicks(edit, "s");
    EXPECT_EQ(m->asgListe->FilmRowCount(), 1);
    EXPECT_EQ(m->asgListe->Cells(m->ColumnOf("Titel"), 1), "Aliens");
}

TEST_F(MainWindowTest, CoverLeavesTheCardWithItsFilmOrCatalogue)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    TMovieList list;
    TMovie *film = list.AddNew();
    film->Nummer = 1;
    film->SetTitel("Alien");
    film->Picture = buffer.data();
    film->PictureFile = ".png";
    const QString path = dir + "cover.qxc";
    list.SaveToFile(path);

    TfrmMain *m = start();
    QLabel *cover = m->MovieFrame->imgCover;
    m->FileManager->Open(path);
    EXPECT_FALSE(cover->pixmap().isNull());
    m->ActionCatalogNewExecute();
    EXPECT_TRUE(cover->pixmap().isNull()) << "a new catalogue shows no cover of the old one";

    m->FileManager->Open(path);
    ASSERT_FALSE(cover->pixmap().isNull());
    Settings()->ConfirmDelete = false;
    m->asgListe->SelectRow(1);
    m->Actions->Action("ActionMovieDelete")->trigger();
    EXPECT_EQ(m->MovieList->Count(), 0);
    EXPECT_EQ(m->CurrentMovie(), nullptr);
    EXPECT_TRUE(cover->pixmap().isNull()) << "the deleted film's cover is gone from the card";
}

TEST_F(MainWindowTest, RefilledGridKeepsItsCurrentRowForTheRowCommands)
{
    const QString a = writeCatalog("reihe.qxc", {{1, "Alien", ""}, {2, "Brazil", ""}, {3, "Casablanca", ""}});
    TfrmMain *m = start();
    m->FileManager->Open(a);
    EXPECT_EQ(m->asgListe->Row(), 1) << "the first row is current after opening";

    m->asgListe->SelectRow(2);
    m->asgListeClickCell(2, 0);
    ASSERT_EQ(m->CurrentMovie()->Titel(), "Brazil");
    // To the card and back: the card is stored and the grid refilled.
    m->pgcKartei->setCurrentIndex(1);
    m->pgcKartei->setCurrentIndex(0);
    EXPECT_EQ(m->asgListe->Row(), 2);

    // Sorted by title, a renamed film takes the current row with it.
    m->asgListe->ClickSort(m->ColumnOf("Titel"));
    m->asgListe->SelectRow(1);
    m->asgListeClickCell(1, 0);
    ASSERT_EQ(m->CurrentMovie()->Titel(), "Alien");
    m->MovieFrame->edtTitel->setText("Zardoz");
    m->StoreCurrentMovie(m->CurrentMovie());
    EXPECT_EQ(m->asgListe->Row(), 3);
    EXPECT_EQ(m->asgListe->Cells(m->ColumnOf("Titel"), 3), "Zardoz");
    m->MovieFrame->edtTitel->setText("Alien");
    m->StoreCurrentMovie(m->CurrentMovie());
    m->asgListe->ClickSort(m->ColumnOf("Nummer"));
    m->asgListe->SelectRow(2);
    m->asgListeClickCell(2, 0);

    // So deleting takes the film the user chose, not nothing.
    Settings()->ConfirmDelete = false;
    m->Actions->Action("ActionMovieDelete")->trigger();
    ASSERT_EQ(m->MovieList->Count(), 2);
    EXPECT_EQ(m->MovieList->FindByNumber(2), nullptr);
    // The deleted row was the last but one: the current row stays in place.
    EXPECT_EQ(m->asgListe->Row(), 2);
    EXPECT_EQ(m->CurrentMovie()->Titel(), "Alien") << "the first row is clicked after deleting";

    m->ActionCatalogNewExecute();
    EXPECT_EQ(m->asgListe->Row(), 0);
}

TEST_F(MainWindowTest, ShowingTheCardIsNoEdit)
{
    const QString a = writeCatalog("fokus.qxc", {{1, "Alien", ""}, {2, "Brazil", ""}});
    TfrmMain *m = start();
    m->FileManager->Open(a);
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    m->asgListe->setFocus();
    ASSERT_TRUE(m->asgListe->hasFocus());
    ASSERT_FALSE(m->FileManager->Modified());

    // Double click on a row: the card page comes up without marking anything.
    m->asgListeDblClickCell(2, 0);
    QApplication::processEvents();
    EXPECT_EQ(m->pgcKartei->currentIndex(), 1);
    EXPECT_FALSE(m->FileManager->Modified()) << "focus now in " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "-");

    // A click on the tab of the card with the focus in the grid: no edit either.
    m->pgcKartei->setCurrentIndex(0);
    m->asgListe->setFocus();
    QTabBar *tabs = m->pgcKartei->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(m->pgcKartei->currentIndex(), 1);
    EXPECT_FALSE(m->FileManager->Modified());

    // Clicking into the card is an edit.
    m->MovieFrame->edtTitel->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(m->FileManager->Modified());

    // Back to the list and to the card again: the card does not take the
    // focus back by itself.
    m->FileManager->SetModified(false);
    m->pgcKartei->setCurrentIndex(0);
    m->pgcKartei->setCurrentIndex(1);
    EXPECT_FALSE(m->FileManager->Modified());
}

TEST_F(MainWindowTest, DropDownListsFollowTheOpenedCatalogueAndTakeTypedValues)
{
    TMovieList list;
    const char *states[] = {"gesehen", "neu", "Gesehen", ""};
    for (int i = 0; i < 4; ++i) {
        TMovie *film = list.AddNew();
        film->Nummer = i + 1;
        film->SetTitel(QStringLiteral("Film %1").arg(i + 1));
        film->SetStatus(QString::fromLatin1(states[i]));
    }
    const QString path = dir + "listen.qxc";
    list.SaveToFile(path);

    TfrmMain *m = start(false);
    TListSetting &codecs = Settings()->Lists[0];
    codecs.Items = QStringList{"XviD", "DivX"};
    codecs.AutoAdd = true;
    codecs.Sorted = true;
    TListSetting &status = Settings()->Lists[5];
    status.Items = QStringList{"aus den Einstellungen"};
    status.UseCatalogValues = true;
    m->show();
    EXPECT_EQ(m->MovieFrame->cbStatus->count(), 0) << "no catalogue values yet";

    m->FileManager->Open(path);
    QStringList shown;
    for (int i = 0; i < m->MovieFrame->cbStatus->count(); ++i)
        shown << m->MovieFrame->cbStatus->itemText(i);
    // Each status once, the first form met of those differing only in case.
    EXPECT_EQ(shown, (QStringList{"gesehen", "neu"}));
    EXPECT_FALSE(m->FileManager->Modified()) << "filling the lists is no edit";

    // Typed values: a new codec joins the list in sorted place, a known one
    // in other case does not; a new status joins only the box.
    ASSERT_TRUE(m->CurrentMovie());
    m->MovieFrame->cbCodec->setEditText("h264");
    m->MovieFrame->cbStatus->setEditText("verliehen");
    m->StoreCurrentMovie(m->CurrentMovie());
    EXPECT_EQ(m->CurrentMovie()->Codec(), "h264");
    EXPECT_EQ(codecs.Items, (QStringList{"DivX", "h264", "XviD"}));
    EXPECT_EQ(status.Items, QStringList{"aus den Einstellungen"});
    EXPECT_GE(m->MovieFrame->cbStatus->findText("verliehen"), 0);
    m->MovieFrame->cbCodec->setEditText("xvid");
    m->StoreCurrentMovie(m->CurrentMovie());
    EXPECT_EQ(codecs.Items.size(), 3);
}

TEST_F(MainWindowTest, RightClickSelectsARowOrDeselectsBesideTheRows)
{
    const QString a = writeCatalog("rechts.qxc", {{1, "Alien", ""}, {2, "Brazil", ""}});
    TfrmMain *m = start();
    m->FileManager->Open(a);
    QAction *del = m->Actions->Action("ActionMovieDelete");

    // On a row: the row becomes current and its film goes on the card.
    m->MovieFrame->edtTitel->setText("Alien 2");
    m->asgListeRightClickCell(2, 3);
    m->Actions->popListe->hide();
    EXPECT_EQ(m->asgListe->Row(), 2);
    EXPECT_TRUE(m->asgListe->SelectionFrame());
    ASSERT_TRUE(m->CurrentMovie());
    EXPECT_EQ(m->CurrentMovie()->Titel(), "Brazil");
    EXPECT_EQ(m->MovieList->FindByNumber(1)->Titel(), "Alien 2") << "the card went into the film first";
    EXPECT_TRUE(del->isEnabled());

    // Beside the rows: the card is stored, no film is current, nothing to delete.
    m->MovieFrame->edtTitel->setText("Brazil 2");
    m->asgListeRightClickCell(-1, -1);
    m->Actions->popListe->hide();
    EXPECT_EQ(m->CurrentMovie(), nullptr);
    EXPECT_FALSE(m->asgListe->SelectionFrame());
    EXPECT_EQ(m->MovieList->FindByNumber(2)->Titel(), "Brazil 2");
    EXPECT_FALSE(del->isEnabled());
    EXPECT_TRUE(m->Actions->Action("ActionMovieAdd")->isEnabled());
    // The film information commands work without a current film.
    EXPECT_TRUE(m->Actions->Action("ActionMovieScript")->isEnabled());

    // A left click on a cell enables deleting again.
    m->asgListeClick(1, 0);
    EXPECT_TRUE(del->isEnabled());
}

TEST_F(MainWindowTest, SwitchingTheCardsOwnPagesIsNoEdit)
{
    const QString a = writeCatalog("seiten.qxc", {{1, "Alien", ""}});
    TfrmMain *m = start();
    m->FileManager->Open(a);
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    m->pgcKartei->setCurrentIndex(1);
    QTabWidget *pages = m->MovieFrame->PageControl1;
    pages->setCurrentIndex(0);

    // An edit on the first page, then the catalogue is saved.
    m->MovieFrame->edtLaenge->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(m->MovieFrame->edtLaenge->hasFocus());
    ASSERT_TRUE(m->FileManager->Modified());
    m->FileManager->SetModified(false);

    // Another page of the card, by the program and by a click on its tab:
    // the focus does not wander into that page's panel.
    pages->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_FALSE(m->FileManager->Modified());
    m->MovieFrame->edtRegie->setFocus();
    m->FileManager->SetModified(false);
    pages->setCurrentIndex(0);
    m->MovieFrame->edtRegie->setFocus();
    m->FileManager->SetModified(false);
    QTabBar *tabs = pages->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    EXPECT_EQ(pages->currentIndex(), 2);
    EXPECT_FALSE(m->FileManager->Modified());

    // Clicking into the page's fields still is an edit.
    m->MovieFrame->edtUntertitel->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(m->FileManager->Modified());
}
