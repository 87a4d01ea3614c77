/*
 * Percent-encodes text after turning it into Windows-1252 bytes. FormEncode serves form values and
 * EncodeAddress serves whole addresses. Both write escaped bytes through appendEscape as '%' plus
 * two upper-case hex digits.
 */
#include "retrieval/UriEncoding.h"

#include "core/Cp1252.h"

namespace {
const char Hex[] = "0123456789ABCDEF";

void appendEscape(QByteArray &out, unsigned char b)
{
    out += '%';
    // High nibble first, then low nibble: byte 0x2F gives "%2F".
    out += Hex[b >> 4];
    out += Hex[b & 15];
}

bool isAsciiAlnum(unsigned char b)
{
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}
}

QString FormEncode(const QString &text)
{
    QByteArray out;
    for (const char c : Cp1252::encode(text)) {
        const auto b = static_cast<unsigned char>(c);
        if (b == ' ')
            out += '+';
        else if (isAsciiAlnum(b))
            out += char(b);
        else
            appendEscape(out, b);
    }
    return QString::fromLatin1(out);
}

QByteArray EncodeAddress(const QString &address)
{
    static const QByteArray unsafe = QByteArrayLiteral(" \"<>\\^`{|}");
    QByteArray out;
    for (const char c : Cp1252::encode(address)) {
        const auto b = static_cast<unsigned char>(c);
        // Only printable ASCII outside the unsafe list passes through, so '%', '/', '?' and '&'
        // keep their meaning in the address.
        if (b < 0x20 || b >= 0x7F || unsafe.contains(char(b)))
            appendEscape(out, b);
        else
            out += char(b);
    }
    return out;
}
