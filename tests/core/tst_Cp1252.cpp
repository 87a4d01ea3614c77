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

TEST(Cp1252, LongTextsEncodeLikeEachCharacterAlone)
{
    // Runs of shared characters broken at every position of a block by
    // characters from the table, C1 controls, characters with no code,
    // surrogate pairs (one '?') and lone surrogates.
    std::mt19937 rng(5);
    const char16_t odd[] = {0x20AC, 0x201E, 0x2013, 0x0081, 0x009D, 0x0141, 0x3042, 0xFFFD, 0xD800, 0xDC00};
    for (int round = 0; round < 300; ++round) {
        QString text;
        const int length = int(rng() % 80);
        while (text.size() < length) {
            const unsigned r = rng() % 10;
            if (r == 0)
                text += QChar(odd[rng() % std::size(odd)]);
            else if (r == 1)
                text += QString::fromUtf8("\xF0\x9F\x98\x80");
            else
                text += QChar(char16_t(r < 5 ? 0xA0 + rng() % 96 : 0x20 + rng() % 96));
        }
        QByteArray expected;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
            expected += Cp1252::encode(text.mid(i, pair ? 2 : 1));
            i += pair ? 1 : 0;
        }
        ASSERT_EQ(Cp1252::encode(text), expected) << text.toStdString();
        // The same bytes straight into a buffer of one byte per character.
        QByteArray direct(text.size(), '#');
        const qsizetype written =
            Cp1252::encodeInto(reinterpret_cast<const char16_t *>(text.constData()), text.size(), direct.data());
        ASSERT_EQ(direct.left(written), expected);
    }
}
