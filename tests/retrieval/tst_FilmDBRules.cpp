// The film database window's rules without a browser: which field a name
// of the field box fills and how, how a selection is cleaned, the site list
// and the addresses it opens.
#include "core/FieldTables.h"
#include "core/TMovie.h"
#include "retrieval/FilmDBRules.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// One row of the field table: a name offered in the field box, the field index it fills (-1 for a
// name that fills nothing) and the kind of that field.
struct FieldCase {
    const char *name;
    int index;
    TFilmDBFieldKind kind;
};

TEST(FilmDBRules, EveryOfferedNameMapsToItsFieldAndKind)
{
    using K = TFilmDBFieldKind;
    // Rows follow the order of FilmDBFieldNames. Indices 6 to 8, 14, 17 to 21 and 26 are not among
    // them. The last two names map to -1 and None, so they are offered but take nothing.
    const FieldCase cases[] = {
        {"MedienLabel", 1, K::Text},      {"Titel", 2, K::Text},           {"Originaltitel", 3, K::Text},
        {"Land", 4, K::Text},             {"Jahr", 5, K::Integer},         {"Disks", 9, K::Integer},
        {"Sprache", 10, K::Text},         {"Laenge", 11, K::Text},         {"Regie", 12, K::Text},
        {"Darsteller", 13, K::List},      {"Info", 15, K::Text},           {"Genre", 16, K::List},
        {"FSK", 22, K::Integer},          {"Rating", 23, K::Text},         {"Inhalt", 24, K::Text},
        {"Kommentar", 25, K::Text},       {"Serientitel", 27, K::Text},    {"Staffelnummer", 28, K::Integer},
        {"Episodentitel", 29, K::Text},   {"Episodennummer", 30, K::Integer}, {"Untertitel", 31, K::List},
        {"Sprachen", 32, K::List},        {"Bildformate", 33, K::List},    {"Tonformate", 34, K::List},
        {"Extras", 35, K::List},          {"Drehbuch", 36, K::Text},       {"Kamera", 37, K::Text},
        {"Studio", 38, K::Text},          {"Verleih", 39, K::Text},        {"Musik", 40, K::Text},
        {"Website", 41, K::Text},         {"EAN", 42, K::Text},            {"RegionCode", 43, K::Integer},
        {"TerminKino", 44, K::Text},      {"TerminVerkauf", 45, K::Text},  {"TerminVerleih", 46, K::Text},
        {"Case", 47, K::Text},            {"AlternativTitel", 48, K::Text}, {"Medientyp", 49, K::Text},
        {"CoverVorhanden", -1, K::None},  {"VerliehenSeit", -1, K::None},
    };
    // A fatal check: if the counts differ, the test stops before at() below could read past the
    // end of the name list.
    ASSERT_EQ(std::size(cases), size_t(FilmDBFieldNames().size()));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const FieldCase &c = cases[i];
        SCOPED_TRACE(c.name);
        // Comparing by position pins the order of the offered names, not only which names there
        // are.
        EXPECT_EQ(FilmDBFieldNames().at(qsizetype(i)), QString::fromLatin1(c.name)) << "table order";
        EXPECT_EQ(FilmDBFieldIndex(QString::fromLatin1(c.name)), c.index);
        // The kind is looked up from the index, so FilmDBFieldKind(-1) must come out as None.
        EXPECT_EQ(FilmDBFieldKind(c.index), c.kind);
    }
}

TEST(FilmDBRules, FieldsThatAreNeverTaken)
{
    // These all end at kind None, whatever index the lookup gives them: movie fields that are not
    // offered, spaced spellings of offered ones ("Cover vorhanden", "Verliehen seit"), an empty
    // name and a made-up one.
    for (const char *name : {"Nummer", "Groesse", "Codec", "Aufloesung", "Stand", "Verliehen an",
                             "Verliehen seit", "Schon gesehen", "BildQualitaet", "TonQualitaet", "Status",
                             "Cover vorhanden", "", "Unsinn"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FilmDBFieldKind(FilmDBFieldIndex(QString::fromLatin1(name))), TFilmDBFieldKind::None);
    }
    // The lookup ignores case, so "tItEl" still finds Titel at index 2.
    EXPECT_EQ(FilmDBFieldIndex(QStringLiteral("tItEl")), 2) << "case is ignored";
}

// The question for a list field uses a singular name: "Sprachen" asks as "Sprache" and "Extras" as
// "Extra", while Darsteller, Genre and Untertitel keep their names. A field that is no list, like
// Titel, gives an empty name.
TEST(FilmDBRules, ListFieldsAskUnderTheirSingularNames)
{
    EXPECT_EQ(FilmDBListName(fieldDarsteller), QStringLiteral("Darsteller"));
    EXPECT_EQ(FilmDBListName(fieldGenre), QStringLiteral("Genre"));
    EXPECT_EQ(FilmDBListName(fieldUntertitel), QStringLiteral("Untertitel"));
    EXPECT_EQ(FilmDBListName(fieldSprachen), QStringLiteral("Sprache"));
    EXPECT_EQ(FilmDBListName(fieldBildformate), QStringLiteral("Bildformat"));
    EXPECT_EQ(FilmDBListName(fieldTonformate), QStringLiteral("Tonformat"));
    EXPECT_EQ(FilmDBListName(fieldExtras), QStringLiteral("Extra"));
    EXPECT_TRUE(FilmDBListName(fieldTitel).isEmpty());
}

TEST(FilmDBRules, CleaningASelection)
{
    // Each pair is input and cleaned result. Outer spaces and control characters go, while an
    // inner line break stays. "<br>" is dropped in any case. One or more trailing "/n" or "/N"
    // markers are cut, even with a space between. A slash inside a word or an address stays. Text
    // of only spaces gives a null QString, like a null input.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("1999 "), QStringLiteral("1999")},
        {QStringLiteral("\r\n\t  Der Film \x01\n"), QStringLiteral("Der Film")},
        {QStringLiteral("Zeile 1\nZeile 2"), QStringLiteral("Zeile 1\nZeile 2")},
        {QStringLiteral("eins<br>zwei<BR>drei"), QStringLiteral("einszweidrei")},
        {QStringLiteral("Ende/n"), QStringLiteral("Ende")},
        {QStringLiteral("Ende/N /n"), QStringLiteral("Ende")},
        {QStringLiteral("Drama/Noir"), QStringLiteral("Drama/Noir")},
        {QStringLiteral("http://example.com/news"), QStringLiteral("http://example.com/news")},
        {QStringLiteral("  "), QString()},
        {QString(), QString()},
    };
    for (const auto &[in, out] : cases) {
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(CleanFilmDBSelection(in), out);
    }
}

TEST(FilmDBRules, StrictIntegerReading)
{
    // Accepted forms: outer spaces, a leading sign, leading zeros ("0042" reads as 42) and the
    // largest int, 2147483647.
    const std::pair<const char *, int> good[] = {
        {"1999", 1999}, {" 1999 ", 1999}, {"+5", 5}, {"-3", -3}, {"0042", 42}, {"2147483647", 2147483647}};
    for (const auto &[text, expected] : good) {
        int v = -99;
        EXPECT_TRUE(FilmDBTextToInt(QString::fromLatin1(text), v)) << text;
        EXPECT_EQ(v, expected) << text;
    }
    // Rejected: words, inner spaces, trailing letters, hex and currency forms, a lone sign,
    // decimals, and 2147483648, one past the int range, so overflow fails instead of wrapping.
    for (const char *text : {"", "ca. 1999", "19 99", "1999a", "0x10", "$10", "+", "2147483648", "1.5"}) {
        int v = -99;
        EXPECT_FALSE(FilmDBTextToInt(QString::fromLatin1(text), v)) << text;
        // On failure the output is left as it was, here the -99 it started with.
        EXPECT_EQ(v, -99) << text;
    }
}

// Fixture for TakeFilmDBValue: a fresh movie, the questions asked so far and the answer the next
// question gives back.
class TakeValue : public ::testing::Test
{
protected:
    TMovie movie;
    QStringList asked;
    QString answer; // what the question gives back
    // Each question is logged as "name|old|new". Capturing this lets a test set answer after the
    // fixture is built and still have it returned.
    TAskAppendValue ask = [this](const QString &name, const QString &oldValue, const QString &newValue) {
        asked << name + u'|' + oldValue + u'|' + newValue;
        return answer;
    };
};

// A text field is overwritten outright, an empty value included, and no question is asked for it.
TEST_F(TakeValue, TextFieldsTakeTheTextEvenWhenEmpty)
{
    movie.SetTitel(QStringLiteral("Alt"));
    EXPECT_TRUE(TakeFilmDBValue(movie, QStringLiteral("Titel"), QString(), ask));
    EXPECT_TRUE(movie.Titel().isEmpty());
    EXPECT_TRUE(TakeFilmDBValue(movie, QStringLiteral("MedienLabel"), QStringLiteral("DVD 7"), ask));
    EXPECT_EQ(movie.GetField(fieldMedienLabel), QStringLiteral("DVD 7"));
    EXPECT_TRUE(TakeFilmDBValue(movie, QStringLiteral("AlternativTitel"), QStringLiteral("Alt 2"), ask));
    EXPECT_EQ(movie.GetField(fieldAlternativTitel), QStringLiteral("Alt 2"));
    EXPECT_TRUE(asked.isEmpty());
}

// A non-number makes the call return false and leaves 1980 in place; a clean number is stored and
// the call returns true.
TEST_F(TakeValue, IntegerFieldsKeepTheirValueForNonNumbers)
{
    movie.Jahr = 1980;
    EXPECT_FALSE(TakeFilmDBValue(movie, QStringLiteral("Jahr"), QStringLiteral("ca. 1999"), ask));
    EXPECT_EQ(movie.Jahr, 1980);
    EXPECT_TRUE(TakeFilmDBValue(movie, QStringLiteral("Jahr"), QStringLiteral("1999"), ask));
    EXPECT_EQ(movie.Jahr, 1999);
    EXPECT_TRUE(TakeFilmDBValue(movie, QStringLiteral("RegionCode"), QStringLiteral("2"), ask));
    EXPECT_EQ(movie.RegionCode, 2);
}

// The first value into an empty list field is taken without a question. Once the field holds
// "Action", adding "Drama" asks with the old and the new value and stores whatever the answer is.
TEST_F(TakeValue, ListFieldsAskOnlyWhenTheyHoldSomething)
{
    EXPECT_TRUE(TakeFilmDBValue(movie, QStringLiteral("Genre"), QStringLiteral("Action"), ask));
    EXPECT_EQ(movie.Genre(), QStringLiteral("Action"));
    EXPECT_TRUE(asked.isEmpty());

    answer = QStringLiteral("Action, Drama");
    EXPECT_TRUE(TakeFilmDBValue(movie, QStringLiteral("Genre"), QStringLiteral("Drama"), ask));
    EXPECT_EQ(movie.Genre(), QStringLiteral("Action, Drama"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Genre|Action|Drama")});

    // The answer replaces the whole list: "Deutsch" is gone after the answer "Englisch". The
    // question uses the singular name "Sprache".
    movie.SetSprachen(QStringLiteral("Deutsch"));
    answer = QStringLiteral("Englisch");
    EXPECT_TRUE(TakeFilmDBValue(movie, QStringLiteral("Sprachen"), QStringLiteral("Englisch"), ask));
    EXPECT_EQ(asked.last(), QStringLiteral("Sprache|Deutsch|Englisch"));
    EXPECT_EQ(movie.Sprachen(), QStringLiteral("Englisch"));
}

// All of these return false and change nothing: names that are not offered, names offered with no
// field, and unknown names. The checks use Nummer, Codec and the two empty fields.
TEST_F(TakeValue, OtherFieldsStayUntouched)
{
    movie.Nummer = 7;
    movie.SetCodec(QStringLiteral("XviD"));
    for (const char *name : {"Nummer", "Codec", "CoverVorhanden", "VerliehenSeit", "Gibtsnicht"})
        EXPECT_FALSE(TakeFilmDBValue(movie, QString::fromLatin1(name), QStringLiteral("9"), ask)) << name;
    EXPECT_EQ(movie.Nummer, 7);
    EXPECT_EQ(movie.Codec(), QStringLiteral("XviD"));
    EXPECT_TRUE(movie.GetField(fieldCoverVorhanden).isEmpty());
    EXPECT_TRUE(movie.GetField(fieldVerliehenSeit).isEmpty());
}

// A site line is "name=address", split at its first "=", so the address keeps any later "=" signs.
// A line without "=" is all name and has an empty address.
TEST(FilmDBRules, SiteLines)
{
    EXPECT_EQ(FilmDBSiteName(QStringLiteral("IMDb=https://x/?a=b")), QStringLiteral("IMDb"));
    EXPECT_EQ(FilmDBSiteAddress(QStringLiteral("IMDb=https://x/?a=b")), QStringLiteral("https://x/?a=b"));
    EXPECT_EQ(FilmDBSiteName(QStringLiteral("ohne")), QStringLiteral("ohne"));
    EXPECT_TRUE(FilmDBSiteAddress(QStringLiteral("ohne")).isEmpty());

    // Lookup by name ignores case and takes the first matching line: "B" gets b1 although "b" also
    // matches a later line.
    const QStringList sites = {QStringLiteral("A=http://a/"), QStringLiteral("B=http://b1/"),
                               QStringLiteral("b=http://b2/")};
    EXPECT_EQ(FilmDBAddressOf(sites, QStringLiteral("B")), QStringLiteral("http://b1/")) << "first line";
    EXPECT_EQ(FilmDBAddressOf(sites, QStringLiteral("a")), QStringLiteral("http://a/")) << "case ignored";
    EXPECT_TRUE(FilmDBAddressOf(sites, QStringLiteral("C")).isEmpty());
}

TEST(FilmDBRules, PresetSitesAreSevenWebAddresses)
{
    // For each preset, the title is put into its address and the result must load as an https URL.
    // The names must be distinct, so removeDuplicates leaves all seven.
    const QStringList &sites = FilmDBPresetSites();
    ASSERT_EQ(sites.size(), 7);
    QStringList names;
    for (const QString &line : sites) {
        SCOPED_TRACE(line.toStdString());
        names << FilmDBSiteName(line);
        const QUrl url = FilmDBLoadableUrl(FilmDBSiteUrl(FilmDBSiteAddress(line), QStringLiteral("Das Boot")));
        EXPECT_TRUE(url.isValid());
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 7);
}

TEST(FilmDBRules, TitlesAreFormEncodedIntoSearchAddresses)
{
    // Form encoding: a space becomes "+", and a non-ASCII letter becomes its UTF-8 bytes in %XX
    // ("ü" is %C3%BC). "&=/+?#%" are escaped, while "-._~" and letters stay.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Die Brücke & Co"), QStringLiteral("Die+Br%C3%BCcke+%26+Co")},
        {QStringLiteral("Amélie=1/2+3?#"), QStringLiteral("Am%C3%A9lie%3D1%2F2%2B3%3F%23")},
        {QStringLiteral("Größe 100%"), QStringLiteral("Gr%C3%B6%C3%9Fe+100%25")},
        {QStringLiteral("a-b.c_d~e"), QStringLiteral("a-b.c_d~e")},
        {QString(), QString()},
    };
    for (const auto &[title, encoded] : cases) {
        SCOPED_TRACE(title.toStdString());
        EXPECT_EQ(FilmDBFormEncode(title), encoded);
        // "%s" in the address is replaced by the encoded title and the rest of the address is
        // kept, so "&t=1" follows unchanged.
        EXPECT_EQ(FilmDBSiteUrl(QStringLiteral("https://x.de/s?q=%s&t=1"), title),
                  QStringLiteral("https://x.de/s?q=") + encoded + QStringLiteral("&t=1"));
    }
    // The encoded title survives the address's way into a URL unchanged.
    const QUrl url = FilmDBLoadableUrl(FilmDBSiteUrl(QStringLiteral("https://x.de/s?q=%s"),
                                                     QStringLiteral("Die Brücke & Co")));
    // toEncoded shows that the "%" escapes and the "+" are not encoded a second time on the way
    // into the QUrl.
    EXPECT_EQ(url.toEncoded(), QByteArray("https://x.de/s?q=Die+Br%C3%BCcke+%26+Co"));
    // An address without "%s" is returned as it is, and the title is ignored.
    EXPECT_EQ(FilmDBSiteUrl(QStringLiteral("https://x.de/start"), QStringLiteral("Titel")),
              QStringLiteral("https://x.de/start"));
}

TEST(FilmDBRules, OnlyWebAddressesAreLoaded)
{
    const std::pair<const char *, const char *> cases[] = {
        {"https://www.imdb.com/", "https://www.imdb.com/"},
        {" http://127.0.0.1:8080/a?b=c ", "http://127.0.0.1:8080/a?b=c"},
        {"www.ofdb.de", "http://www.ofdb.de"},
        {"file:///etc/passwd", ""},
        {"/etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"data:text/html,<b>x</b>", ""},
        {"ftp://example.com/", ""},
        {"http://", ""},
        {"", ""},
    };
    for (const auto &[in, out] : cases) {
        SCOPED_TRACE(in);
        const QUrl url = FilmDBLoadableUrl(QString::fromLatin1(in));
        EXPECT_EQ(url.toString(), QString::fromLatin1(out));
        // An empty expected string stands for an invalid URL, any other for a valid one.
        EXPECT_EQ(url.isValid(), *out != 0);
    }
}

} // namespace
