#include "core/Cp1252.h"

#include <gtest/gtest.h>

#include <random>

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

TEST(Cp1252, LongTextsDecodeLikeEachByteAlone)
{
    // Texts long enough for the block-wise path, with the table's bytes at
    // every position of a block and at the ends.
    std::mt19937 rng(3);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes(int(rng() % 80), Qt::Uninitialized);
        for (char &c : bytes) {
            const unsigned r = rng() % 4;
            c = char(r == 0 ? 0x80 + rng() % 32 : r == 1 ? 0xA0 + rng() % 96 : rng() % 128);
        }
        QString expected;
        for (char c : bytes)
            expected += Cp1252::decode(&c, 1);
        ASSERT_EQ(Cp1252::decode(bytes), expected) << bytes.toHex().toStdString();
    }
}
