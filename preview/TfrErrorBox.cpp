/*
 * Shows errors in a critical message box over the active window; Default() hands out one
 * function-local instance.
 */
#include "preview/TfrErrorBox.h"

#include <QApplication>
#include <QMessageBox>

void TfrErrorBox::ShowError(const QString &message)
{
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Fehler"), message);
}

TfrErrorBox *TfrErrorBox::Default()
{
    static TfrErrorBox box;
    return &box;
}
