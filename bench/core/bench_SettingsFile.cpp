// Loading and saving the settings file when it comes from someone else.
//
// Baseline: the settings file the program itself writes, with 50 recent
// files, 200 entries in each drop-down list and a toolbar layout, read the
// same number of times. Hostile files: a million levels deep (it held up the
// start for good), ten thousand levels deep, and a wide file as large as the
// node limit allows.
//
// Targets: every hostile file loads at no more than 20 times the baseline's
// cost per byte (it is refused or read in time proportional to it); saving a
// tree ten thousand levels deep writes less than 10 bytes per level and
// raises the peak memory by less than 10 MB (it wrote 200 MB and took
// 1.8 GB).
#include "core/SettingsXml.h"
#include "core/TSettings.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

struct Files {
    QTemporaryDir dir;
    QString realistic, deepMillion, deepTenThousand, wide;

    static QString write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }
    static QByteArray nested(int depth)
    {
        QByteArray open, close;
        for (int i = 0; i < depth; ++i) {
            open += "<a>";
            close += "</a>";
        }
        return "<Reelstacker><Settings/>" + open + close + "</Reelstacker>";
    }

    Files()
    {
        TSettings s;
        s.FileName = dir.filePath(QStringLiteral("echt.dat"));
        s.Load();
        for (int i = 0; i < 50; ++i)
            s.MRUFiles.append(QStringLiteral("/home/anna/Filme/Sammlung %1.qxc").arg(i));
        for (TListSetting &list : s.Lists) {
            for (int i = 0; i < 200; ++i)
                list.Items.append(QStringLiteral("Eintrag Nummer %1").arg(i));
        }
        s.Save();
        realistic = s.FileName;
        deepMillion = write(dir.filePath(QStringLiteral("tief.dat")), nested(1000000));
        deepTenThousand = write(dir.filePath(QStringLiteral("zehntausend.dat")), nested(10000));
        QByteArray items;
        for (qint64 i = 0; i < SettingsXml::MaxNodes / 2 - 100; ++i)
            items += "<i/>";
        wide = write(dir.filePath(QStringLiteral("breit.dat")), "<Reelstacker><Settings/><X>" + items + "</X></Reelstacker>");
    }
};

Files &files()
{
    static Files f;
    return f;
}

void load(benchmark::State &state, const QString &path)
{
    const double bytes = double(QFileInfo(path).size());
    TSettings s;
    s.FileName = path;
    for (auto _ : state)
        s.Load();
    state.SetBytesProcessed(qint64(state.iterations() * bytes));
    state.counters["bytes"] = bytes;
}

void BM_LoadRealistic(benchmark::State &state) { load(state, files().realistic); }
void BM_LoadDeepMillion(benchmark::State &state) { load(state, files().deepMillion); }
void BM_LoadDeepTenThousand(benchmark::State &state) { load(state, files().deepTenThousand); }
void BM_LoadWide(benchmark::State &state) { load(state, files().wide); }
BENCHMARK(BM_LoadRealistic)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_LoadDeepMillion)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_LoadDeepTenThousand)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_LoadWide)->Unit(benchmark::kMillisecond)->MinTime(1);

double g_bytesPerLevel = 0;
double g_peakMB = 0;

XmlNode deepTree(QDomDocument &doc, int depth)
{
    QDomElement top = doc.createElement(QStringLiteral("a"));
    doc.appendChild(top);
    QDomElement e = top;
    for (int i = 1; i < depth; ++i)
        e = e.appendChild(doc.createElement(QStringLiteral("a"))).toElement();
    XmlNode root(QStringLiteral("Reelstacker"));
    root.AddDom(top);
    return root;
}

long peakRssKB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

constexpr int SaveDepth = 10000;

// Run first, in a fresh process: the growth of the peak resident size is
// the memory the writer needed.
void measureSaveMemory()
{
    QDomDocument doc;
    const XmlNode root = deepTree(doc, SaveDepth);
    const long before = peakRssKB();
    const QByteArray bytes = SettingsXml::toFileBytes(root);
    g_peakMB = double(peakRssKB() - before) / 1024.0;
    g_bytesPerLevel = double(bytes.size()) / SaveDepth;
}

void BM_SaveDeepTree(benchmark::State &state)
{
    QDomDocument doc;
    const XmlNode root = deepTree(doc, SaveDepth);
    for (auto _ : state) {
        const QByteArray bytes = SettingsXml::toFileBytes(root);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_SaveDeepTree)->Unit(benchmark::kMillisecond)->MinTime(1);

// Reports the cost per byte of each file against the realistic one.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const auto it = run.counters.find("bytes");
            if (it == run.counters.end() || it->second.value <= 0)
                continue;
            m_nsPerByte[run.benchmark_name()] = run.GetAdjustedRealTime() * 1e6 / it->second.value;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double base = m_nsPerByte["BM_LoadRealistic/min_time:1.000"];
        std::printf("\ncost per byte against the program's own settings file (target <= 20):\n");
        for (const auto &[name, ns] : m_nsPerByte)
            std::printf("  %-40s %8.2f ns/byte  ratio %6.2f\n", name.c_str(), ns, base > 0 ? ns / base : 0.0);
        std::printf("saving 10000 levels: %.1f bytes per level (target < 10), peak memory growth %.2f MB "
                    "(target < 10)\n",
                    g_bytesPerLevel, g_peakMB);
    }

private:
    std::map<std::string, double> m_nsPerByte;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    measureSaveMemory();
    files();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
