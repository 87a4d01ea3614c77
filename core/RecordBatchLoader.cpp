#include "core/RecordBatchLoader.h"

#include "core/CatalogStream.h"
#include "core/ParallelWork.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <new>
#include <vector>

namespace {

// A run of consecutive records of one window, made into films by one thread.
// The reading thread fills in the input before the run is started and reads
// the output only after it is done; the thread making it touches nothing else.
struct Chunk {
    // --- input ---
    CatalogSource::Hold hold; // keeps the window's bytes in place
    const char *data = nullptr; // the first record's first byte
    qint64 offset = 0; // where data lies in the file, from where reading began
    std::vector<qsizetype> ends; // where each record ends, counted from data
    std::shared_ptr<MovieArena::Piece> piece; // where the films go, when not to the heap

    // --- output ---
    // Set by the thread that made the run, as the last thing it does with it.
    std::atomic<bool> made{false};
    // The films of the first records; fewer than ends when a record could
    // not be made.
    std::vector<TMoviePtr> films;

    void make()
    {
        try {
            films.reserve(ends.size());
            qsizetype start = 0;
            for (const qsizetype end : ends) {
                auto movie = piece ? std::allocate_shared<TMovie>(MovieArena::Allocator<TMovie>(piece))
                                   : std::make_shared<TMovie>();
                CatalogReader reader(data + start, end - start);
                // Cannot fail: the record was measured complete.
                if (!movie->LoadFromStream(reader, piece))
                    return;
                films.push_back(std::move(movie));
                start = end;
            }
        } catch (const std::bad_alloc &) {
            // A record that does not fit in memory ends the catalogue here,
            // as it does when reading record by record.
        }
    }
};

class Pipeline
{
public:
    Pipeline(CatalogSource &source, QList<TMoviePtr> &films, qint64 arenaFrom)
        : m_source(source), m_films(films), m_appendedEnd(source.Consumed())
    {
        // Room for a film and its texts in about twice its record's bytes:
        // every record holds at least the 216 bytes of its counts and
        // numbers. Should it run out all the same, the rest go to the heap.
        if (source.Left() >= arenaFrom)
            m_arena = MovieArena::Create(2 * source.Left());
    }
    Pipeline(const Pipeline &) = delete;
    Pipeline &operator=(const Pipeline &) = delete;

    qint64 run();

private:
    struct Pending {
        int task;
        std::unique_ptr<Chunk> chunk;
    };

    bool scanWindow(CatalogReader &reader);
    void submit(std::unique_ptr<Chunk> chunk);
    void finishOldest();
    void releaseMadeWindows();
    size_t heldWindows() const;

    CatalogSource &m_source;
    QList<TMoviePtr> &m_films;
    std::deque<Pending> m_pending;
    const size_t m_maxPending = size_t(2 * RecordBatchLoader::Threads() + 2);
    // A small file's windows hold a run each, and the reading thread,
    // whose fresh buffers cost it few faults, gets far ahead of threads a
    // busy machine holds back. Measured, 30 loads of 55 MB of short films in
    // turn, a fresh process each, load average 10: worst peak 84.0 MB with
    // this bound against 88.1 MB (up to 21 windows held) without it, median
    // load 18.5 against 18.9 ms.
    const size_t m_maxWindows = size_t(RecordBatchLoader::Threads() + 4);
    // Where the last film appended ends in the file.
    qint64 m_appendedEnd;
    bool m_stopped = false;
    bool m_reserved = false;
    std::shared_ptr<MovieArena> m_arena;
    // Last, so that it goes first: left early through a failure, no thread
    // goes on using the chunks or the source's bytes.
    ParallelWork m_work{RecordBatchLoader::Threads()};
};

// A run whose films are made needs its window's bytes no more, though it
// waits to be appended: the window can be read into again or freed, and
// is not held beside the films made from it.
void Pipeline::releaseMadeWindows()
{
    for (const Pending &pending : m_pending)
        if (pending.chunk->made.load(std::memory_order_acquire))
            pending.chunk->hold.reset();
}

// The windows the runs not appended yet still hold, each counted once.
size_t Pipeline::heldWindows() const
{
    size_t held = 0;
    const char *last = nullptr;
    for (const Pending &pending : m_pending) {
        const char *window = pending.chunk->hold.get();
        if (window && window != last)
            ++held;
        last = window;
    }
    return held;
}

void Pipeline::submit(std::unique_ptr<Chunk> chunk)
{
    releaseMadeWindows();
    Chunk *const run = chunk.get();
    m_pending.push_back(Pending{-1, std::move(chunk)});
    m_pending.back().task = m_work.Start([run] {
        run->make();
        run->made.store(true, std::memory_order_release);
    });
}

void Pipeline::finishOldest()
{
    releaseMadeWindows();
    const Pending pending = std::move(m_pending.front());
    m_pending.pop_front();
    // Made here when nobody has begun it: quicker than waiting.
    m_work.Finish(pending.task);
    const std::unique_ptr<Chunk> &chunk = pending.chunk;
    if (m_stopped)
        return;
    if (!m_reserved && !chunk->films.empty()) {
        // Growing the list film by film would copy it again and again into
        // fresh memory; the first run tells how many films the rest of the
        // file holds, give or take. Only a guess: without the room the list
        // grows as before.
        m_reserved = true;
        const qint64 rest = m_source.Consumed() + m_source.Left() - chunk->offset;
        const qint64 expected = qint64(chunk->films.size()) * rest / std::max<qint64>(chunk->ends.back(), 1);
        try {
            m_films.reserve(m_films.size() + qsizetype(expected + expected / 8));
        } catch (const std::bad_alloc &) {
        }
    }
    size_t appended = 0;
    try {
        for (TMoviePtr &movie : chunk->films) {
            m_films.append(std::move(movie));
            ++appended;
        }
    } catch (const std::bad_alloc &) {
        m_stopped = true;
    }
    if (appended > 0)
        m_appendedEnd = chunk->offset + chunk->ends[appended - 1];
    if (appended < chunk->ends.size())
        m_stopped = true;
}

// How far ahead of the record being stepped over its bytes are asked for.
constexpr qsizetype kFetchAhead = 16 * 1024;

// Hands every complete record of the reader's bytes to the threads, in runs;
// false when not even one record is complete.
bool Pipeline::scanWindow(CatalogReader &reader)
{
    const qint64 base = m_source.Consumed();
    bool any = false;
    auto chunk = std::make_unique<Chunk>();
    qsizetype chunkStart = reader.Position();
    const char *chunkData = reader.Current();
    // Another thread read these bytes in, so they are not in this core's
    // cache, and each count says where the next one is: stepping over them
    // would wait for memory count after count. Asking for the bytes well
    // ahead lets those waits overlap. Measured, 100,000 films without covers
    // (214 MB): on a quiet machine 45 ms with the hint, 91 ms without (0.40
    // against 0.22 of `cat`'s speed, where 1/3 is the target). On a busy
    // one (load average 4 to 12), both ways in the same run, the gain is
    // smaller and varies: 3,135 against 2,502 MB/s on four cores (0.31
    // against 0.25 of `cat`), a fresh process 198-200 against 270-289 ms on
    // one core and the same on four, and none on one core in the
    // benchmark's own process. Short films gain nothing. Again with the
    // load probe (bench/probe) built with and without the hint, a fresh
    // process each, ten rounds in turn, eight cores, load average 11: the
    // text catalogue in 57 against 72 ms (median), short films in 23 against
    // 25 ms, a usual collection (1 film in 50 with a cover) the same.
    const char *const end = reader.Current() + reader.Remaining();
    const char *fetched = reader.Current();
    for (;;) {
        // Bytes stepped over unread (a picture) need not be fetched.
        fetched = std::max(fetched, reader.Current());
        const char *const ahead = reader.Current() + std::min<qsizetype>(kFetchAhead, end - reader.Current());
        for (; fetched < ahead; fetched += 64)
            __builtin_prefetch(fetched);
        CatalogReader probe = reader;
        const bool complete = TMovie::SkipRecord(probe);
        if (complete) {
            reader = probe;
            any = true;
            chunk->ends.push_back(reader.Position() - chunkStart);
        }
        if (!chunk->ends.empty() && (!complete || reader.Position() - chunkStart >= RecordBatchLoader::ChunkBytes)) {
            chunk->hold = m_source.HoldWindow();
            chunk->data = chunkData;
            chunk->offset = base + chunkStart;
            if (m_arena)
                chunk->piece = std::make_shared<MovieArena::Piece>(m_arena);
            submit(std::move(chunk));
            while (m_pending.size() > m_maxPending || heldWindows() > m_maxWindows)
                finishOldest();
            if (m_stopped)
                return true;
            chunk = std::make_unique<Chunk>();
            chunkStart = reader.Position();
            chunkData = reader.Current();
        }
        if (!complete)
            return any;
    }
}

qint64 Pipeline::run()
{
    try {
        while (!m_stopped && !m_source.AtEnd()) {
            if (!m_source.Parse([this](CatalogReader &reader, bool) { return scanWindow(reader); }))
                break;
        }
    } catch (const std::bad_alloc &) {
        // The reading thread ran out of memory (a window for a huge
        // record): the films found so far stay, the rest is left unread.
    }
    while (!m_pending.empty())
        finishOldest();
    return m_source.Consumed() + m_source.Left() - m_appendedEnd;
}

}

int RecordBatchLoader::Threads()
{
    return ParallelWork::Threads();
}

qint64 RecordBatchLoader::Load(CatalogSource &source, QList<TMoviePtr> &films, qint64 arenaFrom)
{
    Pipeline pipeline(source, films, arenaFrom);
    return pipeline.run();
}
