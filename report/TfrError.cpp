/*
 * Turns a failed open, read, create or write into a German cause for the user. It checks the most
 * specific conditions first: a missing file on open, a name that is a folder, a missing folder
 * when writing, denied access, and a full device. Only after those does it fall back to a plain
 * sentence for the step.
 */
#include "report/TfrError.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>

QString TfrError::FileCause(const QFileDevice &file, const QString &fileName, FileStep step)
{
    const QFileInfo info(fileName);
    const bool writing = step == FileStep::Create || step == FileStep::Write;
    if (step == FileStep::Open && !info.exists())
        return QStringLiteral("Die Datei existiert nicht.");
    if (info.isDir())
        return QStringLiteral("Der Name bezeichnet einen Ordner.");
    if (writing && !info.absoluteDir().exists())
        return QStringLiteral("Der Ordner existiert nicht.");
    // Access counts as denied on the device's own permission error. It also counts as denied when
    // the file info shows the file unreadable on open, or the file or its folder unwritable on
    // create.
    if (file.error() == QFileDevice::PermissionsError
        || (step == FileStep::Open && !info.isReadable())
        || (step == FileStep::Create && ((info.exists() && !info.isWritable())
                                         || !QFileInfo(info.absolutePath()).isWritable())))
        return QStringLiteral("Zugriff verweigert.");
    if (file.error() == QFileDevice::ResourceError)
        return QStringLiteral("Nicht genügend Speicherplatz.");
    switch (step) {
    case FileStep::Open: return QStringLiteral("Die Datei lässt sich nicht öffnen.");
    case FileStep::Read: return QStringLiteral("Beim Lesen ist ein Fehler aufgetreten.");
    case FileStep::Create: return QStringLiteral("Die Datei lässt sich nicht anlegen.");
    case FileStep::Write: return QStringLiteral("Beim Schreiben ist ein Fehler aufgetreten.");
    }
    return QString();
}
