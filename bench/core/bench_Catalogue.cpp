// Load, save, sort and merge of a catalogue of 100,000 films with texts of
// realistic length in every field and a stored cover in one film of ten,
// each measured beside the plain work it must be compared with, in the same
// run:
//  - load against `cat` of the same file, the program itself started as a
//    user would (output to /dev/null); target at least a third of its speed;
//    and against reading the same file through a reused 1 MB buffer in this
//    process, which is quicker than `cat` (no process to start, fewer and
//    larger reads, nothing written), shown beside it with no target;
//  - peak resident memory of the whole process that loads the catalogue
//    (a fresh one, started for it), against the file size; target at most
//    1.5 times, the process's own start-up memory included;
//  - save against writing the same bytes through the same kind of file with
//    the same sync at the end; keep close to it;
//  - sorting 100,000 titles, the first sort of the process and a repeated
//    one; target under 150 ms;
//  - merging 100,000 imported films whose numbers all clash, against copying
//    the same films without numbering; target under 1 s.
// The same file without covers is measured as well: all text; a catalogue
// of short films (a title, a few names, two lines of content), where the
// films' own upkeep weighs most against the file; and a collection as most
// users keep it, the fields they fill and a cover in one film of fifty, long
// runs of small records between a few large ones. Three floors show what the load is up against on this
// machine: filling fresh memory with the films' bytes in small pages, the
// same in 2 MB pages, and a load that copies no text at all.
// Loading makes the films on several threads, and saving writes full
// buffers on a thread of its own while the next one fills: beside their wall
// time the CPU time of all threads of that same round is printed, so the
// cost shows.
// The film arena is run beside plain `new` (with and without glibc's
// huge-page tunable), in processes started alike and taken in turn. The
// Windows-1252 codec is weighed in bench_Cp1252.
//
// Other builds of the loader are weighed against this one in the same run:
// each --compare=NAME=PROGRAM is a load probe (bench/probe, built against
// an older commit by bench/probe/build-probe.sh) started for every profile
// in turn with this program's own load and `cat`, each a fresh process,
// several rounds; their median and worst are printed side by side.
#include "bench/BenchCatalogue.h"
#include "bench/BenchClock.h"
#include "bench/BenchMemory.h"
#include "core/CatalogStream.h"
#include "core/FieldTables.h"
#include "core/RecordBatchLoader.h"
#include "core/TMovieList.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>


#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kFilms = 100000;

struct CatalogueFile {
    QString path;
    qint64 size = 0;
    qint64 pictureBytes = 0;
};

struct Fixture {
    QTemporaryDir dir{QFileInfo(u"."_qs).absoluteFilePath() + u"/bench-XXXXXX"_qs};
    CatalogueFile files[4]; // with covers, without, short films, a usual collection

    Fixture()
    {
        TMovieList list;
        BenchCatalogue::Fill(list, kFilms);
        files[0].path = dir.filePath(u"gross.qxc"_qs);
        for (const TMoviePtr &m : list)
            files[0].pictureBytes += m->Picture.size();
        list.SaveToFile(files[0].path);
        for (const TMoviePtr &m : list) {
            if (m->HasPicture()) {
                m->Picture.clear();
                m->PictureFile.clear();
            }
        }
        files[1].path = dir.filePath(u"nurtext.qxc"_qs);
        list.SaveToFile(files[1].path);
        {
            TMovieList brief;
            BenchCatalogue::FillShort(brief, kFilms);
            files[2].path = dir.filePath(u"kurz.qxc"_qs);
            brief.SaveToFile(files[2].path);
        }
        {
            TMovieList usual;
            BenchCatalogue::FillRealistic(usual, kFilms);
            for (const TMoviePtr &m : usual)
                files[3].pictureBytes += m->Picture.size();
            files[3].path = dir.filePath(u"sammlung.qxc"_qs);
            usual.SaveToFile(files[3].path);
        }
        for (CatalogueFile &f : files)
            f.size = QFileInfo(f.path).size();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

using BenchClock::Median;
using BenchClock::Worst;
using BenchClock::Take;
double now()
{
    return BenchClock::Now();
}

// CPU time of all threads of the process so far, in seconds.
double cpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The sum of all rounds of name, in seconds.
double Total(const std::string &name)
{
    const auto &rounds = BenchClock::Rounds();
    const auto it = rounds.find(name);
    double sum = 0;
    if (it != rounds.end())
        for (const double v : it->second)
            sum += v;
    return sum;
}

void setThroughput(benchmark::State &state, qint64 bytes)
{
    state.SetBytesProcessed(qint64(state.iterations()) * bytes);
}

const char *kind(int file)
{
    return file == 0 ? "covers" : file == 1 ? "text" : file == 2 ? "short" : "usual";
}

// --- reading ---

void BM_ReadBaseline(benchmark::State &state)
{
    const CatalogueFile &f = fixture().files[state.range(0)];
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        const double t = now(), c = cpuNow();
        QFile file(f.path);
        file.open(QIODevice::ReadOnly);
        qint64 total = 0, got = 0;
        while ((got = file.read(buffer.data(), qint64(buffer.size()))) > 0)
            total += got;
        benchmark::DoNotOptimize(total);
        Take(std::string("read ") + kind(int(state.range(0))), now() - t);
        Take(std::string("read ") + kind(int(state.range(0))) + " cpu", cpuNow() - c);
    }
    setThroughput(state, f.size);
}
BENCHMARK(BM_ReadBaseline)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(1);

// `cat` of the file, started from here as from a shell and timed until it
// has ended.
void BM_CatBaseline(benchmark::State &state)
{
    const CatalogueFile &f = fixture().files[state.range(0)];
    const QByteArray path = QFile::encodeName(f.path);
    char cat[] = "cat";
    char *const args[] = {cat, const_cast<char *>(path.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        const double t = now();
        pid_t pid = 0;
        int status = 0;
        if (posix_spawnp(&pid, "cat", &actions, nullptr, args, environ) != 0 || waitpid(pid, &status, 0) != pid
            || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("cat failed");
            break;
        }
        Take(std::string("cat ") + kind(int(state.range(0))), now() - t);
    }
    posix_spawn_file_actions_destroy(&actions);
    setThroughput(state, f.size);
}
BENCHMARK(BM_CatBaseline)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(1);

void BM_Load(benchmark::State &state)
{
    const CatalogueFile &f = fixture().files[state.range(0)];
    const std::string name = std::string("load ") + kind(int(state.range(0)));
    for (auto _ : state) {
        auto list = std::make_unique<TMovieList>();
        const double t = now(), c = cpuNow();
        list->LoadFromFile(f.path);
        Take(name, now() - t);
        Take(name + " cpu", cpuNow() - c);
        state.PauseTiming();
        if (list->Count() != kFilms || list->LoadedIncomplete())
            state.SkipWithError("wrong film count");
        list.reset();
        // Every load takes fresh memory from the system, as opening a
        // catalogue does; memory kept from the last round would flatter.
        malloc_trim(0);
        state.ResumeTiming();
    }
    setThroughput(state, f.size);
}
BENCHMARK(BM_Load)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(4);

using Pieces = std::vector<std::pair<qsizetype, qsizetype>>; // text bytes, picture bytes a film

Pieces piecesOf(const CatalogueFile &f)
{
    Pieces pieces;
    TMovieList list;
    list.LoadFromFile(f.path);
    for (const TMoviePtr &m : list) {
        qsizetype chars = 0;
        for (int i = 0; i < FieldCount; ++i)
            chars += m->TextField(i).size();
        pieces.emplace_back(m->IsWide() ? 2 * chars : chars, m->Picture.size());
    }
    return pieces;
}

// The least any load must do besides reading: take fresh memory for every
// film's texts (as many bytes as the film keeps them in: one a character,
// two for a film kept as UTF-16) and picture and fill it, in the same
// pieces the loaded catalogue holds. Shows how much of a load is the
// memory itself on this machine.
void BM_FreshMemoryFloor(benchmark::State &state)
{
    const CatalogueFile &f = fixture().files[state.range(0)];
    const Pieces pieces = piecesOf(f);
    const QByteArray source(1 << 20, 'x');
    for (auto _ : state) {
        std::vector<std::pair<QByteArray, QByteArray>> made;
        made.reserve(pieces.size());
        const double t = now();
        qsizetype at = 0;
        for (const auto &[chars, picture] : pieces) {
            if (at + chars + picture > source.size())
                at = 0;
            made.emplace_back(QByteArray(source.constData() + at, chars),
                              picture ? QByteArray(source.constData() + at, std::min<qsizetype>(picture, source.size() - at))
                                      : QByteArray());
            at += chars;
        }
        Take(std::string("floor ") + kind(int(state.range(0))), now() - t);
        state.PauseTiming();
        made.clear();
        malloc_trim(0);
        state.ResumeTiming();
    }
    setThroughput(state, f.size);
}
BENCHMARK(BM_FreshMemoryFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1);

// The same bytes copied into fresh memory the kernel backs with 2 MB pages
// where it can, one region for the whole catalogue. Every small page of fresh
// memory costs this virtual machine a fault of several microseconds; this is
// what a loader whose films kept their texts in such regions would pay.
void BM_HugePageFloor(benchmark::State &state)
{
    const CatalogueFile &f = fixture().files[state.range(0)];
    const Pieces pieces = piecesOf(f);
    size_t total = 0;
    for (const auto &[chars, picture] : pieces)
        total += size_t(chars + picture);
    constexpr size_t kHuge = 2 << 20;
    const size_t mapped = (total + 2 * kHuge - 1) / kHuge * kHuge;
    const QByteArray source(1 << 20, 'x');
    for (auto _ : state) {
        const double t = now();
        void *region = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (region == MAP_FAILED) {
            state.SkipWithError("no memory");
            break;
        }
        char *out = reinterpret_cast<char *>((reinterpret_cast<quintptr>(region) + kHuge - 1) & ~quintptr(kHuge - 1));
        madvise(out, mapped - kHuge, MADV_HUGEPAGE);
        qsizetype at = 0;
        for (const auto &[chars, picture] : pieces) {
            if (at + chars + picture > source.size())
                at = 0;
            memcpy(out, source.constData() + at, size_t(chars));
            out += chars;
            if (picture) {
                const qsizetype n = std::min<qsizetype>(picture, source.size() - at);
                memcpy(out, source.constData() + at, size_t(n));
                out += n;
            }
            at += chars;
        }
        Take(std::string("huge floor ") + kind(int(state.range(0))), now() - t);
        state.PauseTiming();
        munmap(region, mapped);
        state.ResumeTiming();
    }
    setThroughput(state, f.size);
}
BENCHMARK(BM_HugePageFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1);

// The least a loader that copies no text could do: map the file, find where
// each record ends and make one film per record that only remembers where
// its record starts, texts left in the mapping. Shows whether the load
// target could be met at all on this machine without copying the texts.
void BM_ZeroCopyFloor(benchmark::State &state)
{
    const CatalogueFile &f = fixture().files[state.range(0)];
    for (auto _ : state) {
        std::vector<std::pair<TMoviePtr, qsizetype>> films;
        const double t = now();
        QFile file(f.path);
        const uchar *data = file.open(QIODevice::ReadOnly) ? file.map(0, file.size()) : nullptr;
        if (!data) {
            state.SkipWithError("cannot map the catalogue");
            break;
        }
        CatalogReader reader(reinterpret_cast<const char *>(data), file.size());
        char header[CatalogHeader::Size];
        reader.Read(header, CatalogHeader::Size);
        TMovieProperties properties;
        properties.LoadFromStream(reader);
        std::vector<qsizetype> starts;
        starts.reserve(kFilms);
        while (reader.Position() < file.size()) {
            const qsizetype start = reader.Position();
            if (!TMovie::SkipRecord(reader))
                break;
            starts.push_back(start);
        }
        const double scanned = now();
        films.reserve(starts.size());
        for (qsizetype start : starts)
            films.emplace_back(std::make_shared<TMovie>(), start);
        Take(std::string("zero-copy ") + kind(int(state.range(0))), now() - t);
        Take(std::string("zero-copy scan ") + kind(int(state.range(0))), scanned - t);
        state.PauseTiming();
        const bool allFilms = films.size() == size_t(kFilms);
        films.clear();
        file.unmap(const_cast<uchar *>(data));
        if (!allFilms) {
            state.SkipWithError("wrong film count");
            break;
        }
        malloc_trim(0);
        state.ResumeTiming();
    }
    setThroughput(state, f.size);
}
BENCHMARK(BM_ZeroCopyFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1);

// --- peak memory, and the load in processes of its own ---

// Resident memory now, in bytes, from the cheap /proc/self/statm.
qint64 residentNow()
{
    static const long page = sysconf(_SC_PAGESIZE);
    FILE *f = std::fopen("/proc/self/statm", "r");
    long size = 0, resident = 0;
    const bool ok = f && std::fscanf(f, "%ld %ld", &size, &resident) == 2;
    if (f)
        std::fclose(f);
    return ok ? qint64(resident) * page : -1;
}

// How a child process loads the catalogue.
enum class LoadWay {
    Program, // as the program opens a file
    WholeFileFirst, // the whole file read into memory first, the former way
    Heap, // the films and their texts each from plain `new`, no arena
};

// What one child process measured: the peak resident memory of the whole
// process (its own start-up included, nothing subtracted), the part of it
// that was there before the load, and the load's wall time.
struct ChildLoad {
    qint64 peak = -1;
    qint64 before = -1;
    double seconds = 0;
};

// The program's own load with the films on the heap: the same steps as
// TMovieList::LoadFromFile, only no arena.
void loadOnHeap(const QString &path, TMovieList &list, QList<TMoviePtr> &films)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    CatalogSource source(file);
    source.Parse([](CatalogReader &r, bool) {
        char header[CatalogHeader::Size];
        return r.Read(header, CatalogHeader::Size);
    });
    source.Parse([&list](CatalogReader &r, bool) {
        list.Properties.LoadFromStream(r);
        return true;
    });
    RecordBatchLoader::Load(source, films, std::numeric_limits<qint64>::max());
}

// Loads path the given way in this process, which must be a fresh one, and
// prints what it measured. The kernel's high-water mark only takes in
// memory that is still mapped or that was given back through certain paths,
// so memory a load maps and unmaps again could slip past it: a thread also
// samples the resident size every 100 microseconds, and the high-water mark
// is read while the films still live.
int loadChild(const QString &path, LoadWay way)
{
    ChildLoad m;
    m.before = BenchMemory::StatusKb("VmHWM") * 1024;
    std::atomic<bool> done{false};
    std::atomic<qint64> sampled{0};
    std::thread sampler([&] {
        while (!done.load()) {
            const qint64 now = residentNow();
            if (now > sampled.load())
                sampled.store(now);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    qsizetype count = 0;
    {
        TMovieList list;
        QList<TMoviePtr> films;
        const double t = now();
        if (way == LoadWay::WholeFileFirst) {
            QFile in(path);
            in.open(QIODevice::ReadOnly);
            const QByteArray all = in.readAll();
            list.LoadFromData(all, path);
        } else if (way == LoadWay::Heap) {
            loadOnHeap(path, list, films);
        } else {
            list.LoadFromFile(path);
        }
        m.seconds = now() - t;
        count = list.Count() + films.size();
        m.peak = BenchMemory::StatusKb("VmHWM") * 1024;
    }
    done = true;
    sampler.join();
    m.peak = std::max({m.peak, BenchMemory::StatusKb("VmHWM") * 1024, sampled.load()});
    if (count != kFilms)
        return 1;
    std::printf("%lld %lld %.6f\n", static_cast<long long>(m.peak), static_cast<long long>(m.before), m.seconds);
    return 0;
}

// Loads path in a process of its own (this program, started again), with
// extra environment variables; peak -1 on failure. A fresh process has
// nothing left over from earlier loads: freed memory the allocator keeps
// would otherwise hide part of a load's peak, or count towards it.
ChildLoad loadOf(const QString &path, LoadWay way, const QStringList &environment = {})
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &e : environment)
        env.insert(e.section(u'=', 0, 0), e.section(u'=', 1));
    child.setProcessEnvironment(env);
    child.start(QFileInfo(u"/proc/self/exe"_qs).symLinkTarget(),
                {u"--load-of"_qs, path, QString::number(int(way))});
    ChildLoad m;
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return m;
    const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(u' ');
    if (parts.size() == 3) {
        m.peak = parts[0].toLongLong();
        m.before = parts[1].toLongLong();
        m.seconds = parts[2].toDouble();
    }
    return m;
}

// The ways of loading compared in child processes, each run several times
// in turn: worst peak, median and worst time. Each but the first puts the
// films on the heap instead of the program's arena.
struct ChildWay {
    const char *name;
    LoadWay way;
    QStringList environment;
    const char *task; // its row in the summary
};
const ChildWay kChildWays[] = {
    {"arena", LoadWay::Program, {}, "load as the program does"},
    {"heap", LoadWay::Heap, {}, "  films from plain new, no arena"},
    // glibc 2.35 on: its own allocations in 2 MB pages where the kernel allows
    {"heap, glibc huge pages", LoadWay::Heap, {u"GLIBC_TUNABLES=glibc.malloc.hugetlb=1"_qs},
     "  the same, glibc huge pages"},
};
// Five rounds: on a shared machine a fresh process's load varies by half.
constexpr int kChildRounds = 5;

// Worst peak; the times go to BenchClock as "child <name> <kind>".
struct ChildFigures {
    qint64 peak = 0;
    qint64 before = 0;
    bool failed = false;
};
std::map<std::string, ChildFigures> g_children;

void runChildren(const Fixture &fx)
{
    for (int round = 0; round < kChildRounds; ++round) {
        for (int i = 0; i < 4; ++i) {
            for (const ChildWay &w : kChildWays) {
                const ChildLoad m = loadOf(fx.files[i].path, w.way, w.environment);
                ChildFigures &f = g_children[std::string(w.name) + " " + kind(i)];
                f.failed = f.failed || m.peak < 0;
                f.peak = std::max(f.peak, m.peak);
                f.before = std::max(f.before, m.before);
                if (m.peak >= 0)
                    Take(std::string("child ") + w.name + " " + kind(i), m.seconds);
            }
        }
    }
    // For comparison: the whole file in memory first, then the films made from it.
    ChildFigures &whole = g_children["whole covers"];
    const ChildLoad m = loadOf(fx.files[0].path, LoadWay::WholeFileFirst);
    whole.peak = m.peak;
    whole.before = m.before;
    whole.failed = m.peak < 0;
}

// --- other builds of the loader, in the same run ---

// The seconds `cat` of path takes, started as from a shell; -1 on failure.
double catOf(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    char cat[] = "cat";
    char *const args[] = {cat, const_cast<char *>(file.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const double t = now();
    pid_t pid = 0;
    int status = 0;
    const bool ok = posix_spawnp(&pid, "cat", &actions, nullptr, args, environ) == 0 && waitpid(pid, &status, 0) == pid
                    && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const double seconds = now() - t;
    posix_spawn_file_actions_destroy(&actions);
    return ok ? seconds : -1;
}

// A load probe's answer: "load <ms> ms ..." on its first line, the load
// alone timed inside the fresh process, as `TMovieList::LoadFromFile` is
// called when a catalogue is opened; -1 on failure.
double probeOf(const QString &program, const QStringList &arguments)
{
    QProcess child;
    child.start(program, arguments);
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(u' ');
    bool ok = false;
    const double ms = parts.size() >= 2 && parts[0] == u"load"_qs ? parts[1].toDouble(&ok) : 0;
    return ok ? ms / 1e3 : -1;
}

// What --time-of answers: the probe's protocol for this build.
int timeChild(const QString &path)
{
    TMovieList list;
    const double t = now();
    list.LoadFromFile(path);
    const double seconds = now() - t;
    if (list.Count() != kFilms || list.LoadedIncomplete())
        return 1;
    std::printf("load %.3f ms\n", seconds * 1e3);
    return 0;
}

struct Compared {
    std::string name;
    QString program;
};
std::vector<Compared> g_compared;
// Fifteen rounds, every build and `cat` once a round and profile, in turn:
// a busy spell of the machine falls on all of them alike.
constexpr int kCompareRounds = 15;

void runCompared(const Fixture &fx)
{
    const QString self = QFileInfo(u"/proc/self/exe"_qs).symLinkTarget();
    for (int round = 0; round < kCompareRounds; ++round) {
        for (int i = 0; i < 4; ++i) {
            const std::string k = kind(i);
            const double own = probeOf(self, {u"--time-of"_qs, fx.files[i].path});
            if (own >= 0)
                Take("same-run this build " + k, own);
            for (const Compared &c : g_compared) {
                const double other = probeOf(c.program, {fx.files[i].path});
                if (other >= 0)
                    Take("same-run " + c.name + " " + k, other);
            }
            const double cat = catOf(fx.files[i].path);
            if (cat >= 0)
                Take("same-run cat " + k, cat);
        }
    }
}

// --- saving ---

void BM_WriteBaseline(benchmark::State &state)
{
    Fixture &fx = fixture();
    const QByteArray bytes = [&] {
        QFile in(fx.files[0].path);
        in.open(QIODevice::ReadOnly);
        return in.readAll();
    }();
    const QString out = fx.dir.filePath(u"roh.qxc"_qs);
    for (auto _ : state) {
        const double t = now(), c = cpuNow();
        QSaveFile file(out);
        file.open(QIODevice::WriteOnly);
        for (qsizetype pos = 0; pos < bytes.size(); pos += 1 << 20)
            file.write(bytes.constData() + pos, std::min<qsizetype>(1 << 20, bytes.size() - pos));
        file.commit(); // syncs to disk, as the catalogue's save does
        Take("write", now() - t);
        Take("write cpu", cpuNow() - c);
    }
    setThroughput(state, bytes.size());
}
BENCHMARK(BM_WriteBaseline)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_Save(benchmark::State &state)
{
    Fixture &fx = fixture();
    TMovieList list;
    list.LoadFromFile(fx.files[0].path);
    const QString out = fx.dir.filePath(u"kopie.qxc"_qs);
    for (auto _ : state) {
        const double t = now(), c = cpuNow();
        list.SaveToFile(out);
        Take("save", now() - t);
        Take("save cpu", cpuNow() - c);
    }
    setThroughput(state, fx.files[0].size);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(4);

// --- sorting ---

// A sort of a freshly loaded list (no key of an earlier sort can help).
void BM_SortByTitleFresh(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TMovieList list;
        list.LoadFromFile(fixture().files[1].path);
        state.ResumeTiming();
        const double t = now();
        list.SortByField(fieldTitel);
        Take("sort fresh", now() - t);
        state.PauseTiming();
        list.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortByTitleFresh)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same list sorted again and again, from file order each time.
void BM_SortByTitleRepeated(benchmark::State &state)
{
    TMovieList list;
    list.LoadFromFile(fixture().files[1].path);
    for (auto _ : state) {
        state.PauseTiming();
        list.SortByField(fieldNummer);
        state.ResumeTiming();
        const double t = now();
        list.SortByField(fieldTitel);
        Take("sort repeated", now() - t);
    }
}
BENCHMARK(BM_SortByTitleRepeated)->Unit(benchmark::kMillisecond)->MinTime(1);

// --- merging an import ---

// A catalogue and an import of the same 100,000 films: every imported
// number is taken.
struct MergeLists {
    TMovieList catalogue, import;
    MergeLists()
    {
        catalogue.LoadFromFile(fixture().files[1].path);
        import.LoadFromFile(fixture().files[1].path);
    }
    // A fresh target holding the catalogue's films.
    void fillTarget(TMovieList &target) const
    {
        for (const TMoviePtr &m : catalogue)
            target.Add(m);
    }
};

// Every film is renumbered.
void BM_AddFromList(benchmark::State &state)
{
    MergeLists lists;
    TMovieList &import = lists.import;
    for (auto _ : state) {
        state.PauseTiming();
        TMovieList target;
        lists.fillTarget(target);
        state.ResumeTiming();
        const double t = now();
        target.AddFromList(&import);
        Take("merge", now() - t);
        state.PauseTiming();
        if (target.Count() != 2 * kFilms || target[2 * kFilms - 1]->Nummer != 2 * kFilms)
            state.SkipWithError("wrong merge");
        target.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddFromList)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same copies appended with their numbers as they are: the least a merge must do.
void BM_AddCopiesBaseline(benchmark::State &state)
{
    MergeLists lists;
    TMovieList &import = lists.import;
    for (auto _ : state) {
        state.PauseTiming();
        TMovieList target;
        lists.fillTarget(target);
        state.ResumeTiming();
        const double t = now();
        import.SortByField(fieldNummer);
        for (const TMoviePtr &source : import) {
            auto movie = std::make_shared<TMovie>();
            movie->Nummer = source->Nummer;
            movie->Assign(*source, false);
            target.Add(std::move(movie));
        }
        Take("copies", now() - t);
        state.PauseTiming();
        target.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddCopiesBaseline)->Unit(benchmark::kMillisecond)->Iterations(5);

void row(const char *task, const QString &nowText, const QString &baseText, double ratio, const char *target)
{
    std::printf("| %-34s | %-22s | %-30s | %7.2f | %-28s |\n", task, qPrintable(nowText), qPrintable(baseText),
                ratio, target);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::string(argv[1]) == "--load-of")
        return loadChild(QString::fromLocal8Bit(argv[2]), LoadWay(std::atoi(argv[3])));
    if (argc == 3 && std::string(argv[1]) == "--time-of")
        return timeChild(QString::fromLocal8Bit(argv[2]));
    // --compare=NAME=PROGRAM, before Google Benchmark sees the arguments.
    for (int a = 1; a < argc;) {
        const std::string arg = argv[a];
        const auto eq = arg.find('=', 10);
        if (arg.rfind("--compare=", 0) == 0 && eq != std::string::npos) {
            g_compared.push_back({arg.substr(10, eq - 10), QString::fromLocal8Bit(arg.substr(eq + 1).c_str())});
            std::copy(argv + a + 1, argv + argc + 1, argv + a);
            --argc;
        } else {
            ++a;
        }
    }
    // The catalogue's users sort by their own locale's collation.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("building %d films ...\n", kFilms);
    Fixture &fx = fixture();
    for (int i = 0; i < 4; ++i)
        std::printf("catalogue %s: %.1f MB, of which covers %.1f MB\n", kind(i), double(fx.files[i].size) / 1e6,
                    double(fx.files[i].pictureBytes) / 1e6);

    // The very first sort of the process, collator set-up included.
    double firstSort = 0;
    {
        TMovieList list;
        list.LoadFromFile(fx.files[1].path);
        const double t = now();
        list.SortByField(fieldTitel);
        firstSort = now() - t;
    }
    // Peak memory and the load's ways, each load in a fresh process.
    runChildren(fx);
    // This build against the others, and `cat`, each in fresh processes.
    runCompared(fx);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    auto mbps = [](qint64 bytes, double s) { return s > 0 ? double(bytes) / 1e6 / s : 0.0; };
    auto ms = [](const std::string &name) {
        return u"%1 (%2) ms"_qs.arg(Median(name) * 1e3, 0, 'f', 0).arg(Worst(name) * 1e3, 0, 'f', 0);
    };
    std::printf("\nmedian (worst) of the rounds above; loading uses the reading thread and "
                "up to %d threads making films (%d cores); saving, the calling thread and one writing thread\n",
                RecordBatchLoader::Threads(), QThread::idealThreadCount());
    std::printf("| %-34s | %-22s | %-30s | %7s | %-28s |\n", "task", "now", "baseline (same run)", "ratio", "target");
    const char *const loadTask[] = {"load (1 in 10 with cover)", "load (text only)", "load (short films)",
                                    "load (usual, 1 in 50 with cover)"};
    // Of `cat`'s speed: the usual collection is what most users open.
    const char *const loadTarget[] = {">= 0.33 of cat", ">= 0.33 of cat", ">= 0.33 of cat", ">= 0.8 of cat"};
    for (int i = 0; i < 4; ++i) {
        const std::string k = kind(i);
        const std::string loadName = "load " + k, readName = "read " + k, catName = "cat " + k;
        row(loadTask[i], ms(loadName), u"`cat` "_qs + ms(catName),
            Median(loadName) > 0 ? Median(catName) / Median(loadName) : 0, loadTarget[i]);
        row("  (against the in-process read)", ms(loadName), u"reused-buffer read "_qs + ms(readName),
            Median(loadName) > 0 ? Median(readName) / Median(loadName) : 0, "(stricter, no target)");
        // Ratio here: CPU time over wall time of all rounds, how many cores the load kept busy.
        row("  (CPU all threads/wall, all rounds)",
            u"%1 / %2 ms"_qs.arg(Total(loadName + " cpu") * 1e3, 0, 'f', 0).arg(Total(loadName) * 1e3, 0, 'f', 0),
            u"read %1 / %2 ms"_qs.arg(Total(readName + " cpu") * 1e3, 0, 'f', 0).arg(Total(readName) * 1e3, 0, 'f', 0),
            Total(loadName) > 0 ? Total(loadName + " cpu") / Total(loadName) : 0, "(cost of the threads)");
        // The same, each load in a fresh process, beside the other builds
        // and `cat` in the same rounds.
        const std::string same = "same-run ", sameCat = same + "cat " + k;
        auto ofSameCat = [&](const std::string &name) { return Median(name) > 0 ? Median(sameCat) / Median(name) : 0; };
        row("  fresh process, this build", ms(same + "this build " + k), u"`cat` "_qs + ms(sameCat),
            ofSameCat(same + "this build " + k), loadTarget[i]);
        for (const Compared &c : g_compared)
            row(("  fresh process, " + c.name).c_str(), ms(same + c.name + " " + k), u"`cat` "_qs + ms(sameCat),
                ofSameCat(same + c.name + " " + k), "(older build)");
        if (i < 2) {
            const double read = mbps(fx.files[i].size, Median(readName));
            const double floor = mbps(fx.files[i].size, Median("floor " + k));
            row(i == 0 ? "  (fresh memory floor, covers)" : "  (fresh memory floor, text only)",
                u"%1 MB/s"_qs.arg(floor, 0, 'f', 0), u"reused-buffer read %1 MB/s"_qs.arg(read, 0, 'f', 0),
                read > 0 ? floor / read : 0, "(reference)");
            const double hugeFloor = mbps(fx.files[i].size, Median("huge floor " + k));
            row(i == 0 ? "  (floor in 2 MB pages, covers)" : "  (floor in 2 MB pages, text only)",
                u"%1 MB/s"_qs.arg(hugeFloor, 0, 'f', 0), u"reused-buffer read %1 MB/s"_qs.arg(read, 0, 'f', 0),
                read > 0 ? hugeFloor / read : 0, "(reference)");
            const double zeroCopy = mbps(fx.files[i].size, Median("zero-copy " + k));
            row(i == 0 ? "  (zero-copy floor, covers)" : "  (zero-copy floor, text only)",
                u"%1 MB/s"_qs.arg(zeroCopy, 0, 'f', 0), u"reused-buffer read %1 MB/s"_qs.arg(read, 0, 'f', 0),
                read > 0 ? zeroCopy / read : 0, "(reference)");
            const double scan = Median("zero-copy scan " + k), whole = Median("zero-copy " + k);
            row("    (of it: mapping and finding records)", u"%1 ms"_qs.arg(scan * 1e3, 0, 'f', 0),
                u"of %1 ms"_qs.arg(whole * 1e3, 0, 'f', 0), whole > 0 ? scan / whole : 0, "(reference)");
        }
        const ChildFigures &own = g_children["arena " + k];
        const char *const peakTask[] = {"peak memory load (covers)", "peak memory load (text only)",
                                        "peak memory load (short films)", "peak memory load (usual)"};
        row(peakTask[i], u"%1 MB%2"_qs.arg(double(own.peak) / 1e6, 0, 'f', 0).arg(own.failed ? u" FAILED"_qs : QString()),
            u"file %1 MB"_qs.arg(double(fx.files[i].size) / 1e6, 0, 'f', 0),
            double(own.peak) / double(fx.files[i].size), "<= 1.5 x file");
        row("  (of it: the process before loading)", u"%1 MB"_qs.arg(double(own.before) / 1e6, 0, 'f', 1),
            u"file %1 MB"_qs.arg(double(fx.files[i].size) / 1e6, 0, 'f', 0),
            double(own.before) / double(fx.files[i].size), "(reference)");
        // The arena stays where plain `new` is 1.5 times slower.
        const std::string ownName = "child arena " + k;
        for (const ChildWay &w : kChildWays) {
            if (w.way == LoadWay::Program)
                continue;
            const ChildFigures &other = g_children[std::string(w.name) + " " + k];
            const std::string otherName = std::string("child ") + w.name + " " + k;
            row(w.task,
                ms(otherName) + u", %1 MB%2"_qs.arg(double(other.peak) / 1e6, 0, 'f', 0)
                                    .arg(other.failed ? u" FAILED"_qs : QString()),
                u"program "_qs + ms(ownName) + u", %1 MB"_qs.arg(double(own.peak) / 1e6, 0, 'f', 0),
                Median(ownName) > 0 ? Median(otherName) / Median(ownName) : 0, "keep own part if >= 1.5");
        }
    }
    const ChildFigures &whole = g_children["whole covers"];
    row("peak memory, whole file first", u"%1 MB"_qs.arg(double(whole.peak) / 1e6, 0, 'f', 0),
        u"file %1 MB"_qs.arg(double(fx.files[0].size) / 1e6, 0, 'f', 0), double(whole.peak) / double(fx.files[0].size),
        "(the former way)");
    const double save = mbps(fx.files[0].size, Median("save")), write = mbps(fx.files[0].size, Median("write"));
    row("save (with sync)", u"%1 MB/s"_qs.arg(save, 0, 'f', 0), u"same bytes written %1 MB/s"_qs.arg(write, 0, 'f', 0),
        write > 0 ? save / write : 0, "keep (about 0.9)");
    row("  (CPU all threads/wall, all rounds)",
        u"%1 / %2 ms"_qs.arg(Total("save cpu") * 1e3, 0, 'f', 0).arg(Total("save") * 1e3, 0, 'f', 0),
        u"write %1 / %2 ms"_qs.arg(Total("write cpu") * 1e3, 0, 'f', 0).arg(Total("write") * 1e3, 0, 'f', 0),
        Total("save") > 0 ? Total("save cpu") / Total("save") : 0, "(cost of the threads)");
    row("sort 100,000 titles, first in process", u"%1 ms"_qs.arg(firstSort * 1e3, 0, 'f', 1), u"-"_qs, 0, "< 150 ms");
    auto medianAndWorst = [](const std::string &name) {
        return u"%1 / %2 ms"_qs.arg(Median(name) * 1e3, 0, 'f', 1).arg(Worst(name) * 1e3, 0, 'f', 1);
    };
    row("sort 100,000 titles, fresh list", medianAndWorst("sort fresh"),
        u"repeated "_qs + medianAndWorst("sort repeated"),
        Median("sort repeated") > 0 ? Median("sort fresh") / Median("sort repeated") : 0, "< 150 ms");
    row("merge 100,000 clashing films", medianAndWorst("merge"), u"plain copies "_qs + medianAndWorst("copies"),
        Median("copies") > 0 ? Median("merge") / Median("copies") : 0, "< 1 s");
    return 0;
}
