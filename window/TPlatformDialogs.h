#pragma once
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

// The platform's standard message dialog (warning icon, one OK button), used
// where the program's own message box does not exist yet: the start-up
// warnings of the main window's creation.
//
// The function that shows the dialog can be exchanged, so that a caller that
// must not block (tests, a batch run) sees the text instead of a modal box.
using TPlatformWarningFunc = std::function<void(QWidget *parent, const QString &text)>;

void ShowPlatformWarning(QWidget *parent, const QString &text);
// Installs another function; an empty one restores the standard dialog.
// Returns the previous function (empty when it was the standard dialog).
TPlatformWarningFunc SetPlatformWarningFunc(TPlatformWarningFunc func);

// The program's own message box (frmMessage) with a kind (0 warning, 1 error,
// 2 information, 3 confirmation) and buttons as the message box takes them;
// answers the pressed button 1..4, 0 for Escape. Before the message box
// exists the platform's dialog stands in (answering 1).
int ShowProgramMessage(const QString &text, int kind, const QList<QVariant> &buttons);

// Runs a command of a menu, tool bar or other control. An error that leaves
// the command is shown in the platform's error box (through the exchangeable
// function above when one is installed) and goes no further.
void RunCommand(const std::function<void()> &command);
