#pragma once
#include <QString>

#include <functional>

// What the options dialog changes on the main window at once, while it is
// still open: the skin and the update check's automatic mode. The main
// window fills in the calls it offers; a call left empty is skipped.
struct TOptionsHost
{
    // Gives the main window's two skin components (window and dialogs) the
    // skin file. A file that cannot be read leaves the skin as it was.
    std::function<void(const QString &fileName)> SetSkinFile;
    // Switches the main window's skin on or off.
    std::function<void(bool active)> SetSkinActive;
    // Recolours the hand-painted parts after the skin changed.
    std::function<void()> ApplySkinColors;
    // Switches the update component's automatic check on or off.
    std::function<void(bool on)> SetAutoCheck;
};
