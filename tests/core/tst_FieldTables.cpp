/*
 * Checks the tables that name catalogue fields, film-database fields, grid columns, lists, folders
 * and file extensions, and checks that every lookup made from FieldTable agrees with the others.
 * The tests pin sizes and key entries, map grid column entries to field indices both ways, and
 * compare the derived lists with frozen copies written out in full. A walk over every FieldTable
 * row checks that its name, title and film-database name each lead back to that row. The last test
 * writes "12" into every field of a TMovie and checks that each field's kind matches how TMovie
 * stores it.
 */
#include "core/FieldTables.h"
#include "core/TMovie.h"

#include <set>

#include <gtest/gtest.h>

TEST(FieldTables, TableSizesAndKeyEntries)
{
    // There are 51 fields, but only 41 film-database names, so some fields have no film-database
    // name.
    EXPECT_EQ(FieldNames().size(), 51);
    EXPECT_EQ(FilmDBFieldNames().size(), 41);
    EXPECT_EQ(DefaultColumnTitles().size(), 51);
    EXPECT_EQ(ListNames().size(), 7);
    EXPECT_EQ(FolderNames().size(), 8);
    EXPECT_EQ(PictureExtensions().size(), 5);
    EXPECT_EQ(VideoExtensions().size(), 17);
    EXPECT_EQ(AviExtensions().size(), 3);

    // Fields 17 and 18 sit side by side here, but the grid moves field 18 to the last column (see
    // the next test).
    EXPECT_EQ(FieldNames().at(fieldInhalt), u"Inhalt"_qs);
    EXPECT_EQ(FieldNames().at(17), u"Verliehen an"_qs);
    EXPECT_EQ(FieldNames().at(18), u"Verliehen seit"_qs);
    EXPECT_EQ(FieldNames().at(50), u"Cover vorhanden"_qs);
    EXPECT_EQ(FilmDBFieldNames().first(), u"MedienLabel"_qs);
    EXPECT_EQ(FilmDBFieldNames().last(), u"VerliehenSeit"_qs);
    // FieldList must give the same list as FieldNames.
    EXPECT_EQ(FieldList(), FieldNames());
}

TEST(FieldTables, ColumnEntriesMapToFields)
{
    // Entries 0..17 show fields 0..17, 18..49 show 19..50, 50 shows 18.
    const struct {
        int entry, field;
        const char16_t *title;
    } cases[] = {{0, 0, u"Nummer"}, {6, 6, u"Größe"}, {17, 17, u"Verliehen"}, {18, 19, u"Gesehen?"},
                 {19, 20, u"Bild"}, {49, 50, u"Cover vorhanden"}, {50, 18, u"Verliehen seit"}};
    for (const auto &c : cases) {
        // Each case is checked both ways. For example, entry 18 shows field 19, whose column title
        // is "Gesehen?" while its stored name is "Schon gesehen".
        EXPECT_EQ(ColumnFieldIndex(c.entry), c.field) << c.entry;
        EXPECT_EQ(FieldColumnEntry(c.field), c.entry) << c.field;
        EXPECT_EQ(DefaultColumnTitles().at(c.entry), QString::fromUtf16(c.title)) << c.entry;
    }
    // If every entry round-trips, the column mapping is a one-to-one reordering of
    // 0..FieldCount-1.
    for (int e = 0; e < FieldCount; ++e)
        EXPECT_EQ(FieldColumnEntry(ColumnFieldIndex(e)), e);
    // Entry 51 is one past the last column and field 99 is no field; both give -1.
    EXPECT_EQ(ColumnFieldIndex(51), -1);
    EXPECT_EQ(FieldColumnEntry(99), -1);
}

TEST(FieldTables, IntegerFieldsAndLists)
{
    // Adds the booleans, so exactly eight of the 51 fields are integer fields; the next loop names
    // them.
    int integers = 0;
    for (int i = 0; i < FieldCount; ++i)
        integers += IsIntegerField(i);
    EXPECT_EQ(integers, 8);
    for (int i : {0, 5, 6, 9, 22, 28, 30, 43})
        EXPECT_TRUE(IsIntegerField(i)) << i;
    EXPECT_FALSE(IsIntegerField(99));
    // 50 is the last field index, so AllFields must reach it.
    EXPECT_TRUE(AllFields.contains(50));
    EXPECT_FALSE(AllFields.contains(99));
    // The field behind each of the seven lists in order; for example, list 6, "Ausleiher", reads
    // field 17, "Verliehen an".
    const int fields[] = {7, 20, 21, 10, 49, 26, 17};
    for (int l = 0; l < ListCount; ++l)
        EXPECT_EQ(ListFieldIndex[size_t(l)], fields[l]) << l;
    EXPECT_EQ(ListNames().at(6), u"Ausleiher"_qs);
    // FieldIndexOfName ignores case, since "INHALT" finds field 24; a word that names no field
    // gives -1.
    EXPECT_EQ(FieldIndexOfName(u"INHALT"_qs), 24);
    EXPECT_EQ(FieldIndexOfName(u"Beschreibung"_qs), -1);
}

namespace {

// The lists as they stood before they were made from FieldTable, written out
// once: they reach report templates, settings files and the grid, so the
// table must give them back letter for letter.
const char16_t *const FrozenFieldNames[] = {
    u"Nummer", u"Medienlabel", u"Titel", u"Originaltitel", u"Land",
    u"Jahr", u"Groesse", u"Codec", u"Aufloesung", u"Disks",
    u"Sprache", u"Laenge", u"Regie", u"Darsteller", u"Stand",
    u"Info", u"Genre", u"Verliehen an", u"Verliehen seit", u"Schon gesehen",
    u"BildQualitaet", u"TonQualitaet", u"FSK", u"Rating", u"Inhalt",
    u"Kommentar", u"Status", u"Serientitel", u"Staffelnummer", u"Episodentitel",
    u"Episodennummer", u"Untertitel", u"Sprachen", u"Bildformate", u"Tonformate",
    u"Extras", u"Drehbuch", u"Kamera", u"Studio", u"Verleih",
    u"Musik", u"Website", u"EAN", u"RegionCode", u"TerminKino",
    u"TerminVerkauf", u"TerminVerleih", u"Case", u"Alternativtitel", u"Medientyp",
    u"Cover vorhanden"};

// These are the film database's own spellings ("MedienLabel", "AlternativTitel",
// "CoverVorhanden"). The list has no Nummer, Groesse, Codec or Aufloesung, and VerliehenSeit comes
// last, following the column order.
const char16_t *const FrozenFilmDBFieldNames[] = {
    u"MedienLabel", u"Titel", u"Originaltitel", u"Land", u"Jahr",
    u"Disks", u"Sprache", u"Laenge", u"Regie", u"Darsteller",
    u"Info", u"Genre", u"FSK", u"Rating", u"Inhalt",
    u"Kommentar", u"Serientitel", u"Staffelnummer", u"Episodentitel", u"Episodennummer",
    u"Untertitel", u"Sprachen", u"Bildformate", u"Tonformate", u"Extras",
    u"Drehbuch", u"Kamera", u"Studio", u"Verleih", u"Musik",
    u"Website", u"EAN", u"RegionCode", u"TerminKino", u"TerminVerkauf",
    u"TerminVerleih", u"Case", u"AlternativTitel", u"Medientyp", u"CoverVorhanden",
    u"VerliehenSeit"};

// These titles are in column order, so "Verliehen seit" comes last. They use umlauts ("Größe")
// where the stored names spell them out ("Groesse").
const char16_t *const FrozenColumnTitles[] = {
    u"Nummer", u"Medienlabel", u"Titel", u"Originaltitel", u"Land",
    u"Jahr", u"Größe", u"Codec", u"Auflösung", u"Disks",
    u"Sprache", u"Länge", u"Regie", u"Darsteller", u"Stand",
    u"Info", u"Genre", u"Verliehen", u"Gesehen?", u"Bild",
    u"Ton", u"FSK", u"Rating", u"Inhalt", u"Kommentar",
    u"Status", u"Serientitel", u"Staffelnr", u"Episodentitel", u"Episodennr",
    u"Untertitel", u"Sprachen", u"Bildformate", u"Tonformate", u"Extras",
    u"Drehbuch", u"Kamera", u"Studio", u"Verleih", u"Musik",
    u"Website", u"EAN", u"RegionCode", u"Termin Kino", u"Termin Verkauf",
    u"Termin Verleih", u"Case", u"Alternativtitel", u"Medientyp", u"Cover vorhanden",
    u"Verliehen seit"};

// The catalogue record's field order, which is also the grid's column order.
const int FrozenRecordOrder[] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26,
    27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 18};

// The same eight indices as in IntegerFieldsAndLists, kept here as the frozen reference.
const int FrozenIntegerFields[] = {0, 5, 6, 9, 22, 28, 30, 43};

// This takes any range of char16_t pointers, so it works with each frozen array without its size
// being passed in.
QStringList listOf(const auto &texts)
{
    QStringList list;
    for (const char16_t *t : texts)
        list.append(QString::fromUtf16(t));
    return list;
}

// Passes the view's length explicitly, because a u16string_view need not end in a terminator.
QString textOf(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

} // namespace

TEST(FieldTables, DerivedListsAreTheFrozenOnes)
{
    EXPECT_EQ(FieldNames(), listOf(FrozenFieldNames));
    EXPECT_EQ(FilmDBFieldNames(), listOf(FrozenFilmDBFieldNames));
    EXPECT_EQ(DefaultColumnTitles(), listOf(FrozenColumnTitles));
    // Position p and column p must both show the same field. For example, position 18 shows field
    // 19 and position 50 shows field 18.
    for (int p = 0; p < FieldCount; ++p) {
        EXPECT_EQ(FieldsByPosition[size_t(p)], FrozenRecordOrder[p]) << "position " << p;
        EXPECT_EQ(ColumnFieldIndex(p), FrozenRecordOrder[p]) << "column " << p;
    }
    std::set<int> integers;
    for (int i = 0; i < FieldCount; ++i)
        if (IsIntegerField(i))
            integers.insert(i);
    EXPECT_EQ(integers, std::set<int>(std::begin(FrozenIntegerFields), std::end(FrozenIntegerFields)));
    // With 51 fields and 8 integer ones, 43 fields remain text.
    EXPECT_EQ(TextFieldCount, FieldCount - int(std::size(FrozenIntegerFields)));
}

TEST(FieldTables, TableWalksBothWays)
{
    std::set<int> indices, positions;
    std::set<QString> filmDBNames;
    for (int i = 0; i < FieldCount; ++i) {
        // Row i must carry index i, so the table is stored in field-index order, while its
        // position gives the grid order.
        const FieldRow &row = FieldTable[size_t(i)];
        // Labels any failure inside this iteration with the row's stored name.
        SCOPED_TRACE(textOf(row.name).toStdString());
        EXPECT_EQ(int(row.index), i);
        indices.insert(row.index);
        positions.insert(row.position);

        EXPECT_EQ(FieldIndexOfStoredName(textOf(row.name)), i);
        EXPECT_EQ(FieldNames().at(FieldIndexOfStoredName(textOf(row.name))), textOf(row.name));
        // Upper-casing the name only finds the row again when case is ignored.
        EXPECT_EQ(FieldIndexOfStoredName(textOf(row.name).toUpper(), Qt::CaseInsensitive), i);

        // The title lookup gives the row's grid position. For example, "Verliehen seit" (field 18)
        // gives 50.
        EXPECT_EQ(ColumnEntryOfTitle(textOf(row.columnTitle)), row.position);
        EXPECT_EQ(ColumnFieldIndex(ColumnEntryOfTitle(textOf(row.columnTitle))), i);
        EXPECT_EQ(FieldColumnEntry(i), row.position);

        // A row with an empty film-database name is not offered to the film database and is
        // skipped.
        if (!row.filmDBName.empty()) {
            const QString name = textOf(row.filmDBName);
            EXPECT_TRUE(filmDBNames.insert(name).second) << "offered twice";
            // The box lists its names in record order.
            const qsizetype at = FilmDBFieldNames().indexOf(name);
            ASSERT_GE(at, 0);
            // Counts the offered rows that come earlier in the grid; the name's place in
            // FilmDBFieldNames must equal that count. VerliehenSeit, at position 50, therefore
            // lands at 40, the end.
            int before = 0;
            for (const FieldRow &other : FieldTable)
                before += !other.filmDBName.empty() && other.position < row.position;
            EXPECT_EQ(at, before);
        }
    }
    // The set size and its two ends together mean each index from 0 to 50 occurs exactly once; the
    // same holds for positions below.
    EXPECT_EQ(indices.size(), size_t(FieldCount));
    EXPECT_EQ(*indices.begin(), 0);
    EXPECT_EQ(*indices.rbegin(), FieldCount - 1);
    EXPECT_EQ(positions.size(), size_t(FieldCount));
    EXPECT_EQ(*positions.begin(), 0);
    EXPECT_EQ(*positions.rbegin(), FieldCount - 1);
    // Matching sizes mean no film-database name is missing from the rows and no row's name is
    // missing from the list.
    EXPECT_EQ(filmDBNames.size(), size_t(FilmDBFieldNames().size()));

    // Every film database name leads back to its row, and only to it.
    for (const QString &name : FilmDBFieldNames()) {
        int rows = 0;
        for (const FieldRow &row : FieldTable)
            rows += textOf(row.filmDBName) == name;
        EXPECT_EQ(rows, 1) << name.toStdString();
    }
}

TEST(FieldTables, NameLookupsMissWhatIsNoField)
{
    // The lookup is case-sensitive unless a case mode is passed.
    EXPECT_EQ(FieldIndexOfStoredName(u"inhalt"), -1) << "exact unless told otherwise";
    EXPECT_EQ(FieldIndexOfStoredName(u"inhalt", Qt::CaseInsensitive), fieldInhalt);
    // Only whole names match; a prefix of "Cover vorhanden" finds nothing.
    EXPECT_EQ(FieldIndexOfStoredName(u"Cover"), -1);
    EXPECT_EQ(FieldIndexOfStoredName(u""), -1);
    // The film database's own spellings are not stored names.
    EXPECT_EQ(FieldIndexOfStoredName(u"VerliehenSeit", Qt::CaseInsensitive), -1);
    // Title lookup is exact, so it misses with a different case and with the stored-name spelling.
    EXPECT_EQ(ColumnEntryOfTitle(u"Größe"), 6);
    EXPECT_EQ(ColumnEntryOfTitle(u"größe"), -1);
    EXPECT_EQ(ColumnEntryOfTitle(u"Groesse"), -1);
    EXPECT_EQ(KindOfField(fieldPicture), FieldKind::Text);
    // An index outside the table is treated as text, like fieldPicture.
    EXPECT_EQ(KindOfField(-1), FieldKind::Text);
}

// The kind a row names is the way TMovie keeps the field: integer rows are
// members that read back as numbers, all others packed text.
TEST(FieldTables, KindsAgreeWithWhatTMovieStores)
{
    // Every field gets the same digits, so integer and text fields can only be told apart by how
    // they read back.
    TMovie movie;
    for (int i = 0; i < FieldCount; ++i)
        movie.SetField(i, QStringLiteral("12"));
    for (int i = 0; i < FieldCount; ++i) {
        // An integer field gives its number and no text; a text field gives -1 as a number and
        // keeps the digits as text.
        if (KindOfField(i) == FieldKind::Integer) {
            EXPECT_EQ(movie.GetIntField(i), 12) << i;
            EXPECT_TRUE(movie.TextField(i).isEmpty()) << i;
        } else {
            EXPECT_EQ(movie.GetIntField(i), -1) << i;
            EXPECT_EQ(movie.TextField(i).toString(), u"12"_qs) << i;
        }
    }
    TMovie text;
    text.SetField(fieldJahr, QStringLiteral("neunzehn"));
    text.SetField(fieldTitel, QStringLiteral("neunzehn"));
    // "neunzehn" is no number, so the year reads back 0, while the title field keeps the word.
    EXPECT_EQ(text.GetIntField(fieldJahr), 0) << "an integer field keeps no text";
    EXPECT_EQ(text.Titel(), u"neunzehn"_qs);
}
