// The report designer program: the report designer on a template or a
// folder of templates given on the command line.
#include "designer/TForm1.h"
#include "report/TfrError.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TForm1::InitApplication();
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
