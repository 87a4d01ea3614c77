/*
 * Test helpers built on the AppDir the test main set, plus screen checks that tell whether a
 * window's frame fits a screen's available area. File helpers report trouble as non-fatal gtest
 * failures, so a test goes on with empty data.
 */
#include "TestSupport.h"

#include "core/AppDir.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace TestSupport {

QString testAppDir() { return AppDir(); }

// Removes whatever an earlier run left under name and creates the folder again, so it starts
// empty; the answer ends with '/'.
QString makeTempDir(const QString &name)
{
    QDir base(AppDir());
    base.mkpath(name);
    QDir d(base.filePath(name));
    d.removeRecursively();
    base.mkpath(name);
    return d.absolutePath() + QLatin1Char('/');
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // On failure the test is marked failed and the caller gets an empty array.
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return;
    }
    f.write(bytes);
}

QString sourceDir() { return QStringLiteral(REEL_SOURCE_DIR) + QLatin1Char('/'); }

QScreen *smallScreen()
{
    // Takes the first screen whose geometry is exactly 800 x 600.
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->geometry().size() == QSize(800, 600))
            return screen;
    return nullptr;
}

bool frameInside(const QWidget *window, const QScreen *screen)
{
    // Needs the whole frame, window decorations included, inside the available area.
    return screen->availableGeometry().contains(window->frameGeometry());
}

std::string frameAndArea(const QWidget *window, const QScreen *screen)
{
    const QRect f = window->frameGeometry(), a = screen->availableGeometry();
    return QStringLiteral("frame %1,%2 %3x%4 on the area %5,%6 %7x%8")
        .arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height())
        .arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height())
        .toStdString();
}

}
