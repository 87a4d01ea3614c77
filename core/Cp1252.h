#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>

// Windows-1252 ("ANSI") text at file boundaries. Every 8-bit text the program
// reads or writes (catalogue files, CSV, old lists, scripts, templates) goes
// through these functions. The loops are our own, sixteen bytes at a time:
// on every text field of a catalogue of 100,000 films (bench_Cp1252, one
// core, two runs) decoding takes 54-61 ms against 172-188 ms with
// QStringDecoder (ICU) and 441-532 ms with iconv, encoding 91-165 ms against
// 426-1,231 and 575-1,151 ms.
namespace Cp1252 {
QString decode(const char *data, qsizetype size);
// Decodes size bytes into out (room for size characters); one character per byte.
void decodeInto(const char *data, qsizetype size, char16_t *out);
inline QString decode(const QByteArray &bytes) { return decode(bytes.constData(), bytes.size()); }
// Characters with no Windows-1252 code become '?', as the Windows ANSI
// conversion does.
QByteArray encode(const QString &text);
// Encodes n characters into out (room for n bytes); answers the bytes
// written, fewer than n when surrogate pairs were met.
qsizetype encodeInto(const char16_t *in, qsizetype n, char *out);
// Encodes n characters into out (room for n bytes), one byte each, and
// answers whether every character has its own byte: false as soon as one
// would become '?' (out is then incomplete). Decoding the bytes gives the
// characters back exactly.
bool encodeExact(const char16_t *in, qsizetype n, char *out);
// Whether every character of text has a Windows-1252 byte.
bool canEncode(QStringView text);
// The character of one byte, as decode gives it.
char16_t decodeByte(unsigned char byte);
// Appends the encoding of text to out (no allocation for pure ASCII beyond out's growth).
void encodeAppend(const QString &text, QByteArray &out);
}
