#pragma once
#include <QString>

// Where the report engine reports its own errors (an unreadable template, a
// failure while preparing pages). The default shows a message box; hosts and
// tests may put their own in place.
class IReportErrorBox
{
public:
    virtual ~IReportErrorBox() = default;
    virtual void ShowError(const QString &message) = 0;
};
