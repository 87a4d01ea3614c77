#pragma once
#include "core/TMovieList.h"
#include "exchange/ImportCovers.h"
#include "kit/TBaseDlg.h"

#include <functional>
#include <memory>

class IFileDialog;
class IMessageBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class TCellTableModel;
class TZubButtonEdit;

// The import window: reads films from a CSV file (columns assigned to film
// fields in a mapping row) or from a film list of the older program version
// into a list of its own, handles their covers and hands the list to the
// main window.
//
// The main window calls Execute with the catalogue's file name; on result 1
// it appends ImportedMovies to its catalogue with TMovieList::AddFromList
// (copies, renumbered), marks the catalogue modified, frees this window and
// refills its grid.
class TfrmImport : public TBaseDlg
{
    Q_OBJECT
public:
    explicit TfrmImport(QWidget *owner = nullptr);
    ~TfrmImport() override;

    static constexpr int HelpContext = 6000;
    // Tabs of pcImport.
    enum { TabCsv = 0, TabList = 1 };

    // Shows the window modally; 1 after an import, 2 when closed.
    int Execute(const QString &catalogFileName);

    // The films read (owned); appended copies of them go to the catalogue.
    TMovieList &ImportedMovies() { return *m_imported; }

    QString CatalogFileName;
    // The file of the last refresh, double quotes removed; empty when no
    // such file exists.
    QString ImportFileName;

    // --- controls ---
    QLabel *lblImportFile = nullptr;
    TZubButtonEdit *feImportFile = nullptr;
    QPushButton *btnRefresh = nullptr;
    QLabel *lblCoverpfad = nullptr;
    TZubButtonEdit *deCoverpfad = nullptr;
    QGroupBox *gbCover = nullptr;
    QRadioButton *rbCoverImport = nullptr;
    QRadioButton *rbCoverKatalog = nullptr;
    QRadioButton *rbCoverPath = nullptr;
    TZubButtonEdit *deSaveCoverPath = nullptr;
    QLabel *lblSpeichern = nullptr;
    QTabWidget *pcImport = nullptr;
    QWidget *tsCSV = nullptr;
    QWidget *tsMML = nullptr;
    QCheckBox *cbTitelZeile = nullptr;
    QTableView *asgImportCSV = nullptr;
    QTableView *asgImportMML = nullptr;
    TCellTableModel *CsvGrid = nullptr;  // row 0: mapping row, rows 1..: the file's lines
    TCellTableModel *ListGrid = nullptr; // one row per film read

    // --- seams; left empty the program's own dialogs are used ---
    // The message box for questions and errors (default frmMessageBox()).
    IMessageBox *MessageBox = nullptr;
    // The platform's error box for failures of the file layer.
    std::function<void(const QString &text)> ShowError;
    // The file dialog of feImportFile's browse button.
    std::function<std::unique_ptr<IFileDialog>()> CreateFileDialog;

    // --- handlers, callable without a modal run ---
    void feImportFileBeforeDialog(IFileDialog &dialog);
    void feImportFileChange();
    void btnRefreshClick();
    void pcImportChange();
    void asgImportCSVClickCell(int column, int row);
    void asgImportCSVComboChange(int column, const QString &choice);
    void cbTitelZeileClick();
    void btn3Click();
    void btn1Click();

    // Reading and importing.
    void LoadCsvFile();
    void ReadOldList();
    // The CSV grid's rows (without a hidden title line) become the imported
    // films, replacing what the list holds. False (after the message) when
    // no column is mapped.
    bool ImportCsvRows();
    void ImportCover(TMovie &movie);
    // The problem found in the file of the last refresh (shown to the user
    // once the file is read); empty when it read cleanly.
    QString LastProblem;
    TImportCovers CoverOptions() const;

    // Rows of the shown tab's grid as the user sees them, the header or the
    // mapping row included (an empty grid still shows one empty row).
    int GridRowCount(int tab) const;

    // The cover folder guessed for a list file: the folder holding the
    // "Listen" folder the list lies in (case ignored) + "Cover", else the
    // root + "Cover".
    static QString GuessCoverFolder(const QString &listFileName);

    void FormCreate() override;
    void RestoreSettings() override;
    void StoreSettings() override;

private:
    void buildControls();
    void fillListGrid();
    void showProblem(const QString &text);
    void browseImportFile();

    std::unique_ptr<TMovieList> m_imported;
};
