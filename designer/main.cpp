// The report designer program: the report designer on a template or a
// folder of templates given on the command line.
#include "core/AppDir.h"
#include "designer/TForm1.h"
#include "preview/TfrPreviewWindow.h"
#include "report/TfrError.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMessageBox>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TForm1::InitApplication();
    // The report engine's message box and preview window.
    TfrPreviewWindow::Install();
    // As in the catalogue program: the theme's icon, else the built-in one.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("QXReport"), QIcon(QStringLiteral(":/icons/QXReport.png"))));
    // Started alone (from the desktop menu) the designer works in the user's
    // templates folder, as it does when the print window starts it; the
    // templates may live apart from the program.
    if (QCoreApplication::arguments().size() == 1 && PrepareUserFolder(QStringLiteral("Templates")))
        QDir::setCurrent(AppDir() + QStringLiteral("Templates"));
    TForm1 Form1;
    try {
        // The designer window's modal loop is the program's whole life.
        Form1.RunDesigner(QCoreApplication::arguments().mid(1));
    } catch (const TfrError &e) {
        QMessageBox::critical(nullptr, TForm1::ApplicationTitle(), e.Message());
        return 1;
    }
    return 0;
}
