/*
 * Reads films for import from either a CSV file or a film list file, chosen by the tab shown when
 * the file is read, and turns them into a film list of the window's own. btnRefreshClick reads the
 * named file into CsvGrid, or through m_imported into ListGrid, and keeps the reader's
 * LastProblem. The CSV grid's row 0 holds, through TMappingDelegate, a drop-down per column naming
 * the film field of that column. btn3Click then builds m_imported from the visible CSV rows, or
 * keeps the list already read, applies the cover options to every film and ends the dialog with
 * mrOk. A file must be refreshed on the tab in use before importing, since the import works on
 * what the grids and m_imported hold, not on the file.
 */
#include "exchange/TfrmImport.h"

#include "core/Exception.h"
#include "core/IFileDialog.h"
#include "core/IMessageBox.h"
#include "core/TSettings.h"
#include "exchange/CsvReader.h"
#include "exchange/ImportMapping.h"
#include "exchange/QxlReader.h"
#include "exchange/TCellTableModel.h"
#include "kit/DialogPlacement.h"
#include "kit/TCorelButton.h"
#include "kit/TQtFileDialog.h"
#include "kit/TZubButtonEdit.h"
#include "kit/ZubCommon.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr int ImportFolder = 4; // TSettings::Folders entry "Import"
constexpr int MaxFittedColumnWidth = 250;

// Columns as wide as what was read, but a long description does not push
// the other columns out of sight, and a column of short numbers keeps room
// for the field names of the mapping row; the user can still resize any.
void fitColumns(QTableView *grid)
{
    QHeaderView *header = grid->horizontalHeader();
    // The header's default section size is the floor: with a default of 100, a column whose
    // content needs 30 gets 100 and one that needs 400 gets MaxFittedColumnWidth, 250.
    const int least = header->defaultSectionSize();
    grid->resizeColumnsToContents();
    for (int c = 0; c < header->count(); ++c)
        header->resizeSection(c, qBound(least, header->sectionSize(c), MaxFittedColumnWidth));
}

// The drop-down list of a mapping cell. The arrow keys and the wheel step
// through the fields as in any drop-down list; only a choice in the opened
// list ends the editing.
class TMappingCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;
    // True only while a key press or wheel turn is being handled, so a slot called from inside
    // that handling can tell a step from a choice in the opened list.
    bool Stepping() const { return m_stepping; }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The rollback sets the flag for the base handler's run, where activated can be emitted
        // for the stepped-to entry, and puts the old value back when the scope ends, also on an
        // exception.
        const QScopedValueRollback<bool> stepping(m_stepping, true);
        QComboBox::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent *event) override
    {
        const QScopedValueRollback<bool> stepping(m_stepping, true);
        QComboBox::wheelEvent(event);
    }

private:
    bool m_stepping = false;
};

// The mapping row's cells are chosen from a drop-down list; the other
// cells are edited as text.
class TMappingDelegate : public QStyledItemDelegate
{
public:
    explicit TMappingDelegate(TfrmImport *form) : QStyledItemDelegate(form), m_form(form) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // Only the mapping row, row 0, gets the drop-down; every data row gets the default text
        // editor.
        if (index.row() != 0)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *combo = new TMappingCombo(parent);
        combo->setObjectName(QStringLiteral("cbMapping"));
        combo->addItems(ImportMapping::Choices());
        combo->setMaxVisibleItems(20);
        const int column = index.column();
        // Each activation stores the choice in the grid at once, so stepping with the keys or the
        // wheel already updates the mapping cell; the editor is closed only when the activation
        // came from the opened list.
        connect(combo, &QComboBox::activated, combo, [this, combo, column](int) {
            m_form->asgImportCSVComboChange(column, combo->currentText());
            if (!combo->Stepping()) {
                // createEditor is const but closeEditor is a signal of the delegate, so emitting
                // it needs a non-const pointer; the column is captured by value because the index
                // is not kept.
                auto *self = const_cast<TMappingDelegate *>(this);
                emit self->closeEditor(combo);
            }
        });
        return combo;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // A cell text not among the choices gives findText -1, which qMax turns into 0, the
            // first choice.
            combo->setCurrentIndex(qMax(0, int(combo->findText(index.data().toString()))));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // The shown text is written, not the index, because the mapping row holds the choice's
            // text that ImportMapping::FieldOfChoice reads later.
            model->setData(index, combo->currentText());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    TfrmImport *m_form;
};

// Disables a window and shows the hourglass until the scope ends.
class TBusy
{
public:
    explicit TBusy(QWidget *window) : m_window(window)
    {
        // Disabling the window keeps clicks and keys from reaching its controls while a file is
        // read in the same thread.
        m_window->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TBusy()
    {
        // Runs on scope exit, also when reading throws, so the window cannot stay disabled with
        // the hourglass shown.
        QApplication::restoreOverrideCursor();
        m_window->setEnabled(true);
    }
    // Copying is deleted so that one disable is never followed by two restores.
    TBusy(const TBusy &) = delete;
    TBusy &operator=(const TBusy &) = delete;

private:
    QWidget *m_window;
};

QString folderOfFile(const QString &fileName)
{
    // Both separators count, so a Windows name and a name with forward slashes give the same
    // result; the later of the two wins.
    const qsizetype slash = qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    // The trailing separator is kept: "C:\Filme\liste.csv" gives "C:\Filme\"; a name without any
    // separator gives lastIndexOf -1 and so an empty string.
    return fileName.left(slash + 1);
}

QTableView *makeGrid(const char *name, TCellTableModel *model)
{
    auto *grid = new QTableView;
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The row height follows the font, six pixels taller than a line of text.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->hide();
    // Interactive sections keep a width set by fitColumns or by the user instead of stretching
    // them.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    return grid;
}

TZubButtonEdit *makeFolderEdit(const char *name, QWidget *owner)
{
    auto *edit = new TZubButtonEdit;
    edit->setObjectName(QLatin1String(name));
    edit->OnButtonClick = [owner](TZubButtonEdit *sender) {
        // The directory dialog starts at the folder the edit shows; a cancelled dialog returns an
        // empty string and the edit keeps its text.
        const QString folder = QFileDialog::getExistingDirectory(owner, QString(), sender->Text());
        if (!folder.isEmpty())
            sender->SetText(QDir::toNativeSeparators(folder));
    };
    return edit;
}

} // namespace

// The film list exists from construction on, so ImportedMovies can be dereferenced before any file
// is read.
TfrmImport::TfrmImport(QWidget *owner) : TBaseDlg(owner), m_imported(std::make_unique<TMovieList>())
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Import"));
    setProperty("HelpContext", HelpContext);
    setSizeGripEnabled(true);
    buildControls();

    btn1->SetCaption(QStringLiteral("Hilfe"));
    btn2->SetCaption(QStringLiteral("Schließen"));
    btn2->SetModalResult(mrCancel);
    btn2->SetCancel(true);
    btn3->SetCaption(QStringLiteral("Importieren"));
    // Import stays disabled until a refresh fills a grid with enough rows; pcImportChange decides
    // from then on.
    btn3->setEnabled(false);
    connect(btn1, &QAbstractButton::clicked, this, &TfrmImport::btn1Click);
    connect(btn3, &QAbstractButton::clicked, this, &TfrmImport::btn3Click);

    resize(600, 475);
    Created();
}

TfrmImport::~TfrmImport() = default;

void TfrmImport::buildControls()
{
    lblImportFile = new QLabel(QStringLiteral("Filmliste auswählen:"));
    feImportFile = new TZubButtonEdit;
    feImportFile->setObjectName(QStringLiteral("feImportFile"));
    feImportFile->OnChange = [this](TZubButtonEdit *) { feImportFileChange(); };
    feImportFile->OnButtonClick = [this](TZubButtonEdit *) { browseImportFile(); };
    // Leaving the box reads only a name not read yet: the grid holds the
    // user's cell edits and column choices for the file that was read.
    connect(feImportFile->Edit(), &QLineEdit::editingFinished, this, [this] {
        // The comparison strips quotes the same way btnRefreshClick does, so a quoted form of the
        // name already read does not count as a new name.
        if (feImportFile->Text().remove(QLatin1Char('"')) != ImportFileName)
            feImportFileChange();
    });
    btnRefresh = new QPushButton(QStringLiteral("Refresh"));
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    // Not the dialog's default button: Enter in the grid or an edit would
    // read the file again over the user's cell edits and column choices.
    btnRefresh->setAutoDefault(false);
    connect(btnRefresh, &QPushButton::clicked, this, &TfrmImport::btnRefreshClick);

    lblCoverpfad = new QLabel(QStringLiteral("Coverpfad"));
    deCoverpfad = makeFolderEdit("deCoverpfad", this);

    gbCover = new QGroupBox(QStringLiteral("Cover..."));
    gbCover->setObjectName(QStringLiteral("gbCover"));
    rbCoverImport = new QRadioButton(QStringLiteral("im Katalog speichern"));
    rbCoverImport->setObjectName(QStringLiteral("rbCoverImport"));
    rbCoverImport->setChecked(true);
    rbCoverKatalog = new QRadioButton(QStringLiteral("ins Katalog-Verzeichnis kopieren und verlinken"));
    rbCoverKatalog->setObjectName(QStringLiteral("rbCoverKatalog"));
    rbCoverPath = new QRadioButton(QStringLiteral("im Ordner"));
    rbCoverPath->setObjectName(QStringLiteral("rbCoverPath"));
    deSaveCoverPath = makeFolderEdit("deSaveCoverPath", this);
    lblSpeichern = new QLabel(QStringLiteral("speichern"));
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(rbCoverPath);
    pathRow->addWidget(deSaveCoverPath, 1);
    pathRow->addWidget(lblSpeichern);
    auto *coverLayout = new QVBoxLayout(gbCover);
    coverLayout->addWidget(rbCoverImport);
    coverLayout->addWidget(rbCoverKatalog);
    coverLayout->addLayout(pathRow);

    CsvGrid = new TCellTableModel(this);
    CsvGrid->SetEditable(true);
    CsvGrid->SetFixedRows(1);
    // Starts with the mapping row and one empty line, one column wide, so the grid shows a cell
    // before any file is read.
    CsvGrid->SetRows({QStringList(), QStringList()}, 1);
    asgImportCSV = makeGrid("asgImportCSV", CsvGrid);
    // The delegate is parented to the form, which owns it.
    asgImportCSV->setItemDelegate(new TMappingDelegate(this));
    // Any key typed in a data cell starts editing it; the mapping row opens its drop-down on a
    // single click through asgImportCSVClickCell.
    asgImportCSV->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                  | QAbstractItemView::AnyKeyPressed);
    connect(asgImportCSV, &QTableView::clicked, this,
            [this](const QModelIndex &index) { asgImportCSVClickCell(index.column(), index.row()); });

    ListGrid = new TCellTableModel(this);
    QStringList titles = QxlReader::ColumnTitles();
    // This title is shown only until the first list is read: fillListGrid sets all titles from
    // QxlReader::ColumnTitles again.
    titles[7] = QStringLiteral("CDs");
    // No rows and one column per token, which fillListGrid fills.
    ListGrid->SetRows({}, QxlReader::TokenCount);
    ListGrid->SetTitles(titles);
    asgImportMML = makeGrid("asgImportMML", ListGrid);
    asgImportMML->setEditTriggers(QAbstractItemView::NoEditTriggers);

    cbTitelZeile = new QCheckBox(QStringLiteral("Spaltenbezeichner der CSV-Datei ausblenden"));
    cbTitelZeile->setObjectName(QStringLiteral("cbTitelZeile"));
    connect(cbTitelZeile, &QCheckBox::clicked, this, &TfrmImport::cbTitelZeileClick);

    pcImport = new QTabWidget;
    pcImport->setObjectName(QStringLiteral("pcImport"));
    pcImport->setDocumentMode(true);
    tsCSV = new QWidget;
    tsCSV->setObjectName(QStringLiteral("tsCSV"));
    auto *csvLayout = new QVBoxLayout(tsCSV);
    csvLayout->addWidget(cbTitelZeile);
    csvLayout->addWidget(asgImportCSV, 1);
    tsMML = new QWidget;
    tsMML->setObjectName(QStringLiteral("tsMML"));
    auto *listLayout = new QVBoxLayout(tsMML);
    listLayout->addWidget(asgImportMML);
    pcImport->addTab(tsCSV, QStringLiteral("CSV"));
    pcImport->addTab(tsMML, QStringLiteral("Reelstacker"));
    // Switching tabs only re-evaluates the import button; each grid keeps what it was filled with,
    // and nothing is read again.
    connect(pcImport, &QTabWidget::currentChanged, this, &TfrmImport::pcImportChange);

    auto *top = new QGridLayout;
    top->addWidget(lblImportFile, 0, 0);
    top->addWidget(feImportFile, 0, 1);
    top->addWidget(btnRefresh, 0, 2);
    top->addWidget(lblCoverpfad, 1, 0);
    // The cover path edit spans the file name's column and the refresh button's column.
    top->addWidget(deCoverpfad, 1, 1, 1, 2);
    top->setColumnStretch(1, 1);

    auto *lay = new QVBoxLayout(ClientArea());
    lay->setContentsMargins(6, 6, 6, 6);
    lay->addLayout(top);
    lay->addWidget(gbCover);
    lay->addWidget(pcImport, 1);
}

void TfrmImport::FormCreate()
{
    TBaseDlg::FormCreate();
    // The list is recreated only when it is gone, so films already read survive a second
    // FormCreate.
    if (!m_imported)
        m_imported = std::make_unique<TMovieList>();
}

int TfrmImport::Execute(const QString &catalogFileName)
{
    CatalogFileName = catalogFileName;
    // Without a catalogue file there is no catalogue folder to copy covers into, so that choice is
    // disabled; a checked disabled choice falls back to storing the covers in the catalogue.
    rbCoverKatalog->setEnabled(!catalogFileName.isEmpty());
    if (!rbCoverKatalog->isEnabled() && rbCoverKatalog->isChecked())
        rbCoverImport->setChecked(true);
    return exec();
}

void TfrmImport::RestoreSettings()
{
    TSettings *s = Settings();
    if (!s)
        return;
    RestorePlacement(this, s->ImportWindow);
}

void TfrmImport::StoreSettings()
{
    TSettings *s = Settings();
    if (!s)
        return;
    StorePlacement(this, s->ImportWindow);
}

void TfrmImport::btn1Click()
{
    if (TSettings *s = Settings())
        s->ShowFormHelp(this);
}

void TfrmImport::feImportFileBeforeDialog(IFileDialog &dialog)
{
    // The tab shown decides the filter, so the browse dialog offers the file kind that
    // btnRefreshClick will read on that tab.
    if (pcImport->currentIndex() == TabCsv) {
        dialog.Filter = QStringLiteral("CSV Datei (*.csv, *.txt)|*.csv;*.txt");
        dialog.DefaultExt = QStringLiteral("csv");
        dialog.Title = QStringLiteral("CSV-Import");
    } else {
        dialog.Filter = QStringLiteral("Reelstacker 1.4 Datenbank (*.qxl)|*.qxl");
        dialog.DefaultExt = QStringLiteral("qxl");
        dialog.Title = QStringLiteral("Import einer Reelstacker 1.x Datenbank");
    }
    // Each filter string holds one description|pattern pair, so the first, one-based index selects
    // it.
    dialog.FilterIndex = 1;
    // The dialog opens in the remembered import folder, empty without settings; the cleared file
    // name keeps a former choice from being preselected.
    dialog.InitialDir = Settings() ? Settings()->Folders[ImportFolder].GetPath() : QString();
    dialog.FileName.clear();
}

void TfrmImport::browseImportFile()
{
    // The CreateFileDialog seam replaces the Qt open dialog; a seam that returns no dialog makes
    // the button do nothing.
    std::unique_ptr<IFileDialog> dialog =
        CreateFileDialog ? CreateFileDialog()
                         : std::make_unique<TQtFileDialog>(TQtFileDialog::OpenMode, this);
    if (!dialog)
        return;
    feImportFileBeforeDialog(*dialog);
    // Only a confirmed dialog changes the edit's text.
    if (dialog->Execute())
        feImportFile->SetText(dialog->FileName);
}

void TfrmImport::feImportFileChange()
{
    // A name typed without a folder leaves the remembered folder alone.
    const QString folder = folderOfFile(feImportFile->Text().remove(QLatin1Char('"')));
    if (!folder.isEmpty())
        if (TSettings *s = Settings())
            s->Folders[ImportFolder].RememberPath(folder);
    // The file is read even when no folder was remembered; btnRefreshClick itself checks that the
    // file exists.
    btnRefreshClick();
}

QString TfrmImport::GuessCoverFolder(const QString &listFileName)
{
    // absolutePath gives the folder without a trailing slash; forward separators plus the added
    // slash give one form to search in.
    const QString folder = QDir::fromNativeSeparators(QFileInfo(listFileName).absolutePath()) + QLatin1Char('/');
    // Finds the first "/listen" in the path, case ignored, also when it starts a longer folder
    // name.
    const qsizetype at = folder.indexOf(QLatin1String("/listen"), 0, Qt::CaseInsensitive);
    // Example: "D:\Filme\Listen\alt.qxl" gives "D:/Filme/Listen/", the match at 8, and left(9)
    // keeps "D:/Filme/", so the result is "D:\Filme\Cover" on Windows.
    if (at >= 0)
        return QDir::toNativeSeparators(folder.left(at + 1) + QStringLiteral("Cover"));
    // A path without "/listen" gives Cover right under the file system root.
    return QDir::toNativeSeparators(QDir::rootPath() + QStringLiteral("Cover"));
}

void TfrmImport::btnRefreshClick()
{
    // The name is taken again on every refresh, so ImportFileName always matches what was last
    // read or tried.
    ImportFileName = feImportFile->Text().remove(QLatin1Char('"'));
    QString error;
    // Cleared first so a problem of a former file is never shown for this one.
    LastProblem.clear();
    // A missing name, a folder or a missing file reads nothing and leaves both grids as they were;
    // only ImportFileName is cleared.
    if (!ImportFileName.isEmpty() && QFileInfo(ImportFileName).isFile()) {
        const int tab = pcImport->currentIndex();
        // The cover folder is guessed only on the list tab and only into an empty edit, so a
        // folder the user typed is kept; a guess that is no existing folder leaves the edit empty.
        if (tab == TabList && deCoverpfad->Text().isEmpty()) {
            const QString guess = GuessCoverFolder(ImportFileName);
            deCoverpfad->SetText(QFileInfo(guess).isDir() ? guess : QString());
        }
        // Declared inside the branch, so the window is enabled again and the cursor restored
        // before any message box below is shown.
        TBusy busy(this);
        try {
            if (tab == TabCsv)
                LoadCsvFile();
            else
                ReadOldList();
        } catch (const Exception &e) {
            // An error wins over the reader's problem: LastProblem is shown below only when
            // nothing was thrown.
            error = e.Message();
        } catch (const std::exception &e) {
            // Nothing may unwind through the event loop; a file too big for
            // memory ends here with the others.
            error = QString::fromLocal8Bit(e.what());
        }
    } else {
        ImportFileName.clear();
    }
    // Runs also after a failed read, since LoadCsvFile empties the CSV grid before it reads.
    pcImportChange();
    if (!error.isEmpty()) {
        // The ShowError seam takes the platform error box's place.
        if (ShowError)
            ShowError(error);
        else
            QMessageBox::critical(this, QApplication::applicationName(), error);
    } else if (!LastProblem.isEmpty()) {
        showProblem(LastProblem);
    }
}

void TfrmImport::LoadCsvFile()
{
    // The grid is cut to the mapping row before reading, so a read that throws leaves an empty
    // grid rather than the former file's lines under the new name.
    CsvGrid->SetRows({QStringList()}, 1);
    const TCsvTable table = CsvReader::ReadFile(ImportFileName);
    LastProblem = table.Problem;
    QList<QStringList> rows = table.Rows;
    // Row 0 of the grid is the mapping row, so an empty row goes in front of the file's lines;
    // every column's choice starts empty for each file read.
    rows.prepend(QStringList());
    // A file without columns still gives one column, so the mapping row has a cell.
    CsvGrid->SetRows(std::move(rows), qMax(1, table.ColumnCount));
    // Rows hidden for a former file would otherwise stay hidden at the same row numbers.
    for (int r = 0; r < CsvGrid->rowCount(); ++r)
        asgImportCSV->setRowHidden(r, false);
    // The check box says whether the file's first line is hidden; it says
    // so for every file read while it is ticked.
    if (CsvGrid->rowCount() > 1)
        asgImportCSV->setRowHidden(1, cbTitelZeile->isChecked());
    fitColumns(asgImportCSV);
}

void TfrmImport::ReadOldList()
{
    m_imported->Clear();
    // The list is emptied first so films of a former file do not stay in front of the new ones;
    // the reader's problem is kept for btnRefreshClick to show.
    LastProblem = QxlReader::ReadFile(ImportFileName, *m_imported).Problem;
    fillListGrid();
}

void TfrmImport::fillListGrid()
{
    QList<QStringList> rows;
    rows.reserve(m_imported->Count());
    for (const TMoviePtr &movie : *m_imported) {
        QStringList cells;
        // Tokens count from 1 to TokenCount, one cell per token in the grid's column order.
        for (int token = 1; token <= QxlReader::TokenCount; ++token)
            cells.append(QxlReader::ColumnText(*movie, token));
        rows.append(cells);
    }
    ListGrid->SetRows(std::move(rows), QxlReader::TokenCount);
    // Set after the rows, these titles replace the "CDs" title set when the grid was built.
    ListGrid->SetTitles(QxlReader::ColumnTitles());
    fitColumns(asgImportMML);
}

int TfrmImport::GridRowCount(int tab) const
{
    // The CSV grid counts its mapping row and reports at least 2; the mapping row and two lines
    // give 3.
    if (tab == TabCsv)
        return qMax(2, CsvGrid->rowCount());
    // The list grid has no mapping row, so 1 is added for its header, with at least one data row:
    // no films give 2, two films give 3.
    return 1 + qMax(1, ListGrid->rowCount());
}

// Import is enabled only above 2, so the CSV tab needs at least two lines read and the list tab at
// least two films.
void TfrmImport::pcImportChange() { btn3->setEnabled(GridRowCount(pcImport->currentIndex()) > 2); }

void TfrmImport::asgImportCSVClickCell(int column, int row)
{
    // Clicks on data rows, and columns the model does not hold, are left to the grid's own
    // editing.
    if (row != 0 || column < 0 || column >= CsvGrid->columnCount())
        return;
    const QModelIndex index = CsvGrid->index(0, column);
    asgImportCSV->setCurrentIndex(index);
    // Opens the drop-down on a single click instead of the double click the edit triggers ask for.
    asgImportCSV->edit(index);
}

void TfrmImport::asgImportCSVComboChange(int column, const QString &choice)
{
    // SetCell takes the column first, then the row; row 0 is the mapping row.
    CsvGrid->SetCell(column, 0, choice);
    asgImportCSV->setCurrentIndex(CsvGrid->index(0, column));
}

void TfrmImport::cbTitelZeileClick()
{
    // Row 1 is the file's first line; a grid holding only the mapping row has nothing to hide.
    if (CsvGrid->rowCount() > 1)
        asgImportCSV->setRowHidden(1, cbTitelZeile->isChecked());
    fitColumns(asgImportCSV);
}

bool TfrmImport::ImportCsvRows()
{
    QList<int> fields;
    bool mapped = false;
    for (int column = 0; column < CsvGrid->columnCount(); ++column) {
        // FieldOfChoice gives a negative field for a column left unmapped; each column's field is
        // kept in column order for ApplyRow.
        const int field = ImportMapping::FieldOfChoice(CsvGrid->Cell(column, 0));
        fields.append(field);
        mapped = mapped || field >= 0;
    }
    // At least one mapped column is needed; otherwise nothing is imported and the list keeps its
    // films.
    if (!mapped) {
        showProblem(QStringLiteral("Es wurde keiner Spalte ein Datenfeld zugewiesen!"));
        return false;
    }
    // Only what the CSV grid shows is imported, not films of a list read
    // earlier on the other tab.
    m_imported->Clear();
    // Starting at 1 skips the mapping row; a hidden row, the title line while the box is ticked,
    // is left out.
    for (int row = 1; row < CsvGrid->rowCount(); ++row) {
        if (asgImportCSV->isRowHidden(row))
            continue;
        // One new film per visible line, filled from the line's cells through the column fields.
        ImportMapping::ApplyRow(*m_imported->AddNew(), fields, CsvGrid->Row(row));
    }
    return true;
}

TImportCovers TfrmImport::CoverOptions() const
{
    TImportCovers covers;
    // Storing in the catalogue is the choice whenever neither other button is checked.
    covers.CoverMode = rbCoverKatalog->isChecked() ? TImportCovers::CatalogFolder
                       : rbCoverPath->isChecked()  ? TImportCovers::Folder
                                                   : TImportCovers::Store;
    covers.CoverFolder = deCoverpfad->Text();
    // The base folder is the import file's folder, empty when no file was read.
    covers.BaseFolder = ImportFileName.isEmpty() ? QString() : QFileInfo(ImportFileName).absolutePath();
    covers.CatalogFileName = CatalogFileName;
    covers.SaveFolder = deSaveCoverPath->Text();
    return covers;
}

// The options are built from the controls anew on every call.
void TfrmImport::ImportCover(TMovie &movie) { CoverOptions().ImportCover(movie); }

void TfrmImport::btn3Click()
{
    // On the CSV tab the films are built from the grid now, so cell edits and choices made after
    // reading count; a failed build keeps the dialog open.
    if (pcImport->currentIndex() == TabCsv && !ImportCsvRows())
        return;
    // The options are taken once for all films.
    const TImportCovers covers = CoverOptions();
    for (const TMoviePtr &movie : *m_imported)
        covers.ImportCover(*movie);
    // Ends the modal run with mrOk, the result the main window takes as an import.
    SetModalResult(mrOk);
}

void TfrmImport::showProblem(const QString &text)
{
    // The MessageBox seam comes first, then the program's message box, and the Qt critical box
    // only when neither is there.
    if (IMessageBox *box = MessageBox ? MessageBox : frmMessageBox())
        box->Execute(text, MessageKind::Error, {QStringLiteral("&OK")});
    else
        QMessageBox::critical(this, windowTitle(), text);
}
