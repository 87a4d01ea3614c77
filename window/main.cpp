// The catalogue program.
#include "core/AppDir.h"
#include "window/Startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    SetAppDir(QCoreApplication::applicationDirPath());
    return RunProgram();
}
