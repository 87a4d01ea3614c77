#include "exchange/ImportCovers.h"

#include "core/FieldTables.h"
#include "core/TMovie.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The cover name as a clean relative path with '/' separators; empty when
// it is absolute (also a Windows drive or UNC path) or leaves its folder.
QString relativeName(const QString &pictureFile)
{
    QString name = pictureFile;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || QDir::isAbsolutePath(name)
        || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return {};
    name = QDir::cleanPath(name);
    if (name == QLatin1String("..") || name.startsWith(QLatin1String("../")) || name == QLatin1String("."))
        return {};
    return name;
}

} // namespace

QString TImportCovers::resolve(const QString &folder) const
{
    if (folder.isEmpty())
        return {};
    QString path = folder;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(path) && !BaseFolder.isEmpty())
        path = QDir(BaseFolder).filePath(path);
    return QDir::cleanPath(path);
}

QString TImportCovers::SourceOf(const QString &pictureFile) const
{
    const QString folder = resolve(CoverFolder);
    const QString name = relativeName(pictureFile);
    if (folder.isEmpty() || name.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(name);
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    // A file-system link below the cover folder that leads out of it (a
    // received archive may hold one) names no cover of that folder.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty() || !info.canonicalFilePath().startsWith(root + QLatin1Char('/')))
        return {};
    return path;
}

void TImportCovers::ImportCover(TMovie &movie) const
{
    const QString source = SourceOf(movie.PictureFile);
    if (source.isEmpty())
        return;
    const QString name = relativeName(movie.PictureFile);
    switch (CoverMode) {
    case Store: {
        const QString suffix = QFileInfo(source).suffix().toLower();
        const QString ext = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
        if (!PictureExtensions().contains(ext)) {
            // Only pictures can be stored; keep the file linked rather than
            // make the film link a file named like an extension.
            movie.PictureFile = source;
            movie.Picture.clear();
            return;
        }
        QFile file(source);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        if (bytes.isEmpty() || file.error() != QFileDevice::NoError) {
            movie.PictureFile.clear();
            movie.Picture.clear();
            return;
        }
        movie.PictureFile = ext;
        movie.Picture = bytes;
        return;
    }
    case CatalogFolder: {
        if (CatalogFileName.isEmpty())
            return;
        const QString folder = QFileInfo(CatalogFileName).absolutePath();
        CopyCover(movie, source, QDir(folder).filePath(name));
        return;
    }
    case Folder: {
        // Without a target folder there is nowhere to copy to (an empty
        // folder would mean the file-system root).
        const QString folder = resolve(SaveFolder);
        if (folder.isEmpty())
            return;
        CopyCover(movie, source, QDir(folder).filePath(name));
        return;
    }
    }
}

void TImportCovers::CopyCover(TMovie &movie, const QString &source, const QString &target)
{
    if (!QFileInfo::exists(target)) {
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(source, target);
    }
    movie.PictureFile = target;
    movie.Picture.clear();
}
