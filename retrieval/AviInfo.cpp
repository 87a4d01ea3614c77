#include "retrieval/AviInfo.h"

#include "core/Cp1252.h"

#include <QFile>
#include <QtEndian>

namespace {
constexpr int MainHeaderSize = 56;
// Offset of the compression code inside the video stream format (a bitmap
// header).
constexpr int FourCCOffset = 16;

// Reads chunk identifiers, sizes and small records; every failed or short
// read marks the end of the file.
class ChunkReader
{
public:
    explicit ChunkReader(QFile &file) : m_file(file) {}

    bool id(QByteArray &out)
    {
        out = m_file.read(4);
        return out.size() == 4;
    }
    bool expect(const char *ident)
    {
        QByteArray got;
        return id(got) && got == ident;
    }
    bool size(quint32 &out)
    {
        const QByteArray b = m_file.read(4);
        if (b.size() != 4)
            return false;
        out = qFromLittleEndian<quint32>(b.constData());
        return true;
    }
    bool record(QByteArray &out, qint64 count)
    {
        out = m_file.read(count);
        return out.size() == count;
    }
    qint64 pos() const { return m_file.pos(); }
    bool seek(qint64 p) { return p <= m_file.size() && m_file.seek(p); }

private:
    QFile &m_file;
};

quint32 le32(const QByteArray &b, int offset)
{
    return qFromLittleEndian<quint32>(b.constData() + offset);
}
}

bool ReadAviInfo(const QString &fileName, TAviInfo &info)
{
    info = TAviInfo();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    ChunkReader r(file);

    quint32 size = 0;
    if (!r.expect("RIFF") || !r.size(size) || !r.expect("AVI "))
        return false;
    quint32 listSize = 0;
    if (!r.expect("LIST") || !r.size(listSize))
        return false;
    const qint64 listEnd = r.pos() + qint64(listSize);
    if (!r.expect("hdrl"))
        return false;
    quint32 chunkSize = 0;
    if (!r.expect("avih") || !r.size(chunkSize))
        return false;
    qint64 chunkData = r.pos();

    QByteArray header;
    if (!r.record(header, MainHeaderSize))
        return false;
    const quint32 microSecPerFrame = le32(header, 0);
    const quint32 totalFrames = le32(header, 16);
    info.Width = le32(header, 32);
    info.Height = le32(header, 36);
    // Whole milliseconds per frame times frames, in 32 bits as the header's
    // fields are.
    info.Minutes = quint32(microSecPerFrame / 1000 * totalFrames) / 60000;

    // The stream lists of the header list. The current chunk is the one the
    // walk stepped onto last; records inside a stream list are read from
    // their own chunk and never past it.
    // A real header lists a handful of streams; a crafted one may chain
    // chunks to the end of a huge file.
    constexpr int MaxHeaderChunks = 1000;
    for (int walked = 0; walked < MaxHeaderChunks; ++walked) {
        if (r.pos() >= listEnd)
            break;
        QByteArray ident;
        if (!r.seek(chunkData + qint64(chunkSize)) || !r.id(ident) || !r.size(chunkSize))
            break;
        chunkData = r.pos();
        if (ident == "strc")
            continue;
        if (ident != "LIST")
            break;
        if (!r.expect("strl"))
            break;
        quint32 strhSize = 0;
        if (!r.expect("strh") || !r.size(strhSize))
            break;
        const qint64 strhData = r.pos();
        if (strhSize < 4)
            continue;
        QByteArray type;
        if (!r.record(type, 4))
            break;
        if (type != "vids")
            continue;
        quint32 strfSize = 0;
        if (!r.seek(strhData + qint64(strhSize)) || !r.expect("strf") || !r.size(strfSize))
            continue;
        QByteArray format;
        if (strfSize < FourCCOffset + 4 || !r.record(format, FourCCOffset + 4))
            continue;
        info.FourCC = Cp1252::decode(format.constData() + FourCCOffset, 4);
    }
    return true;
}
