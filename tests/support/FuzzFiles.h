#pragma once
// For fuzz targets whose readers take a file name: one scratch file per
// process, rewritten with each input.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace FuzzFiles {

// A private folder that lives as long as the process.
inline const QString &scratchDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/reel-fuzz-XXXXXX"));
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

// Writes bytes to name inside the scratch folder and answers the full path.
inline QString writeScratch(const QString &name, const QByteArray &bytes)
{
    const QString path = scratchDir() + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        abort(); // the fuzzer's own trouble, not a finding of the reader
    return path;
}

}
