#include "exchange/DialogPlacement.h"

#include "core/TSettings.h"

#include <QWidget>

void RestorePlacement(QWidget *dialog, const TWindowSetting &setting)
{
    if (setting.State == 1 && setting.Width > 0 && setting.Height > 0)
        dialog->resize(setting.Width, setting.Height);
    else if (setting.State == 2)
        dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
}

void StorePlacement(const QWidget *dialog, TWindowSetting &setting)
{
    if (dialog->windowState() & Qt::WindowMaximized) {
        setting.State = 2;
    } else if (!(dialog->windowState() & Qt::WindowMinimized)) {
        setting.State = 1;
        setting.Width = dialog->width();
        setting.Height = dialog->height();
    }
}
