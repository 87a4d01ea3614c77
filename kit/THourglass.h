#pragma once
#include <QApplication>
#include <QCursor>

// The hourglass for the life of a command that opens a dialog; popped again
// however the command ends. The dialog shows the normal arrow once it is up
// (ResetScreenCursor), the command's end gives back the cursor from before.
class THourglass
{
public:
    THourglass() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~THourglass() { QApplication::restoreOverrideCursor(); }
    THourglass(const THourglass &) = delete;
    THourglass &operator=(const THourglass &) = delete;
};
