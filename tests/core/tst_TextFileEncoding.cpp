#include "core/Cp1252.h"
#include "core/TextFileEncoding.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

#include <random>

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

}

// The same words written by a Linux editor (UTF-8, with or without byte order
// mark) and by a Windows program (Windows-1252) read as the same text.
TEST(TextFileEncoding, Utf8AndWindows1252FilesSideBySide)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        QString text;
        TextFileEncoding::Encoding encoding;
    };
    using E = TextFileEncoding::Encoding;
    const QString words = u("Länge;Komödie;Straße;€ 5");
    const Case cases[] = {
        {"UTF-8", words.toUtf8(), words, E::Utf8},
        {"UTF-8 with byte order mark", QByteArray("\xEF\xBB\xBF") + words.toUtf8(), words, E::Utf8},
        {"Windows-1252", Cp1252::encode(words), words, E::Cp1252},
        {"ASCII", QByteArray("Titel;Jahr\r\n"), u("Titel;Jahr\r\n"), E::Cp1252},
        {"ASCII with byte order mark", QByteArray("\xEF\xBB\xBFTitel"), u("Titel"), E::Utf8},
        {"empty", QByteArray(), QString(), E::Cp1252},
        {"only the byte order mark", QByteArray("\xEF\xBB\xBF"), QString(), E::Utf8},
        // One stray byte makes the whole file Windows-1252: a UTF-8 "ä"
        // beside a Windows-1252 "ö".
        {"mixed", QByteArray("L\xC3\xA4nge \xF6"), u("LÃ¤nge ö"), E::Cp1252},
        // A mark before bytes that are no UTF-8: the bytes behind the mark
        // read as Windows-1252, none is lost.
        {"mark before Windows-1252", QByteArray("\xEF\xBB\xBFK\xF6"), u("Kö"), E::Cp1252},
        // Windows-1252 text whose bytes happen to look like a lead and a
        // continuation byte ("Ã©" stays "Ã©" only when written as UTF-8).
        {"Windows-1252 that looks like a sequence at the end", QByteArray("Caf\xC3"), u("CafÃ"), E::Cp1252},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TextFileEncoding::Detect(c.bytes), c.encoding) << c.what;
        EXPECT_EQ(TextFileEncoding::Decode(c.bytes), c.text) << c.what;
    }
}

TEST(TextFileEncoding, ValidityFollowsTheUtf8Rules)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        bool valid;
    };
    const Case cases[] = {
        {"two bytes", "\xC3\xA4", true},
        {"three bytes", "\xE2\x82\xAC", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"overlong two bytes", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"overlong four bytes", "\xF0\x80\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lone continuation", "\x80", false},
        {"cut short", "\xE2\x82", false},
        {"lead byte F5", "\xF5\x80\x80\x80", false},
        {"continuation missing", "\xC3" "A", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextFileEncoding::IsValidUtf8(c.bytes.constData(), c.bytes.size()), c.valid) << c.what;
}

// Second opinion: Qt's own UTF-8 decoder reports an error for exactly the
// byte strings the check refuses.
TEST(TextFileEncoding, ValidityAgreesWithQtsDecoderOnRandomBytes)
{
    std::mt19937 rng(7);
    // Bytes weighted towards lead and continuation bytes, so that most
    // strings come close to being UTF-8.
    const unsigned char pool[] = {'a', 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC2, 0xC3, 0xDF, 0xE0,
                                  0xE2, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xC0, 0xFF};
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes;
        const int length = int(rng() % 8);
        for (int i = 0; i < length; ++i)
            bytes.append(char(pool[rng() % sizeof pool]));
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(bytes);
        EXPECT_EQ(TextFileEncoding::IsValidUtf8(bytes.constData(), bytes.size()), !decoder.hasError())
            << bytes.toHex().toStdString();
    }
}
