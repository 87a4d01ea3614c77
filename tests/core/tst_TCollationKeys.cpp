#include "core/Cp1252.h"
#include "core/TCollationKeys.h"
#include "core/TTextCollation.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// The texts that decide an order the hard way: umlauts against their base
// letters and "ae", ß against "ss", case, digits and signs, empty texts,
// and long texts that agree far beyond the characters a key is made of,
// then differ only in an accent or in case or in one letter.
QStringList trickyTexts()
{
    const QString common = u"Eine lange gemeinsame Einleitung, die über den Schlüssel hinausgeht: "_qs;
    QStringList texts = {
        u""_qs, u" "_qs, u"a"_qs, u"A"_qs, u"ä"_qs, u"Ä"_qs, u"ae"_qs, u"Ae"_qs, u"af"_qs, u"az"_qs,
        u"b"_qs, u"o"_qs, u"ö"_qs, u"oe"_qs, u"Öl"_qs, u"Ol"_qs, u"oma"_qs, u"u"_qs, u"ü"_qs, u"ue"_qs,
        u"Über"_qs, u"uber"_qs, u"ss"_qs, u"ß"_qs, u"SS"_qs, u"st"_qs, u"Straße"_qs, u"Strasse"_qs,
        u"STRASSE"_qs, u"Straßen"_qs, u"z"_qs, u"Z"_qs, u"0"_qs, u"1"_qs, u"10"_qs, u"2"_qs, u"9"_qs,
        u"1.000"_qs, u"1,5"_qs, u"-1"_qs, u"2001 Odyssee"_qs, u"„Zitat“"_qs, u"– Strich"_qs, u"€ 5"_qs,
        u"Œuvre"_qs, u"oeuvre"_qs, u"Æon"_qs, u"Ærger"_qs, u"Ÿ"_qs, u"Ž"_qs, u"š"_qs, u"ƒ"_qs, u"™"_qs,
        u"…"_qs, u"½"_qs, u"¼"_qs, u"²"_qs, u"µ"_qs, u"ª"_qs, u"Ø"_qs, u"Þorn"_qs, u"ð"_qs, u"\u00ad"_qs,
        u"a\u00adb"_qs, u"\u00a0x"_qs, u"é"_qs, u"è"_qs, u"e"_qs, u"É"_qs, u"Łódź"_qs, u"Звезда"_qs,
        u"e\u0301"_qs, u"\t"_qs, u"ab\u0001"_qs,
    };
    const QStringList endings = {u""_qs, u"a"_qs, u"A"_qs, u"ä"_qs, u"ae"_qs, u"b"_qs, u"ß"_qs, u"ss"_qs,
                                 u"1"_qs, u" "_qs, u"e\u0301"_qs, u"é"_qs, u"Ende."_qs, u"ende"_qs};
    for (const QString &ending : endings) {
        texts << common + ending;
        texts << common.toUpper() + ending;
    }
    // Equal up to one character short of, at and past the cut.
    for (int at : {TCollationKeys::PrefixChars - 1, TCollationKeys::PrefixChars, TCollationKeys::PrefixChars + 1}) {
        const QString head(at, u'm');
        for (const QString &ending : endings)
            texts << head + ending << head + ending + u"zz"_qs;
    }
    return texts;
}

// Each text as a film keeps it: Windows-1252 bytes where they hold it, and
// UTF-16 in any case.
struct Forms {
    std::vector<QByteArray> bytes;
    std::vector<QString> wide;
    std::vector<bool> narrow;
};

int sign(int value)
{
    return (value > 0) - (value < 0);
}

// Every pair of texts, in both forms, against the program's compare.
void checkAgainstTheCompare(const QStringList &texts, Qt::CaseSensitivity cs)
{
    TCollationKeys keys(cs);
    ASSERT_TRUE(keys.IsValid());
    ASSERT_TRUE(keys.CutsLongTexts());
    std::vector<QByteArray> bytes;
    std::vector<TFieldText> fields;
    bytes.reserve(size_t(texts.size()));
    for (const QString &text : texts) {
        if (Cp1252::canEncode(text)) {
            bytes.push_back(Cp1252::encode(text));
            fields.emplace_back(QByteArrayView(bytes.back()));
        } else {
            fields.emplace_back(QStringView(text));
        }
    }
    // The wide form of every text after the narrow ones.
    for (const QString &text : texts)
        fields.emplace_back(QStringView(text));
    for (const TFieldText &field : fields)
        keys.Add(field);
    const qsizetype n = texts.size();
    for (qsizetype i = 0; i < 2 * n; ++i) {
        for (qsizetype j = 0; j < 2 * n; ++j) {
            const QString &a = texts[i % n], &b = texts[j % n];
            const int expected = sign(TTextCollation::Compare(a, b, cs));
            const int byKeys = TCollationKeys::CompareKeys(keys, i, keys, j);
            if (byKeys != TCollationKeys::Undecided) {
                ASSERT_EQ(byKeys, expected) << a.toStdString() << " / " << b.toStdString();
            }
            ASSERT_EQ(sign(keys.Compare(fields[size_t(i)], fields[size_t(j)])), expected)
                << a.toStdString() << " / " << b.toStdString();
        }
    }
}

TEST(TCollationKeys, TrickyTextsCompareAsTheProgramComparesThem)
{
    checkAgainstTheCompare(trickyTexts(), Qt::CaseInsensitive);
    checkAgainstTheCompare(trickyTexts(), Qt::CaseSensitive);
}

// Texts of random characters of Windows-1252 (and a few beyond), with long
// shared beginnings, so that many pairs differ right around the cut.
TEST(TCollationKeys, RandomTextsCompareAsTheProgramComparesThem)
{
    QRandomGenerator rng(41);
    const QString alphabet = u"aAäÄbBoOöÖuUüÜsSßzZ 019-.,„“–€ŒœŠšŸÆæØøÞþÐð²½…™µªéÉèe\u00ad\u00a0\u0301Ł"_qs;
    QStringList heads;
    for (int h = 0; h < 6; ++h) {
        QString head;
        for (int k = int(rng.bounded(TCollationKeys::PrefixChars + 4)); k > 0; --k)
            head += alphabet.at(int(rng.bounded(int(alphabet.size()))));
        heads << head;
    }
    QStringList texts;
    for (int i = 0; i < 240; ++i) {
        QString text = heads[int(rng.bounded(int(heads.size())))];
        for (int k = int(rng.bounded(6)); k > 0; --k)
            text += alphabet.at(int(rng.bounded(int(alphabet.size()))));
        texts << text;
    }
    checkAgainstTheCompare(texts, Qt::CaseInsensitive);
    checkAgainstTheCompare(texts, Qt::CaseSensitive);
}

// Long texts that differ early are told apart by their keys alone.
TEST(TCollationKeys, KeysOfLongTextsDecideWhereTheyDifferEarly)
{
    TCollationKeys keys(Qt::CaseInsensitive);
    const QString tail(2000, u'x');
    keys.Add(TFieldText(QStringView(u"Ärger "_qs + tail)));
    keys.Add(TFieldText(QStringView(u"Birne "_qs + tail)));
    keys.Add(TFieldText(QStringView(u"ärger "_qs + tail)));
    EXPECT_EQ(TCollationKeys::CompareKeys(keys, 0, keys, 1), -1);
    EXPECT_EQ(TCollationKeys::CompareKeys(keys, 1, keys, 0), 1);
    // Equal beyond the cut: only the texts can tell.
    EXPECT_EQ(TCollationKeys::CompareKeys(keys, 0, keys, 2), TCollationKeys::Undecided);
}

} // namespace
