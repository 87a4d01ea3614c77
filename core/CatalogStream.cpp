#include "core/CatalogStream.h"

#include "core/Cp1252.h"
#include "core/Exception.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

bool CatalogReader::Read(char *out, qsizetype count)
{
    if (count < 0 || count > Remaining())
        return false;
    std::memcpy(out, m_data + m_pos, size_t(count));
    m_pos += count;
    return true;
}

bool CatalogReader::ReadInt(qint32 &value)
{
    if (Remaining() < 4)
        return false;
    value = qFromLittleEndian<qint32>(m_data + m_pos);
    m_pos += 4;
    return true;
}

bool CatalogReader::ReadRawString(const char *&bytes, qint32 &length)
{
    qint32 n = 0;
    if (!ReadInt(n))
        return false;
    if (n <= 0) {
        bytes = m_data + m_pos;
        length = 0;
        return true;
    }
    if (n > Remaining())
        return false;
    bytes = m_data + m_pos;
    length = n;
    m_pos += n;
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
    // Catalogues are nearly all ASCII and Latin-1, which widen unchanged; only
    // 0x80..0x9F need the Windows-1252 table, so widen first and fix up after.
    const auto *in = reinterpret_cast<const unsigned char *>(bytes);
    char16_t *o = reinterpret_cast<char16_t *>(out);
    qsizetype i = 0;
    bool special = false;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i topBits = _mm_set1_epi8(char(0xE0));
    const __m128i c1 = _mm_set1_epi8(char(0x80));
    __m128i anyC1 = zero;
    for (; i + 16 <= length; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(o + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(o + i + 8), _mm_unpackhi_epi8(v, zero));
        anyC1 = _mm_or_si128(anyC1, _mm_cmpeq_epi8(_mm_and_si128(v, topBits), c1));
    }
    special = _mm_movemask_epi8(anyC1) != 0;
#endif
    for (; i < length; ++i) {
        o[i] = in[i];
        special |= (in[i] & 0xE0) == 0x80;
    }
    if (special) {
        const QString decoded = Cp1252::decode(bytes, length);
        std::memcpy(o, decoded.constData(), size_t(length) * sizeof(char16_t));
    }
}

namespace {
// Narrows text that is pure ASCII or Latin-1 above 0x9F (the characters
// Windows-1252 shares with Latin-1); returns how many characters it did.
qsizetype narrowLatin1(const char16_t *in, qsizetype n, char *o)
{
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i highMask = _mm_set1_epi16(short(0xFF00));
    const __m128i zero = _mm_setzero_si128();
    const __m128i topBits = _mm_set1_epi8(char(0xE0));
    const __m128i c1 = _mm_set1_epi8(char(0x80));
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i + 8));
        const __m128i high = _mm_and_si128(_mm_or_si128(a, b), highMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, zero)) != 0xFFFF)
            break;
        const __m128i packed = _mm_packus_epi16(a, b);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(packed, topBits), c1)) != 0)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(o + i), packed);
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = in[i];
        if (c > 0xFF || (c >= 0x80 && c < 0xA0))
            break;
        o[i] = char(c);
    }
    return i;
}
}

CatalogWriter::CatalogWriter(QIODevice *device) : m_device(device), m_buffer(new char[BufferSize]) {}

CatalogWriter::~CatalogWriter()
{
    delete[] m_buffer;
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

void CatalogWriter::Flush()
{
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
    const char16_t *in = value.utf16();
    if (n + 4 <= BufferSize) {
        char *o = reserve(n + 4);
        const qsizetype done = narrowLatin1(in, n, o + 4);
        if (done == n) {
            qToLittleEndian<qint32>(qint32(n), o);
            m_used += n + 4;
            return;
        }
    }
    // Rare: characters outside Latin-1 (the codec may also shorten the text,
    // a surrogate pair becomes one '?'), or a text larger than the buffer.
    const QByteArray bytes = Cp1252::encode(value.toString());
    WriteInt(qint32(bytes.size()));
    WriteBytes(bytes);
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
