// How a film keeps its texts: Windows-1252 bytes as the catalogue file has
// them, UTF-16 once a text holds a character Windows-1252 lacks.
#include "core/AnsiLoss.h"
#include "core/Cp1252.h"
#include "core/TMovieList.h"
#include "core/TTextCollation.h"

#include "CatalogBytes.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace CatalogBytes;

namespace {

QList<int> textFields()
{
    QList<int> fields;
    for (int i = 0; i < FieldCount; ++i) {
        if (!IsIntegerField(i))
            fields.append(i);
    }
    return fields;
}

// All 256 byte values, starting at a different one in every field so that
// no byte sits at the same place twice.
QByteArray everyByte(int field)
{
    QByteArray bytes(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        bytes[i] = char((i + field * 7) & 0xFF);
    return bytes;
}

void load(TMovieList &list, QByteArray bytes, qsizetype window = 1 << 20)
{
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    list.LoadFromDevice(in, u"texte.qxc"_qs, window);
}

QByteArray save(const TMovieList &list)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    list.SaveToDevice(out);
    return out.data();
}

TEST(TMovieText, EveryByteInEveryFieldSurvivesLoadAndSave)
{
    Record record;
    record.ints = {{fieldNummer, 4}};
    for (int field : textFields())
        record.texts[field] = everyByte(field);
    Record shortOnes; // short texts end before the decoder's blocks
    shortOnes.ints = {{fieldNummer, 5}};
    for (int field : textFields())
        shortOnes.texts[field] = everyByte(field).left(field % 9);
    const QByteArray file = kHeader20 + owner() + record.bytes() + shortOnes.bytes();

    // A small window makes the records cross window edges.
    for (qsizetype window : {qsizetype(1) << 20, qsizetype(700)}) {
        TMovieList list;
        load(list, file, window);
        ASSERT_EQ(list.Count(), 2);
        for (const Record *r : {&record, &shortOnes}) {
            const TMovie &m = *list[r == &record ? 0 : 1];
            EXPECT_FALSE(m.IsWide());
            for (int field : textFields()) {
                const QByteArray &bytes = r->texts[field];
                EXPECT_EQ(m.GetField(field), Cp1252::decode(bytes)) << field;
                const TFieldText view = m.TextField(field);
                EXPECT_TRUE(view.isNarrow());
                EXPECT_EQ(view.narrow(), QByteArrayView(bytes)) << field;
                EXPECT_TRUE(view.equals(Cp1252::decode(bytes))) << field;
            }
        }
        EXPECT_EQ(save(list), file) << window;
        EXPECT_TRUE(AnsiLoss::Check(list, AnsiLoss::CatalogueFields(), false).IsEmpty());
    }
}

TEST(TMovieText, BytesReadAsTheirWindows1252Characters)
{
    // The table the reading must follow, independent of the decoder.
    const std::pair<char, char16_t> cases[] = {
        {'A', u'A'},      {'\x00', 0x0000}, {'\x7F', 0x007F}, {'\x80', 0x20AC}, {'\x81', 0x0081},
        {'\x8A', 0x0160}, {'\x8D', 0x008D}, {'\x8F', 0x008F}, {'\x90', 0x0090}, {'\x93', 0x201C},
        {'\x9D', 0x009D}, {'\x9F', 0x0178}, {'\xA0', 0x00A0}, {'\xE4', 0x00E4}, {'\xFF', 0x00FF}};
    Record record;
    QByteArray bytes;
    QString chars;
    for (const auto &[byte, c] : cases) {
        bytes += byte;
        chars += QChar(c);
    }
    record.texts[fieldInhalt] = bytes;
    TMovieList list;
    load(list, kHeader20 + owner() + record.bytes());
    EXPECT_EQ(list[0]->Inhalt(), chars);
    EXPECT_EQ(list[0]->TextField(fieldInhalt).toString(), chars);
}

// A text set on a film loaded from a file: what the film keeps, what it
// saves and whether the warning before saving names it.
struct SetCase {
    const char *name;
    QString value;
    bool wide;
    QByteArray saved;
};

TEST(TMovieText, SetTextKeepsBytesWhileWindows1252HoldsIt)
{
    const SetCase cases[] = {
        {"umlauts, quotes, euro", u"Größe – „5 €“"_qs, false, "Gr\xF6\xDF" "e \x96 \x84" "5 \x80\x93"},
        {"undefined code", QString(QChar(0x81)) + u"x"_qs, false, "\x81x"},
        {"empty", QString(), false, ""},
        {"Polish", u"Łódź"_qs, true, "?\xF3" "d?"},
        {"Cyrillic", u"Москва"_qs, true, "??????"},
        {"Japanese", u"東京物語"_qs, true, "????"},
        {"outside the first plane", u"Film 🎬"_qs, true, "Film ?"},
        {"C1 control Windows-1252 puts a sign on", QString(QChar(0x80)), true, "?"},
    };
    for (const SetCase &c : cases) {
        SCOPED_TRACE(c.name);
        Record record;
        record.ints = {{fieldNummer, 3}};
        record.texts = {{fieldTitel, "Alt"}, {fieldInhalt, "Inhalt \x80"}, {fieldVerliehenSeit, "01.01.2000"}};
        TMovieList list;
        load(list, kHeader20 + owner() + record.bytes());
        TMovie &m = *list[0];
        m.SetTitel(c.value);
        EXPECT_EQ(m.IsWide(), c.wide);
        EXPECT_EQ(m.Titel(), c.value);
        EXPECT_EQ(m.TextField(fieldTitel).toString(), c.value);
        EXPECT_EQ(m.TextField(fieldTitel).isNarrow(), !c.wide || c.value.isEmpty());
        if (m.IsWide()) // UTF-16 read from the text block must lie on even addresses
            EXPECT_EQ(reinterpret_cast<quintptr>(m.TextField(fieldInhalt).wide().data()) % alignof(char16_t), 0u);
        EXPECT_TRUE(m.TextField(fieldTitel).equals(c.value));
        // The neighbours keep their texts whichever way the film keeps them.
        EXPECT_EQ(m.Inhalt(), u"Inhalt €"_qs);
        EXPECT_EQ(m.VerliehenSeit(), u"01.01.2000"_qs);

        Record expected = record;
        expected.texts[fieldTitel] = c.saved;
        EXPECT_EQ(save(list), kHeader20 + owner() + expected.bytes());

        const AnsiLoss::TReport report = AnsiLoss::Check(list, AnsiLoss::CatalogueFields(), false);
        if (c.wide) {
            ASSERT_EQ(report.Films.size(), 1);
            EXPECT_EQ(report.Films[0].Number, 3);
            EXPECT_EQ(report.Films[0].Fields, QStringList{u"Titel"_qs});
        } else {
            EXPECT_TRUE(report.IsEmpty());
        }
    }
}

TEST(TMovieText, FilmTurnsNarrowAgainWhenTheLastForeignCharacterGoes)
{
    TMovie m;
    m.SetTitel(u"Łódź"_qs);
    m.SetInhalt(u"Москва"_qs);
    m.SetKommentar(u"schön"_qs); // set while wide
    EXPECT_TRUE(m.IsWide());
    m.SetTitel(u"Lodz"_qs);
    EXPECT_TRUE(m.IsWide()); // the Inhalt still needs UTF-16
    EXPECT_FALSE(m.TextField(fieldKommentar).isNarrow());
    m.SetInhalt(u"Moskau"_qs);
    EXPECT_FALSE(m.IsWide());
    EXPECT_EQ(m.Titel(), u"Lodz"_qs);
    EXPECT_EQ(m.Inhalt(), u"Moskau"_qs);
    EXPECT_EQ(m.Kommentar(), u"schön"_qs);
    EXPECT_EQ(m.TextField(fieldKommentar).narrow(), QByteArrayView("sch\xF6n"));
}

// Films up to 64K characters of text count where their fields end in less
// room than longer ones; a film moves between the two as it grows and shrinks.
TEST(TMovieText, FieldsKeepTheirPlacesAsTheTextsGrowPastAndBelow64K)
{
    Record record;
    record.ints = {{fieldNummer, 1}};
    for (int field : textFields())
        record.texts[field] = QByteArray::number(field) + "\xE4";
    record.texts[fieldKommentar] = QByteArray(70000, 'k');
    const QByteArray file = kHeader20 + owner() + record.bytes();
    TMovieList list;
    load(list, file);
    EXPECT_EQ(save(list), file);

    TMovie &m = *list[0];
    const std::pair<const char *, QString> steps[] = {
        {"below", u"kurz"_qs},
        {"just below", QString(0xFFFF - 1000, u'x')},
        {"past again", QString(0x10000, u'y')},
        {"wide and long", QString(0x10000, u'y') + u"Ж"_qs},
        {"wide and short", u"Ж"_qs},
        {"narrow and short", u"ä"_qs},
    };
    for (const auto &[name, value] : steps) {
        SCOPED_TRACE(name);
        m.SetKommentar(value);
        record.texts[fieldKommentar] = Cp1252::encode(value);
        for (int field : textFields()) {
            ASSERT_EQ(m.GetField(field), field == fieldKommentar ? value : Cp1252::decode(record.texts[field]))
                << field;
        }
        TMovie copy;
        copy.Assign(m, true);
        for (int field : textFields())
            ASSERT_EQ(copy.GetField(field), m.GetField(field)) << field;
        EXPECT_EQ(save(list), kHeader20 + owner() + record.bytes());
    }
}

TEST(TMovieText, AssignCopiesTextsBetweenNarrowAndWideFilms)
{
    using Fill = void (*)(TMovie &);
    const Fill narrow = [](TMovie &m) {
        m.SetTitel(u"Die Süße Welt"_qs);
        m.SetGenre(u"Komödie"_qs);
    };
    const Fill wide = [](TMovie &m) {
        m.SetTitel(u"Władca"_qs);
        m.SetRegie(u"黒澤明"_qs);
    };
    const std::pair<const char *, std::pair<Fill, Fill>> cases[] = {
        {"narrow onto wide", {narrow, wide}},
        {"wide onto narrow", {wide, narrow}},
        {"wide onto wide", {wide, wide}},
        {"narrow onto narrow", {narrow, narrow}},
    };
    for (const auto &[name, fill] : cases) {
        SCOPED_TRACE(name);
        TMovie source, target;
        fill.first(source);
        fill.second(target);
        target.SetKommentar(u"wird überschrieben"_qs);
        target.Assign(source, true);
        EXPECT_EQ(target.IsWide(), source.IsWide());
        for (int field : textFields())
            EXPECT_EQ(target.GetField(field), source.GetField(field)) << field;
        // The copy is the target's own: changing it leaves the source.
        const QString title = source.Titel();
        target.SetTitel(u"Ändern – 東"_qs);
        EXPECT_EQ(source.Titel(), title);
        target.SetTitel(u"x"_qs);
        EXPECT_EQ(source.Titel(), title);
    }
}

TEST(TMovieText, SortComparesNarrowAndWideFilmsByTheirCharacters)
{
    // "Łódź" is beyond Windows-1252, so that film keeps UTF-16; the others
    // keep bytes. The sort must order them by their characters.
    const QStringList titles = {u"Zorro"_qs, u"Łódź"_qs, u"Äpfel"_qs, u"lupe"_qs, u"Mond"_qs};
    TMovieList list;
    for (const QString &t : titles)
        list.AddNew()->SetTitel(t);
    list.SortByField(fieldTitel);
    QStringList sorted;
    for (const TMoviePtr &m : list)
        sorted << m->Titel();
    QStringList expected = titles;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString &a, const QString &b) { return TTextCollation::Compare(a, b) < 0; });
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(sorted, (QStringList{u"Äpfel"_qs, u"Łódź"_qs, u"lupe"_qs, u"Mond"_qs, u"Zorro"_qs}));
}

}
