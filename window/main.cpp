// Start-up of the catalogue program.
#include "core/AppDir.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vividReelstacker"));
    SetAppDir(QCoreApplication::applicationDirPath());
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("vividReelstacker %1").arg(QStringLiteral(REEL_VERSION)));
    w.resize(900, 670);
    w.show();
    return app.exec();
}
