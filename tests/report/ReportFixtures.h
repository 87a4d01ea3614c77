#pragma once
#include "report/IReportErrorBox.h"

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

namespace ReportFixtures {
// A memo on a band at (x, y) mm with the given size and text lines.
TfrMemoView *addMemo(TfrBand *band, double x, double y, double w, double h, const QStringList &lines);
// A one-page list template: page header "Liste", a master data band of
// height dataHeight with "[Titel]" and a page footer "Seite [PAGE#] von
// [TOTALPAGES]"; A4 portrait with 10 mm margins.
void makeListReport(TfrReport &report, double dataHeight = 5.0);
}
