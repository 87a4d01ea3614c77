#include "exchange/DialogPlacement.h"

#include "core/TSettings.h"
#include "window/kit/TBaseDlg.h"
#include "window/kit/TCorelButton.h"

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

void ButtonsLastInTabOrder(TBaseDlg *dialog, QWidget *first)
{
    QWidget *client = dialog->ClientArea();
    QWidget *last = nullptr;
    for (QWidget *w = dialog->nextInFocusChain(); w && w != dialog; w = w->nextInFocusChain()) {
        if (!client->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (!first)
            first = w;
        last = w;
    }
    if (!last)
        return;
    // "Hilfe" keeps its place at the head of the chain, which is circular:
    // from the last button Tab goes on to it and then to the first control.
    QWidget::setTabOrder(last, dialog->btn3);
    QWidget::setTabOrder(dialog->btn3, dialog->btn2);
    first->setFocus(Qt::OtherFocusReason);
}
