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

// Picture type from the first 10 bytes of stream (read from its start; the
// stream stays behind them): pngExt for "PNG", jpegExt for "JFIF" or the JPEG
// start bytes FF D8 FF, gifExt for "GIF", else empty.
void DetectPictureExt(QIODevice &stream, const QString &pngExt, const QString &jpegExt,
                      QString &result, const QString &gifExt);
// The same test on bytes held in memory.
QString DetectPictureExt(const QByteArray &head, const QString &pngExt, const QString &jpegExt,
                         const QString &gifExt);
