#include "window/Startup.h"

#include "core/AppDir.h"
#include "core/FieldTables.h"
#include "core/TSettings.h"
#include "core/IMessageBox.h"
#include "retrieval/FilmDBRules.h"
#include "retrieval/ScriptFiles.h"
#include "retrieval/TfrmProgress.h"
#include "window/TMainInfoCommands.h"
#include "window/TPlatformDialogs.h"
#include "window/TfrmMain.h"
#include "kit/THelpWindow.h"
#include "kit/TfrmInput.h"
#include "kit/TfrmMessage.h"
#include "kit/TfrmProperties.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>

#include <memory>

void InitApplication()
{
    // The name only: a display name would be appended to every window
    // caption by the window system ("... - <untitled> - vividReelstacker").
    QApplication::setApplicationName(QStringLiteral("vividReelstacker"));

    // Qt's own dialogs and context menus speak German like the program: the
    // base library's, the web view's (film database window), the code
    // editor's (script window) and the help window's search.
    static bool translated = false;
    if (!translated) {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        for (const char *name : {"qtbase_de", "qtwebengine_de", "qscintilla_de", "qt_help_de"}) {
            auto *qt = new QTranslator(qApp);
            if (qt->load(QLatin1String(name), folder))
                QCoreApplication::installTranslator(qt);
            else
                delete qt;
        }
        translated = true;
    }
    InstallHelpWindow();
}

void InstallHelpWindow()
{
    TSettings::SetHelpHandler([](int context, const QString &helpFile) {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        const QString collection = THelpWindow::PreparedCollection(
            helpFile, AppIsPortable(), cache.isEmpty() ? QString() : cache + QStringLiteral("/vividReelstacker/help"));
        return THelpWindow::ShowHelp(context, collection);
    });
}

QString DefaultSettingsFileName()
{
    return SettingsFilePath(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
}

TfrmMain *CreateStartupWindows(const QString &settingsFile)
{
    TfrmMain *frmMain = nullptr;
    try {
        auto settings = std::make_unique<TSettings>();
        settings->FileName = settingsFile.isEmpty() ? DefaultSettingsFileName() : settingsFile;
        // An installed program's settings live in the user's configuration
        // folder, which may not exist yet; the save at the end needs it.
        QDir().mkpath(QFileInfo(settings->FileName).path());
        SetSettings(std::move(settings));
        Settings()->Load();
        // The film database sites belong to the settings from the first
        // start on, not only once that window was opened.
        AddFilmDBPresetSites(Settings()->SearchSites);

        frmMain = new TfrmMain;
        // The shared windows live as long as the main window (its
        // children, found by their names). The pick-list, script properties
        // and film database windows belong to the script and film database
        // commands and are made by them for each use.
        auto *frmInput = new TfrmInput(frmMain);
        frmInput->setObjectName(QStringLiteral("frmInput"));
        // Downloads of every script run report in this one window.
        auto *frmProgress = new TfrmProgress(frmMain);
        frmMain->SetProgressWindow(frmProgress);
        auto *frmMessage = new TfrmMessage(frmMain);
        frmMessage->setObjectName(QStringLiteral("frmMessage"));
        SetFrmMessageBox(frmMessage);
        auto *frmProperties = new TfrmProperties(frmMain);
        frmProperties->setObjectName(QStringLiteral("frmProperties"));

        SetFieldList(frmMain->Fields);
    } catch (const std::exception &e) {
        // Start-up goes on with what exists; the reason goes to the log.
        qWarning("Start-up: %s", e.what());
    }
    return frmMain;
}

TStartupFiles StartupFilesOf(const QStringList &arguments)
{
    TStartupFiles files;
    for (const QString &argument : arguments.mid(1)) {
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')))
            continue;
        const QString name = QFileInfo(argument).absoluteFilePath();
        QString &slot = DocumentKindOf(name) != ScriptDocumentKind::Other ? files.Script : files.Catalogue;
        if (slot.isEmpty())
            slot = name;
    }
    return files;
}

void OpenStartupFiles(TfrmMain *frmMain, const TStartupFiles &files)
{
    frmMain->StartCatalogue = files.Catalogue;
    if (files.Script.isEmpty())
        return;
    // The script window runs modally: it opens from the message loop, over
    // the shown main window and after the catalogue.
    const QString script = files.Script;
    QTimer::singleShot(0, frmMain, [frmMain, script] {
        RunCommand([frmMain, script] { frmMain->InfoCommands->OpenScriptWindow(script); });
    });
}

int RunProgram(const QStringList &arguments)
{
    InitApplication();
    std::unique_ptr<TfrmMain> frmMain(CreateStartupWindows());
    // A refused start keeps its one message; the files are not looked at.
    if (!frmMain || frmMain->StartRefused())
        return 0;
    OpenStartupFiles(frmMain.get(), StartupFilesOf(arguments));
    frmMain->show();
    return QApplication::exec();
}
