#include "window/Startup.h"

#include "core/AppDir.h"
#include "core/FieldTables.h"
#include "core/TSettings.h"
#include "window/TfrmMain.h"

#include <QApplication>
#include <QFileInfo>

#include <memory>

void InitApplication()
{
    QApplication::setApplicationName(QStringLiteral("vividReelstacker"));
    QApplication::setApplicationDisplayName(QStringLiteral("vividReelstacker"));
}

QString DefaultSettingsFileName()
{
    return AppDir() + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".dat");
}

TfrmMain *CreateStartupWindows(const QString &settingsFile)
{
    TfrmMain *frmMain = nullptr;
    try {
        auto settings = std::make_unique<TSettings>();
        settings->FileName = settingsFile.isEmpty() ? DefaultSettingsFileName() : settingsFile;
        SetSettings(std::move(settings));
        Settings()->Load();

        frmMain = new TfrmMain;
        frmMain->setAttribute(Qt::WA_DeleteOnClose, false);
        // The shared windows of the other commands are created on first use
        // by their commands; the message box is the dialog kit's.

        SetFieldList(frmMain->Fields);
    } catch (...) {
        // Start-up goes on with what exists.
    }
    return frmMain;
}

int RunProgram()
{
    InitApplication();
    std::unique_ptr<TfrmMain> frmMain(CreateStartupWindows());
    if (!frmMain || frmMain->StartRefused())
        return 0;
    frmMain->show();
    return QApplication::exec();
}
