#pragma once
#include <QString>

class QIODevice;

// File routines shared by the windows. They keep no state.

// Size of a file in bytes; -1 when nothing of that name exists. A folder
// gives 0; a name with wildcards (* ?) gives the first match's size.
qint64 GetFileSize64(const QString &path);

// Adds the size of the file at path to sizeText in the given unit (0 or
// negative: megabytes, 1: kilobytes, 2 or more: bytes) and counts the file.
// With joinAsText the sizes are joined with '+', otherwise summed. A missing
// file changes nothing; a sum onto a non-numeric text leaves the text.
void AddFileSizeText(const QString &path, bool joinAsText, QString &sizeText, int unit,
                     int &fileCount);

// "C:\...", "C:/...", "\\server\..." or "\folder\...": paths of Windows
// catalogues that no folder of this system makes reachable.
bool IsForeignAbsolutePath(const QString &path);

// A linked file's stored path (a cover link) made absolute, with the
// separators of this system. A relative path is taken against
// catalogueFolder, or against the current folder when that is empty; "\"
// separates its folders as in catalogues written on Windows. An absolute
// path of this system is taken as it stands (a "\" in it is part of a name);
// a foreign absolute path and an empty one come back unchanged. The
// process's current folder is never changed.
QString ResolveLinkedPath(const QString &storedPath, const QString &catalogueFolder);

// Picture type from the first 10 bytes of stream (read from its start; the
// stream stays behind them): pngExt for "PNG", jpegExt for "JFIF" or the JPEG
// start bytes FF D8 FF, gifExt for "GIF", else empty.
void DetectPictureExt(QIODevice &stream, const QString &pngExt, const QString &jpegExt,
                      QString &result, const QString &gifExt);
// The same test on bytes held in memory.
QString DetectPictureExt(const QByteArray &head, const QString &pngExt, const QString &jpegExt,
                         const QString &gifExt);

// The picture type that a file's first bytes prove: ".png" for the PNG
// signature, ".gif" for "GIF87a"/"GIF89a", ".jpg" for the JPEG start bytes;
// empty for anything else. Stricter than DetectPictureExt: it decides what
// an export may copy.
QString PictureTypeOfBytes(const QByteArray &head);
// Whether ext (with its dot, any case) is one of the picture extensions.
bool IsPictureExtension(const QString &ext);
