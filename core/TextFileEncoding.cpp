/*
 * Chooses between UTF-8 and Windows-1252 for a file's bytes and decodes them. Decode calls Detect,
 * which looks for the byte order mark and otherwise for any byte with the top bit set; both paths
 * end in one IsValidUtf8 pass, and a failed check falls back to Cp1252::decode, so Decode always
 * returns text.
 */
#include "core/TextFileEncoding.h"

#include "core/Cp1252.h"

#include <algorithm>

namespace {

const char Bom[] = "\xEF\xBB\xBF";
constexpr qsizetype BomSize = 3;

bool startsWithBom(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArrayView(Bom, BomSize));
}

// A continuation byte has the pattern 10xxxxxx; the mask keeps only the top two bits.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

} // namespace

namespace TextFileEncoding {

bool IsValidUtf8(const char *data, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The second byte's range shuts out overlong forms (E0, F0),
        // surrogates (ED) and code points above U+10FFFF (F4).
        int length = 0;
        // These bounds apply to the second byte only; later bytes need only be continuation bytes.
        // Example: E0 80 80 fails because 80 is below the raised low of A0.
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // A lead byte too close to the end would read past size, so truncated input is invalid.
        if (size - i < length)
            return false;
        if (p[i + 1] < low || p[i + 1] > high)
            return false;
        for (int k = 2; k < length; ++k)
            if (!isContinuation(p[i + k]))
                return false;
        i += length;
    }
    return true;
}

Encoding Detect(const QByteArray &bytes)
{
    if (startsWithBom(bytes))
        return IsValidUtf8(bytes.constData() + BomSize, bytes.size() - BomSize) ? Encoding::Utf8 : Encoding::Cp1252;
    // Pure ASCII counts as Windows-1252, and the validity pass runs only when some byte has the
    // top bit set.
    const bool multiByte = std::any_of(bytes.cbegin(), bytes.cend(), [](char c) { return (c & 0x80) != 0; });
    return multiByte && IsValidUtf8(bytes.constData(), bytes.size()) ? Encoding::Utf8 : Encoding::Cp1252;
}

QString Decode(const QByteArray &bytes)
{
    const qsizetype skip = startsWithBom(bytes) ? BomSize : 0;
    const char *data = bytes.constData() + skip;
    const qsizetype size = bytes.size() - skip;
    if (Detect(bytes) == Encoding::Utf8)
        return QString::fromUtf8(data, size);
    return Cp1252::decode(data, size);
}

} // namespace TextFileEncoding
