#include "core/RecordBatchLoader.h"

#include "core/CatalogStream.h"

#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {

QThreadPool &pool()
{
    static QThreadPool threads;
    static const bool sized = [] {
        threads.setMaxThreadCount(RecordBatchLoader::Threads());
        return true;
    }();
    Q_UNUSED(sized);
    return threads;
}

struct Finished {
    std::mutex mutex;
    std::condition_variable signal;
};

// A run of consecutive records of one window, made into films by one thread.
// The reading thread fills in the input before the run is started and reads
// the output only after it is done; the thread making it touches nothing else.
class Chunk : public QRunnable
{
public:
    explicit Chunk(Finished &finished) : m_finished(finished) { setAutoDelete(false); }

    // --- input ---
    CatalogSource::Hold hold; // keeps the window's bytes in place
    const char *data = nullptr; // the first record's first byte
    qint64 offset = 0; // where data lies in the file, from where reading began
    std::vector<qsizetype> ends; // where each record ends, counted from data
    std::shared_ptr<MovieArena> arena; // where the films go, when there is one

    // --- output ---
    // The films of the first records; fewer than ends when a record could
    // not be made.
    std::vector<TMoviePtr> films;
    bool done = false; // under m_finished.mutex

    void run() override
    {
        {
            // Pairs with the lock in submit: what the reading thread wrote
            // into the chunk and its window is visible here.
            std::lock_guard<std::mutex> lock(m_finished.mutex);
        }
        make();
        // Signalled under the lock: once the reading thread sees done it may
        // free the chunk and the signal, so nothing here may touch them after.
        std::lock_guard<std::mutex> lock(m_finished.mutex);
        done = true;
        m_finished.signal.notify_all();
    }

    void make()
    {
        try {
            films.reserve(ends.size());
            std::shared_ptr<MovieArena::Piece> piece;
            if (arena)
                piece = std::make_shared<MovieArena::Piece>(arena);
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

private:
    Finished &m_finished;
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
    ~Pipeline()
    {
        // Reached early only through an exception: no thread may go on
        // using the chunks or the source's bytes.
        for (const std::unique_ptr<Chunk> &chunk : m_pending)
            if (!pool().tryTake(chunk.get()))
                wait(*chunk);
    }
    Pipeline(const Pipeline &) = delete;
    Pipeline &operator=(const Pipeline &) = delete;

    qint64 run();

private:
    bool scanWindow(CatalogReader &reader);
    void submit(std::unique_ptr<Chunk> chunk);
    void finishOldest();
    void wait(Chunk &chunk);
    void helpUntilDone(Chunk &chunk);
    void releaseMadeWindows();

    CatalogSource &m_source;
    QList<TMoviePtr> &m_films;
    Finished m_finished;
    std::deque<std::unique_ptr<Chunk>> m_pending;
    const size_t m_maxPending = size_t(2 * RecordBatchLoader::Threads() + 2);
    // Where the last film appended ends in the file.
    qint64 m_appendedEnd;
    bool m_stopped = false;
    bool m_reserved = false;
    std::shared_ptr<MovieArena> m_arena;
};

void Pipeline::wait(Chunk &chunk)
{
    std::unique_lock<std::mutex> lock(m_finished.mutex);
    m_finished.signal.wait(lock, [&chunk] { return chunk.done; });
}

// Makes later runs no thread has begun while chunk is being made, rather
// than sleep: on a busy machine the threads may not all get a core.
void Pipeline::helpUntilDone(Chunk &chunk)
{
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_finished.mutex);
            if (chunk.done)
                return;
        }
        Chunk *later = nullptr;
        for (auto it = m_pending.rbegin(); it != m_pending.rend() && !later; ++it)
            if (pool().tryTake(it->get()))
                later = it->get();
        if (!later)
            break;
        later->run();
    }
    wait(chunk);
}

// A run whose films are made needs its window's bytes no more, though it
// waits to be appended: the window can be read into again or freed, and
// is not held beside the films made from it.
void Pipeline::releaseMadeWindows()
{
    std::lock_guard<std::mutex> lock(m_finished.mutex);
    for (const std::unique_ptr<Chunk> &chunk : m_pending)
        if (chunk->done)
            chunk->hold.reset();
}

void Pipeline::submit(std::unique_ptr<Chunk> chunk)
{
    releaseMadeWindows();
    m_pending.push_back(std::move(chunk));
    {
        std::lock_guard<std::mutex> lock(m_finished.mutex);
    }
    pool().start(m_pending.back().get());
}

void Pipeline::finishOldest()
{
    releaseMadeWindows();
    const std::unique_ptr<Chunk> chunk = std::move(m_pending.front());
    m_pending.pop_front();
    // Nobody has begun it: making it here is quicker than waiting.
    if (pool().tryTake(chunk.get()))
        chunk->make();
    else
        helpUntilDone(*chunk);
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

// Hands every complete record of the reader's bytes to the threads, in runs;
// false when not even one record is complete.
bool Pipeline::scanWindow(CatalogReader &reader)
{
    const qint64 base = m_source.Consumed();
    bool any = false;
    auto chunk = std::make_unique<Chunk>(m_finished);
    qsizetype chunkStart = reader.Position();
    const char *chunkData = reader.Current();
    for (;;) {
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
            chunk->arena = m_arena;
            submit(std::move(chunk));
            while (m_pending.size() > m_maxPending)
                finishOldest();
            if (m_stopped)
                return true;
            chunk = std::make_unique<Chunk>(m_finished);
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
    return std::clamp(QThread::idealThreadCount(), 1, 8);
}

qint64 RecordBatchLoader::Load(CatalogSource &source, QList<TMoviePtr> &films, qint64 arenaFrom)
{
    Pipeline pipeline(source, films, arenaFrom);
    return pipeline.run();
}
