#include "core/SystemHelpers.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

void ExecuteFile(const QString &file, const QString &parameters, const QString &workingDir)
{
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    QString program;
    if (info.isFile() && info.isExecutable())
        program = info.absoluteFilePath();
    else if (!info.exists() && !file.contains(u'/'))
        program = QStandardPaths::findExecutable(file);

    if (!program.isEmpty()) {
        // Arguments go to the program directly, never through a shell.
        QProcess::startDetached(program, QProcess::splitCommand(parameters), workingDir);
        return;
    }
    // Documents, folders and addresses open with the desktop's handler.
    const QUrl url = info.exists() ? QUrl::fromLocalFile(info.absoluteFilePath()) : QUrl(file, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty())
        QDesktopServices::openUrl(url);
}
