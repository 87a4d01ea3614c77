/*
 * Manages which catalogue films are lent to whom. Three read-only grids show the filtered
 * catalogue films, the borrowers with how many media each has lent, and the films lent to the
 * selected borrower; m_filmRows and m_lentRows hold the film of each row of the first and third
 * grid in step with them. A right click first runs the grid's handler, which records the row in
 * FilmRow, BorrowerRow or LentRow and enables the menu's actions; the actions then act on those
 * rows through LoanRules and refresh the grids. Execute binds the catalogue and the caller's
 * borrower list only for the modal run and writes the borrower names back at its end. Grid rows
 * here count from 1, with 0 for the header or no row.
 */
#include "exchange/TfrmLoan.h"

#include "core/IMessageBox.h"
#include "core/TMovieList.h"
#include "core/TSettings.h"
#include "exchange/LoanRules.h"
#include "exchange/TCellTableModel.h"
#include "kit/DialogPlacement.h"
#include "kit/TCorelButton.h"
#include "kit/TfrmInput.h"
#include "kit/ZubCommon.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The names are written to this settings list at the end of each Execute.
constexpr int BorrowerList = 6; // TSettings::Lists entry "Ausleiher"
// First entry of each grid in TSettings::LoanColWidths.
constexpr int MovieColumnsAt = 0;
// The five film columns take entries 0 to 4, the two borrower columns 5 and 6, and the four lent
// columns 7 to 10.
constexpr int NameColumnsAt = 5;
constexpr int LentColumnsAt = 7;

const QStringList &movieTitles()
{
    // Built once on first use; the count of titles also sets the grid's column count in makeGrid.
    static const QStringList t = {QStringLiteral("Nr."), QStringLiteral("Label"), QStringLiteral("Titel"),
                                  QStringLiteral("verliehen an"), QStringLiteral("seit")};
    return t;
}
const QStringList &nameTitles()
{
    static const QStringList t = {QStringLiteral("Name"), QStringLiteral("Disks")};
    return t;
}
const QStringList &lentTitles()
{
    static const QStringList t = {QStringLiteral("Nr."), QStringLiteral("Label"), QStringLiteral("Titel"),
                                  QStringLiteral("seit")};
    return t;
}

QTableView *makeGrid(const char *name, TCellTableModel *model, const QStringList &titles)
{
    // The grid starts with one empty row and one column per title.
    model->SetRows({QStringList()}, int(titles.size()));
    model->SetTitles(titles);
    auto *grid = new QTableView;
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    // Both the cells and the header ask for a context menu, so a right click on either opens the
    // grid's menu through connectContextMenu.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    return grid;
}

// A grid cut to its header and one data row (empty when rows is empty).
void setGridRows(TCellTableModel *grid, QList<QStringList> rows)
{
    // An empty list still leaves one empty row; GridCell gives an empty text for it, which every
    // handler takes as no entry.
    if (rows.isEmpty())
        rows.append(QStringList());
    // The column count stays as the grid was built.
    grid->SetRows(std::move(rows), grid->columnCount());
}

// Column widths for a grid whose widths were never stored: the settings'
// default of 64 for every column would cut titles, names and dates short.
// They fill the grids at the window's first size.
constexpr int UnsetColWidth = 64;
// Eleven entries, one per stored width, in the order of the three offsets above.
constexpr std::array<int, LoanColWidthCount> FirstColWidths = {40, 60, 240, 120, 80, 150, 50, 40, 60, 200, 80};

void applyWidths(QTableView *grid, int first, const std::array<int, LoanColWidthCount> &widths, int count)
{
    // Only a grid whose every stored width is the default takes the table: film widths
    // {64,64,64,64,64} give 40, 60, 240, 120 and 80, while {64,64,300,64,64} are used as stored.
    const bool unset = std::all_of(widths.begin() + first, widths.begin() + first + count,
                                   [](int w) { return w == UnsetColWidth; });
    const std::array<int, LoanColWidthCount> &use = unset ? FirstColWidths : widths;
    // A width of 0 or less (a damaged settings file) would hide the column
    // for good; such a column keeps its default width.
    for (int i = 0; i < count; ++i)
        if (use[first + i] > 0)
            grid->horizontalHeader()->resizeSection(i, use[first + i]);
}

void storeWidths(const QTableView *grid, int first, std::array<int, LoanColWidthCount> &widths, int count)
{
    // The widths are stored as shown, so a grid whose columns the user set to exactly 64 each gets
    // the table's widths on the next restore.
    for (int i = 0; i < count; ++i)
        widths[first + i] = grid->horizontalHeader()->sectionSize(i);
}

} // namespace

TfrmLoan::TfrmLoan(QWidget *owner) : TBaseDlg(owner)
{
    setObjectName(QStringLiteral("frmLoan"));
    setWindowTitle(QStringLiteral("Verleih"));
    setProperty("HelpContext", HelpContext);
    setSizeGripEnabled(true);
    buildControls();
    buildActions();

    btn1->SetCaption(QStringLiteral("Hilfe"));
    btn2->SetCaption(QStringLiteral("Schliessen"));
    // Closing always gives mrOk; loans are made on the catalogue as they happen, so there is
    // nothing to undo.
    btn2->SetModalResult(mrOk);
    btn2->SetCancel(true);
    // The third button has no use in this window.
    btn3->hide();
    connect(btn1, &QAbstractButton::clicked, this, &TfrmLoan::btn1Click);

    resize(650, 550);
    Created();
}

TfrmLoan::~TfrmLoan() = default;

void TfrmLoan::buildControls()
{
    gbFilter = new QGroupBox(QStringLiteral("Filter"));
    gbFilter->setObjectName(QStringLiteral("gbFilter"));
    edtNummer = new QLineEdit;
    edtNummer->setObjectName(QStringLiteral("edtNummer"));
    edtLabel = new QLineEdit;
    edtLabel->setObjectName(QStringLiteral("edtLabel"));
    edtTitel = new QLineEdit;
    edtTitel->setObjectName(QStringLiteral("edtTitel"));
    auto *filter = new QHBoxLayout(gbFilter);
    const std::pair<const char *, QLineEdit *> edits[] = {{"Nummer", edtNummer}, {"Label", edtLabel}, {"Titel", edtTitel}};
    for (const auto &[caption, edit] : edits) {
        auto *label = new QLabel(QLatin1String(caption));
        label->setBuddy(edit);
        filter->addWidget(label);
        // The title edit gets twice the stretch of the number and label edits.
        filter->addWidget(edit, edit == edtTitel ? 2 : 1);
    }
    connect(edtNummer, &QLineEdit::textChanged, this, &TfrmLoan::edtNummerChange);
    connect(edtLabel, &QLineEdit::textChanged, this, &TfrmLoan::edtLabelChange);
    connect(edtTitel, &QLineEdit::textChanged, this, &TfrmLoan::edtTitelChange);

    MovieGrid = new TCellTableModel(this);
    NameGrid = new TCellTableModel(this);
    LentGrid = new TCellTableModel(this);
    asgListe = makeGrid("asgListe", MovieGrid, movieTitles());
    asgListe->setMinimumHeight(30);
    asgNamen = makeGrid("asgNamen", NameGrid, nameTitles());
    asgNamen->setMinimumWidth(30);
    asgAusgeliehen = makeGrid("asgAusgeliehen", LentGrid, lentTitles());
    // The view's row counts from 0, the handlers take grid rows counting from 1.
    connect(asgListe, &QTableView::clicked, this,
            [this](const QModelIndex &i) { asgListeClickCell(i.column(), i.row() + 1); });
    connect(asgNamen, &QTableView::clicked, this,
            [this](const QModelIndex &i) { asgNamenClickCell(i.column(), i.row() + 1); });

    Splitter2 = new QSplitter(Qt::Horizontal);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    // Non-collapsible children keep each grid visible however far a splitter is dragged.
    Splitter2->setChildrenCollapsible(false);
    Splitter2->addWidget(asgNamen);
    Splitter2->addWidget(asgAusgeliehen);
    Splitter2->setStretchFactor(1, 1);
    Splitter1 = new QSplitter(Qt::Vertical);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(asgListe);
    Splitter1->addWidget(Splitter2);
    Splitter1->setStretchFactor(1, 1);

    auto *lay = new QVBoxLayout(ClientArea());
    lay->setContentsMargins(6, 6, 6, 6);
    lay->addWidget(gbFilter);
    lay->addWidget(Splitter1, 1);
}

void TfrmLoan::buildActions()
{
    // Each action is owned by the window and calls its handler when triggered from either menu.
    auto action = [this](const char *name, const QString &caption, void (TfrmLoan::*handler)()) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    ActionAusleiherAnlegen = action("ActionAusleiherAnlegen", QStringLiteral("Anlegen"),
                                    &TfrmLoan::ActionAusleiherAnlegenExecute);
    ActionAusleiherLoeschen = action("ActionAusleiherLoeschen", QStringLiteral("Loeschen"),
                                     &TfrmLoan::ActionAusleiherLoeschenExecute);
    ActionFilmeAusleihen = action("ActionFilmeAusleihen", QStringLiteral("Ausleihen"),
                                  &TfrmLoan::ActionFilmeAusleihenExecute);
    ActionFilmeZurueck = action("ActionFilmeZurueck", QStringLiteral("Zurueckgeben"),
                                &TfrmLoan::ActionFilmeZurueckExecute);

    popAusleiher = new QMenu(this);
    popAusleiher->setObjectName(QStringLiteral("popAusleiher"));
    popAusleiher->addAction(ActionAusleiherAnlegen);
    popAusleiher->addAction(ActionAusleiherLoeschen);
    popFilme = new QMenu(this);
    popFilme->setObjectName(QStringLiteral("popFilme"));
    popFilme->addAction(ActionFilmeAusleihen);
    popFilme->addAction(ActionFilmeZurueck);

    // The film menu serves both film grids; each grid's handler enables only the action that fits
    // it.
    connectContextMenu(asgListe, popFilme, &TfrmLoan::asgListeRightClickCell);
    connectContextMenu(asgAusgeliehen, popFilme, &TfrmLoan::asgAusgeliehenRightClickCell);
    connectContextMenu(asgNamen, popAusleiher, &TfrmLoan::asgNamenRightClickCell);
}

void TfrmLoan::connectContextMenu(QTableView *grid, QMenu *menu, void (TfrmLoan::*handler)(int, int))
{
    // The handler runs before the popup, so the actions are enabled for the row under the mouse
    // when the menu shows; a click below the last row gives an invalid index and so column 0, row
    // 0, which the handlers treat as no row.
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid, menu, handler](const QPoint &pos) {
        // Scroll areas report the position in their viewport.
        const QModelIndex index = grid->indexAt(pos);
        (this->*handler)(index.isValid() ? index.column() : 0, index.isValid() ? index.row() + 1 : 0);
        menu->popup(grid->viewport()->mapToGlobal(pos));
    });
    QHeaderView *header = grid->horizontalHeader();
    // A header click reports row 0 with the section's column; outside any section logicalIndexAt
    // gives -1, raised to 0.
    connect(header, &QWidget::customContextMenuRequested, this, [this, header, menu, handler](const QPoint &pos) {
        (this->*handler)(qMax(0, header->logicalIndexAt(pos)), 0);
        menu->popup(header->mapToGlobal(pos));
    });
}

int TfrmLoan::Execute(TMovieList *movies, QStringList &borrowers, bool &loanChanged)
{
    // The flag is reset per run and reported through loanChanged whether exec returns or throws.
    LoanChanged = false;
    CatalogMovies = movies;
    // The caller's list is edited in place through this pointer, so it must outlive the modal run.
    Borrowers = &borrowers;
    FillBorrowers();
    int result = mrNone;
    try {
        result = exec();
    } catch (...) {
        StoreBorrowers();
        loanChanged = LoanChanged;
        throw;
    }
    StoreBorrowers();
    loanChanged = LoanChanged;
    return result;
}

int TfrmLoan::Execute(TMovieList *movies, QComboBox *borrowerBox, bool &loanChanged)
{
    // The box's entries are copied into a list the run can edit.
    QStringList items;
    for (int i = 0; i < borrowerBox->count(); ++i)
        items.append(borrowerBox->itemText(i));
    // The destructor runs after the inner Execute returns or throws, so the box always gets the
    // edited names.
    struct WriteBack {
        QComboBox *box;
        QStringList &items;
        ~WriteBack()
        {
            // Refilling the list is no edit of the card.
            const QSignalBlocker blocker(box);
            const QString text = box->currentText();
            box->clear();
            box->addItems(items);
            // A current text no longer in the list gives index -1 and so no current entry; an
            // editable box shows the text again anyway.
            box->setCurrentIndex(int(items.indexOf(text)));
            if (box->isEditable())
                box->setEditText(text);
        }
    } writeBack{borrowerBox, items};
    return Execute(movies, items, loanChanged);
}

QString TfrmLoan::GridCell(const TCellTableModel *grid, int column, int row)
{
    // Row 0 is the header and gives an empty text; any other row is looked up one lower in the
    // model.
    return row <= 0 ? QString() : grid->Cell(column, row - 1);
}

TMovie *TfrmLoan::FilmOfRow(int row) const
{
    // Rows 1 up to the count of films shown map to m_filmRows; row 0 or beyond gives nullptr.
    return row >= 1 && row <= m_filmRows.size() ? m_filmRows.at(row - 1).get() : nullptr;
}

TMovie *TfrmLoan::LentFilmOfRow(int row) const
{
    return row >= 1 && row <= m_lentRows.size() ? m_lentRows.at(row - 1).get() : nullptr;
}

void TfrmLoan::selectCell(QTableView *grid, int column, int row)
{
    // Row 0 selects nothing; a negative column becomes 0.
    if (row > 0)
        grid->setCurrentIndex(grid->model()->index(row - 1, qMax(0, column)));
}

int TfrmLoan::ask(const QString &text, bool withCancel)
{
    // Callers take a result of 1 as OK.
    QList<QVariant> buttons{QStringLiteral("&OK")};
    if (withCancel)
        buttons.append(QStringLiteral("&Abbrechen"));
    if (IMessageBox *box = MessageBox ? MessageBox : frmMessageBox())
        return box->Execute(text, MessageKind::Warning, buttons);
    // Without any message box a plain warning stands for a one-button question and counts as OK.
    if (!withCancel) {
        QMessageBox::warning(this, windowTitle(), text);
        return 1;
    }
    // With a cancel button, OK gives 1 and anything else 2.
    return QMessageBox::question(this, windowTitle(), text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok
               ? 1
               : 2;
}

// --- borrowers ---

void TfrmLoan::FillBorrowers()
{
    // Empty names are left out of the grid and so also out of the list StoreBorrowers writes.
    QList<QStringList> rows;
    if (Borrowers) {
        for (const QString &name : std::as_const(*Borrowers))
            if (!name.isEmpty())
                rows.append({name, QString()});
    }
    setGridRows(NameGrid, std::move(rows));
    // The counts fill column 1 after the rows are set; the first borrower is then selected with
    // their films shown.
    CountLentMedia();
    asgNamenClickCell(0, 1);
}

void TfrmLoan::CountLentMedia()
{
    // Without a catalogue the count column stays empty, which also keeps ActionAusleiherLoeschen
    // disabled, since it needs "0".
    if (!CatalogMovies)
        return;
    // The empty placeholder row is skipped by the name check.
    for (int row = 1; row <= NameGrid->rowCount(); ++row) {
        const QString name = GridCell(NameGrid, 0, row);
        if (!name.isEmpty())
            NameGrid->SetCell(1, row - 1, QString::number(LoanRules::CountLentMedia(*CatalogMovies, name)));
    }
}

void TfrmLoan::StoreBorrowers()
{
    if (!Borrowers)
        return;
    // The caller's list is rebuilt from the grid in its order, so deletions there count and the
    // placeholder row adds nothing.
    Borrowers->clear();
    for (int row = 1; row <= NameGrid->rowCount(); ++row) {
        const QString name = GridCell(NameGrid, 0, row);
        if (!name.isEmpty())
            Borrowers->append(name);
    }
    if (TSettings *s = Settings())
        s->Lists[BorrowerList].Items = *Borrowers;
}

void TfrmLoan::asgNamenClickCell(int column, int row)
{
    QList<QStringList> rows;
    // m_lentRows is refilled in step with the rows, so LentFilmOfRow names the film of each row.
    m_lentRows.clear();
    const QString name = GridCell(NameGrid, 0, row);
    if (!name.isEmpty() && CatalogMovies) {
        for (const TMoviePtr &movie : *CatalogMovies) {
            if (movie->TextField(fieldVerliehenAn).equals(name)) {
                rows.append({QString::number(movie->Nummer), movie->MedienLabel(), movie->Titel(),
                             LoanRules::ShownDate(*movie)});
                m_lentRows.append(movie);
            }
        }
    }
    setGridRows(LentGrid, std::move(rows));
    // LentBorrower is the borrower whose films the list shows, whom ActionFilmeZurueckExecute
    // returns to; LentRow is reset since the rows changed.
    LentBorrower = name;
    LentRow = 0;
    // BorrowerRow takes the row even when it holds no name; the actions check the name again.
    BorrowerRow = row;
}

void TfrmLoan::asgNamenRightClickCell(int column, int row)
{
    if (row > 0 && !GridCell(NameGrid, 0, row).isEmpty()) {
        BorrowerRow = row;
        selectCell(asgNamen, column, row);
        // A borrower can be deleted only when their count is exactly "0", so never while the count
        // is unknown.
        ActionAusleiherLoeschen->setEnabled(GridCell(NameGrid, 1, row) == QLatin1String("0"));
    } else {
        BorrowerRow = 0;
        ActionAusleiherLoeschen->setEnabled(false);
    }
    // Adding is always possible, also from the header or an empty area.
    ActionAusleiherAnlegen->setEnabled(true);
}

void TfrmLoan::ActionAusleiherAnlegenExecute()
{
    if (!Borrowers)
        return;
    // Asks again after an empty or known name and ends only with a new name or a cancel.
    for (;;) {
        QString name;
        const QString caption = QStringLiteral("Neuen Ausleiher hinzufuegen");
        const QString prompt = QStringLiteral("Bitte den Namen des Ausleihers angeben");
        bool ok;
        if (InputQuery) {
            ok = InputQuery(caption, prompt, name);
        } else {
            TfrmInput input(this);
            ok = input.Execute(caption, prompt, name);
        }
        if (!ok)
            return;
        if (name.isEmpty()) {
            ask(QStringLiteral("Bitte Namen des Ausleihers angeben!"), false);
            continue;
        }
        // Case is ignored, so a name that differs from a known one only in case counts as known.
        const bool known = std::any_of(Borrowers->cbegin(), Borrowers->cend(), [&name](const QString &b) {
            return b.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (known) {
            ask(QStringLiteral("Ausleiher existiert schon!"), false);
            continue;
        }
        Borrowers->append(name);
        // The grid is rebuilt from the list, which also selects the first borrower again.
        FillBorrowers();
        return;
    }
}

void TfrmLoan::ActionAusleiherLoeschenExecute()
{
    const QString name = GridCell(NameGrid, 0, BorrowerRow);
    if (name.isEmpty())
        return;
    // The count is checked again at the time of the call; an empty count, as without a catalogue,
    // is refused as well.
    if (GridCell(NameGrid, 1, BorrowerRow) != QLatin1String("0")) {
        // The ShowMessage seam takes the information box's place.
        if (ShowMessage)
            ShowMessage(QStringLiteral("Hat noch Filme ausgeliehen!"));
        else
            QMessageBox::information(this, windowTitle(), QStringLiteral("Hat noch Filme ausgeliehen!"));
        return;
    }
    if (ask(name + QStringLiteral(" wirklich löschen?"), true) != 1)
        return;
    // The grid row is removed directly; when it was the last, an empty row is put back so the grid
    // keeps one data row.
    NameGrid->RemoveRow(BorrowerRow - 1);
    if (NameGrid->rowCount() == 0)
        NameGrid->InsertRow(0);
    // removeOne drops the first entry equal to the name, case kept.
    if (Borrowers)
        Borrowers->removeOne(name);
    // The row number now belongs to the next borrower; nobody is selected
    // until the user picks one again.
    BorrowerRow = 0;
    asgNamen->clearSelection();
}

// --- films ---

void TfrmLoan::BeforeShowDialog() { FillMovieList(); }

void TfrmLoan::FillMovieList()
{
    QList<QStringList> rows;
    m_filmRows.clear();
    if (CatalogMovies) {
        // The three filters are read on each call; LoanRules::PassesFilter decides per film.
        const QString number = edtNummer->text(), label = edtLabel->text(), title = edtTitel->text();
        for (const TMoviePtr &movie : *CatalogMovies) {
            if (LoanRules::PassesFilter(*movie, number, label, title)) {
                rows.append({QString::number(movie->Nummer), movie->MedienLabel(), movie->Titel(),
                             movie->VerliehenAn(), LoanRules::ShownDate(*movie)});
                // m_filmRows is rebuilt in step with the rows, so FilmOfRow names the film of each
                // row.
                m_filmRows.append(movie);
            }
        }
    }
    setGridRows(MovieGrid, std::move(rows));
    // The titles are set again after the rows.
    MovieGrid->SetTitles(movieTitles());
}

// Every change of a filter edit refills the film grid.
void TfrmLoan::edtNummerChange() { FillMovieList(); }
void TfrmLoan::edtLabelChange() { FillMovieList(); }
void TfrmLoan::edtTitelChange() { FillMovieList(); }

// A left click only records the row; the lending action checks the row's cells itself.
void TfrmLoan::asgListeClickCell(int column, int row) { FilmRow = row; }

void TfrmLoan::asgListeRightClickCell(int column, int row)
{
    // A film can be lent when its row has a number and its "verliehen an" column, column 3, is
    // empty.
    const bool lendable = row > 0 && !GridCell(MovieGrid, 0, row).isEmpty() && GridCell(MovieGrid, 3, row).isEmpty();
    if (lendable) {
        FilmRow = row;
        selectCell(asgListe, column, row);
        // Lending also needs a borrower with a name selected in the name grid.
        ActionFilmeAusleihen->setEnabled(BorrowerRow > 0 && !GridCell(NameGrid, 0, BorrowerRow).isEmpty());
    } else {
        FilmRow = 0;
        ActionFilmeAusleihen->setEnabled(false);
    }
    // The film menu is shared with the lent grid, so returning is switched off here.
    ActionFilmeZurueck->setEnabled(false);
}

void TfrmLoan::asgAusgeliehenRightClickCell(int column, int row)
{
    if (row > 0 && !GridCell(LentGrid, 0, row).isEmpty()) {
        LentRow = row;
        selectCell(asgAusgeliehen, column, row);
        ActionFilmeZurueck->setEnabled(true);
    } else {
        LentRow = 0;
        ActionFilmeZurueck->setEnabled(false);
    }
    // Lending is switched off here for the same shared menu.
    ActionFilmeAusleihen->setEnabled(false);
}

void TfrmLoan::ActionFilmeAusleihenExecute()
{
    const QString name = GridCell(NameGrid, 0, BorrowerRow);
    const QString numberText = GridCell(MovieGrid, 0, FilmRow);
    // Everything is checked again, since a left click can have set FilmRow to any row.
    if (!CatalogMovies || name.isEmpty() || numberText.isEmpty() || !GridCell(MovieGrid, 3, FilmRow).isEmpty())
        return;
    const QString label = GridCell(MovieGrid, 1, FilmRow);
    // The question names the medium by its label, or the film by its title when it has no label.
    const QString subject = label.isEmpty() ? QStringLiteral("Film ") + GridCell(MovieGrid, 2, FilmRow)
                                            : QStringLiteral("Medium ") + label;
    if (ask(subject + QStringLiteral(" an ") + name + QStringLiteral(" verleihen?"), true) != 1)
        return;
    // The film of the row the question named, not the first film that
    // happens to carry its number.
    TMovie *film = FilmOfRow(FilmRow);
    if (!film)
        return;
    // Lent as of today, through LoanRules, which also gets the whole catalogue.
    LoanRules::Lend(*CatalogMovies, *film, name, LoanRules::Today());
    afterLoanChange();
}

void TfrmLoan::ActionFilmeZurueckExecute()
{
    const QString numberText = GridCell(LentGrid, 0, LentRow);
    // An empty LentBorrower means no borrower's films are shown, so there is nobody to return
    // from.
    if (!CatalogMovies || numberText.isEmpty() || LentBorrower.isEmpty())
        return;
    const QString label = GridCell(LentGrid, 1, LentRow);
    const QString subject = label.isEmpty() ? QStringLiteral("Film ") + GridCell(LentGrid, 2, LentRow)
                                            : QStringLiteral("Medium ") + label;
    if (ask(subject + QStringLiteral(" zurueckgeben?"), true) != 1)
        return;
    TMovie *film = LentFilmOfRow(LentRow);
    if (!film)
        return;
    // Returned from the borrower whose films the list shows.
    LoanRules::Return(*CatalogMovies, *film, LentBorrower);
    afterLoanChange();
}

void TfrmLoan::afterLoanChange()
{
    // Counts first, then the film list with the filters kept, then the lent list of the same
    // borrower row, which also resets LentRow.
    CountLentMedia();
    FillMovieList();
    LoanChanged = true;
    asgNamenClickCell(0, BorrowerRow);
}

// --- window ---

void TfrmLoan::btn1Click()
{
    // Help is shown only when settings exist.
    if (TSettings *s = Settings())
        s->ShowFormHelp(this);
}

void TfrmLoan::FormShow()
{
    if (TSettings *s = Settings()) {
        // The total is at least the stored width plus 60, so the second pane keeps some room: a
        // stored 150 in a splitter 100 wide gives sizes 150 and 60.
        const int total = qMax(Splitter2->width(), s->LoanNamesWidth + 60);
        Splitter2->setSizes({s->LoanNamesWidth, total - s->LoanNamesWidth});
    }
    TBaseDlg::FormShow();
}

void TfrmLoan::RestoreSettings()
{
    TSettings *s = Settings();
    if (!s)
        return;
    RestorePlacement(this, s->LoanWindow);
    // Each pane gets at least 30, so a stored 0 or a negative value cannot hide a grid; a list
    // height of 10 becomes 30.
    const int height = qMax(30, s->LoanListHeight);
    Splitter1->setSizes({height, qMax(30, Splitter1->height() - height)});
    const int width = qMax(30, s->LoanNamesWidth);
    Splitter2->setSizes({width, qMax(30, Splitter2->width() - width)});
    // The counts 5, 2 and 4 match the titles of the three grids and the offsets into
    // LoanColWidths.
    applyWidths(asgListe, MovieColumnsAt, s->LoanColWidths, 5);
    applyWidths(asgNamen, NameColumnsAt, s->LoanColWidths, 2);
    applyWidths(asgAusgeliehen, LentColumnsAt, s->LoanColWidths, 4);
}

void TfrmLoan::StoreSettings()
{
    TSettings *s = Settings();
    if (!s)
        return;
    StorePlacement(this, s->LoanWindow);
    // The grids' own sizes are stored, which RestoreSettings and FormShow give back to the
    // splitters.
    s->LoanListHeight = asgListe->height();
    s->LoanNamesWidth = asgNamen->width();
    storeWidths(asgListe, MovieColumnsAt, s->LoanColWidths, 5);
    storeWidths(asgNamen, NameColumnsAt, s->LoanColWidths, 2);
    storeWidths(asgAusgeliehen, LentColumnsAt, s->LoanColWidths, 4);
}
