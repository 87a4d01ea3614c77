#pragma once
#include <QByteArray>
#include <QString>

// Small helpers shared by every test executable.
namespace TestSupport {
// The temporary folder the test main made AppDir point at (with trailing '/').
QString testAppDir();
// A fresh empty folder below the test's AppDir, removed with the process.
QString makeTempDir(const QString &name);
// Reads and writes whole files; fail the test on error.
QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);
// The source tree (for fixtures checked in under tests/).
QString sourceDir();
}
