// The catalogue program.
#include "core/AppDir.h"
#include "window/Startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The web view of the film database window shares its graphics contexts;
    // this must be said before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    SetAppDir(QCoreApplication::applicationDirPath());
    return RunProgram();
}
