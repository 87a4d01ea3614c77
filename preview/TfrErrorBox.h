#pragma once
#include "report/IReportErrorBox.h"

// The engine's default error box: a modal critical message box.
class TfrErrorBox : public IReportErrorBox
{
public:
    void ShowError(const QString &message) override;
    // The one shared default instance.
    static TfrErrorBox *Default();
};
