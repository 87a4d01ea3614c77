// Load, save and sort of a catalogue of 100,000 films with realistic texts
// and a few thousand stored 30 KB covers.
//
// Targets: load and save at least a third of the speed at which the same
// file is read raw from the page cache; sorting 100,000 titles under 0.3 s;
// the loaded catalogue takes less than twice the file size in memory.
#include "core/TMovieList.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace {

constexpr int kFilms = 100000;
constexpr int kCovers = 3000;
constexpr int kCoverSize = 30 * 1024;

const QStringList kWords = {
    u"Nacht"_qs, u"Liebe"_qs, u"Krieg"_qs, u"Sterne"_qs, u"Rückkehr"_qs, u"König"_qs, u"Straße"_qs,
    u"Geheimnis"_qs, u"Welt"_qs, u"Ende"_qs, u"Jagd"_qs, u"Sommer"_qs, u"Winter"_qs, u"Stadt"_qs,
    u"Herz"_qs, u"Schatten"_qs, u"Feuer"_qs, u"Wasser"_qs, u"Zeit"_qs, u"Reise"_qs, u"Traum"_qs,
    u"Spiel"_qs, u"Tod"_qs, u"Leben"_qs, u"Mörder"_qs, u"Insel"_qs, u"Brücke"_qs, u"Schwester"_qs,
    u"Bruder"_qs, u"Wölfe"_qs, u"Engel"_qs, u"Teufel"_qs, u"Dämmerung"_qs, u"Glück"_qs, u"Flucht"_qs};
const QStringList kFill = {
    u"der"_qs, u"die"_qs, u"das"_qs, u"und"_qs, u"mit"_qs, u"ein"_qs, u"eine"_qs, u"nach"_qs,
    u"über"_qs, u"für"_qs, u"gegen"_qs, u"wird"_qs, u"muss"_qs, u"seine"_qs, u"ihre"_qs, u"plötzlich"_qs};
const QStringList kNames = {
    u"Anna Schäfer"_qs, u"Jürgen Vogel"_qs, u"Tom Hanks"_qs, u"Meryl Streep"_qs, u"Götz George"_qs,
    u"Sophie Marceau"_qs, u"Bruno Ganz"_qs, u"Hanna Schygulla"_qs, u"Til Schweiger"_qs, u"Nina Hoss"_qs,
    u"Daniel Brühl"_qs, u"Franka Potente"_qs, u"Moritz Bleibtreu"_qs, u"Julia Jentsch"_qs};
const QStringList kGenres = {u"Drama"_qs, u"Komödie"_qs, u"Action"_qs, u"Thriller"_qs, u"Science-Fiction"_qs,
                             u"Dokumentation"_qs, u"Horror"_qs, u"Zeichentrick"_qs};
const QStringList kCodecs = {u"DivX 5"_qs, u"XviD"_qs, u"MPEG-2"_qs, u"H.264"_qs, u"DivX 3"_qs};

QString pick(QRandomGenerator &rng, const QStringList &from)
{
    return from.at(int(rng.bounded(int(from.size()))));
}

QString sentence(QRandomGenerator &rng, int words)
{
    QString s;
    for (int i = 0; i < words; ++i) {
        if (i)
            s += u' ';
        s += (i % 3 == 1) ? pick(rng, kWords) : pick(rng, kFill);
    }
    return s;
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
    qint64 fileSize = 0;

    Fixture()
    {
        path = dir.filePath(u"gross.qxc"_qs);
        QRandomGenerator rng(2024);
        TMovieList list;
        list.Properties.OwnerName = u"Hans Müller"_qs;
        list.Properties.Description = u"Meine Filmsammlung"_qs;
        for (int i = 0; i < kFilms; ++i) {
            TMovie *m = list.AddNew();
            m->Nummer = i + 1;
            m->SetMedienLabel(u"DVD-%1"_qs.arg(i / 4 + 1, 5, 10, QLatin1Char('0')));
            m->SetTitel(u"%1 %2 %3"_qs.arg(pick(rng, kFill), pick(rng, kWords), pick(rng, kWords)));
            m->SetOriginalTitel(u"The %1 of %2"_qs.arg(pick(rng, kWords), pick(rng, kWords)));
            m->SetLand(u"Deutschland"_qs);
            m->Jahr = 1950 + int(rng.bounded(70));
            m->Groesse = 700 + int(rng.bounded(4000));
            m->SetCodec(pick(rng, kCodecs));
            m->SetAufloesung(u"720x576"_qs);
            m->Disks = 1 + int(rng.bounded(2));
            m->SetSprache(u"Deutsch"_qs);
            m->SetLaenge(u"1:%1:00"_qs.arg(30 + int(rng.bounded(29))));
            m->SetRegie(pick(rng, kNames));
            m->SetDarsteller(QStringList{pick(rng, kNames), pick(rng, kNames), pick(rng, kNames), pick(rng, kNames)}.join(u", "_qs));
            m->SetStand(u"12.03.2006"_qs);
            m->SetGenre(pick(rng, kGenres));
            m->FSK = int(rng.bounded(5)) * 4 + 2;
            m->SetRating(u"%1/10"_qs.arg(rng.bounded(10) + 1));
            m->SetInhalt(sentence(rng, 40 + int(rng.bounded(80))));
            if (i % 5 == 0)
                m->SetKommentar(sentence(rng, 10));
            m->SetStatus(u"vorhanden"_qs);
            m->SetStudio(u"Studio Babelsberg"_qs);
            m->SetEAN(QString::number(4000000000000LL + i));
            m->SetMedientyp(u"DVD"_qs);
            const bool stored = i % (kFilms / kCovers) == 0;
            m->SetCoverVorhanden(stored || i % 7 == 0 ? u"ja"_qs : u"nein"_qs);
            if (stored) {
                m->PictureFile = u".jpg"_qs;
                QByteArray cover(kCoverSize, Qt::Uninitialized);
                for (char &c : cover)
                    c = char(rng.generate());
                m->Picture = cover;
            } else if (i % 7 == 0) {
                m->PictureFile = u"Cover/%1.jpg"_qs.arg(i);
            }
        }
        list.SaveToFile(path);
        fileSize = QFileInfo(path).size();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

struct Best {
    double seconds = std::numeric_limits<double>::max();
    void take(double s) { seconds = std::min(seconds, s); }
};
Best g_raw, g_load, g_save, g_sort;
double g_memoryRatio = 0;

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void setThroughput(benchmark::State &state, qint64 bytes)
{
    state.SetBytesProcessed(qint64(state.iterations()) * bytes);
    state.counters["MB/s"] = benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RawRead(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        const double t = now();
        QFile file(f.path);
        file.open(QIODevice::ReadOnly);
        QByteArray all = file.readAll();
        benchmark::DoNotOptimize(all.data());
        g_raw.take(now() - t);
    }
    setThroughput(state, f.fileSize);
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_Load(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
        const double t = now();
        TMovieList list;
        list.LoadFromFile(f.path);
        g_load.take(now() - t);
        state.PauseTiming();
        const size_t after = mallinfo2().uordblks + mallinfo2().hblkhd;
        g_memoryRatio = double(after - before) / double(f.fileSize);
        if (list.Count() != kFilms)
            state.SkipWithError("wrong film count");
        list.Clear();
        state.ResumeTiming();
    }
    setThroughput(state, f.fileSize);
    state.counters["memory/file"] = g_memoryRatio;
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_Save(benchmark::State &state)
{
    Fixture &f = fixture();
    TMovieList list;
    list.LoadFromFile(f.path);
    const QString out = f.dir.filePath(u"kopie.qxc"_qs);
    for (auto _ : state) {
        const double t = now();
        list.SaveToFile(out);
        g_save.take(now() - t);
    }
    setThroughput(state, f.fileSize);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_SortByTitle(benchmark::State &state)
{
    Fixture &f = fixture();
    TMovieList list;
    list.LoadFromFile(f.path);
    for (auto _ : state) {
        state.PauseTiming();
        list.SortByField(fieldNummer); // start from the file's order each time
        state.ResumeTiming();
        const double t = now();
        list.SortByField(fieldTitel);
        g_sort.take(now() - t);
    }
    state.SetItemsProcessed(qint64(state.iterations()) * kFilms);
}
BENCHMARK(BM_SortByTitle)->Unit(benchmark::kMillisecond)->MinTime(2);

}

int main(int argc, char **argv)
{
    // The catalogue's users sort by their own locale's collation.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("building %d films ...\n", kFilms);
    std::printf("catalogue file: %.1f MB\n", double(fixture().fileSize) / 1e6);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double mb = double(fixture().fileSize) / 1e6;
    auto rate = [&](const Best &b) { return b.seconds > 0 && b.seconds < 1e300 ? mb / b.seconds : 0.0; };
    const double raw = rate(g_raw), load = rate(g_load), save = rate(g_save);
    std::printf("\nraw read %.0f MB/s, load %.0f MB/s (%.0f%% of raw, target >= 33%%), save %.0f MB/s "
                "(%.0f%% of raw, target >= 33%%)\n",
                raw, load, raw > 0 ? 100 * load / raw : 0, save, raw > 0 ? 100 * save / raw : 0);
    if (g_sort.seconds < 1e300)
        std::printf("sort of %d titles: %.3f s (target < 0.3 s)\n", kFilms, g_sort.seconds);
    if (g_memoryRatio > 0)
        std::printf("memory of the loaded catalogue: %.2f x file size (target < 2)\n", g_memoryRatio);
    return 0;
}
