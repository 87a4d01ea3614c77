// Reading INI text (the codec table, the script header cache) of many keys.
//
// Baseline: cutting the same text into lines, which every reader must do.
// Target: reading into the table costs at most 15 times the baseline, at
// every size alike (80,000 keys took 25 s when each key was compared with
// all earlier ones; three million never finished).
#include "retrieval/TMemIniFile.h"

#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

QString iniText(int keys)
{
    QString text = QStringLiteral("; Codecs\r\n[Video]\r\n");
    for (int i = 0; i < keys; ++i)
        text += QStringLiteral("C%1=Codec Nummer %1\r\n").arg(i, 6, 16, QLatin1Char('0'));
    return text;
}

void BM_SplitLines(benchmark::State &state)
{
    const QString text = iniText(int(state.range(0)));
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    for (auto _ : state) {
        const QStringList lines = text.split(breaks);
        benchmark::DoNotOptimize(lines.size());
    }
}

void BM_SetText(benchmark::State &state)
{
    const QString text = iniText(int(state.range(0)));
    for (auto _ : state) {
        TMemIniFile ini;
        ini.SetText(text);
        benchmark::DoNotOptimize(ini.SectionExists(QStringLiteral("video")));
    }
}

BENCHMARK(BM_SplitLines)->Arg(10000)->Arg(80000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetText)->Arg(10000)->Arg(80000)->Arg(300000)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            const std::string size = name.substr(slash + 1);
            (name.rfind("BM_SplitLines", 0) == 0 ? m_base : m_ini)[std::stoi(size)] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nreading against cutting into lines (target <= 15 at every size):\n");
        for (const auto &[keys, ms] : m_ini)
            std::printf("  %7d keys: %8.2f ms, ratio %5.2f\n", keys, ms, m_base[keys] > 0 ? ms / m_base[keys] : 0.0);
    }

private:
    std::map<int, double> m_base, m_ini;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
