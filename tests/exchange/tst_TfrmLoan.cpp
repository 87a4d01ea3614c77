/*
 * Exercises the loan window TfrmLoan under Google Test by calling its cell handlers and actions
 * directly instead of running it modally. The fixture fills a catalogue of seven films and swaps
 * the message box, plain message and input prompt for scripted fakes that record each call. It
 * then points the window at the catalogue and at a borrower list the window edits in place. A lend
 * or return needs its steps in order: click a borrower, right-click a film or lent row, then run
 * the action, with BorrowerRow and FilmRow carrying the choice between calls. Two tests run
 * Execute for real and act inside its modal loop from a zero-delay timer.
 */
#include "core/IMessageBox.h"
#include "core/TMovieList.h"
#include "core/TSettings.h"
#include "exchange/LoanRules.h"
#include "exchange/TCellTableModel.h"
#include "exchange/TfrmLoan.h"
#include "kit/TCorelButton.h"

#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Builds a QString from UTF-8 bytes so test text with non-ASCII letters compares equal to what the
// window produces.
QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// Fake message box whose three lists grow together, so index i of texts, kinds and buttons all
// describe the i-th question the window asked.
struct ScriptedBox : IMessageBox {
    QStringList texts;
    QList<int> kinds;
    QList<QList<QVariant>> buttons;
    QList<int> answers; // taken in turn; 1 when none is left
    int Execute(const QString &text, int kind, const QList<QVariant> &b) override
    {
        texts.append(text);
        kinds.append(kind);
        buttons.append(b);
        // Queued answers are used in order, and an empty queue gives 1, which the tests treat as
        // OK. Queueing 2 makes the window take the cancel path.
        return answers.isEmpty() ? 1 : answers.takeFirst();
    }
};

// The button list expected for every OK/cancel question; QList equality compares it by value and
// by order.
const QList<QVariant> okCancel{QStringLiteral("&OK"), QStringLiteral("&Abbrechen")};

class LoanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets fresh settings. TearDown destroys the form before clearing them, so the
        // form never outlives its settings.
        SetSettings(std::make_unique<TSettings>());
        // number, label, title, borrower
        add(1, "D7", "Alien", "");
        // Films 1, 2 and 30 share label D7, and 30 is already lent. D8 and d8 differ only in case,
        // and films 3 and 22 have no label. The lending and counting tests depend on these
        // groupings.
        add(2, "D7", "Aliens", "");
        add(3, "", "Brazil", "");
        add(10, "D8", "Casablanca", "Bob");
        add(21, "d8", "Dune", "Bob");
        add(22, "", "Eraserhead", "Bob");
        add(30, "D7", "Fargo", "Carl");
        // Created after the settings, because the constructor takes its window size from them (see
        // SettingsRestoredAndStored).
        form = std::make_unique<TfrmLoan>();
        form->MessageBox = &box;
        form->ShowMessage = [this](const QString &text) { plainMessages.append(text); };
        // Logs caption, prompt and starting value joined by '|', then hands out the next typed
        // entry. An empty queue returns false, which stands for the user cancelling the prompt.
        form->InputQuery = [this](const QString &caption, const QString &prompt, QString &value) {
            inputs.append(caption + QLatin1Char('|') + prompt + QLatin1Char('|') + value);
            if (typed.isEmpty())
                return false;
            value = typed.takeFirst();
            return true;
        };
    }
    void TearDown() override
    {
        form.reset();
        SetSettings(nullptr);
    }
    void add(int number, const char *label, const char *title, const char *borrower)
    {
        // Unlent films get LoanRules::NoDate() as their loan date, and lent ones get a fixed date
        // that the lent grid shows.
        TMovie *m = movies.AddNew();
        m->Nummer = number;
        m->SetMedienLabel(s(label));
        m->SetTitel(s(title));
        m->SetVerliehenAn(s(borrower));
        m->SetVerliehenSeit(*borrower ? QStringLiteral("01.02.2003") : LoanRules::NoDate());
    }
    // Fills the window as Execute and the show step do, without a modal run.
    void open(const QStringList &names)
    {
        // The fixture keeps the borrower list because the window only holds a pointer to it. Tests
        // then read the list to see what the window added or removed.
        borrowers = names;
        form->CatalogMovies = &movies;
        form->Borrowers = &borrowers;
        form->FillBorrowers();
        form->FillMovieList();
    }
    int rowOf(const TCellTableModel *grid, int number) const
    {
        // Scans grid rows from 1 and returns the first row whose column 0 holds the number. It
        // returns 0 when nothing matches, which is the header row, so handlers then see no film.
        for (int r = 1; r <= grid->rowCount(); ++r)
            if (TfrmLoan::GridCell(grid, 0, r) == QString::number(number))
                return r;
        return 0;
    }
    int borrowerRow(const QString &name) const
    {
        for (int r = 1; r <= form->NameGrid->rowCount(); ++r)
            if (TfrmLoan::GridCell(form->NameGrid, 0, r) == name)
                return r;
        return 0;
    }
    QString disks(const QString &name) const { return TfrmLoan::GridCell(form->NameGrid, 1, borrowerRow(name)); }
    // Dereferences without a check, so the number must be in the catalogue.
    TMovie &film(int number) { return *movies.FindByNumber(number); }

    // Picks a borrower and a film by their right-clicks and lends.
    void lend(const QString &name, int number)
    {
        // Same order a user follows: the left click picks the borrower, the right click sets
        // FilmRow, and only then does the action lend.
        form->asgNamenClickCell(0, borrowerRow(name));
        form->asgListeRightClickCell(0, rowOf(form->MovieGrid, number));
        form->ActionFilmeAusleihenExecute();
    }

    TMovieList movies;
    QStringList borrowers;
    ScriptedBox box;
    QStringList plainMessages;
    QStringList inputs;
    QStringList typed;
    std::unique_ptr<TfrmLoan> form;
};

TEST_F(LoanTest, WindowAtStart)
{
    EXPECT_EQ(s("Verleih"), form->windowTitle());
    EXPECT_EQ(3000, form->property("HelpContext").toInt());
    EXPECT_EQ(s("Hilfe"), form->btn1->text());
    EXPECT_EQ(s("Schliessen"), form->btn2->text());
    // The Close button carries modal result 1, which Execute returns when the dialog is closed
    // with it.
    EXPECT_EQ(1, form->btn2->ModalResult());
    EXPECT_TRUE(form->btn3->isHidden());
    EXPECT_EQ(s("Ausleihen"), form->ActionFilmeAusleihen->text());
    EXPECT_EQ(s("Zurueckgeben"), form->ActionFilmeZurueck->text());
    EXPECT_EQ(s("Anlegen"), form->ActionAusleiherAnlegen->text());
    EXPECT_EQ(s("Loeschen"), form->ActionAusleiherLoeschen->text());
    EXPECT_EQ(s("verliehen an"), form->MovieGrid->headerData(3, Qt::Horizontal).toString());
    EXPECT_EQ(s("Disks"), form->NameGrid->headerData(1, Qt::Horizontal).toString());
    EXPECT_EQ(4, form->LentGrid->columnCount());
}

TEST_F(LoanTest, BorrowerListWithCountsAndLentFilms)
{
    open({QStringLiteral("Anna"), QString(), QStringLiteral("Bob")});
    ASSERT_EQ(2, form->NameGrid->rowCount()); // the empty name gets no row
    EXPECT_EQ(s("0"), disks(QStringLiteral("Anna")));
    // Bob: labels D8 and d8 count once, plus one film without label.
    EXPECT_EQ(s("2"), disks(QStringLiteral("Bob")));
    // After filling, the first borrower is selected. That borrower has no films, so the lent grid
    // keeps a single empty row.
    EXPECT_EQ(1, form->BorrowerRow); // the first borrower's films are shown
    EXPECT_TRUE(TfrmLoan::GridCell(form->LentGrid, 0, 1).isEmpty());

    // Selecting the second row lists that borrower's three films, with number, title and loan date
    // in columns 0, 2 and 3.
    form->asgNamenClickCell(0, 2);
    EXPECT_EQ(2, form->BorrowerRow);
    ASSERT_EQ(3, form->LentGrid->rowCount());
    EXPECT_EQ(s("10"), TfrmLoan::GridCell(form->LentGrid, 0, 1));
    EXPECT_EQ(s("Casablanca"), TfrmLoan::GridCell(form->LentGrid, 2, 1));
    EXPECT_EQ(s("01.02.2003"), TfrmLoan::GridCell(form->LentGrid, 3, 1));
}

TEST_F(LoanTest, FilmListAndFilter)
{
    open({});
    ASSERT_EQ(movies.Count(), form->MovieGrid->rowCount());
    EXPECT_TRUE(TfrmLoan::GridCell(form->MovieGrid, 4, rowOf(form->MovieGrid, 1)).isEmpty()); // "30.12.1899"
    EXPECT_EQ(s("Bob"), TfrmLoan::GridCell(form->MovieGrid, 3, rowOf(form->MovieGrid, 10)));

    // Collects numbers only from rows with a number, skipping the placeholder row left when no
    // film matches.
    auto shown = [this] {
        QList<int> numbers;
        for (int r = 1; r <= form->MovieGrid->rowCount(); ++r)
            if (!TfrmLoan::GridCell(form->MovieGrid, 0, r).isEmpty())
                numbers.append(TfrmLoan::GridCell(form->MovieGrid, 0, r).toInt());
        return numbers;
    };
    // The number filter matches by substring: "1" catches 1, 10 and 21 but not 2, 3, 22 or 30.
    form->edtNummer->setText(QStringLiteral("1"));
    EXPECT_EQ((QList<int>{1, 10, 21}), shown());
    form->edtTitel->setText(QStringLiteral("FARGO")); // either filter may match, case ignored
    // Filters combine with OR, so the title match adds 30 to the number matches instead of
    // narrowing them.
    EXPECT_EQ((QList<int>{1, 10, 21, 30}), shown());
    form->edtNummer->clear(); // an empty edit matches nothing
    EXPECT_EQ((QList<int>{30}), shown());
    form->edtTitel->clear();
    form->edtLabel->setText(QStringLiteral("d8"));
    // The label filter ignores case, so "d8" finds both the D8 and the d8 film.
    EXPECT_EQ((QList<int>{10, 21}), shown());
    form->edtLabel->setText(QStringLiteral("nichts"));
    EXPECT_EQ(QList<int>{}, shown());
    EXPECT_EQ(1, form->MovieGrid->rowCount()); // one empty row remains
}

TEST_F(LoanTest, LendingAMediumLendsAllItsFilms)
{
    open({QStringLiteral("Anna"), QStringLiteral("Bob")});
    form->asgNamenClickCell(0, borrowerRow(QStringLiteral("Anna")));
    // The right click makes film 1 the FilmRow. Return stays disabled because film 1 is not lent
    // to anyone.
    form->asgListeRightClickCell(0, rowOf(form->MovieGrid, 1));
    EXPECT_TRUE(form->ActionFilmeAusleihen->isEnabled());
    EXPECT_FALSE(form->ActionFilmeZurueck->isEnabled());
    form->ActionFilmeAusleihenExecute();

    ASSERT_EQ(1, box.texts.size());
    EXPECT_EQ(s("Medium D7 an Anna verleihen?"), box.texts[0]);
    // Kind 0 is what the window passes for each question and notice in these tests.
    EXPECT_EQ(0, box.kinds[0]);
    EXPECT_EQ(okCancel, box.buttons[0]);
    // A new loan is dated today in dd.MM.yyyy form, the format the catalogue stores.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    for (int n : {1, 2, 30}) { // also the D7 film that Carl had
        EXPECT_EQ(s("Anna"), film(n).VerliehenAn()) << n;
        EXPECT_EQ(today, film(n).VerliehenSeit()) << n;
    }
    EXPECT_TRUE(film(3).VerliehenAn().isEmpty());
    EXPECT_TRUE(form->LoanChanged);
    // Three D7 films count as one disk, because the count is per medium rather than per film.
    EXPECT_EQ(s("1"), disks(QStringLiteral("Anna")));
    EXPECT_EQ(3, form->LentGrid->rowCount()); // Anna's films shown again
    EXPECT_EQ(s("Anna"), TfrmLoan::GridCell(form->MovieGrid, 3, rowOf(form->MovieGrid, 2)));
}

TEST_F(LoanTest, LendingAFilmWithoutLabel)
{
    open({QStringLiteral("Anna")});
    lend(QStringLiteral("Anna"), 3);
    // Without a label the question names the title. Only that film is lent, so other unlabelled
    // films, such as the one already lent, do not form a medium.
    EXPECT_EQ(s("Film Brazil an Anna verleihen?"), box.texts.value(0));
    EXPECT_EQ(s("Anna"), film(3).VerliehenAn());
    EXPECT_EQ(s("Bob"), film(22).VerliehenAn());
    EXPECT_TRUE(film(1).VerliehenAn().isEmpty());
}

TEST_F(LoanTest, CancelledQuestionChangesNothing)
{
    open({QStringLiteral("Anna")});
    // Answer 2 cancels, so neither the borrower, the date nor LoanChanged may move.
    box.answers = {2};
    lend(QStringLiteral("Anna"), 1);
    EXPECT_TRUE(film(1).VerliehenAn().isEmpty());
    EXPECT_EQ(LoanRules::NoDate(), film(1).VerliehenSeit());
    EXPECT_FALSE(form->LoanChanged);
}

TEST_F(LoanTest, WhatCanBeLent)
{
    open({QStringLiteral("Anna")});
    form->asgNamenClickCell(0, 1);
    struct Case {
        int row;
        bool enabled;
    };
    // Header row, an already lent film and a free film. FilmRow stays 0 whenever lending is not
    // allowed.
    for (const Case &c : {Case{0, false},                                  // header
                          Case{rowOf(form->MovieGrid, 10), false},         // lent already
                          Case{rowOf(form->MovieGrid, 2), true}}) {
        form->asgListeRightClickCell(1, c.row);
        EXPECT_EQ(c.enabled, form->ActionFilmeAusleihen->isEnabled()) << c.row;
        EXPECT_EQ(c.enabled ? c.row : 0, form->FilmRow);
        EXPECT_FALSE(form->ActionFilmeZurueck->isEnabled());
    }
    // Without a selected borrower nothing can be lent; the action does nothing.
    form->asgNamenRightClickCell(0, 0);
    form->asgListeRightClickCell(0, rowOf(form->MovieGrid, 2));
    EXPECT_FALSE(form->ActionFilmeAusleihen->isEnabled());
    form->ActionFilmeAusleihenExecute();
    EXPECT_TRUE(box.texts.isEmpty());
}

TEST_F(LoanTest, RightClickSelectsAndOpensTheContextMenu)
{
    open({QStringLiteral("Anna")});
    form->show();
    const int row = rowOf(form->MovieGrid, 2);
    // Grid row r is model row r - 1, because grid row 0 is the header.
    const QRect cell = form->asgListe->visualRect(form->MovieGrid->index(row - 1, 2));
    // Emitting the signal runs the same path as a real right-click at that point, without sending
    // mouse events.
    emit form->asgListe->customContextMenuRequested(cell.center());
    EXPECT_EQ(row, form->FilmRow);
    EXPECT_EQ(form->MovieGrid->index(row - 1, 2), form->asgListe->currentIndex());
    EXPECT_TRUE(form->ActionFilmeAusleihen->isEnabled());
    EXPECT_TRUE(form->popFilme->isVisible());
    form->popFilme->hide();

    // A right-click on the header clears FilmRow, so a stale film choice cannot be lent.
    emit form->asgListe->horizontalHeader()->customContextMenuRequested(QPoint(2, 2));
    EXPECT_EQ(0, form->FilmRow);
    EXPECT_FALSE(form->ActionFilmeAusleihen->isEnabled());
    form->popFilme->hide();

    emit form->asgNamen->customContextMenuRequested(form->asgNamen->visualRect(form->NameGrid->index(0, 0)).center());
    EXPECT_TRUE(form->popAusleiher->isVisible());
    EXPECT_TRUE(form->ActionAusleiherLoeschen->isEnabled());
    form->popAusleiher->hide();
    form->hide();
}

TEST_F(LoanTest, EmptyBorrowerListLeavesNothingToLend)
{
    open({});
    // With no borrowers the name grid keeps one empty row, and nobody is selected to lend to.
    EXPECT_EQ(1, form->NameGrid->rowCount());
    EXPECT_TRUE(TfrmLoan::GridCell(form->NameGrid, 0, 1).isEmpty());
    form->asgListeRightClickCell(0, rowOf(form->MovieGrid, 1));
    EXPECT_FALSE(form->ActionFilmeAusleihen->isEnabled());
}

TEST_F(LoanTest, ReturningAMediumLeavesOtherBorrowersFilms)
{
    // The first borrower holds films 1 and 30, both labelled D7. Film 2 carries D7 too but is lent
    // to the third borrower.
    film(30).SetVerliehenAn(QStringLiteral("Anna")); // label D7
    film(1).SetVerliehenAn(QStringLiteral("Anna"));
    film(2).SetVerliehenAn(QStringLiteral("Carl"));
    open({QStringLiteral("Anna"), QStringLiteral("Bob"), QStringLiteral("Carl")});
    form->asgNamenClickCell(0, borrowerRow(QStringLiteral("Anna")));
    ASSERT_EQ(2, form->LentGrid->rowCount());
    form->asgAusgeliehenRightClickCell(0, 1);
    EXPECT_TRUE(form->ActionFilmeZurueck->isEnabled());
    EXPECT_FALSE(form->ActionFilmeAusleihen->isEnabled());
    form->ActionFilmeZurueckExecute();

    // Return acts on the whole medium but only on the shown borrower's films. Film 2, with the
    // same label, stays with the other borrower.
    EXPECT_EQ(s("Medium D7 zurueckgeben?"), box.texts.value(0));
    EXPECT_EQ(okCancel, box.buttons.value(0));
    for (int n : {1, 30}) {
        EXPECT_TRUE(film(n).VerliehenAn().isEmpty()) << n;
        EXPECT_EQ(s("30.12.1899"), film(n).VerliehenSeit()) << n;
    }
    EXPECT_EQ(s("Carl"), film(2).VerliehenAn());
    EXPECT_TRUE(form->LoanChanged);
    EXPECT_EQ(s("0"), disks(QStringLiteral("Anna")));
    EXPECT_TRUE(TfrmLoan::GridCell(form->LentGrid, 0, 1).isEmpty());
}

TEST_F(LoanTest, ReturnTakesBackFromTheBorrowerWhoseFilmsAreShown)
{
    film(3).SetVerliehenAn(QStringLiteral("Anna"));
    open({QStringLiteral("Anna"), QStringLiteral("Bob")});
    form->asgNamenClickCell(0, borrowerRow(QStringLiteral("Anna")));
    form->asgNamenRightClickCell(0, borrowerRow(QStringLiteral("Bob"))); // only the menu was opened over Bob
    form->asgAusgeliehenRightClickCell(0, 1);
    // Return uses the borrower whose films are shown, not the row under the last name menu.
    form->ActionFilmeZurueckExecute();
    EXPECT_EQ(s("Film Brazil zurueckgeben?"), box.texts.value(0));
    EXPECT_TRUE(film(3).VerliehenAn().isEmpty());
    for (int n : {10, 21, 22})
        EXPECT_EQ(s("Bob"), film(n).VerliehenAn());
}

// A number given twice ("manuell" on the card takes any number): lending
// and returning act on the film of the row the user picked, whose title the
// question names, never on another film that carries the same number.
TEST_F(LoanTest, LendAndReturnActOnTheFilmOfThePickedRowWhenNumbersRepeat)
{
    struct Case {
        const char *what;
        // Both films of number 40 are added at the end of the catalogue. The case picks one of
        // them by its position.
        int pickedOfTwo; // 0: the first film of number 40 in the list, 1: the second
    };
    for (const Case &c : {Case{"first film of the number", 0}, Case{"second film of the number", 1}}) {
        add(40, "", "Der Himmel \xC3\xBC" "ber Berlin", "");
        add(40, "", "Das Boot", "");
        TMovie *twins[] = {movies[movies.Count() - 2], movies[movies.Count() - 1]};
        TMovie *picked = twins[c.pickedOfTwo];
        TMovie *other = twins[1 - c.pickedOfTwo];
        open({s("Erika M\xC3\xBCller")});

        int row = 0;
        // Finds the row by the film object through FilmOfRow, since a search by number cannot tell
        // the two films apart.
        for (int r = 1; r <= form->MovieGrid->rowCount(); ++r)
            if (form->FilmOfRow(r) == picked)
                row = r;
        ASSERT_GT(row, 0) << c.what;
        EXPECT_EQ(picked->Titel(), TfrmLoan::GridCell(form->MovieGrid, 2, row)) << c.what;
        form->asgNamenClickCell(0, 1);
        form->asgListeRightClickCell(0, row);
        form->ActionFilmeAusleihenExecute();

        EXPECT_EQ(QStringLiteral("Film ") + picked->Titel() + s(" an Erika M\xC3\xBCller verleihen?"),
                  box.texts.value(0))
            << c.what;
        EXPECT_EQ(s("Erika M\xC3\xBCller"), picked->VerliehenAn()) << c.what;
        EXPECT_TRUE(other->VerliehenAn().isEmpty()) << c.what;

        // Lent the other one as well, then the picked one is given back.
        other->SetVerliehenAn(s("Erika M\xC3\xBCller"));
        // Clicking the borrower again refreshes the lent grid so both number-40 films appear.
        form->asgNamenClickCell(0, 1);
        ASSERT_EQ(2, form->LentGrid->rowCount()) << c.what;
        // No row order is assumed: LentFilmOfRow tells which lent row holds the picked film.
        const int lentRow = form->LentFilmOfRow(1) == picked ? 1 : 2;
        EXPECT_EQ(picked, form->LentFilmOfRow(lentRow)) << c.what;
        form->asgAusgeliehenRightClickCell(0, lentRow);
        form->ActionFilmeZurueckExecute();

        EXPECT_EQ(QStringLiteral("Film ") + picked->Titel() + s(" zurueckgeben?"), box.texts.value(1)) << c.what;
        EXPECT_TRUE(picked->VerliehenAn().isEmpty()) << c.what;
        EXPECT_EQ(s("Erika M\xC3\xBCller"), other->VerliehenAn()) << c.what;
        // A fresh window and catalogue for the next case.
        TearDown();
        movies.Clear();
        box = ScriptedBox();
        SetUp();
    }
}

TEST_F(LoanTest, AddingBorrowers)
{
    open({QStringLiteral("Anna")});
    // The empty entry draws a notice, and "anna" is refused as an existing name, so the check
    // ignores case. Each refusal prompts again, which makes three prompts before " Dora" is
    // accepted, leading space included.
    typed = {QString(), QStringLiteral("anna"), QStringLiteral(" Dora")};
    form->ActionAusleiherAnlegenExecute();
    EXPECT_EQ((QStringList{s("Bitte Namen des Ausleihers angeben!"), s("Ausleiher existiert schon!")}), box.texts);
    EXPECT_EQ((QList<int>{0, 0}), box.kinds);
    EXPECT_EQ((QList<QVariant>{QStringLiteral("&OK")}), box.buttons.value(0));
    ASSERT_EQ(3, inputs.size());
    EXPECT_EQ(s("Neuen Ausleiher hinzufuegen|Bitte den Namen des Ausleihers angeben|"), inputs[0]);
    EXPECT_EQ((QStringList{s("Anna"), s(" Dora")}), borrowers); // taken as typed
    EXPECT_EQ(2, form->NameGrid->rowCount());
    EXPECT_EQ(s("0"), disks(QStringLiteral(" Dora")));
    // Adding a borrower is not a loan change, so LoanChanged stays false.
    EXPECT_FALSE(form->LoanChanged);

    inputs.clear();
    // The typed queue is empty, so the prompt reports cancel after one call and the list stays
    // unchanged.
    form->ActionAusleiherAnlegenExecute(); // cancelled
    EXPECT_EQ(1, inputs.size());
    EXPECT_EQ(2, borrowers.size());
}

TEST_F(LoanTest, DeletingBorrowers)
{
    open({QStringLiteral("Anna"), QStringLiteral("Bob"), QStringLiteral("Carl")});
    // That borrower still holds films, so delete is disabled. Running it anyway only shows a plain
    // notice and asks nothing.
    form->asgNamenRightClickCell(0, borrowerRow(QStringLiteral("Bob")));
    EXPECT_FALSE(form->ActionAusleiherLoeschen->isEnabled());
    EXPECT_TRUE(form->ActionAusleiherAnlegen->isEnabled());
    form->ActionAusleiherLoeschenExecute();
    EXPECT_EQ(QStringList{s("Hat noch Filme ausgeliehen!")}, plainMessages);
    EXPECT_EQ(3, form->NameGrid->rowCount());

    form->asgNamenRightClickCell(0, borrowerRow(QStringLiteral("Anna")));
    EXPECT_TRUE(form->ActionAusleiherLoeschen->isEnabled());
    // The first attempt is cancelled with 2. The next call gets the default answer 1 and deletes.
    box.answers = {2};
    form->ActionAusleiherLoeschenExecute();
    EXPECT_EQ(s("Anna wirklich löschen?"), box.texts.value(0));
    EXPECT_EQ(okCancel, box.buttons.value(0));
    EXPECT_EQ(3, form->NameGrid->rowCount());
    form->ActionAusleiherLoeschenExecute();
    EXPECT_EQ(2, form->NameGrid->rowCount());
    EXPECT_EQ(0, borrowerRow(QStringLiteral("Anna")));
    EXPECT_EQ(0, form->BorrowerRow); // nobody is taken for the next row's borrower

    // A deleted borrower does not come back when another is added.
    typed = {QStringLiteral("Dora")};
    // The list was edited in place, so the deleted name is absent when the grid is rebuilt after
    // adding.
    form->ActionAusleiherAnlegenExecute();
    EXPECT_EQ(0, borrowerRow(QStringLiteral("Anna")));
    EXPECT_EQ((QStringList{s("Bob"), s("Carl"), s("Dora")}), borrowers);

    // Deleting the last borrower leaves one empty row.
    borrowers = {QStringLiteral("Eva")};
    // Swapping the list and refilling gives a single-borrower grid to delete from.
    form->FillBorrowers();
    form->asgNamenRightClickCell(0, 1);
    form->ActionAusleiherLoeschenExecute();
    EXPECT_EQ(1, form->NameGrid->rowCount());
    EXPECT_TRUE(TfrmLoan::GridCell(form->NameGrid, 0, 1).isEmpty());
}

TEST_F(LoanTest, ExecuteWritesTheBorrowerListBack)
{
    // Execute must overwrite this old list with the final borrower names.
    Settings()->Lists[6].Items = {QStringLiteral("alt")};
    QStringList names{QStringLiteral("Anna"), QString(), QStringLiteral("Bob")};
    // Starts true to show that Execute writes false back when no loan changed.
    bool changed = true;
    bool filmListFilled = false;
    // The zero-delay timer fires once Execute's modal loop runs. The lambda acts inside the open
    // dialog and ends it through the Close button.
    QTimer::singleShot(0, form.get(), [&] {
        // Confirms the film list was already filled when the dialog became usable.
        filmListFilled = form->MovieGrid->rowCount() == movies.Count();
        typed = {QStringLiteral("Dora")};
        form->ActionAusleiherAnlegenExecute();
        form->btn2->click();
    });
    EXPECT_EQ(1, form->Execute(&movies, names, changed));
    EXPECT_TRUE(filmListFilled);
    EXPECT_FALSE(changed);
    // The empty name is dropped and the name added in the dialog is appended.
    EXPECT_EQ((QStringList{s("Anna"), s("Bob"), s("Dora")}), names);
    EXPECT_EQ(names, Settings()->Lists[6].Items);
}

TEST_F(LoanTest, ExecuteWithTheCardsDropDown)
{
    // The overload taking a combo box reads the borrowers from its items and writes them back on
    // close.
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({QStringLiteral("Anna"), QStringLiteral("Bob")});
    combo.setEditText(QStringLiteral("Bob"));
    int changes = 0;
    // Counts text changes to prove the refill keeps the edit text without emitting a change.
    QObject::connect(&combo, &QComboBox::currentTextChanged, [&changes] { ++changes; });
    bool changed = false;
    QTimer::singleShot(0, form.get(), [&] {
        lend(QStringLiteral("Anna"), 3);
        typed = {QStringLiteral("Carl")};
        form->ActionAusleiherAnlegenExecute();
        // Closing through reject still writes the list back and reports the loan made as a change.
        form->reject(); // the close box
    });
    form->Execute(&movies, &combo, changed);
    EXPECT_TRUE(changed);
    ASSERT_EQ(3, combo.count());
    EXPECT_EQ(s("Carl"), combo.itemText(2));
    EXPECT_EQ(s("Bob"), combo.currentText());
    EXPECT_EQ(0, changes); // refilling the list is no edit
    EXPECT_EQ(s("Anna"), film(3).VerliehenAn());
}

TEST_F(LoanTest, SettingsRestoredAndStored)
{
    form.reset();
    TSettings *st = Settings();
    st->LoanWindow = {1, 700, 600};
    for (int i = 0; i < LoanColWidthCount; ++i)
        st->LoanColWidths[i] = 40 + i;
    // The constructor restores the stored size. StoreSettings writes back the new size and the
    // column widths, which are unchanged here because no column was resized.
    TfrmLoan again;
    EXPECT_EQ(QSize(700, 600), again.size());
    again.resize(720, 610);
    again.StoreSettings();
    EXPECT_EQ(720, st->LoanWindow.Width);
    EXPECT_EQ(610, st->LoanWindow.Height);
    for (int i = 0; i < LoanColWidthCount; ++i)
        EXPECT_EQ(40 + i, st->LoanColWidths[i]) << i;
}

// Widths never stored (the settings' 64 for every column) give way to widths
// that show titles, names and dates in full and fit the first window size.
TEST_F(LoanTest, ColumnsFitTheFirstWindowSize)
{
    form.reset();
    TSettings *st = Settings();
    st->LoanWindow = {1, 650, 550};
    st->LoanColWidths.fill(64);
    TfrmLoan fresh;
    fresh.show();
    // Waits until the window is shown so that header and viewport sizes are final before they are
    // measured.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    for (QTableView *grid : {fresh.asgListe, fresh.asgNamen, fresh.asgAusgeliehen}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        const QHeaderView *h = grid->horizontalHeader();
        // The columns together must fit the viewport, so no horizontal scrolling is needed at the
        // first size.
        EXPECT_LE(h->length(), grid->viewport()->width()) << "no column beyond the right edge";
        for (int c = 0; c < h->count(); ++c) {
            const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
            // Each header section must be at least its title's text width plus 12 pixels.
            EXPECT_GE(h->sectionSize(c), h->fontMetrics().horizontalAdvance(title) + 12) << title.toStdString();
        }
    }
    EXPECT_GE(fresh.asgListe->horizontalHeader()->sectionSize(2), 200) << "room for a title";
    // The date column must hold a full dd.MM.yyyy date plus 8 pixels.
    EXPECT_GE(fresh.asgListe->horizontalHeader()->sectionSize(4),
              fresh.asgListe->fontMetrics().horizontalAdvance(QStringLiteral("30.12.2026")) + 8);
}

} // namespace
