#include "core/Cp1252.h"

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
}

namespace Cp1252 {

QString decode(const char *data, qsizetype size)
{
    QString s(size, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(s.data());
    const auto *in = reinterpret_cast<const unsigned char *>(data);
    for (qsizetype i = 0; i < size; ++i) {
        unsigned char b = in[i];
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
            out[i] = kHigh[b - 0x80];
        else
            out[i] = b;
    }
    return s;
}

void encodeAppend(const QString &text, QByteArray &out)
{
    const qsizetype start = out.size();
    const qsizetype n = text.size();
    out.resize(start + n);
    char *o = out.data() + start;
    const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
    qsizetype w = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            o[w++] = char(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            // One character outside the BMP is one '?' in ANSI, not two.
            o[w++] = '?';
            ++i;
        } else {
            o[w++] = encodeOne(c);
        }
    }
    out.resize(start + w);
}

QByteArray encode(const QString &text)
{
    QByteArray out;
    encodeAppend(text, out);
    return out;
}

}
