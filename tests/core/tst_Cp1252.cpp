#include "core/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, DecodesUmlautsAndTheHighTable)
{
    const QByteArray bytes("\xC4\xD6\xDC\xE4\xF6\xFC\xDF \x80 \x93x\x94 \x8A", 15);
    EXPECT_EQ(Cp1252::decode(bytes), QString::fromUtf8("ÄÖÜäöüß € “x” Š"));
}

TEST(Cp1252, UndefinedCodesRoundTripAsControls)
{
    const QByteArray bytes("\x81\x8D\x8F\x90\x9D", 5);
    const QString s = Cp1252::decode(bytes);
    EXPECT_EQ(s.at(0).unicode(), 0x81);
    EXPECT_EQ(Cp1252::encode(s), bytes);
}

TEST(Cp1252, EncodesWhatItCanAndQuestionMarksTheRest)
{
    EXPECT_EQ(Cp1252::encode(QString::fromUtf8("Größe €5 – ok")), QByteArray("Gr\xF6\xDF" "e \x80" "5 \x96 ok"));
    EXPECT_EQ(Cp1252::encode(QString::fromUtf8("Ω😀x")), QByteArray("??x"));
}

TEST(Cp1252, AllBytesRoundTrip)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    EXPECT_EQ(Cp1252::encode(Cp1252::decode(all)), all);
}
