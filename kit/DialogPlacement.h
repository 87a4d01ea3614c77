#pragma once

class QWidget;
struct TWindowSetting;

// A window's remembered placement in the settings. Restoring: state 1 with a
// stored size resizes the window, state 2 maximises it, anything else leaves
// the size the window has.
void RestorePlacement(QWidget *window, const TWindowSetting &setting);

// Which size a normal window stores: its client size, or (for the windows
// whose stored size has always included the frame) the outer size while it
// is shown.
enum class StoredSize { Client, Frame };

// Writes state 2 when maximised, state 1 with the size when normal, nothing
// when minimised (the last normal size stays).
void StorePlacement(const QWidget *window, TWindowSetting &setting, StoredSize size = StoredSize::Client);
