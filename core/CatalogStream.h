#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>

class QIODevice;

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

    bool ReadInt(qint32 &value);
    // A string's bytes, not yet decoded (count 0 or negative: empty).
    bool ReadRawString(const char *&bytes, qint32 &length);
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

// Writes the same primitives to a device through a buffer. A failed write
// throws Exception with the device's error text.
class CatalogWriter
{
public:
    explicit CatalogWriter(QIODevice *device);
    ~CatalogWriter();
    CatalogWriter(const CatalogWriter &) = delete;
    CatalogWriter &operator=(const CatalogWriter &) = delete;

    void WriteInt(qint32 value);
    void WriteString(QStringView value);
    void WriteBytes(const char *data, qsizetype count);
    void WriteBytes(const QByteArray &bytes) { WriteBytes(bytes.constData(), bytes.size()); }
    // Writes what is buffered; call once at the end.
    void Flush();

private:
    static constexpr qsizetype BufferSize = 1 << 20;
    // Makes room for count more bytes in the buffer (count <= BufferSize).
    char *reserve(qsizetype count)
    {
        if (m_used + count > BufferSize)
            Flush();
        return m_buffer + m_used;
    }
    void writeDirect(const char *data, qsizetype count);

    QIODevice *m_device;
    char *m_buffer;
    qsizetype m_used = 0;
};
