#pragma once

class QWidget;
struct TWindowSetting;

// A dialog's remembered placement in the settings: state 1 normal with the
// stored client size, 2 maximised, anything else normal without size.
void RestorePlacement(QWidget *dialog, const TWindowSetting &setting);
// Writes state 2 when maximised, state 1 with the client size when normal,
// nothing when minimised.
void StorePlacement(const QWidget *dialog, TWindowSetting &setting);
