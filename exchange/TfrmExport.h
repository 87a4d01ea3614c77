#pragma once
#include "exchange/ExportNaming.h"
#include "kit/TBaseDlg.h"

#include <QString>

#include <functional>
#include <memory>

class IFileDialog;
class IMessageBox;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QTabWidget;
class TColumnPicker;
class TFileManager;
class TMovieList;
class TMovie;
class TfrmHtmlTemplate;

// The export window: writes the open catalogue as a CSV file with the
// columns the user picks, or as HTML pages built from an overview and a
// detail template (edited on the HTML page).
//
// The main window creates it for one use and calls
//     TfrmExport dlg(this);
//     dlg.Execute(MovieList, FileManager->FileName());
// Every export sorts the given film list in place (by number or by title),
// and the catalogue keeps that order.
class TfrmExport : public TBaseDlg
{
    Q_OBJECT
public:
    explicit TfrmExport(QWidget *owner = nullptr);
    ~TfrmExport() override;

    // Keeps the list and the catalogue's file name (empty for an unsaved
    // catalogue) and shows the window modally.
    int Execute(TMovieList *movies, const QString &catalogFileName);

    // --- data ---
    TMovieList *CatalogMovies = nullptr; // not owned
    QString CatalogFileName;
    QString ExportFileName;
    int DetailFileStyle = 0;
    QString DetailFileExt;
    TFileManager *FullTemplateManager = nullptr;   // owned by the HTML page
    TFileManager *DetailTemplateManager = nullptr; // owned by the HTML page

    // "%d" or "%.Nd", as set by the last export.
    QString NumberFormat() const { return m_naming.NumberFormat(); }
    // The detail-page name pattern of the last export (for display).
    QString DetailNamePattern() const { return m_naming.DetailNamePattern(); }
    // Full name of a film's detail page; also the base name of its cover.
    QString DetailFileName(const TMovie &movie) { return m_naming.DetailFileName(movie); }

    // --- controls ---
    QTabWidget *pgcExport = nullptr;
    QWidget *tsCSVExport = nullptr;
    QWidget *tsHTMLExport = nullptr;
    TColumnPicker *Picker = nullptr;
    // The picker's lists.
    QListWidget *lbAllColumns = nullptr;
    QListWidget *lbSelectedColumns = nullptr;
    QLineEdit *edtCSVDelimiter = nullptr;
    QLineEdit *edtCSVReplaceDelimiter = nullptr;
    QCheckBox *cbCSVColumnTitles = nullptr;
    QCheckBox *cbSaveCover = nullptr;
    QGroupBox *rgExportSelect = nullptr;
    QGroupBox *rgSortierung = nullptr;
    TfrmHtmlTemplate *HtmlTemplate = nullptr;

    // Item index of the two radio groups.
    int ExportSelectIndex() const;
    void SetExportSelectIndex(int index);
    int SortierungIndex() const;
    void SetSortierungIndex(int index);

    // --- commands, callable without a modal run ---
    void btn1Click();
    // The export button: asks for the target and exports. True when the
    // export ran and wrote everything.
    bool btn3Click();
    bool ExportCsv();
    bool ExportHtml();

    void sbAddClick();
    void sbRemoveClick();
    void sbAddAllClick();
    void sbRemoveAllClick();
    void spUpClick();
    void sbDownClick();
    void lbAllColumnsClick();
    void lbSelectedColumnsClick() {}

    // The gutter colour of the template editors: the main window passes its
    // skin's face colour while a skin is active.
    void SetGutterColor(const QColor &color);

    // Makes the save dialog of the export button; a QFileDialog by default.
    std::function<std::unique_ptr<IFileDialog>()> SaveDialogFactory;
    // Where errors go; nullptr means the program's message box.
    void SetMessageBox(IMessageBox *box);

    void FormCreate() override;

protected:
    void RestoreSettings() override;
    void StoreSettings() override;

private:
    void buildCsvPage();
    void buildHtmlPage();
    void showError(const QString &text);
    // Asks before text of the chosen columns that the CSV file cannot hold
    // is written as "?"; true to go on.
    bool confirmAnsiLoss(const TMovieList &movies, const QStringList &columns, bool covers);

    QButtonGroup *m_exportSelect = nullptr;
    QButtonGroup *m_sortierung = nullptr;
    IMessageBox *m_messageBox = nullptr;
    TExportNaming m_naming;
};
