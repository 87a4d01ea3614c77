/*
 * Message helpers for the main window. A function-local static holds a replaceable warning
 * function. ShowPlatformWarning and RunCommand's error report use it when one is set, and the
 * platform's QMessageBox otherwise. ShowProgramMessage uses the program's message box when
 * frmMessageBox returns one.
 */
#include "window/TPlatformDialogs.h"

#include "core/Exception.h"
#include "core/IMessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {
TPlatformWarningFunc &warningFunc()
{
    // A function-local static is built on first use, so callers in other files never see it
    // uninitialised.
    static TPlatformWarningFunc f;
    return f;
}
}

void ShowPlatformWarning(QWidget *parent, const QString &text)
{
    if (warningFunc()) {
        warningFunc()(parent, text);
        return;
    }
    QMessageBox::warning(parent, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
}

TPlatformWarningFunc SetPlatformWarningFunc(TPlatformWarningFunc func)
{
    // The moved-from object is assigned again at once, so its leftover state does not matter.
    TPlatformWarningFunc old = std::move(warningFunc());
    warningFunc() = std::move(func);
    return old;
}

int ShowProgramMessage(const QString &text, int kind, const QList<QVariant> &buttons)
{
    if (IMessageBox *box = frmMessageBox())
        return box->Execute(text, kind, buttons);
    const QString title = QApplication::applicationDisplayName();
    // Kind 3 and any unknown kind fall back to the warning box; without the program's box the
    // answer is always 1.
    switch (kind) {
    case 1:
        QMessageBox::critical(nullptr, title, text);
        break;
    case 2:
        QMessageBox::information(nullptr, title, text);
        break;
    default:
        QMessageBox::warning(nullptr, title, text);
        break;
    }
    return 1;
}

void RunCommand(const std::function<void()> &command)
{
    QString message;
    try {
        command();
        return;
    } catch (const Exception &e) {
        message = e.Message();
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    }
    if (warningFunc()) {
        // An installed function gets these errors with a null parent.
        warningFunc()(nullptr, message);
        return;
    }
    QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), message, QMessageBox::Ok);
}
