/*
 * The two primitives are little-endian 32-bit integers and length-prefixed byte strings.
 * Record::bytes lays out one film's fields in the file's fixed order, and owner writes the five
 * owner strings the same way.
 */
#pragma once
// Builds catalogue files byte by byte from the file layout, independently of
// the reader and writer under test.
#include <QByteArray>
#include <QMap>
#include <QtEndian>

namespace CatalogBytes {

inline const QByteArray kHeader20 = QByteArray(" QX20 Reelstacker 2.0.x ") + "www.reelstacker-films.net";
inline const QByteArray kHeader12 = QByteArray(" QX12 Reelstacker 1.2.x ") + "www.reelstacker-films.net";

// Writes v as four bytes, lowest first: 1 gives 01 00 00 00.
inline void i32(QByteArray &out, qint32 v)
{
    char b[4];
    qToLittleEndian<qint32>(v, b);
    out.append(b, 4);
}

// A string is its byte count as i32, then the bytes with no terminator: "ab" gives 02 00 00 00 'a'
// 'b'.
inline void str(QByteArray &out, const QByteArray &cp1252)
{
    i32(out, qint32(cp1252.size()));
    out.append(cp1252);
}

// One film record. Fields not set are 0 / empty.
struct Record {
    QMap<int, qint32> ints;
    QMap<int, QByteArray> texts; // Windows-1252 bytes
    QByteArray reserved;
    QByteArray pictureFile;
    QByteArray picture;

    QByteArray bytes() const
    {
        QByteArray out;
        // Unset fields fall back to 0 or an empty string, so even an empty Record yields a slot
        // for every field.
        auto I = [&](int f) { i32(out, ints.value(f, 0)); };
        auto S = [&](int f) { str(out, texts.value(f)); };
        I(0);
        for (int f : {1, 2, 3, 4}) S(f);
        I(5); I(6);
        S(7); S(8);
        I(9);
        for (int f : {10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21}) S(f);
        I(22);
        for (int f : {23, 24, 25, 26, 27}) S(f);
        I(28);
        S(29);
        I(30);
        for (int f = 31; f <= 42; ++f) S(f);
        I(43);
        for (int f : {44, 45, 46, 47}) S(f);
        // Field 18 is written here, after 50, not in numeric order.
        for (int f : {48, 49, 50, 18}) S(f);
        str(out, reserved);
        str(out, pictureFile);
        i32(out, qint32(picture.size()));
        out.append(picture);
        return out;
    }
};

inline QByteArray owner(const QByteArray &name = {}, const QByteArray &email = {}, const QByteArray &icq = {},
                        const QByteArray &site = {}, const QByteArray &description = {})
{
    QByteArray out;
    for (const QByteArray *s : {&name, &email, &icq, &site, &description})
        str(out, *s);
    return out;
}

}
