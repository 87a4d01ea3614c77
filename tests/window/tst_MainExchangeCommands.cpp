// The data-exchange commands as the user reaches them in the running main
// window: import, loans, export and print, each with its window driven while
// it runs modally, and the marking of films for printing.
#include "MainWindowFixture.h"

#include "core/AppDir.h"
#include "core/TSettings.h"
#include "exchange/TCellTableModel.h"
#include "exchange/TfrmExport.h"
#include "exchange/TfrmImport.h"
#include "exchange/TfrmLoan.h"
#include "exchange/TfrmPrint.h"
#include "report/TfrMemoView.h"
#include "report/TfrPreparedPages.h"
#include "report/TfrReport.h"
#include "window/TMainActions.h"
#include "window/card/TMovieFrame.h"
#include "window/grid/TListGrid.h"
#include "kit/TZubButtonEdit.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTabWidget>

#include <cmath>
#include <iterator>

using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// Fixture for the exchange tests: startWith writes the given films as a catalogue under the test
// folder, opens it in the started main window and brings the first film row onto the card, while
// trigger fires the action registered under the given name, so the whenModal handler must be
// installed before it.
class MainExchangeTest : public MainWindowTest
{
protected:
    // Opens a catalogue of the films; the first row's film is on the card.
    TfrmMain *startWith(const QList<Film> &films)
    {
        // Kept in the member so tests can compare it with the CatalogFileName each dialog
        // receives.
        catalog = writeCatalog(QStringLiteral("austausch.qxc"), films);
        TfrmMain *m = start();
        m->FileManager->Open(catalog);
        // Grid rows count from 1 and the first argument is the row, so this is the first film, as
        // the later click on row 2 for "another row" also relies on.
        m->asgListeClickCell(1, 0);
        return m;
    }
    void trigger(const char *action) { w->Actions->Action(QLatin1String(action))->trigger(); }
    // Each entry is "number title" in list order, so one comparison checks numbering and order
    // together.
    QStringList titles() const
    {
        QStringList out;
        for (const TMoviePtr &m : *w->MovieList)
            out << QString::number(m->Nummer) + QLatin1Char(' ') + m->Titel();
        return out;
    }

    QString catalog;
};

TEST_F(MainExchangeTest, ImportAppendsTheReadFilmsRenumbered)
{
    QList<Film> films;
    for (int n = 1; n <= 10; ++n)
        films.append({n, QStringLiteral("Film %1").arg(n), QString()});
    TfrmMain *m = startWith(films);
    ASSERT_FALSE(m->FileManager->Modified());
    const QString csv = dir + QStringLiteral("neu.csv");
    // The CSV numbers 1 and 2 clash with existing films and 0 is below all of them, so none of
    // them can be kept.
    writeFile(csv, "1;Eins\n2;Zwei\n0;Null\n");

    QString givenCatalog;
    whenModal<TfrmImport>([&](TfrmImport *dlg) {
        givenCatalog = dlg->CatalogFileName;
        // Column 0 of the CSV is mapped to Nummer and column 1 to Titel before btn3Click runs the
        // import.
        dlg->pcImport->setCurrentIndex(TfrmImport::TabCsv);
        dlg->feImportFile->SetText(csv);
        dlg->asgImportCSVComboChange(0, QStringLiteral("Nummer"));
        dlg->asgImportCSVComboChange(1, QStringLiteral("Titel"));
        dlg->btn3Click();
    });
    trigger("ActionCatalogImport");

    EXPECT_EQ(givenCatalog, catalog);
    // The three rows are appended after the highest number 10 in order of their own CSV numbers: 0
    // becomes 11, 1 becomes 12, 2 becomes 13.
    ASSERT_EQ(m->MovieList->Count(), 13);
    EXPECT_EQ(m->MovieList->FindByNumber(11)->Titel(), "Null");
    EXPECT_EQ(m->MovieList->FindByNumber(12)->Titel(), "Eins");
    EXPECT_EQ(m->MovieList->FindByNumber(13)->Titel(), "Zwei");
    EXPECT_TRUE(m->FileManager->Modified());
    EXPECT_EQ(m->asgListe->FilmRowCount(), 13);
    // The busy cursor must be restored and no modal window left open once the action returns.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainExchangeTest, ImportClosedWithoutImportingChangesNothing)
{
    TfrmMain *m = startWith({{1, "Alien", "", ""}});
    // The card's edit goes into the film before the window opens.
    m->MovieFrame->edtTitel->setText("Alien 2");
    whenModal<TfrmImport>([](TfrmImport *dlg) { dlg->reject(); });
    trigger("ActionCatalogImport");
    EXPECT_EQ(titles(), QStringList{"1 Alien 2"});
    // Although the film's title changed, closing the window without importing leaves the modified
    // flag clear.
    EXPECT_FALSE(m->FileManager->Modified());
    EXPECT_EQ(m->asgListe->Cells(m->ColumnOf("Titel"), 1), "Alien 2");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainExchangeTest, LoanReachesTheFilmTheCardAndTheBorrowerList)
{
    TfrmMain *m = startWith({{1, "Alien", "", "D1"}, {2, "Brazil", "", ""}});
    // With this setting on, the card's borrower combo is expected sorted below, Adam before Zoe
    // although Adam was added after.
    Settings()->Lists[6].Sorted = true;
    ASSERT_EQ(m->CurrentMovie()->Titel(), "Alien");
    ASSERT_FALSE(m->FileManager->Modified());

    whenModal<TfrmLoan>([](TfrmLoan *dlg) {
        // A new borrower, chosen, then film 1 lent to him.
        for (const char *name : {"Zoe", "Adam"}) {
            // The input prompt is replaced so creating a borrower takes the given name without a
            // real dialog; returning true accepts it.
            dlg->InputQuery = [name](const QString &, const QString &, QString &value) {
                value = QString::fromUtf8(name);
                return true;
            };
            dlg->ActionAusleiherAnlegenExecute();
        }
        // The borrower is chosen by clicking the row whose first cell reads Zoe.
        for (int r = 1; r <= dlg->NameGrid->rowCount(); ++r)
            if (TfrmLoan::GridCell(dlg->NameGrid, 0, r) == "Zoe")
                dlg->asgNamenClickCell(0, r);
        // Right-clicking the movie row whose number cell is "1" picks film 1 for lending.
        for (int r = 1; r <= dlg->MovieGrid->rowCount(); ++r)
            if (TfrmLoan::GridCell(dlg->MovieGrid, 0, r) == "1")
                dlg->asgListeRightClickCell(0, r);
        dlg->ActionFilmeAusleihenExecute();
        // The loan was made before rejecting, so closing by reject must not undo it.
        dlg->reject();
    });
    trigger("ActionProgramLoan");

    TMovie *alien = m->MovieList->FindByNumber(1);
    EXPECT_EQ(alien->VerliehenAn(), "Zoe");
    EXPECT_FALSE(alien->VerliehenSeit().isEmpty());
    EXPECT_TRUE(m->FileManager->Modified());
    // The card shows the loan, and the borrower list came back sorted.
    EXPECT_EQ(m->MovieFrame->cbAusleiher->currentText(), "Zoe");
    QStringList borrowers;
    for (int i = 0; i < m->MovieFrame->cbAusleiher->count(); ++i)
        borrowers << m->MovieFrame->cbAusleiher->itemText(i);
    EXPECT_TRUE(borrowers.contains("Zoe"));
    EXPECT_LT(borrowers.indexOf("Adam"), borrowers.indexOf("Zoe"));
    EXPECT_EQ(m->asgListe->Cells(m->ColumnOf("Verliehen"), 1), "Zoe");

    // Another row: storing the card keeps the film lent.
    m->asgListeClickCell(2, 0);
    EXPECT_EQ(alien->VerliehenAn(), "Zoe");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainExchangeTest, LoanWindowWithoutLoansKeepsTheModifiedFlag)
{
    // Films here are number, title, borrower and medium label; film 1 starts lent to Bob.
    TfrmMain *m = startWith({{1, "Alien", "Bob", ""}});
    whenModal<TfrmLoan>([](TfrmLoan *dlg) { dlg->reject(); });
    trigger("ActionProgramLoan");
    EXPECT_FALSE(m->FileManager->Modified());
    EXPECT_EQ(m->MovieList->FindByNumber(1)->VerliehenAn(), "Bob");
}

TEST_F(MainExchangeTest, ExportWritesTheFileAndLeavesTheCatalogueSortedUnmodified)
{
    // The catalogue is written out of number order, 3, 1, 2.
    TfrmMain *m = startWith({{3, "Casablanca", "", ""}, {1, "Alien", "", ""}, {2, "Brazil", "", ""}});
    const QString target = dir + QStringLiteral("liste.csv");
    const QString folderBefore = QDir::currentPath();
    QString givenCatalog;
    whenModal<TfrmExport>([&](TfrmExport *dlg) {
        givenCatalog = dlg->CatalogFileName;
        // The save dialog is replaced by a fake that picks the target file, so no real file dialog
        // opens.
        dlg->SaveDialogFactory = [target] {
            auto d = std::make_unique<FakeFileDialog>();
            d->picks.push_back(target);
            return std::unique_ptr<IFileDialog>(std::move(d));
        };
        dlg->pgcExport->setCurrentWidget(dlg->tsCSVExport);
        // All columns are removed first so the export has exactly Nummer and Titel; each name must
        // appear once in the list of all columns.
        dlg->sbRemoveAllClick();
        for (const char *column : {"Nummer", "Titel"}) {
            const auto found = dlg->lbAllColumns->findItems(QLatin1String(column), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            dlg->lbAllColumns->setCurrentItem(found.first());
            dlg->sbAddClick();
        }
        dlg->SetSortierungIndex(0);
        // btn3Click reports a successful export by returning true.
        EXPECT_TRUE(dlg->btn3Click());
        dlg->reject();
    });
    trigger("ActionCatalogExport");

    EXPECT_EQ(givenCatalog, catalog);
    const QString text = QString::fromUtf8(readFile(target));
    EXPECT_TRUE(text.contains("Alien")) << qPrintable(text);
    EXPECT_LT(text.indexOf("Alien"), text.indexOf("Casablanca"));
    EXPECT_EQ(titles(), (QStringList{"1 Alien", "2 Brazil", "3 Casablanca"}));
    EXPECT_FALSE(m->FileManager->Modified());
    // The current folder must be unchanged after the save dialog and the export.
    EXPECT_EQ(QDir::currentPath(), folderBefore);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A list template printing each film's title.
void writeTitleTemplate(const QString &fileName)
{
    // One page with a master-data band of height 6 holding a memo that spans 100 by 6 and prints
    // the [Titel] field for each film.
    TfrReport r;
    TfrPage *page = r.AddPage();
    TfrBand *data = page->AddBand(TfrBandType::MasterData, 6);
    auto memo = std::make_unique<TfrMemoView>();
    memo->Rect = QRectF(0, 0, 100, 6);
    memo->Memo = QStringList{QStringLiteral("[Titel]")};
    data->AddObject(std::move(memo));
    r.SaveToFile(fileName);
}

TEST_F(MainExchangeTest, PrintMarksTheFilmsAndListsThoseOfTheCurrentMedium)
{
    // The template is written into the Templates folder, where the print window is expected to
    // find it by the name Titel.
    QDir().mkpath(AppDir() + QStringLiteral("Templates"));
    writeTitleTemplate(AppDir() + QStringLiteral("Templates/Titel.frf"));
    // Films 1 and 2 share label D7, film 3 differs only in case, film 4 has no label; the third
    // field is the borrower.
    TfrmMain *m = startWith({{1, "Alien", "", "D7"},
                             {2, "Aliens", "Bob", "D7"},
                             {3, "Brazil", "", "d7"},
                             {4, "Casablanca", "Carl", ""}});
    // The film of the grid's current row is what counts.
    m->asgListe->SelectRow(1);
    ASSERT_EQ(m->asgListe->Cells(m->ColumnOf("Nummer"), 1), "1");

    QStringList printed;
    QString givenCatalog;
    TMovieList *givenList = nullptr;
    whenModal<TfrmPrint>([&](TfrmPrint *dlg) {
        givenCatalog = dlg->CatalogFileName;
        givenList = dlg->CatalogMovies;
        // Index 2 limits the print to films on the current film's medium.
        dlg->SetMovieIncludeIndex(2); // the current film's medium
        ASSERT_TRUE(dlg->SelectTemplate(QStringLiteral("Titel")));
        dlg->RefreshPreview();
        for (const TMoviePtr &film : *dlg->PrintMovies)
            printed << film->Titel();
        dlg->reject();
    });
    trigger("ActionProgramPrint");

    EXPECT_EQ(givenCatalog, catalog);
    // The print window works on the main window's list object itself, not a separate list.
    EXPECT_EQ(givenList, m->MovieList.get());
    // Only exactly the same label is the same medium.
    EXPECT_EQ(printed, (QStringList{"Alien", "Aliens"}));
    // Expected marks on the main list: only film 1 is current, films 1 and 2 have exactly its
    // label, and films 2 and 4 have a borrower.
    struct Flags {
        int number;
        bool current, sameMedium, lent;
    } expected[] = {{1, true, true, false}, {2, false, true, true}, {3, false, false, false}, {4, false, false, true}};
    for (const Flags &f : expected) {
        const TMovie *film = m->MovieList->FindByNumber(f.number);
        EXPECT_EQ(film->IsCurrent, f.current) << f.number;
        EXPECT_EQ(film->SameMedium, f.sameMedium) << f.number;
        EXPECT_EQ(film->IsLent, f.lent) << f.number;
    }
}

TEST_F(MainExchangeTest, PrintMarkingEdgeCases)
{
    TfrmMain *m = startWith({{1, "Alien", "", ""}, {2, "Brazil", "", ""}});
    // A film without label: it alone is on its medium.
    m->asgListe->SelectRow(2);
    // Films 1 and 2 both have empty labels, yet only the current film 2 is marked as on its
    // medium.
    m->MarkPrintSelection();
    EXPECT_FALSE(m->MovieList->FindByNumber(1)->SameMedium);
    EXPECT_TRUE(m->MovieList->FindByNumber(2)->SameMedium);
    EXPECT_TRUE(m->MovieList->FindByNumber(2)->IsCurrent);

    // An empty catalogue: nothing is current, the print window still opens.
    m->ActionCatalogNewExecute();
    bool opened = false;
    whenModal<TfrmPrint>([&](TfrmPrint *dlg) {
        opened = true;
        dlg->reject();
    });
    trigger("ActionProgramPrint");
    EXPECT_TRUE(opened);
}

// The shipped list by genre totals the lengths exactly as the main window's
// "Gesamtdauer" does, on a catalogue where lengths are written as minutes,
// as hours and in ways neither counts.
TEST_F(MainExchangeTest, GenreListTotalsTheLengthsAsTheMainWindowDoes)
{
    const QString templates = AppDir() + QStringLiteral("Templates/");
    QDir().mkpath(templates);
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(templates + QStringLiteral("Genreliste.frf"));
    ASSERT_TRUE(QFile::copy(TestSupport::sourceDir() + QStringLiteral("/resources/Templates/Genreliste.frf"),
                            templates + QStringLiteral("Genreliste.frf")));
    // A third as h:mm:ss, a third as minutes, the rest of every other kind.
    const char *const odd[] = {"", "unbekannt", "1.005", "7,5", "95min", "1500", " 95", "120 Min.", "0:45", "24:00"};
    // The fixed seed makes every run build the same lengths.
    QRandomGenerator random(7);
    TMovieList list;
    for (int i = 0; i < 300; ++i) {
        TMovie *film = list.AddNew();
        film->Nummer = i + 1;
        film->SetTitel(QStringLiteral("Film %1").arg(i + 1));
        // Every fourth film, 75 of 300, has no genre, leaving the 225 counted in the expected
        // text.
        film->SetGenre(i % 4 == 0 ? QString() : QStringLiteral("Genre %1").arg(i % 4));
        const int minutes = random.bounded(40, 200);
        // Films with i divisible by 3 get h:mm:ss with random seconds, those with remainder 1 get
        // plain minutes for odd i or "N min" for even i, and the rest cycle through the odd
        // strings by i/3.
        if (i % 3 == 0)
            film->SetLaenge(QStringLiteral("%1:%2:%3").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'))
                                .arg(random.bounded(60), 2, 10, QLatin1Char('0')));
        else if (i % 3 == 1)
            film->SetLaenge(i % 2 ? QString::number(minutes) : QStringLiteral("%1 min").arg(minutes));
        else
            film->SetLaenge(QLatin1String(odd[(i / 3) % std::size(odd)]));
    }
    catalog = dir + QStringLiteral("laengen.qxc");
    list.SaveToFile(catalog);
    TfrmMain *m = start();
    m->FileManager->Open(catalog);

    const QRegularExpressionMatch total =
        QRegularExpression(QStringLiteral("Gesamtdauer: (\\d+):(\\d\\d):(\\d\\d) h")).match(m->gbListe->title());
    ASSERT_TRUE(total.hasMatch()) << m->gbListe->title().toStdString();
    // The main window's total "H:MM:SS h" is turned into seconds, e.g. 2:30:00 gives 9000.
    const double seconds = total.captured(1).toDouble() * 3600 + total.captured(2).toDouble() * 60
                         + total.captured(3).toDouble();
    ASSERT_GT(seconds, 0);
    const QLocale german(QLocale::German, QLocale::Germany);
    // From 9000 seconds the expected text reads 150 Min. and, rounding to tenths of an hour via
    // 9000/360 = 25 then /10, "2,5 Std." with German separators.
    const QString expected = QStringLiteral("Gesamt: 300 Filme (225 mit Genre), %1 Min. (%2 Std.)")
                                 .arg(german.toString(qint64(std::llround(seconds / 60))))
                                 .arg(german.toString(std::round(seconds / 360) / 10, 'f', 1));

    QString printed;
    whenModal<TfrmPrint>([&](TfrmPrint *dlg) {
        ASSERT_TRUE(dlg->SelectTemplate(QStringLiteral("Genreliste")));
        // The report pages are read as prepared right after the template is selected; the last
        // memo whose first line starts with "Gesamt:" is taken as the totals line.
        const TfrPreparedPages &pages = dlg->frReport1->PreparedPages();
        for (int p = 0; p < pages.Count(); ++p)
            for (const auto &v : pages.Page(p)->Objects)
                if (v->Memo.value(0).startsWith(QStringLiteral("Gesamt:")))
                    printed = v->Memo.value(0);
        dlg->reject();
    });
    trigger("ActionProgramPrint");
    EXPECT_EQ(printed.toStdString(), expected.toStdString());
}

TEST_F(MainExchangeTest, PrintStoresTheCardOnlyIntoAModifiedCatalogue)
{
    TfrmMain *m = startWith({{1, "Alien", "", ""}});
    m->MovieFrame->edtTitel->setText("Alien 2");
    whenModal<TfrmPrint>([](TfrmPrint *dlg) { dlg->reject(); });
    // While the catalogue is unmodified, opening the print window does not store the card's edit
    // into the film.
    trigger("ActionProgramPrint");
    EXPECT_EQ(m->MovieList->FindByNumber(1)->Titel(), "Alien");

    // Once the catalogue is marked modified, the same, still pending card edit is stored when the
    // print window opens.
    m->FileManager->SetModified(true);
    whenModal<TfrmPrint>([](TfrmPrint *dlg) { dlg->reject(); });
    trigger("ActionProgramPrint");
    EXPECT_EQ(m->MovieList->FindByNumber(1)->Titel(), "Alien 2");
}

} // namespace
