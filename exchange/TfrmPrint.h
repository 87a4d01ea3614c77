#pragma once
#include "kit/TBaseDlg.h"

#include "report/TfrUserDataset.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TMovieList;
class TfrPreview;
class TfrReport;
class TfrValue;
class TfrView;

// The print window: lists the report templates of the program's
// "Templates" folder, prepares the chosen one over the chosen films into its
// preview, pages, zooms and prints it, and starts the report designer on it.
//
// The main window marks the films (IsCurrent, SameMedium, IsLent), creates
// the window, calls Execute with the catalogue's file name and film list and
// frees the window afterwards.
class TfrmPrint : public TBaseDlg
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 2000;

    explicit TfrmPrint(QWidget *owner = nullptr);
    ~TfrmPrint() override;

    // Shows the window modally over the films of movies (not owned; the
    // window never changes the catalogue or its order).
    int Execute(const QString &catalogFileName, TMovieList *movies);

    // The face colour of the main window's skin while a skin is active; the
    // tool bar takes the button face colour when it is left invalid.
    QColor SkinFaceColor;
    // How the designer program is started: ExecuteFile unless replaced.
    std::function<void(const QString &file, const QString &parameters, const QString &workingDir)> StartProgram;

    TMovieList *CatalogMovies = nullptr;
    QString CatalogFileName;
    // The records of the current preview in print order.
    std::unique_ptr<TMovieList> PrintMovies;

    QToolBar *ToolPrint = nullptr;
    QAction *ActionDesigner = nullptr;
    QAction *ActionPreviewRefresh = nullptr;
    QAction *ActionPreviewPageFirst = nullptr;
    QAction *ActionPreviewPagePrevious = nullptr;
    QAction *ActionPreviewPageNext = nullptr;
    QAction *ActionPreviewPageLast = nullptr;
    QAction *ActionPreviewPageFull = nullptr;
    QAction *ActionPreviewPageTwo = nullptr;
    QAction *ActionPreviewPageWidth = nullptr;
    QAction *ActionPreviewZoomOut = nullptr;
    QAction *ActionPreviewZoomIn = nullptr;
    QAction *ActionPrint = nullptr;
    QLineEdit *edtZoom = nullptr;
    QWidget *pnlLeft = nullptr;
    QSplitter *Splitter1 = nullptr;
    QTreeWidget *LvScripts = nullptr;
    QGroupBox *rgMovieInclude = nullptr;
    QGroupBox *rgSortBy = nullptr;
    TfrPreview *frPreview1 = nullptr;
    TfrReport *frReport1 = nullptr;
    TfrUserDataset frUserDataset1;

    // Radio group positions (0-based), as the window reads and sets them.
    int MovieIncludeIndex() const;
    void SetMovieIncludeIndex(int index);
    int SortByIndex() const;
    void SetSortByIndex(int index);

    // The selected template's item, nullptr when none is selected.
    QTreeWidgetItem *SelectedTemplate() const;
    // Selects the template with this caption (empty: none); false when there
    // is no such template.
    bool SelectTemplate(const QString &caption);
    static QString TemplateFolder();

    void FillTemplateList();
    // Loads the selected template and prepares it over the chosen films. A
    // template that fails to load (reported by the engine or here) leaves
    // the window with none: no selection, an empty report and preview.
    void RefreshPreview();
    void ChangeZoom(const QString &text, int change);
    QString ZoomText() const;
    void ApplyToolbarColor();

    void LvScriptsSelectItem();
    // The report's value of a variable's key (PrintVariables::ValueKey) for
    // the current record.
    void frReport1GetValue(int key, TfrValue &value);
    void frReport1EnterRect(const QStringList &memo, TfrView *view);
    void ActionPreviewRefreshExecute() { RefreshPreview(); }
    void ActionPreviewPageFirstExecute();
    void ActionPreviewPagePreviousExecute();
    void ActionPreviewPageNextExecute();
    void ActionPreviewPageLastExecute();
    void ActionPreviewZoomOutExecute();
    void ActionPreviewZoomInExecute();
    void ActionPreviewPageFullExecute();
    void ActionPreviewPageTwoExecute();
    void ActionPreviewPageWidthExecute();
    void ActionPrintExecute();
    // The print job's name: program, catalogue file and template caption.
    static QString PrintJobTitle(const QString &catalogFileName, const QString &templateCaption);
    void ActionDesignerExecute();
    void btn1Click();

    // The argument the designer program is started with, and its file.
    QString DesignerArgument() const;
    static QString DesignerFile();

    void FormCreate() override;
    void FormShow() override;

protected:
    void RestoreSettings() override;
    void StoreSettings() override;

private:
    void buildControls();
    QGroupBox *radioGroup(const QString &title, const QStringList &items, QButtonGroup *&group);
    void showError(const QString &text);
    void updateCaption();
    // After a failed load: no template in the report, none selected.
    void dropTemplate();
    void applyListWidth();

    QButtonGroup *m_include = nullptr;
    QButtonGroup *m_sort = nullptr;
    int m_listWidth = 163;
    // The folder relative cover links start from, and the file name it was
    // worked out for.
    QString m_catalogueFolder;
    QString m_catalogueFolderOf;
};
