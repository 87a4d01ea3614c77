#include "core/Cp1252.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
// 0x80..0x9F; 0 marks the five codes Windows-1252 leaves undefined, which
// Windows maps to the C1 control of the same value.
const char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char encodeOne(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    if (c >= 0x80 && c <= 0x9F)
        return kHigh[c - 0x80] == 0 ? char(c) : '?';
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return char(0x80 + i);
    return '?';
}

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

namespace {

// The bytes 0x80..0x9F of a widened block, marked by the bits of special,
// take their Windows-1252 characters.
inline void mapHigh(const unsigned char *in, char16_t *out, unsigned special)
{
    while (special) {
        const int bit = __builtin_ctz(special);
        special &= special - 1;
        const char16_t mapped = kHigh[in[bit] - 0x80];
        if (mapped)
            out[bit] = mapped;
    }
}

} // namespace

namespace Cp1252 {

void decodeInto(const char *data, qsizetype size, char16_t *out)
{
    // Nearly every byte is ASCII or Latin-1, which widen unchanged: widen
    // sixteen at a time and look up only the bytes 0x80..0x9F in the table.
    const auto *in = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i topBits = _mm_set1_epi8(char(0xE0));
    const __m128i c1 = _mm_set1_epi8(char(0x80));
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(v, zero));
        mapHigh(in + i, out + i, unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, topBits), c1))));
    }
    // Most fields are short (dates, names): eight more at once.
    if (i + 8 <= size) {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(v, zero));
        mapHigh(in + i, out + i, unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, topBits), c1))) & 0xFFu);
        i += 8;
    }
#endif
    for (; i < size; ++i) {
        const unsigned char b = in[i];
        out[i] = (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0) ? kHigh[b - 0x80] : char16_t(b);
    }
}

QString decode(const char *data, qsizetype size)
{
    QString s(size, Qt::Uninitialized);
    decodeInto(data, size, reinterpret_cast<char16_t *>(s.data()));
    return s;
}

qsizetype encodeInto(const char16_t *in, qsizetype n, char *out)
{
    // Long runs of shared characters go sixteen at a time; the odd quote,
    // dash or euro sign between them one by one.
    qsizetype i = 0, w = 0;
    for (;;) {
        const qsizetype run = narrowLatin1(in + i, n - i, out + w);
        i += run;
        w += run;
        if (i >= n)
            return w;
        const char16_t c = in[i];
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            // One character outside the BMP is one '?' in ANSI, not two.
            out[w++] = '?';
            i += 2;
        } else {
            out[w++] = encodeOne(c);
            ++i;
        }
    }
}

bool encodeExact(const char16_t *in, qsizetype n, char *out)
{
    qsizetype i = 0;
    for (;;) {
        i += narrowLatin1(in + i, n - i, out + i);
        if (i >= n)
            return true;
        // '?' itself is ASCII and never gets here.
        const char b = encodeOne(in[i]);
        if (b == '?')
            return false;
        out[i++] = b;
    }
}

bool canEncode(QStringView text)
{
    char buffer[256];
    const auto *in = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype done = 0; done < text.size(); done += qsizetype(sizeof buffer)) {
        if (!encodeExact(in + done, std::min<qsizetype>(text.size() - done, qsizetype(sizeof buffer)), buffer))
            return false;
    }
    return true;
}

char16_t decodeByte(unsigned char byte)
{
    return (byte >= 0x80 && byte <= 0x9F && kHigh[byte - 0x80] != 0) ? kHigh[byte - 0x80] : char16_t(byte);
}

void encodeAppend(const QString &text, QByteArray &out)
{
    const qsizetype start = out.size();
    out.resize(start + text.size());
    const qsizetype w = encodeInto(reinterpret_cast<const char16_t *>(text.constData()), text.size(), out.data() + start);
    out.resize(start + w);
}

QByteArray encode(const QString &text)
{
    QByteArray out;
    encodeAppend(text, out);
    return out;
}

}
