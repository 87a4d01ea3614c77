/*
 * Checks AnsiLoss against the Windows-1252 encoder. The tests cover which characters survive and
 * which films and fields of a catalogue would lose characters on writing. They also check how the
 * warning texts name the losses and stay short for long lists.
 */
#include "core/AnsiLoss.h"
#include "core/Cp1252.h"
#include "core/FieldTables.h"
#include "core/TMovieList.h"

#include <gtest/gtest.h>

namespace {

TEST(AnsiLoss, CanHoldAgreesWithTheEncoder)
{
    // Every character of the first plane: the test answers what the encoder does.
    for (char32_t c = 1; c < 0x10000; ++c) {
        // Surrogate code points are skipped because alone they are no characters.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString one = QString::fromUcs4(&c, 1);
        // The encoder writes "?" for a character it cannot map, so a "?" result means loss unless
        // the input was "?" itself.
        const bool kept = c == U'?' || Cp1252::encode(one) != "?";
        ASSERT_EQ(kept, AnsiLoss::CanHold(one)) << "U+" << std::hex << quint32(c);
    }
    EXPECT_FALSE(AnsiLoss::CanHold(QString::fromUtf8("Film \xF0\x9F\x8E\xAC")));
    EXPECT_TRUE(AnsiLoss::CanHold(QString::fromUtf8("Größe – 5 €")));
}

TEST(AnsiLoss, NamesTheFilmsAndFieldsConcerned)
{
    TMovieList list;
    TMovie *plain = list.AddNew();
    plain->Nummer = 1;
    plain->SetTitel(QString::fromUtf8("Müde Männer"));
    TMovie *polish = list.AddNew();
    polish->Nummer = 7;
    polish->SetTitel(QString::fromUtf8("Łódź"));
    polish->SetInhalt(QString::fromUtf8("Москва"));
    polish->PictureFile = QString::fromUtf8("covers/東京.jpg");
    list.Properties.OwnerName = QString::fromUtf8("Paweł");

    const AnsiLoss::TReport all = AnsiLoss::Check(list, AnsiLoss::CatalogueFields(), true);
    EXPECT_EQ(all.OwnerFields, QStringList{QStringLiteral("Name")});
    ASSERT_EQ(all.Films.size(), 1);
    EXPECT_EQ(all.Films[0].Number, 7);
    EXPECT_EQ(all.Films[0].Title, QString::fromUtf8("Łódź"));
    // Film 1 is absent because its umlauts exist in Windows-1252. Film 7 lists three fields, with
    // "Cover" reported for PictureFile.
    EXPECT_EQ(all.Films[0].Fields, (QStringList{"Titel", "Inhalt", "Cover"}));

    // Only the fields that are written count.
    const AnsiLoss::TReport some = AnsiLoss::Check(list, {fieldNummer, fieldInhalt}, false);
    EXPECT_TRUE(some.OwnerFields.isEmpty());
    ASSERT_EQ(some.Films.size(), 1);
    EXPECT_EQ(some.Films[0].Fields, QStringList{"Inhalt"});
    // Neither the number nor the media label of any film holds a lost character, so the report is
    // empty.
    EXPECT_TRUE(AnsiLoss::Check(list, {fieldNummer, fieldMedienLabel}, false).IsEmpty());

    const QString question = AnsiLoss::Question(all, QStringLiteral("/daten/Filme.qxc"), QStringLiteral("speichern"));
    EXPECT_TRUE(question.contains(QStringLiteral("\"/daten/Filme.qxc\""))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Katalog-Eigenschaften: Name")));
    EXPECT_TRUE(question.contains(QString::fromUtf8("Film 7 \"Łódź\": Titel, Inhalt, Cover")));
    EXPECT_TRUE(question.endsWith(QStringLiteral("Trotzdem speichern?")));
}

TEST(AnsiLoss, TheQuestionStaysReadableForManyFilms)
{
    TMovieList list;
    for (int i = 1; i <= 500; ++i) {
        TMovie *m = list.AddNew();
        m->Nummer = i;
        // Each title is 1000 copies of U+0416, which Windows-1252 lacks, so every film is affected
        // and the length limit is put to work.
        m->SetTitel(QString(1000, QChar(0x0416)));
    }
    const AnsiLoss::TReport report = AnsiLoss::Check(list, AnsiLoss::CatalogueFields(), false);
    EXPECT_EQ(report.Films.size(), 500);
    const QString question = AnsiLoss::Question(report, QStringLiteral("x.csv"), QStringLiteral("exportieren"));
    EXPECT_LT(question.size(), 2000);
    // Only MaxListed films appear by name; the 500 - 10 = 490 others are summed up in one line.
    EXPECT_EQ(question.count(QStringLiteral("\r\nFilm ")), AnsiLoss::MaxListed);
    EXPECT_TRUE(question.contains(QStringLiteral("... und 490 weitere Filme")));
}

TEST(AnsiLoss, LinesOfATextFile)
{
    EXPECT_TRUE(AnsiLoss::LinesConcerned(QString::fromUtf8("a\r\nÄ\r\n€")).isEmpty());
    EXPECT_EQ(AnsiLoss::LinesConcerned(QString::fromUtf8("Ł\r\nok\nж\rfein\r\n東")), (QList<int>{1, 3, 5}));
    QString many;
    for (int i = 0; i < 30; ++i)
        many += QString::fromUtf8("ж\r\n");
    const QList<int> lines = AnsiLoss::LinesConcerned(many);
    EXPECT_EQ(lines.size(), 30);
    const QString question = AnsiLoss::TextQuestion(lines, QStringLiteral("a.qxs"), QStringLiteral("speichern"));
    // Ten line numbers are listed and the other 20 are only counted.
    EXPECT_TRUE(question.contains(QStringLiteral("Zeilen 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 und 20 weitere")))
        << question.toStdString();
}

} // namespace
