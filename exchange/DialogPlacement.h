#pragma once

class QWidget;
class TBaseDlg;
struct TWindowSetting;

// A dialog's remembered placement in the settings: state 1 normal with the
// stored client size, 2 maximised, anything else normal without size.
void RestorePlacement(QWidget *dialog, const TWindowSetting &setting);
// Writes state 2 when maximised, state 1 with the client size when normal,
// nothing when minimised.
void StorePlacement(const QWidget *dialog, TWindowSetting &setting);
// Puts the frame's buttons behind the dialog's own controls in the tab
// order, in the order they stand (btn3, btn2, btn1), and lets the dialog open
// with first (default: its first control) focused rather than "Hilfe".
void ButtonsLastInTabOrder(TBaseDlg *dialog, QWidget *first = nullptr);
