#pragma once
class QDialog;
class QDialogButtonBox;

// The "OK" and "Abbrechen" buttons of a small dialog, accepting and
// rejecting it; the caller places the box in its layout.
QDialogButtonBox *OkCancelButtons(QDialog *dialog);
