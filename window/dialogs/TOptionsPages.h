#pragma once

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QWidget;
class TZubButtonEdit;
class TZubSpinEdit;

// The controls of the options dialog: the category tree and its nine pages.
// Build creates them with their captions, entries and hints; the dialog
// (TfrmOptions) binds their handlers and moves values in and out.
class TOptionsPages
{
public:
    // Number of pages, the empty page 0 included.
    static constexpr int PageCount = 9;

    // Creates the tree and the pages as children of parent.
    void BuildOptionsPages(QWidget *parent);

    QTreeWidget *LvCat = nullptr;
    QStackedWidget *PageControl1 = nullptr;

    // Page 1 "Anzeige"
    QCheckBox *cbCheckUpdates = nullptr;
    QComboBox *cbSkins = nullptr;
    QTreeWidget *LvCustomizeToolbar = nullptr;

    // Page 2 "Filmliste"
    QCheckBox *CBDelete = nullptr;
    QCheckBox *cbdeleteLinkedCover = nullptr;
    QCheckBox *cbxFirstAvailable = nullptr;

    // Page 3 "Filminfos"
    QCheckBox *cbImportFileName = nullptr;
    QCheckBox *cbImportSize = nullptr;
    QCheckBox *cbImportResolution = nullptr;
    QCheckBox *cbImportLength = nullptr;
    QCheckBox *cbImportVideoCodec = nullptr;

    // Page 4 "FilmDB"
    QToolButton *btnSearchAdd = nullptr;
    QToolButton *btnSearchDel = nullptr;
    QToolButton *btnSearchUp = nullptr;
    QToolButton *btnSearchDown = nullptr;
    QLineEdit *ESearchName = nullptr;
    QLineEdit *ESearchAddress = nullptr;
    QTreeWidget *LvSearch = nullptr;

    // Page 5 "Katalog"
    QCheckBox *cbxBackup = nullptr;
    QCheckBox *cbxAutoLoad = nullptr;
    TZubButtonEdit *edtAutoLoad = nullptr;
    QCheckBox *cbxAutoLoadLast = nullptr;
    TZubSpinEdit *edtRecentFiles = nullptr;

    // Page 6 "Listen"
    QCheckBox *CBComboSameForAll = nullptr;
    QComboBox *cbxComboSelect = nullptr;
    QCheckBox *CBComboSort = nullptr;
    QCheckBox *CBComboAutoComplete = nullptr;
    QCheckBox *CBComboCatalogValues = nullptr;
    QCheckBox *CBComboAutoAdd = nullptr;
    QLabel *LListEdit = nullptr;
    QPlainTextEdit *EComboEdit = nullptr;

    // Page 7 "Ordner"
    QCheckBox *cbxSameForAll = nullptr;
    QLabel *LFolderToUse = nullptr;
    QComboBox *cbWindow = nullptr;
    QRadioButton *RBFolderDefault = nullptr;
    QRadioButton *RBFolderRemember = nullptr;
    QRadioButton *RBFolderSpecified = nullptr;
    TZubButtonEdit *edtFolderSpecified = nullptr;

    // Page 8 "Export"
    QComboBox *ELineBreaks = nullptr;
    QComboBox *cbxExpFileStyle = nullptr;
    QComboBox *EExpFileExt = nullptr;
    QCheckBox *CBAddZeroes = nullptr;
    QCheckBox *CBCopyPictures = nullptr;

private:
    void buildTree(QWidget *parent);
    QWidget *buildEmptyPage();
    QWidget *buildDisplayPage();
    QWidget *buildMovieListPage();
    QWidget *buildMovieInfoPage();
    QWidget *buildFilmDBPage();
    QWidget *buildCatalogPage();
    QWidget *buildListsPage();
    QWidget *buildFoldersPage();
    QWidget *buildExportPage();
};
