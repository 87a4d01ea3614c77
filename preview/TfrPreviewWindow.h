#pragma once
#include "report/IReportPreview.h"

// The default preview of a program with windows: each report shown without
// a preview of its own opens the preview window (TfrPreviewForm), modal over
// the active window.
class TfrPreviewWindow : public IReportPreview
{
public:
    void ShowPreparedPages(TfrReport *report, std::shared_ptr<const TfrPreparedPages> pages) override;

    // Registers the preview window and the message box (TfrErrorBox) as the
    // report engine's defaults; each program calls it once at its start.
    static void Install();
};
