#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>

#include "core/Exception.h"

#include <QtEndian>

#include <memory>
#include <vector>

class QIODevice;

// The device under a CatalogSource failed to read; the message is its error text.
class CatalogReadError : public Exception
{
public:
    using Exception::Exception;
};

// Reads the catalogue file's primitives from a block of memory: 32-bit signed
// little-endian integers and strings (byte count, then Windows-1252 bytes).
// Every read checks the remaining size first, so a damaged count can never
// make it read past the end or allocate more than the file holds.
class CatalogReader
{
public:
    CatalogReader(const char *data, qsizetype size) : m_data(data), m_size(size) {}

    qsizetype Position() const { return m_pos; }
    qsizetype Remaining() const { return m_size - m_pos; }
    bool AtEnd() const { return m_pos >= m_size; }
    // The next byte to read.
    const char *Current() const { return m_data + m_pos; }

    bool ReadInt(qint32 &value)
    {
        if (Remaining() < 4)
            return false;
        value = qFromLittleEndian<qint32>(m_data + m_pos);
        m_pos += 4;
        return true;
    }
    // Steps over a string (count, then that many bytes; count 0 or negative:
    // nothing more), exactly as far as ReadRawString reads.
    bool SkipString()
    {
        qint32 n = 0;
        return ReadInt(n) && SkipBytes(n);
    }
    // Steps over count bytes, as far as ReadBytes reads (count <= 0: none).
    bool SkipBytes(qint32 count)
    {
        if (count > Remaining())
            return false;
        if (count > 0)
            m_pos += count;
        return true;
    }
    // A string's bytes, not yet decoded (count 0 or negative: empty).
    bool ReadRawString(const char *&bytes, qint32 &length)
    {
        qint32 n = 0;
        if (!ReadInt(n) || n > Remaining())
            return false;
        bytes = m_data + m_pos;
        length = n > 0 ? n : 0;
        m_pos += length;
        return true;
    }
    bool ReadString(QString &value);
    // count bytes (count <= 0: empty).
    bool ReadBytes(QByteArray &value, qint32 count);
    bool Read(char *out, qsizetype count);

    // Decodes length Windows-1252 bytes into out (room for length characters).
    static void DecodeInto(const char *bytes, qsizetype length, QChar *out);

private:
    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

// Feeds a catalogue to CatalogReader piece by piece, so that loading never
// holds the whole file and all the films made from it at once. The unread
// bytes sit in a window that a parse step reads from; a step that runs out of
// bytes is tried again on a longer window, and fails for good only at the
// end of the data. The window grows only as far as the file reaches, so a
// damaged count cannot make it allocate more than the file holds.
class CatalogSource
{
public:
    // Reads the device from its current position up to its size.
    explicit CatalogSource(QIODevice &device, qsizetype windowSize = DefaultWindow);
    // Bytes already in memory; nothing is copied.
    CatalogSource(const char *data, qsizetype size);
    ~CatalogSource();
    CatalogSource(const CatalogSource &) = delete;
    CatalogSource &operator=(const CatalogSource &) = delete;

    // Runs step (bool(CatalogReader &, bool moreToCome)) on the unread bytes;
    // when it answers false and more bytes can come, it runs again with more. On success the
    // bytes it read are consumed. Throws CatalogReadError when the device
    // fails to read.
    template <class Step>
    bool Parse(Step &&step)
    {
        for (;;) {
            CatalogReader reader(m_data + m_pos, m_size - m_pos);
            const bool more = m_deviceLeft > 0;
            if (step(reader, more)) {
                m_pos += reader.Position();
                m_consumed += reader.Position();
                return true;
            }
            if (!more)
                return false;
            refill();
        }
    }
    bool AtEnd() const { return m_pos >= m_size && m_deviceLeft <= 0; }
    // Bytes not consumed yet, in the window and on the device.
    qint64 Left() const { return qint64(m_size - m_pos) + m_deviceLeft; }
    // Bytes consumed so far: the offset, from where reading began, of what
    // the next step sees first.
    qint64 Consumed() const { return m_consumed; }

    // Keeps the bytes a step is looking at where they are for as long as the
    // handle lives, so that another thread may go on reading them after the
    // step: the window then moves to another buffer instead of being
    // overwritten. Empty for bytes the caller owns (they never move).
    using Hold = std::shared_ptr<const char[]>;
    Hold HoldWindow() const { return m_buffer; }

    // Two of the loader's runs, so that a run rarely has to end early at the
    // window's end.
    static constexpr qsizetype DefaultWindow = 4 << 20;
    // The least a window shrinks to for a smaller file (but never beyond
    // the file or the size asked for).
    static constexpr qsizetype MinWindow = 512 << 10;

private:
    class ReadAhead;

    void refill();
    void refillAhead();
    void retireWindow();
    // A buffer of m_capacity bytes nobody holds any more, or a new one.
    std::shared_ptr<char[]> freeBuffer();

    QIODevice *m_device = nullptr;
    // Reads the next windows' bytes on a thread of its own while the
    // current window is parsed; only for files of several windows.
    std::unique_ptr<ReadAhead> m_readAhead;
    qint64 m_deviceLeft = 0;
    std::shared_ptr<char[]> m_buffer;
    // m_buffer came from the read-ahead and goes back to it.
    bool m_bufferFromReadAhead = false;
    // Read-ahead blocks that were windows, still held by someone.
    std::vector<std::shared_ptr<char[]>> m_held;
    // Buffers of m_capacity bytes that were held when the window left them;
    // each is taken again once its last holder lets go.
    std::vector<std::shared_ptr<char[]>> m_spare;
    qsizetype m_capacity = 0;
    const char *m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_pos = 0;
    qint64 m_consumed = 0;
};

// Writes the same primitives to a device through a buffer. A failed write
// throws Exception with the device's error text.
//
// Once a first buffer is full, full buffers are written by a thread of the
// writer's own while the next one fills, so encoding and the device's work
// overlap; the device is then used by that thread alone until Flush, and a
// write that failed there throws at the next hand-over. Smaller outputs are
// written on the calling thread.
class CatalogWriter
{
public:
    explicit CatalogWriter(QIODevice *device);
    ~CatalogWriter();
    CatalogWriter(const CatalogWriter &) = delete;
    CatalogWriter &operator=(const CatalogWriter &) = delete;

    void WriteInt(qint32 value);
    void WriteString(QStringView value);
    // A string whose bytes are Windows-1252 already.
    void WriteRawString(const char *bytes, qsizetype count);
    void WriteBytes(const char *data, qsizetype count);
    void WriteBytes(const QByteArray &bytes) { WriteBytes(bytes.constData(), bytes.size()); }
    // Writes what is buffered and waits until the device has it all; call
    // once at the end.
    void Flush();

private:
    static constexpr qsizetype BufferSize = 1 << 20;
    // Makes room for count more bytes in the buffer (count <= BufferSize).
    char *reserve(qsizetype count)
    {
        if (m_used + count > BufferSize)
            handOver();
        return m_buffer + m_used;
    }
    // Gives the full buffer to the writing thread and goes on in the other.
    void handOver();
    // Waits until the writing thread is idle; throws its failure.
    void waitIdle();
    struct Background;
    void writeLoop(Background &b);
    void writeDirect(const char *data, qsizetype count);

    QIODevice *m_device;
    std::unique_ptr<char[]> m_buffers[2];
    char *m_buffer;
    qsizetype m_used = 0;

    std::unique_ptr<Background> m_background;
};
