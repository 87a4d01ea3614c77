/*
 * Builds shared report templates. addMemo creates a memo with position, size and lines and hands
 * it to a band. makeListReport clears a report and lays out one page of header, data and footer
 * bands, each with one named memo.
 */
#include "ReportFixtures.h"

#include "report/TfrMemoView.h"
#include "report/TfrReport.h"

namespace ReportFixtures {

TfrMemoView *addMemo(TfrBand *band, double x, double y, double w, double h, const QStringList &lines)
{
    auto m = std::make_unique<TfrMemoView>();
    m->Rect = QRectF(x, y, w, h);
    m->Memo = lines;
    // The cast back is sound because the object was created as a TfrMemoView.
    return static_cast<TfrMemoView *>(band->AddObject(std::move(m)));
}

void makeListReport(TfrReport &report, double dataHeight)
{
    report.Clear();
    TfrPage *page = report.AddPage();
    TfrBand *header = page->AddBand(TfrBandType::PageHeader, 10);
    addMemo(header, 0, 0, 100, 8, {QStringLiteral("Liste")})->Name = QStringLiteral("Kopf");
    TfrBand *data = page->AddBand(TfrBandType::MasterData, dataHeight);
    addMemo(data, 0, 0, 150, dataHeight, {QStringLiteral("[Titel]")})->Name = QStringLiteral("Titel");
    TfrBand *footer = page->AddBand(TfrBandType::PageFooter, 8);
    addMemo(footer, 0, 0, 100, 6, {QStringLiteral("Seite [PAGE#] von [TOTALPAGES]")})->Name = QStringLiteral("Fuss");
}

}
