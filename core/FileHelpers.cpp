/*
 * Stateless file helpers: sizes through QFileInfo with wildcard lookup, sizes added into a running
 * text, stored cover paths made native and absolute, and pictures recognised by their first bytes.
 * The stream DetectPictureExt reads ten bytes and hands them to the byte overload.
 */
#include "core/FileHelpers.h"

#include "core/FieldTables.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>

qint64 GetFileSize64(const QString &path)
{
    if (path.isEmpty())
        return -1;
    const QFileInfo info(path);
    const QString name = info.fileName();
    // A wildcard name is matched within its folder, hidden and system entries included, sorted by
    // name; the first match's size is returned.
    if (name.contains(u'*') || name.contains(u'?')) {
        const QFileInfoList matches = info.dir().entryInfoList(
            {name}, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        if (matches.isEmpty())
            return -1;
        return matches.first().isDir() ? 0 : matches.first().size();
    }
    if (!info.exists())
        return -1;
    return info.isDir() ? 0 : info.size();
}

bool IsForeignAbsolutePath(const QString &path)
{
    // Only ASCII drive letters followed by a separator count: "D:/x" is foreign, but "C:" and
    // "C:x" are not.
    const bool drive = path.size() >= 3 && path[0].isLetter() && path[0].unicode() < 0x80
                       && path[1] == u':' && (path[2] == u'\\' || path[2] == u'/');
    // "\\server\share" and "\folder" (the root of the current drive).
    return drive || path.startsWith(u'\\');
}

QString ResolveLinkedPath(const QString &storedPath, const QString &catalogueFolder)
{
    if (storedPath.isEmpty() || IsForeignAbsolutePath(storedPath))
        return storedPath;
    QString portable = storedPath;
    // A backslash in an absolute path here is a name character, so only relative paths are
    // converted: "covers\a.jpg" under "/home/k" gives "/home/k/covers/a.jpg".
    if (!QDir::isAbsolutePath(portable))
        portable.replace(u'\\', u'/');
    const QString full = catalogueFolder.isEmpty() ? QFileInfo(portable).absoluteFilePath()
                                                   : QDir(catalogueFolder).absoluteFilePath(portable);
    return QDir::toNativeSeparators(QDir::cleanPath(full));
}

void AddFileSizeText(const QString &path, bool joinAsText, QString &sizeText, int unit, int &fileCount)
{
    const QFileInfo info(path);
    if (!info.exists())
        return;
    qint64 size = info.isDir() ? 0 : info.size();
    // Integer division truncates: 3,145,728 bytes gives 3 megabytes, and anything under 1,048,576
    // bytes gives 0.
    if (unit <= 0)
        size = size / 1024 / 1024;
    else if (unit == 1)
        size = size / 1024;

    // Adding 2 to "3" gives "5", or "3+2" with joinAsText; the file is counted even when a
    // non-numeric text stays unchanged.
    if (sizeText.isEmpty()) {
        sizeText = QString::number(size);
    } else if (joinAsText) {
        sizeText = sizeText + u'+' + QString::number(size);
    } else {
        bool ok = false;
        const qint64 old = sizeText.toLongLong(&ok);
        if (ok)
            sizeText = QString::number(old + size);
    }
    ++fileCount;
}

QString DetectPictureExt(const QByteArray &head, const QString &pngExt, const QString &jpegExt,
                         const QString &gifExt)
{
    const QByteArray first = head.left(10);
    if (first.contains("PNG"))
        return pngExt;
    // A JPEG carries "JFIF" only when it starts with that block; one that
    // starts with an Exif block (most camera pictures) still opens with the
    // start-of-image bytes.
    if (first.contains("JFIF") || first.startsWith("\xFF\xD8\xFF"))
        return jpegExt;
    if (first.contains("GIF"))
        return gifExt;
    return QString();
}

void DetectPictureExt(QIODevice &stream, const QString &pngExt, const QString &jpegExt, QString &result,
                      const QString &gifExt)
{
    QByteArray head;
    // A failed seek leaves head empty, so result comes back empty.
    if (stream.seek(0))
        head = stream.read(10);
    result = DetectPictureExt(head, pngExt, jpegExt, gifExt);
}

QString PictureTypeOfBytes(const QByteArray &head)
{
    // Signatures must start at offset zero, whereas DetectPictureExt accepts "PNG", "JFIF" or
    // "GIF" anywhere in the first ten bytes.
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return QStringLiteral(".png");
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return QStringLiteral(".gif");
    if (head.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral(".jpg");
    return QString();
}

bool IsPictureExtension(const QString &ext)
{
    return PictureExtensions().contains(ext, Qt::CaseInsensitive);
}
