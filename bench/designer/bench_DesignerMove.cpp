// Moving a selection in the report designer: 100 selected objects on a page
// holding 1,000 must move in under 16 ms per step (one frame at 60 Hz),
// drawing included. A step is what one arrow key does: the move, its undo
// step (a copy of the report) and the repaint of what the window shows of
// the page (a view of 800 x 700 pixels over the selection, at 100 %; the
// page itself is about 800 x 2,800 pixels).
//
// Baselines in the same run, with the same clock:
// - BM_RepaintOnly draws the same page without moving anything: the frame
//   the user waits for anyway. MoveStep / RepaintOnly is the cost of the
//   editing on top of drawing.
// - BM_BareRectMove writes the same 100 new rectangles straight into the
//   objects: the least any move can do. MoveWithoutPaint / BareRectMove is
//   the designer's bookkeeping (band look-ups, undo copy, signals).
// Peak memory (the process's high-water mark) is printed with the undo
// history full (100 steps of a 1,000-object page).
#include "designer/TfrDesignDocument.h"
#include "designer/TfrDesignPage.h"
#include "report/TfrMemoView.h"
#include "report/TfrPage.h"
#include "report/TfrReport.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QUndoStack>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kBands = 20;
constexpr int kPerBand = 50; // 1,000 objects
constexpr int kSelected = 100;

const char *const kLabels[] = {"Titel:", "Regie:", "Jahr:", "Land:", "Darsteller:"};
const char *const kFields[] = {"[Titel]", "[Regie]", "[Jahr]", "[Land]", "[Darsteller]"};

// A long catalogue sheet: twenty bands of five rows with ten text objects
// each (labels and fields, some framed), like a detailed film list.
struct Sheet {
    TfrReport report;
    std::unique_ptr<TfrDesignDocument> docPtr;
    std::unique_ptr<TfrDesignPage> pagePtr;
    QImage canvas;
    QRect view; // the part of the page the scroll area shows
    QList<TfrView *> selection;

    Sheet()
    {
        TfrPage *p = report.AddPage();
        for (int b = 0; b < kBands; ++b) {
            TfrBand *band = p->AddBand(b == 0 ? TfrBandType::PageHeader : TfrBandType::MasterData, 30);
            for (int k = 0; k < kPerBand; ++k) {
                auto m = std::make_unique<TfrMemoView>();
                const int row = k / 10, col = k % 10;
                m->Name = QStringLiteral("Memo%1").arg(b * kPerBand + k + 1);
                m->Rect = QRectF(col * 19.0, row * 6.0, 18.0, 5.5);
                m->Memo = QStringList{QString::fromLatin1(col % 2 ? kFields[row] : kLabels[row])};
                m->Font.setPointSizeF(8);
                if (col % 2)
                    m->FrameSides = TfrFrame::Bottom;
                band->AddObject(std::move(m));
            }
        }
        docPtr = std::make_unique<TfrDesignDocument>(&report);
        pagePtr = std::make_unique<TfrDesignPage>(docPtr.get());
        TfrDesignDocument &doc = *docPtr;
        TfrDesignPage &page = *pagePtr;
        // The selection: the right half of the first four data bands.
        for (int b = 1; b <= 4; ++b)
            for (int k = 0; k < kPerBand; ++k)
                if (k % 10 >= 5)
                    selection << p->Band(b)->Object(k);
        doc.SelectObjects(selection);
        page.resize(page.sizeHint());
        const QPointF top = page.ToPixels(doc.BandRect(1).topLeft());
        view = QRect(0, int(top.y()) - 40, page.width(), 700);
        canvas = QImage(view.size(), QImage::Format_ARGB32_Premultiplied);
    }

    TfrDesignDocument &doc() const { return *docPtr; }
    void repaint()
    {
        QPainter painter(&canvas);
        pagePtr->render(&painter, QPoint(), QRegion(view));
    }
    void key(int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(pagePtr.get(), &press);
    }
    double firstLeft() const { return selection.first()->Rect.left(); }
};

Sheet &sheet()
{
    static Sheet s;
    return s;
}

std::map<std::string, double> g_msPerStep;

// Times the loop with the same steady clock for every benchmark here.
template <typename Step>
void timed(benchmark::State &state, const char *name, Step step)
{
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        step();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    g_msPerStep[name] = total / double(state.iterations());
    state.counters["ms_per_step"] = g_msPerStep[name];
}

void checkSelection(benchmark::State &state)
{
    Sheet &s = sheet();
    if (s.doc().SelectedObjects().size() != kSelected || s.report.Page(0)->BandCount() != kBands)
        state.SkipWithError("the sheet is not as built");
}

void BM_MoveStep(benchmark::State &state)
{
    Sheet &s = sheet();
    checkSelection(state);
    const double start = s.firstLeft();
    int i = 0;
    // Right and left in turn: the sheet ends where it began.
    timed(state, "MoveStep", [&] {
        s.key(i++ % 2 ? Qt::Key_Left : Qt::Key_Right);
        s.repaint();
    });
    if (i % 2)
        s.key(Qt::Key_Left);
    if (s.firstLeft() != start)
        state.SkipWithError("the selection did not come back");
    if (s.doc().UndoStack()->count() < std::min(i, 100))
        state.SkipWithError("the steps did not reach the undo history");
}
BENCHMARK(BM_MoveStep)->Unit(benchmark::kMillisecond);

void BM_RepaintOnly(benchmark::State &state)
{
    Sheet &s = sheet();
    checkSelection(state);
    timed(state, "RepaintOnly", [&] { s.repaint(); });
}
BENCHMARK(BM_RepaintOnly)->Unit(benchmark::kMillisecond);

void BM_MoveWithoutPaint(benchmark::State &state)
{
    Sheet &s = sheet();
    checkSelection(state);
    const double start = s.firstLeft();
    int i = 0;
    timed(state, "MoveWithoutPaint", [&] { s.key(i++ % 2 ? Qt::Key_Left : Qt::Key_Right); });
    if (i % 2)
        s.key(Qt::Key_Left);
    if (s.firstLeft() != start)
        state.SkipWithError("the selection did not come back");
}
BENCHMARK(BM_MoveWithoutPaint)->Unit(benchmark::kMillisecond);

void BM_BareRectMove(benchmark::State &state)
{
    Sheet &s = sheet();
    checkSelection(state);
    const double start = s.firstLeft();
    int i = 0;
    timed(state, "BareRectMove", [&] {
        const double dx = i++ % 2 ? -TfrDesignPage::GridStep : TfrDesignPage::GridStep;
        for (TfrView *v : s.selection)
            v->Rect.translate(dx, 0);
        benchmark::ClobberMemory();
    });
    if (i % 2)
        for (TfrView *v : s.selection)
            v->Rect.translate(-TfrDesignPage::GridStep, 0);
    if (s.firstLeft() != start)
        state.SkipWithError("the selection did not come back");
}
BENCHMARK(BM_BareRectMove)->Unit(benchmark::kMicrosecond);

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto get = [](const char *n) { return g_msPerStep.count(n) ? g_msPerStep[n] : 0.0; };
    if (get("MoveStep") > 0 && get("RepaintOnly") > 0)
        std::printf("move step %.2f ms (target under 16 ms: %s); repaint alone %.2f ms; step / repaint = %.2f\n",
                    get("MoveStep"), get("MoveStep") < 16.0 ? "met" : "MISSED", get("RepaintOnly"),
                    get("MoveStep") / get("RepaintOnly"));
    if (get("MoveWithoutPaint") > 0 && get("BareRectMove") > 0)
        std::printf("move without paint %.3f ms; bare rectangles %.4f ms; ratio %.0f\n", get("MoveWithoutPaint"),
                    get("BareRectMove"), get("MoveWithoutPaint") / get("BareRectMove"));
    std::printf("peak memory %.1f MB with %d undo steps\n", peakKilobytes() / 1024.0,
                sheet().doc().UndoStack()->count());
    return 0;
}
