#pragma once
#include <QString>

// What the AVI header reader finds: picture size, whole minutes, and the
// video stream's compression code as four characters (empty when the file
// names no video stream format).
struct TAviInfo {
    quint32 Width = 0;
    quint32 Height = 0;
    quint32 Minutes = 0;
    QString FourCC;
};

// Reads the main header and the stream headers of a RIFF AVI file. True once
// the main header has been read; false (with everything cleared) for a file
// that cannot be opened or does not start with the AVI header list.
bool ReadAviInfo(const QString &fileName, TAviInfo &info);
