// Preparing a one-line list template: 10,000 records should take well under
// one second. Also times drawing one prepared page and a template round trip.
#include "report/TfrMemoView.h"
#include "report/TfrRenderer.h"
#include "report/TfrReport.h"
#include "report/TfrUserDataset.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

TfrMemoView *addMemo(TfrBand *band, double x, double w, const QString &text)
{
    auto m = std::make_unique<TfrMemoView>();
    m->Rect = QRectF(x, 0, w, band->Height);
    m->Memo = QStringList{text};
    return static_cast<TfrMemoView *>(band->AddObject(std::move(m)));
}

// The callback reads dataset.RecNo(), so values follow whichever record the engine is on.
struct ListReport {
    TfrReport report;
    TfrUserDataset dataset;
    QStringList titles;

    explicit ListReport(int records)
    {
        TfrPage *page = report.AddPage();
        addMemo(page->AddBand(TfrBandType::PageHeader, 10), 0, 190, QStringLiteral("Filmliste"));
        TfrBand *data = page->AddBand(TfrBandType::MasterData, 5);
        addMemo(data, 0, 20, QStringLiteral("[Nummer]"));
        addMemo(data, 22, 168, QStringLiteral("[Titel]"));
        addMemo(page->AddBand(TfrBandType::PageFooter, 8), 0, 190,
                QStringLiteral("Seite [PAGE#] von [TOTALPAGES]"));
        // Titles are made once up front so the callback only indexes them.
        for (int i = 0; i < records; ++i)
            titles << QStringLiteral("Ein Film mit dem Titel Nummer %1").arg(i);
        dataset.SetRecordCount(records);
        report.SetDataset(&dataset);
        // Nummer comes back as a number, RecNo() + 1, not as text.
        report.SetValuesByName([this](const QString &name, QVariant &value) {
            if (name == QLatin1String("Titel"))
                value = titles.at(dataset.RecNo());
            else if (name == QLatin1String("Nummer"))
                value = dataset.RecNo() + 1;
        });
    }
};

void BM_PrepareOneLineList(benchmark::State &state)
{
    // range(0) is the record count, 1000 or 10000 as registered below.
    ListReport list(int(state.range(0)));
    for (auto _ : state) {
        if (!list.report.PrepareReport())
            state.SkipWithError("preparation failed");
        benchmark::DoNotOptimize(list.report.PreparedPages().Count());
    }
    state.counters["pages"] = list.report.PreparedPages().Count();
    // Items are iterations times records, so the reported rate is records per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrepareOneLineList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RenderListPage(benchmark::State &state)
{
    ListReport list(100);
    list.report.PrepareReport();
    // Page(0) needs at least one prepared page, which 100 records give when preparation succeeds.
    const TfrPreparedPage &page = *list.report.PreparedPages().Page(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(TfrRenderer::RenderToImage(page, 150).width());
}
BENCHMARK(BM_RenderListPage)->Unit(benchmark::kMillisecond);

void BM_TemplateRoundTrip(benchmark::State &state)
{
    // With no records only the template matters; it is saved once and only loading is timed.
    ListReport list(0);
    const QByteArray data = list.report.SaveToData();
    for (auto _ : state) {
        // A fresh report per iteration so no loaded state carries over.
        TfrReport r;
        benchmark::DoNotOptimize(r.LoadFromData(data));
    }
}
BENCHMARK(BM_TemplateRoundTrip)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
