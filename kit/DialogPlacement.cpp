/*
 * Copies a window's normal size and maximised state to and from a TWindowSetting.
 */
#include "kit/DialogPlacement.h"

#include "core/TSettings.h"

#include <QWidget>

void RestorePlacement(QWidget *window, const TWindowSetting &setting)
{
    if (setting.State == 1 && setting.Width > 0 && setting.Height > 0)
        window->resize(setting.Width, setting.Height);
    else if (setting.State == 2)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void StorePlacement(const QWidget *window, TWindowSetting &setting, StoredSize size)
{
    if (window->windowState() & Qt::WindowMaximized) {
        setting.State = 2;
    } else if (!(window->windowState() & Qt::WindowMinimized)) {
        // The frame size is taken only while the window is visible. A hidden window stores its
        // client size even when Frame is asked for.
        const QSize stored
            = size == StoredSize::Frame && window->isVisible() ? window->frameGeometry().size() : window->size();
        setting.State = 1;
        setting.Width = stored.width();
        setting.Height = stored.height();
    }
}
