#include "core/CatalogStream.h"

#include "core/Cp1252.h"
#include "core/Exception.h"
#include "core/ParallelWork.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include <sys/mman.h>

namespace {

constexpr size_t kHugePage = size_t(2) << 20, kPage = 4096, kMapFrom = size_t(256) << 10;

// used bytes (whole pages) from a 2 MB boundary on, where the kernel may
// give them 2 MB pages, with an inaccessible page after them.
std::shared_ptr<char[]> mapAligned(size_t used)
{
    const size_t mapped = used + kPage + kHugePage;
    void *p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    char *mapping = static_cast<char *>(p);
    char *begin = reinterpret_cast<char *>((reinterpret_cast<quintptr>(mapping) + kHugePage - 1) & ~quintptr(kHugePage - 1));
    madvise(begin, used, MADV_HUGEPAGE);
    mprotect(begin + used, kPage, PROT_NONE);
    // Should the shared pointer fail to take the memory it needs, it calls
    // the deleter itself.
    return std::shared_ptr<char[]>(begin, [mapping, mapped](char *) { munmap(mapping, mapped); });
}

// Buffers of the size a large catalogue is read in. Fresh memory in small
// pages costs a fault every 4 KB, which on some machines is much of a load,
// so from 256 KB on a buffer is mapped on its own where the kernel can
// give it 2 MB pages, with an inaccessible page after it: a read past its
// end stops the program instead of reading stray memory (the sanitizers
// cannot see into such a mapping).
// Measured (bench_Catalogue, the two ways in turn in the same run, load
// average 4 to 12): 100,000 films of full texts load in a fresh process in
// 198-297 ms against 291-752 ms with the same buffers from plain
// `new char[]` on one core, and in 88-177 against 150-356 ms on four; in
// the benchmark's own process at 3,135 against 1,495 MB/s on four cores
// (0.31 against 0.15 of `cat`'s speed, where 1/3 is the target). Short
// films and covers gain nothing measurable either way. Again with the load
// probe (bench/probe) built both ways, a fresh process each, ten rounds in
// turn, eight cores, load average 11: a usual collection of 143 MB (1 film
// in 50 with a cover) in 53 against 79 ms (median; 16,000 against 22,300
// faults), the text catalogue in 58 against 65 ms, short films the same.
std::shared_ptr<char[]> newSharedBuffer(size_t size)
{
    if (size < kMapFrom)
        return std::shared_ptr<char[]>(new char[size]);
    return mapAligned((size + kPage - 1) / kPage * kPage);
}

// The read-ahead's buffers for a file read in windows under 1 MB, a whole
// number of them to a 2 MB page: the kernel backs a mapping with such pages
// only where a whole one fits, so each buffer mapped on its own took a
// fault every 4 KB the first time it was read into, and a load has about a
// dozen in flight, runs of records holding their windows until their films
// are made. Each buffer has a count of its own, so it is free once its last
// holder lets go; the page goes with the last of its buffers. The buffers
// of one page share the inaccessible page after it: a read past a buffer's
// end meets the next buffer's bytes of the same file before it stops the
// program.
// Measured with the load probe (bench/probe), a fresh process a load, 20
// rounds in turn, load average 7 to 10: 100,000 short films (55 MB) in
// 15.2 ms (median; 746 faults) against 17.2 ms (1,868 faults) with a mapping
// a buffer, and 15.3 ms (1,064 faults) for the build that read them in 4 MB
// windows at 2.4 times the file's memory; peak memory the same (81.5 against
// 82.0 MB, median of 8). Larger files, read in full windows, are unchanged.
class PageSharedBuffers
{
public:
    explicit PageSharedBuffers(size_t size) : m_size(size), m_slot((size + kPage - 1) / kPage * kPage) {}
    // Gone once every block is read: the part of the last page no buffer
    // was taken from goes back before the load's films are all made.
    ~PageSharedBuffers()
    {
        if (m_page && m_next < kHugePage)
            madvise(m_page.get() + m_next, kHugePage - m_next, MADV_DONTNEED);
    }
    PageSharedBuffers(const PageSharedBuffers &) = delete;
    PageSharedBuffers &operator=(const PageSharedBuffers &) = delete;

    std::shared_ptr<char[]> Take()
    {
        if (m_slot > kHugePage / 2)
            return newSharedBuffer(m_size);
        if (!m_page || m_next + m_slot > kHugePage) {
            m_page = mapAligned(kHugePage);
            m_next = 0;
        }
        char *const buffer = m_page.get() + m_next;
        m_next += m_slot;
        // The read-ahead keeps a buffer to read into again until it has no
        // more use for it, most often near the load's end: then its memory
        // goes back at once, as an own mapping's would, not only with the
        // last buffer of its page.
        return std::shared_ptr<char[]>(buffer,
                                       [page = m_page, size = m_slot](char *p) { madvise(p, size, MADV_DONTNEED); });
    }

private:
    const size_t m_size;
    const size_t m_slot;
    std::shared_ptr<char[]> m_page; // the page the next buffers come from
    size_t m_next = 0; // where in m_page
};

// The buffers of a load are memory beside the films: a file under 96 MB
// gets smaller windows, so that they stay a small part of the file: the
// largest half, third or quarter of a 2 MB page not above a 96th of it,
// which the read-ahead's buffers fill without a gap. A larger one gets the
// full window, a whole number of 2 MB pages:
// the kernel backs a mapped buffer with them only where a whole one fits,
// and a catalogue of 143 MB read in 1.5 MB windows took a fault every 4 KB
// of every buffer made, on the reading side that sets the load's pace
// (19,300 faults against 16,000 for a first load, 15,000 against 8,700 for
// the next ones in the same process; on a quiet machine where a fault is
// dear the load took twice as long). Its peak memory stays below 1.4 times
// the file (183-197 MB), as each run lets its window go once its films are
// made.
qsizetype windowFor(qint64 fileLeft, qsizetype asked)
{
    qint64 shrunk = asked;
    if (fileLeft / 96 <= qint64(kHugePage / 2)) {
        const qint64 share = std::max<qint64>(fileLeft / 96, CatalogSource::MinWindow);
        const qint64 parts = (qint64(kHugePage) + share - 1) / share;
        shrunk = qint64(kHugePage) / parts / qint64(kPage) * qint64(kPage);
    }
    return qsizetype(std::min<qint64>({qint64(asked), std::max<qint64>(fileLeft, 1), shrunk}));
}

}


bool CatalogReader::Read(char *out, qsizetype count)
{
    if (count < 0 || count > Remaining())
        return false;
    std::memcpy(out, m_data + m_pos, size_t(count));
    m_pos += count;
    return true;
}

bool CatalogReader::ReadString(QString &value)
{
    const char *bytes = nullptr;
    qint32 length = 0;
    if (!ReadRawString(bytes, length))
        return false;
    QString s(length, Qt::Uninitialized);
    DecodeInto(bytes, length, s.data());
    value = std::move(s);
    return true;
}

bool CatalogReader::ReadBytes(QByteArray &value, qint32 count)
{
    if (count <= 0) {
        value.clear();
        return true;
    }
    if (count > Remaining())
        return false;
    value = QByteArray(m_data + m_pos, count);
    m_pos += count;
    return true;
}

void CatalogReader::DecodeInto(const char *bytes, qsizetype length, QChar *out)
{
    Cp1252::decodeInto(bytes, length, reinterpret_cast<char16_t *>(out));
}

// Reading a window costs the thread that finds the records about a third of
// its time; this thread reads the next blocks meanwhile. Each block is read
// behind some headroom, so that the reading thread can put the unread end of
// its last window right in front of the new bytes and go on there: the
// block becomes the next window without being copied. At most two blocks
// wait, so memory stays bounded. The device is used by this thread alone
// until the source is destroyed.
class CatalogSource::ReadAhead
{
public:
    struct Block {
        std::shared_ptr<char[]> buffer; // Headroom() bytes, then the block's
        qint64 size = 0; // 0 at the end, -1 once the device failed
    };

    ReadAhead(QIODevice &device, qint64 total, qsizetype blockSize, qsizetype headroom)
        : m_device(device), m_left(total), m_blockSize(blockSize), m_headroom(headroom)
    {
        m_work.StartAlongside([this] { run(); });
    }
    // The work, going first, waits for the loop told to end here.
    ~ReadAhead()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
    }
    ReadAhead(const ReadAhead &) = delete;
    ReadAhead &operator=(const ReadAhead &) = delete;

    qsizetype Headroom() const { return m_headroom; }

    // The next block in file order; after the last one, or once the device
    // failed (after every block it delivered before), one of size 0 or -1.
    Block Next()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_full.empty() || m_finished; });
        if (m_full.empty()) {
            // As if this thread had failed to take the memory itself.
            if (m_outOfMemory)
                throw std::bad_alloc();
            return Block{nullptr, m_failed ? -1 : 0};
        }
        Block block = std::move(m_full.front());
        m_full.pop_front();
        m_changed.notify_all();
        return block;
    }
    // A buffer Next gave out that nobody else holds any more, to be read into
    // again.
    void Recycle(std::shared_ptr<char[]> buffer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Once every block is read, a free buffer is only memory held back
        // from the films still to be made.
        if (!m_readAll)
            m_empty.push_back(std::move(buffer));
    }
    QString errorString() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_error;
    }

private:
    void run()
    {
        PageSharedBuffers fresh(size_t(m_headroom + m_blockSize));
        for (;;) {
            std::shared_ptr<char[]> buffer;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [this] { return m_stop || m_full.size() < 2; });
                if (m_stop || m_left <= 0) {
                    m_finished = true;
                    m_changed.notify_all();
                    return;
                }
                if (!m_empty.empty()) {
                    buffer = std::move(m_empty.back());
                    m_empty.pop_back();
                }
            }
            QString error;
            qint64 got = -1;
            bool outOfMemory = false;
            try {
                if (!buffer)
                    buffer = fresh.Take();
                got = m_device.read(buffer.get() + m_headroom, std::min<qint64>(m_blockSize, m_left));
                if (got < 0)
                    error = m_device.errorString();
            } catch (const std::bad_alloc &) {
                outOfMemory = true;
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            if (got <= 0) {
                // A failure, or the file got shorter while we read it.
                m_failed = got < 0;
                m_outOfMemory = outOfMemory;
                m_error = error;
                m_finished = true;
                m_changed.notify_all();
                return;
            }
            m_left -= got;
            m_full.push_back(Block{std::move(buffer), got});
            if (m_left <= 0) {
                m_readAll = true;
                m_empty.clear();
            }
            m_changed.notify_all();
        }
    }

    QIODevice &m_device;
    qint64 m_left; // only the thread touches it
    const qsizetype m_blockSize;
    const qsizetype m_headroom;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    // Under m_mutex:
    std::deque<Block> m_full;
    std::vector<std::shared_ptr<char[]>> m_empty;
    bool m_stop = false;
    bool m_readAll = false;
    bool m_finished = false;
    bool m_failed = false;
    bool m_outOfMemory = false;
    QString m_error;
    ParallelWork m_work{0}; // last: goes before anything the loop uses
};

CatalogSource::CatalogSource(QIODevice &device, qsizetype windowSize)
    : m_device(&device)
    , m_deviceLeft(std::max<qint64>(0, device.size() - device.pos()))
    , m_capacity(windowFor(m_deviceLeft, windowSize))
{
    if (m_deviceLeft > 4 * qint64(m_capacity) && !device.isSequential()) {
        // An eighth of the window in front of each block takes the end of
        // the window before; blocks of at least 64 KB, as a tiny window
        // (tests use them) would otherwise hand the bytes over a few at a
        // time.
        const qsizetype headroom = m_capacity / 8;
        m_readAhead = std::make_unique<ReadAhead>(device, m_deviceLeft,
                                                  std::max<qsizetype>(m_capacity - headroom, 64 * 1024), headroom);
    }
    if (!m_readAhead) {
        m_buffer = newSharedBuffer(size_t(m_capacity));
        m_data = m_buffer.get();
    }
    refill();
}

CatalogSource::CatalogSource(const char *data, qsizetype size) : m_data(data), m_size(size) {}

// Destroying the read-ahead stops its loop and waits for it: the device is
// the caller's again.
CatalogSource::~CatalogSource() = default;

std::shared_ptr<char[]> CatalogSource::freeBuffer()
{
    for (auto it = m_spare.begin(); it != m_spare.end(); ++it) {
        if (it->use_count() == 1) {
            std::shared_ptr<char[]> free = std::move(*it);
            m_spare.erase(it);
            return free;
        }
    }
    return newSharedBuffer(size_t(m_capacity));
}

void CatalogSource::refill()
{
    if (m_readAhead) {
        refillAhead();
        return;
    }
    const qsizetype unread = m_size - m_pos;
    if (unread == m_capacity) {
        // One step needs more than the whole window: a long record, most
        // often one with a big picture. Never beyond what the file still holds.
        const qsizetype grown = qsizetype(std::min<qint64>(qint64(m_capacity) * 2, unread + m_deviceLeft));
        std::shared_ptr<char[]> bigger = newSharedBuffer(size_t(grown));
        std::memcpy(bigger.get(), m_data + m_pos, size_t(unread));
        // Buffers of the old size are let go; holders keep theirs alive.
        m_spare.clear();
        m_buffer = std::move(bigger);
        m_capacity = grown;
    } else if (m_buffer.use_count() > 1) {
        // Someone still reads the bytes of this window: leave them in place.
        std::shared_ptr<char[]> next = freeBuffer();
        m_spare.reserve(m_spare.size() + 1);
        if (unread > 0)
            std::memcpy(next.get(), m_data + m_pos, size_t(unread));
        m_spare.push_back(std::exchange(m_buffer, std::move(next)));
    } else if (unread > 0) {
        std::memmove(m_buffer.get(), m_data + m_pos, size_t(unread));
    }
    char *buffer = m_buffer.get();
    m_data = buffer;
    m_pos = 0;
    m_size = unread;
    while (m_size < m_capacity && m_deviceLeft > 0) {
        const qint64 want = std::min<qint64>(m_capacity - m_size, m_deviceLeft);
        const qint64 got = m_device->read(buffer + m_size, want);
        if (got < 0)
            throw CatalogReadError(m_device->errorString());
        if (got == 0) {
            // The file got shorter while we read it: what is there is all.
            m_deviceLeft = 0;
            break;
        }
        m_size += qsizetype(got);
        m_deviceLeft -= got;
    }
    if (m_deviceLeft <= 0) {
        // Nothing more to read into them: each goes with its last holder.
        m_spare.clear();
    }
}

// The window's buffer is done with: a read-ahead block goes back to be read
// into again once no run of records holds it any more.
void CatalogSource::retireWindow()
{
    if (m_bufferFromReadAhead && m_buffer && m_deviceLeft > 0)
        m_held.push_back(std::move(m_buffer));
    m_buffer.reset();
    if (m_deviceLeft <= 0) {
        // Nothing more to read into them: each goes with its last holder.
        m_held.clear();
        return;
    }
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (it->use_count() == 1) {
            m_readAhead->Recycle(std::move(*it));
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
}

// The next block becomes the window, the unread bytes of the last one in
// its headroom. Unread bytes that do not fit there (a record longer than the
// headroom, most often one with a big picture) go with at least as many new
// bytes into a buffer of their own, so that a huge record is copied only a
// few times over.
void CatalogSource::refillAhead()
{
    const qsizetype unread = m_size - m_pos;
    std::vector<ReadAhead::Block> blocks;
    qint64 joined = unread;
    do {
        ReadAhead::Block block = m_readAhead->Next();
        if (block.size < 0)
            throw CatalogReadError(m_readAhead->errorString());
        if (block.size == 0) {
            // The file got shorter while we read it: what is there is all.
            m_deviceLeft = 0;
            break;
        }
        m_deviceLeft -= block.size;
        joined += block.size;
        blocks.push_back(std::move(block));
    } while (unread > m_readAhead->Headroom() && joined < 2 * qint64(unread) && m_deviceLeft > 0);
    if (blocks.empty())
        return;

    std::shared_ptr<char[]> window;
    char *data = nullptr;
    const bool fromBlock = blocks.size() == 1 && unread <= m_readAhead->Headroom();
    if (fromBlock) {
        window = std::move(blocks.front().buffer);
        data = window.get() + m_readAhead->Headroom() - unread;
        if (unread > 0)
            std::memcpy(data, m_data + m_pos, size_t(unread));
    } else {
        window = newSharedBuffer(size_t(joined));
        data = window.get();
        if (unread > 0)
            std::memcpy(data, m_data + m_pos, size_t(unread));
        qsizetype at = unread;
        for (ReadAhead::Block &block : blocks) {
            std::memcpy(data + at, block.buffer.get() + m_readAhead->Headroom(), size_t(block.size));
            at += qsizetype(block.size);
            m_readAhead->Recycle(std::move(block.buffer));
        }
    }
    retireWindow();
    m_buffer = std::move(window);
    m_bufferFromReadAhead = fromBlock;
    m_data = data;
    m_pos = 0;
    m_size = qsizetype(joined);
}

struct CatalogWriter::Background {
    std::mutex mutex;
    std::condition_variable changed;
    // Under mutex: the block to write (size 0: none), the end, a failure.
    const char *data = nullptr;
    qsizetype size = 0;
    bool quit = false;
    bool failed = false;
    QString error;
    ParallelWork work{0}; // last: goes before anything the loop uses
};

CatalogWriter::CatalogWriter(QIODevice *device)
    : m_device(device), m_buffers{std::unique_ptr<char[]>(new char[BufferSize]), nullptr}, m_buffer(m_buffers[0].get())
{
}

CatalogWriter::~CatalogWriter()
{
    if (m_background) {
        {
            std::lock_guard<std::mutex> lock(m_background->mutex);
            m_background->quit = true;
        }
        m_background->changed.notify_all();
        // Its work, going first, waits for the loop to end.
    }
}

void CatalogWriter::writeDirect(const char *data, qsizetype count)
{
    while (count > 0) {
        const qint64 written = m_device->write(data, count);
        if (written <= 0)
            throw Exception(m_device->errorString());
        data += written;
        count -= written;
    }
}

void CatalogWriter::writeLoop(Background &b)
{
    std::unique_lock<std::mutex> lock(b.mutex);
    for (;;) {
        b.changed.wait(lock, [&b] { return b.quit || b.size > 0; });
        if (b.size == 0)
            return;
        const char *data = b.data;
        const qsizetype size = b.size;
        lock.unlock();
        QString error;
        bool failed = false;
        try {
            writeDirect(data, size);
        } catch (const Exception &e) {
            failed = true;
            error = e.Message();
        }
        lock.lock();
        b.size = 0;
        if (failed && !b.failed) {
            b.failed = true;
            b.error = error;
        }
        b.changed.notify_all();
    }
}

void CatalogWriter::waitIdle()
{
    if (!m_background)
        return;
    Background &b = *m_background;
    std::unique_lock<std::mutex> lock(b.mutex);
    b.changed.wait(lock, [&b] { return b.size == 0; });
    if (b.failed)
        throw Exception(b.error);
}

void CatalogWriter::handOver()
{
    if (m_used == 0)
        return;
    if (!m_background) {
        m_buffers[1].reset(new char[BufferSize]);
        m_background = std::make_unique<Background>();
        Background &b = *m_background;
        b.work.StartAlongside([this, &b] { writeLoop(b); });
    }
    waitIdle();
    {
        std::lock_guard<std::mutex> lock(m_background->mutex);
        m_background->data = m_buffer;
        m_background->size = m_used;
    }
    m_background->changed.notify_all();
    m_buffer = m_buffer == m_buffers[0].get() ? m_buffers[1].get() : m_buffers[0].get();
    m_used = 0;
}

void CatalogWriter::Flush()
{
    if (m_background) {
        handOver();
        waitIdle();
        return;
    }
    const qsizetype used = m_used;
    m_used = 0;
    writeDirect(m_buffer, used);
}

void CatalogWriter::WriteInt(qint32 value)
{
    qToLittleEndian<qint32>(value, reserve(4));
    m_used += 4;
}

void CatalogWriter::WriteString(QStringView value)
{
    const qsizetype n = value.size();
    if (n + 4 <= BufferSize) {
        // Encoded straight into the buffer: never more bytes than characters
        // (a surrogate pair becomes one '?'), so the count goes in after.
        char *o = reserve(n + 4);
        const qsizetype bytes = Cp1252::encodeInto(value.utf16(), n, o + 4);
        qToLittleEndian<qint32>(qint32(bytes), o);
        m_used += bytes + 4;
        return;
    }
    // Rare: a text larger than the buffer.
    const QByteArray bytes = Cp1252::encode(value.toString());
    WriteInt(qint32(bytes.size()));
    WriteBytes(bytes);
}

void CatalogWriter::WriteRawString(const char *bytes, qsizetype count)
{
    if (count + 4 > BufferSize) {
        WriteInt(qint32(count));
        WriteBytes(bytes, count);
        return;
    }
    char *o = reserve(count + 4);
    qToLittleEndian<qint32>(qint32(count), o);
    if (count > 0)
        memcpy(o + 4, bytes, size_t(count));
    m_used += count + 4;
}

void CatalogWriter::WriteBytes(const char *data, qsizetype count)
{
    if (count <= 0)
        return;
    // Covers and other large blocks go to the device without a copy.
    if (count >= BufferSize / 4) {
        Flush();
        writeDirect(data, count);
        return;
    }
    std::memcpy(reserve(count), data, size_t(count));
    m_used += count;
}
