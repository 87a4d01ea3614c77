#pragma once
#include <QByteArray>
#include <QString>

#include <string>

class QScreen;
class QWidget;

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
// The small screen (800 x 600) of a test run on two screens (see
// reel_test_on_two_screens); null on the usual single screen.
QScreen *smallScreen();
// Whether the whole frame of a window lies inside the available area of the
// screen, and a description of both for a failure message.
bool frameInside(const QWidget *window, const QScreen *screen);
std::string frameAndArea(const QWidget *window, const QScreen *screen);
}
