#pragma once
#include "core/FieldTables.h"
#include "core/TFolder.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QObject;

// Placement of one remembered window.
struct TWindowSetting {
    int State = 1; // 0 minimised, 1 normal with the stored size, 2 maximised
    int Width = 0;
    int Height = 0;
};

// One list-grid column; entry n belongs to DefaultColumnTitles()[n].
struct TColumnSetting {
    QString Title;
    int Pos = 0;    // position in the grid, -1 not shown
    int Width = 64; // 0 hidden
};

// One drop-down list of the film card (order of ListNames()).
struct TListSetting {
    QStringList Items;
    bool AutoAdd = false;
    bool Sorted = true;
    bool AutoComplete = true;
    bool UseCatalogValues = false;
};

inline constexpr int ColumnCount = FieldCount;
inline constexpr int LoanColWidthCount = 11;

// All program settings and the XML settings file beside the program.
// Members are read and written directly by the windows; Load runs once at
// start-up, Save once when the main window closes.
class TSettings
{
public:
    TSettings();
    ~TSettings();
    TSettings(const TSettings &) = delete;
    TSettings &operator=(const TSettings &) = delete;

    // Reads FileName; a missing or damaged file gives the defaults. Never fails.
    // A file beyond the bounds of a settings file (far too deep or too large)
    // gives the defaults as well, and LoadProblem says so for the user.
    void Load();
    QString LoadProblem;
    // Writes FileName; a failure is silent.
    void Save();

    // Opens the help at the help context of a window. Windows carry their
    // context as the dynamic property "HelpContext" (an int).
    void ShowFormHelp(const QObject *form) const;
    // Starts the help viewer the user set (HelpViewer) detached for a context
    // of HelpFile, without waiting. Without one, or when it cannot be started,
    // the program's own help window takes over (see SetHelpHandler), which
    // reports when no help can be shown. Returns whether help was shown.
    bool ShowHelpContext(int context) const;

    // The program's own help window; the core has no widgets, so the
    // catalogue program installs it at start-up.
    using HelpHandler = std::function<bool(int context, const QString &helpFile)>;
    static void SetHelpHandler(HelpHandler handler);

    QString FileName; // the settings file, set by the constructor
    QString HelpFile; // set by the main window; not stored
    // The help viewer's command line; empty for the program's own help
    // window. "%d" stands for the help context and "%s" for HelpFile; each is
    // replaced inside its own argument, so a help file path with blanks stays
    // one argument.
    QString HelpViewer;

    bool ObsoletJedeCD = false; // read only, never written

    // Main window
    QStringList MRUFiles;
    TWindowSetting MainWindow;
    QDomElement MainToolbars;
    bool ShowShortCut = true;
    bool ShowSuche = true;
    bool ShowIndex = true;

    // Export
    TWindowSetting ExportWindow;
    QString CsvDelimiter;
    QString CsvReplaceDelimiter;
    bool CsvColumnTitles = false;

    // Import
    TWindowSetting ImportWindow;
    QString ImportCsvDelimiter;

    // Print
    TWindowSetting PrintWindow;
    int ReportsListWidth = 175;

    // Scripts
    TWindowSetting ScriptsWindow;
    QDomElement ScriptToolbars;
    bool ShowWatchViewer = true;
    bool ShowPagePanel = true;

    // Column editor and the list grid's column model
    TWindowSetting ColumnsWindow;
    std::array<TColumnSetting, ColumnCount> Columns;

    // Loans
    TWindowSetting LoanWindow;
    int LoanListHeight = 220;
    int LoanNamesWidth = 220;
    // 0..4 the film list, 5..6 the names, 7..10 the lent films
    std::array<int, LoanColWidthCount> LoanColWidths{};

    TWindowSetting FilmDBWindow;

    int PropertiesWidth = 400;
    int PropertiesHeight = 350;

    // Options
    int OptionsWidth = 625;
    int OptionsHeight = 450;
    QString Skin;
    bool ShowTipsOnStartup = true;
    bool CheckUpdates = true;
    bool Backup = true;
    int RecentFiles = 5;
    bool AutoLoadEnabled = false;
    QString AutoLoadFile;
    bool AutoLoadLast = false;
    bool ConfirmDelete = true;
    bool ConfirmDeleteLinkedCover = true;
    int Filmnummerierung = 0;
    bool FirstAvailable = false;
    bool ImportInfoSize = true;
    bool ImportInfoSizeString = true;
    int ImportInfoSizeUnit = 0; // 0 megabytes, 1 kilobytes, 2 bytes
    bool ImportInfoResolution = true;
    bool ImportInfoLength = false;
    bool ImportInfoFileName = false;
    bool ImportInfoVideoCodec = true;
    QStringList SearchSites; // lines "name=URL"
    bool ListsSameForAll = false;
    std::array<TListSetting, ListCount> Lists;
    QString LineBreak;
    int ExpFileStyle = 0;
    QString ExpFileExt;
    bool AddZeroes = false;
    bool CopyPictures = true;
    bool FoldersSameForAll = false;
    std::array<TFolder, FolderCount> Folders;

private:
    void SetDefaults();

    // Owns the toolbar layout elements.
    QDomDocument m_toolbarDoc;
};

// The one settings object of the program; nullptr until the program block
// created it.
TSettings *Settings();
// Installs (and owns) the settings object; nullptr frees the current one.
TSettings *SetSettings(std::unique_ptr<TSettings> settings);

// Callbacks through which a toolbar layout is kept in an element: one child
// per toolbar, named after it, with one attribute per value.
int XmlReadPositionInt(const QString &toolbarName, const QString &valueName, int defaultValue,
                       const QDomElement &element);
QString XmlReadPositionString(const QString &toolbarName, const QString &valueName,
                              const QString &defaultValue, const QDomElement &element);
void XmlWritePositionInt(const QString &toolbarName, const QString &valueName, int value,
                         QDomElement element);
void XmlWritePositionString(const QString &toolbarName, const QString &valueName,
                            const QString &value, QDomElement element);
// Removes every attribute and child of element (used before a layout is saved).
void XmlEmptyElement(QDomElement element);
