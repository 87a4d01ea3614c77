#pragma once
#include "report/IReportErrorBox.h"
#include "report/IReportPreview.h"
#include "report/TfrPreparedPages.h"

#include <QStringList>

class TfrMemoView;
class TfrReport;
class TfrBand;

// Collects the engine's error messages instead of showing them.
class FakeErrorBox : public IReportErrorBox
{
public:
    void ShowError(const QString &message) override { Messages << message; }
    QStringList Messages;
};

// Records the pages the engine hands to its preview.
class FakePreview : public IReportPreview
{
public:
    void ShowPreparedPages(TfrReport *report, std::shared_ptr<const TfrPreparedPages> pages) override
    {
        Report = report;
        Pages = std::move(pages);
        ++Shown;
    }
    int AllPages() const { return Pages ? Pages->Count() : 0; }
    TfrReport *Report = nullptr;
    std::shared_ptr<const TfrPreparedPages> Pages;
    int Shown = 0;
};

namespace ReportFixtures {
// A memo on a band at (x, y) mm with the given size and text lines.
TfrMemoView *addMemo(TfrBand *band, double x, double y, double w, double h, const QStringList &lines);
// A one-page list template: page header "Liste", a master data band of
// height dataHeight with "[Titel]" and a page footer "Seite [PAGE#] von
// [TOTALPAGES]"; A4 portrait with 10 mm margins.
void makeListReport(TfrReport &report, double dataHeight = 5.0);
}
