#pragma once
#include <QString>

class QDialog;
class QWidget;

// Whether the buttons follow the application's style (true) or draw
// themselves flat (false). Decided once, on first use after the QApplication
// exists, and kept for the whole run; tests may set it before they create
// buttons. A button keeps the way it was created with.
bool ThemesActive();
void SetThemesActive(bool active);

// Modal results of the dialogs' buttons. A dialog's exec() returns the result
// of the button that closed it; the close box and Escape give mrCancel.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7
};

// Gives a dialog the result a pressed button gives it. A non-zero result
// closes the dialog as soon as the current event has been handled, so a
// click handler that runs after the button's own may still take it back with
// SetModalResult(dialog, mrNone).
void SetModalResult(QDialog *dialog, int result);
int ModalResult(const QDialog *dialog);

// A hint is "tooltip|long text": the part before "|" is the tooltip, the part
// after it (or the whole hint without "|") goes to the hint line of the
// dialog.
QString GetShortHint(const QString &hint);
QString GetLongHint(const QString &hint);
void SetHint(QWidget *widget, const QString &hint);

// Commands show the hourglass while they build a dialog; the dialog puts the
// normal arrow back once it is about to appear. The command still restores
// its own override cursor when it ends.
void ResetScreenCursor();
