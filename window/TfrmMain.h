#pragma once
#include "core/TMovie.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <memory>

class QGroupBox;
class QLabel;
class QTabWidget;
class QToolBar;
class TFileManager;
class TDropDownLists;
class TInstanceGuard;
class TListGrid;
class TMainActions;
class TMainCardCommands;
class TMainDocuments;
class TMainExchangeCommands;
class TMainInfoCommands;
class TMovieFrame;
class TMovieList;
class TRecentFiles;
class TSkinData;
class TToolbarLayout;
class TTipOfDay;
class TUpdateChecker;
class TfrmProgress;

// The main window: owns the open catalogue, its document manager, the list
// grid and the film card. The commands live in focused helpers:
// TMainActions (actions, menus, bars), TMainDocuments (New/Open/Save and the
// document manager's handlers); this class keeps the window's own life cycle:
// creation, show, settings in and out, closing, view switches, skin, help
// and the update check.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The single-instance guard refused this start: the window must not be
    // shown and the program ends without a message loop.
    bool StartRefused() const { return m_startRefused; }

    // --- fields other parts of the program use ---
    QString VersionString;
    TFileManager *FileManager = nullptr;
    // The open catalogue; nullptr until the first New or Open. Replace it
    // through SetMovieList, which lets go of the grid's view of the old one
    // before that is freed.
    std::unique_ptr<TMovieList> MovieList;
    void SetMovieList(std::unique_ptr<TMovieList> list);
    // The film on the film card. Held shared: after a New or Open the card is
    // still stored into the previous catalogue's current film once.
    TMovie *CurrentMovie() const { return m_currentMovie.get(); }
    const TMoviePtr &CurrentMovieShared() const { return m_currentMovie; }
    void SetCurrentMovie(TMoviePtr movie) { m_currentMovie = std::move(movie); }
    // The 51 field names; becomes the global FieldList at start-up.
    QStringList Fields;
    // A catalogue given on the command line: the show step opens it, as the
    // Open command does, in place of the auto-load file or a new catalogue.
    QString StartCatalogue;

    // --- components ---
    TMainActions *Actions = nullptr;
    TMainDocuments *Documents = nullptr;
    TMainCardCommands *CardCommands = nullptr;
    TMainExchangeCommands *ExchangeCommands = nullptr;
    TMainInfoCommands *InfoCommands = nullptr;
    TRecentFiles *TBMRUList1 = nullptr;
    TSkinData *SkinData1 = nullptr;
    TSkinData *SkinData2 = nullptr;
    TUpdateChecker *AutoUpgrader = nullptr;
    // The tip-of-the-day window; opened after start-up while its option is on.
    TTipOfDay *JvTipOfDay = nullptr;
    QToolBar *ToolbarMain = nullptr;
    QToolBar *ToolbarIndex = nullptr;
    QToolBar *ToolWinSuche = nullptr;
    QTabWidget *pgcKartei = nullptr;
    QWidget *tbsGesamtliste = nullptr;
    QWidget *tbsFilmInfo = nullptr;
    QGroupBox *gbListe = nullptr;
    TListGrid *asgListe = nullptr;
    TMovieFrame *MovieFrame = nullptr;
    TDropDownLists *DropDownLists = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    std::array<QLabel *, 3> StatusPanels{};

    // --- the window's life cycle ---
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    // Makes sure the program folder's sub-folder exists; warns when it
    // cannot be created. True when it exists afterwards.
    bool CheckDir(const QString &name);
    void ApplySettings();
    void ApplyOptions();
    void SaveWindowSettings();
    void ApplySkinColors();
    // Opens the tip-of-the-day window with the tip of the day.
    void ShowTips();
    void SkinData1FormSkin(QWidget *form);
    void SkinData1SkinChanged();

    // --- commands of the window itself ---
    void ActionProgramExitExecute();
    void ActionProgramHelpExecute();
    void ActionProgramUpdateExecute();

    // --- catalogue document commands (delegated to Documents) ---
    void ActionCatalogNewExecute();
    void ActionCatalogOpenExecute();
    void ActionCatalogSaveExecute();
    void ActionCatalogSaveAsExecute();
    void GetCatalogFileName(QString &fileName) const;

    // --- program dialogs ---
    void ActionCatalogPropertiesExecute();
    void ActionProgramConfigExecute();
    void ActionProgramInfoExecute();

    // --- data exchange (delegated to ExchangeCommands) ---
    void ActionProgramPrintExecute();
    void ActionProgramLoanExecute();
    void ActionCatalogImportExecute();
    void ActionCatalogExportExecute();
    // Sets the print flags of every film for the print window.
    void MarkPrintSelection();

    // --- film information (delegated to InfoCommands) ---
    void ActionMovieGetInfosExecute();
    void ActionProgramScriptExecute();
    // The "Script" entry of the film menu does what the script editor
    // command does.
    void ActionMovieScriptExecute();
    void ActionMovieFilmDBExecute();
    // The progress window of downloads, made at start-up (may be null).
    void SetProgressWindow(TfrmProgress *progress);

    // --- the list grid and the film card ---
    void SetupColumns();
    void FillGrid();
    // The grid column of a column given by its default title.
    int ColumnOf(const QString &title) const;
    void asgListeClickCell(int row, int col);
    void asgListeDblClickCell(int row, int col);
    void asgListeRightClickCell(int row, int col);
    void asgListeClick(int row, int col);
    void FillDropDownLists();
    int StoreCurrentMovie(TMovie *movie);
    void StoreCurrentMovieIfModified();
    void tbsGesamtlisteShow();
    // The film's cover on the card; nullptr empties the cover area.
    void ShowCover(TMovie *movie);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    QMenu *createPopupMenu() override;

private:
    void FormCreate();
    void buildComponents();
    void connectHandlers();
    void setBarVisible(QToolBar *bar, const char *action, bool &setting);
    void showUpdate(const class TUpdateInfo &info);
    void storeCardQuietly();
    void deselect();
    void enableAction(const char *name, bool on);

    bool m_startRefused = false;
    bool m_shown = false;
    bool m_closed = false;
    TMoviePtr m_currentMovie;
    std::unique_ptr<TInstanceGuard> m_guard;
    std::unique_ptr<TToolbarLayout> m_toolbarLayout;
};
