/*
 * Finds where the program's files live and keeps that answer for the rest of the run.
 * DecideAppLocations makes the choice from plain facts, and CurrentAppLocations gathers those
 * facts from the running binary and the standard folders. locations() works it out the first time
 * it is asked once a QCoreApplication exists, unless SetAppLocations or SetAppDir stored an answer
 * first. PrepareUserFolder seeds the user's folders from ShippedDir.
 */
#include "core/AppDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace {

// Uses '/' separators and adds a trailing one, so "/opt/x" becomes "/opt/x/"; an empty path stays
// empty, so no root "/" appears.
QString withSlash(const QString &dir)
{
    QString d = QDir::fromNativeSeparators(dir);
    if (!d.isEmpty() && !d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

std::optional<TAppLocations> &current()
{
    static std::optional<TAppLocations> value;
    return value;
}

const TAppLocations &locations()
{
    std::optional<TAppLocations> &v = current();
    if (!v && QCoreApplication::instance())
        v = CurrentAppLocations();
    // Returned while no QCoreApplication exists: every path is empty and Portable is true. Nothing
    // is stored, so a later call made after the application starts still decides properly.
    static const TAppLocations none;
    return v ? *v : none;
}

} // namespace

TAppLocations DecideAppLocations(const QString &programDir, bool programDirWritable, bool installedShareExists,
                                 const QString &configRoot, const QString &dataRoot, const QString &baseName,
                                 const QString &documentsDir)
{
    TAppLocations l;
    l.ProgramDir = withSlash(programDir);
    // Portable only when the folder is writable and no installed share tree sits beside it.
    l.Portable = programDirWritable && !installedShareExists;
    const QString folder = QLatin1String(AppFolderName);
    if (l.Portable) {
        l.ShippedDir = l.ProgramDir;
        l.UserDir = l.ProgramDir;
        l.CatalogDir = l.ProgramDir + QStringLiteral("Catalogs/");
        l.SettingsFile = l.ProgramDir + baseName + QStringLiteral(".dat");
        return l;
    }
    // A program in "/usr/bin/" gets "/usr/share/vividReelstacker/".
    l.ShippedDir = withSlash(QDir::cleanPath(l.ProgramDir + QStringLiteral("../share/") + folder));
    l.UserDir = withSlash(withSlash(dataRoot) + folder);
    l.CatalogDir = documentsDir.isEmpty() ? l.UserDir : withSlash(documentsDir);
    l.SettingsFile = withSlash(withSlash(configRoot) + folder) + baseName + QStringLiteral(".dat");
    return l;
}

TAppLocations CurrentAppLocations()
{
    const QString program = QCoreApplication::applicationDirPath();
    const QFileInfo info(program);
    const bool writable = info.isWritable();
    // Both are needed: a share folder beside the program and a binary folder named "bin".
    const bool installed =
        QFileInfo(program + QStringLiteral("/../share/") + QLatin1String(AppFolderName)).isDir()
        && info.fileName() == QStringLiteral("bin");
    // A documents folder that was never made (no desktop set it up) would
    // send the dialogs back to the hidden data folder; the home folder is
    // the next place the user looks.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(documents).isDir())
        documents = QDir::homePath();
    return DecideAppLocations(program, writable, installed,
                              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                              QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(), documents);
}

QString AppDir()
{
    return locations().UserDir;
}

QString CatalogDir()
{
    return locations().CatalogDir;
}

QString ProgramDir()
{
    return locations().ProgramDir;
}

QString ShippedDir()
{
    return locations().ShippedDir;
}

bool AppIsPortable()
{
    return locations().Portable;
}

QString HelpCollectionFile()
{
    return ShippedDir() + QStringLiteral("help/vividReelstacker.qhc");
}

QString SettingsFilePath(const QString &baseName)
{
    const TAppLocations &l = locations();
    // Uses the settings file's folder, so the settings of another program named baseName land
    // beside this program's own.
    return QFileInfo(l.SettingsFile).path() + QLatin1Char('/') + baseName + QStringLiteral(".dat");
}

void SetAppDir(const QString &dir)
{
    const QString base = QCoreApplication::instance()
        ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
        : QStringLiteral("vividReelstacker");
    // Writable and not installed always takes the portable branch, so the empty config and data
    // roots are never used.
    SetAppLocations(DecideAppLocations(dir, true, false, QString(), QString(), base));
}

void SetAppLocations(const TAppLocations &l)
{
    current() = l;
}

bool PrepareUserFolder(const QString &name)
{
    const QString target = AppDir() + name;
    // An existing folder is left as it is, with no copying.
    if (QFileInfo(target).isDir())
        return true;
    if (!QDir().mkpath(target))
        return false;
    const QString source = ShippedDir() + name;
    // In a portable program the source and target are the same folder, so there is nothing to
    // copy.
    if (QDir::cleanPath(source) == QDir::cleanPath(target))
        return true;
    // The shipped files arrive read-only from the package; the user's
    // copies must be his to change.
    const QFileInfoList files = QDir(source).entryInfoList(QDir::Files);
    for (const QFileInfo &f : files) {
        const QString copy = target + QLatin1Char('/') + f.fileName();
        // QFile::copy does not overwrite. A file whose copy fails is skipped, and the result stays
        // true.
        if (QFile::copy(f.filePath(), copy))
            QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    return true;
}
