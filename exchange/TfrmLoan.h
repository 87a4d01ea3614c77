#pragma once
#include "core/TMovie.h"
#include "kit/TBaseDlg.h"

#include <QStringList>

#include <functional>

class IMessageBox;
class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QSplitter;
class QTableView;
class TCellTableModel;
class TMovieList;

// The loan window: lends films to borrowers, takes them back and keeps the
// list of borrowers. A loan lives in the films' fields VerliehenAn and
// VerliehenSeit, changed at once in the catalogue's films; whole media (all
// films with the same label) go and come back together.
//
// Rows of the three grids are counted as the user sees them: row 0 is the
// header, data rows start at 1; a selection of 0 or less means none. A row
// is tied to its film, not to the number in its first cell.
class TfrmLoan : public TBaseDlg
{
    Q_OBJECT
public:
    explicit TfrmLoan(QWidget *owner = nullptr);
    ~TfrmLoan() override;

    static constexpr int HelpContext = 3000;

    // Shows the window modally for the catalogue movies and the borrower
    // names borrowers. When it closes (however it closes) the borrower list
    // is written back into borrowers and into the settings' list
    // "Ausleiher"; loanChanged tells whether films were lent or returned.
    // Returns the modal result.
    int Execute(TMovieList *movies, QStringList &borrowers, bool &loanChanged);
    // The same for the film card's borrower drop-down: its items go in and
    // the borrower list comes back into them; its text stays.
    int Execute(TMovieList *movies, QComboBox *borrowerBox, bool &loanChanged);

    TMovieList *CatalogMovies = nullptr;
    QStringList *Borrowers = nullptr;
    bool LoanChanged = false;
    int FilmRow = 0;
    int BorrowerRow = 0;
    int LentRow = 0;
    // The borrower whose films the lent-films list shows.
    QString LentBorrower;

    // --- controls ---
    QGroupBox *gbFilter = nullptr;
    QLineEdit *edtNummer = nullptr;
    QLineEdit *edtLabel = nullptr;
    QLineEdit *edtTitel = nullptr;
    QSplitter *Splitter1 = nullptr; // film list above, the two lists below
    QSplitter *Splitter2 = nullptr; // borrowers left, lent films right
    QTableView *asgListe = nullptr;
    QTableView *asgNamen = nullptr;
    QTableView *asgAusgeliehen = nullptr;
    TCellTableModel *MovieGrid = nullptr;
    TCellTableModel *NameGrid = nullptr;
    TCellTableModel *LentGrid = nullptr;
    QAction *ActionAusleiherAnlegen = nullptr;
    QAction *ActionAusleiherLoeschen = nullptr;
    QAction *ActionFilmeAusleihen = nullptr;
    QAction *ActionFilmeZurueck = nullptr;
    QMenu *popFilme = nullptr;
    QMenu *popAusleiher = nullptr;

    // --- seams; left empty the program's own dialogs are used ---
    IMessageBox *MessageBox = nullptr;
    // The input box (caption, prompt, value in and out); false: cancelled.
    std::function<bool(const QString &, const QString &, QString &)> InputQuery;
    // The platform's simple message box.
    std::function<void(const QString &)> ShowMessage;

    // --- work, callable without a modal run ---
    void FillBorrowers();
    void FillMovieList();
    void CountLentMedia();
    void StoreBorrowers();

    // Text of a cell; row 0 is the header.
    static QString GridCell(const TCellTableModel *grid, int column, int row);
    // The film a row of the film list or of the lent-films list shows;
    // nullptr for the header and for a row without film. Lending and
    // returning act on it: a number may belong to several films.
    TMovie *FilmOfRow(int row) const;
    TMovie *LentFilmOfRow(int row) const;

    // --- handlers ---
    void asgNamenClickCell(int column, int row);
    void asgNamenRightClickCell(int column, int row);
    void asgListeClickCell(int column, int row);
    void asgListeRightClickCell(int column, int row);
    void asgAusgeliehenRightClickCell(int column, int row);
    void edtNummerChange();
    void edtLabelChange();
    void edtTitelChange();
    void ActionAusleiherAnlegenExecute();
    void ActionAusleiherLoeschenExecute();
    void ActionFilmeAusleihenExecute();
    void ActionFilmeZurueckExecute();
    void btn1Click();

    void FormShow() override;
    void RestoreSettings() override;
    void BeforeShowDialog() override;
    void StoreSettings() override;


private:
    void buildControls();
    void buildActions();
    void connectContextMenu(QTableView *grid, QMenu *menu, void (TfrmLoan::*handler)(int, int));
    int ask(const QString &text, bool withCancel);
    void selectCell(QTableView *grid, int column, int row);
    void afterLoanChange();

    // The films behind the data rows of asgListe and asgAusgeliehen, in row
    // order; held, so that a row never outlives its film.
    QList<TMoviePtr> m_filmRows;
    QList<TMoviePtr> m_lentRows;
};
