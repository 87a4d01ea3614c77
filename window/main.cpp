// The catalogue program.
#include "core/AppDir.h"
#include "preview/TfrPreviewWindow.h"
#include "window/Startup.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    // The web view of the film database window shares its graphics contexts;
    // this must be said before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Task bars and window switchers show the installed theme icon, or the
    // built-in one where the desktop's theme lacks it.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vividReelstacker"),
                                                 QIcon(QStringLiteral(":/icons/vividReelstacker.png"))));
    // Beside the program when its folder is the user's, else the user's
    // standard folders (an installed program).
    SetAppLocations(CurrentAppLocations());
    // The report engine's message box and preview window.
    TfrPreviewWindow::Install();
    return RunProgram(QCoreApplication::arguments());
}
