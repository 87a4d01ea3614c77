#pragma once
#include <QString>
#include <QStringList>

#include <array>
#include <string_view>

// The constant tables that name a film's fields, the drop-down lists, the
// folder settings and the file extensions the program knows.
//
// Everything the program knows about a film field stands in one row of
// FieldTable; the name lists, the column mapping and the record order are
// made from it, so they cannot disagree. The name lists are functions
// returning a reference to one immutable list, so that they are safe to use
// from other static initialisers.

// Number of stored film fields (indices 0..50).
inline constexpr int FieldCount = 51;
// Pseudo field index of the cover (PictureFile).
inline constexpr int PictureFieldIndex = 99;
// The seven drop-down lists of the film card.
inline constexpr int ListCount = 7;
// The eight folder settings.
inline constexpr int FolderCount = 8;

// Field indices, named after the members of TMovie.
enum FieldIndex : int {
    fieldNummer = 0,
    fieldMedienLabel,
    fieldTitel,
    fieldOriginalTitel,
    fieldLand,
    fieldJahr,
    fieldGroesse,
    fieldCodec,
    fieldAufloesung,
    fieldDisks,
    fieldSprache,
    fieldLaenge,
    fieldRegie,
    fieldDarsteller,
    fieldStand,
    fieldInfo,
    fieldGenre,
    fieldVerliehenAn,
    fieldVerliehenSeit,
    fieldSchonGesehen,
    fieldBildQualitaet,
    fieldTonQualitaet,
    fieldFSK,
    fieldRating,
    fieldInhalt,
    fieldKommentar,
    fieldStatus,
    fieldSerientitel,
    fieldStaffelnummer,
    fieldEpisodentitel,
    fieldEpisodennummer,
    fieldUntertitel,
    fieldSprachen,
    fieldBildformate,
    fieldTonformate,
    fieldExtras,
    fieldDrehbuch,
    fieldKamera,
    fieldStudio,
    fieldVerleih,
    fieldMusik,
    fieldWebsite,
    fieldEAN,
    fieldRegionCode,
    fieldTerminKino,
    fieldTerminVerkauf,
    fieldTerminVerleih,
    fieldCase,
    fieldAlternativTitel,
    fieldMedientyp,
    fieldCoverVorhanden,
    fieldPicture = PictureFieldIndex,
};

// The set of film field indices 0..50; tells a film field from the cover row 99.
struct AllFieldsSet {
    constexpr bool contains(int index) const { return index >= 0 && index < FieldCount; }
};
inline constexpr AllFieldsSet AllFields{};

// What a field holds, as far as the program treats fields differently.
// Only Integer fields are numbers in a film; all others are text, which
// the list grid sorts and shows by the finer kinds below.
enum class FieldKind : quint8 {
    Integer,     // a 32-bit member of TMovie; text access gives decimal text
    Text,        // free text, sorted ignoring case
    CaseText,    // text sorted with case ("Auflösung")
    NumberText,  // text the grid sorts as a number ("Rating", "EAN")
    Date,        // a date in the short date format
    Duration,    // a running time ("1:30:00" or minutes)
    CoverFlag,   // "ja"/"nein"; the grid shows whether the film has a cover instead
};

// One film field. Texts are the program's own and reach files and users
// unchanged: stored names are report variables, import/export column names
// and name-access keys; column titles are the keys of the grid's column
// settings.
struct FieldRow {
    FieldIndex index;
    std::u16string_view name;       // in FieldNames()
    std::u16string_view filmDBName; // offered by the film database window; empty: not offered
    std::u16string_view columnTitle;
    // Place in the catalogue record, among the grid's default columns (the
    // column-model entry) and in the film database window's box. "Verliehen
    // seit" came last and stands after field 50 in all three.
    int position;
    FieldKind kind;
};

// The 51 film fields, row i = field i. Every other field list of the
// program is made from this table.
inline constexpr std::array<FieldRow, FieldCount> FieldTable = {{
    {fieldNummer, u"Nummer", u"", u"Nummer", 0, FieldKind::Integer},
    {fieldMedienLabel, u"Medienlabel", u"MedienLabel", u"Medienlabel", 1, FieldKind::Text},
    {fieldTitel, u"Titel", u"Titel", u"Titel", 2, FieldKind::Text},
    {fieldOriginalTitel, u"Originaltitel", u"Originaltitel", u"Originaltitel", 3, FieldKind::Text},
    {fieldLand, u"Land", u"Land", u"Land", 4, FieldKind::Text},
    {fieldJahr, u"Jahr", u"Jahr", u"Jahr", 5, FieldKind::Integer},
    {fieldGroesse, u"Groesse", u"", u"Größe", 6, FieldKind::Integer},
    {fieldCodec, u"Codec", u"", u"Codec", 7, FieldKind::Text},
    {fieldAufloesung, u"Aufloesung", u"", u"Auflösung", 8, FieldKind::CaseText},
    {fieldDisks, u"Disks", u"Disks", u"Disks", 9, FieldKind::Integer},
    {fieldSprache, u"Sprache", u"Sprache", u"Sprache", 10, FieldKind::Text},
    {fieldLaenge, u"Laenge", u"Laenge", u"Länge", 11, FieldKind::Duration},
    {fieldRegie, u"Regie", u"Regie", u"Regie", 12, FieldKind::Text},
    {fieldDarsteller, u"Darsteller", u"Darsteller", u"Darsteller", 13, FieldKind::Text},
    {fieldStand, u"Stand", u"", u"Stand", 14, FieldKind::Date},
    {fieldInfo, u"Info", u"Info", u"Info", 15, FieldKind::Text},
    {fieldGenre, u"Genre", u"Genre", u"Genre", 16, FieldKind::Text},
    {fieldVerliehenAn, u"Verliehen an", u"", u"Verliehen", 17, FieldKind::Text},
    {fieldVerliehenSeit, u"Verliehen seit", u"VerliehenSeit", u"Verliehen seit", 50, FieldKind::Date},
    {fieldSchonGesehen, u"Schon gesehen", u"", u"Gesehen?", 18, FieldKind::Text},
    {fieldBildQualitaet, u"BildQualitaet", u"", u"Bild", 19, FieldKind::Text},
    {fieldTonQualitaet, u"TonQualitaet", u"", u"Ton", 20, FieldKind::Text},
    {fieldFSK, u"FSK", u"FSK", u"FSK", 21, FieldKind::Integer},
    {fieldRating, u"Rating", u"Rating", u"Rating", 22, FieldKind::NumberText},
    {fieldInhalt, u"Inhalt", u"Inhalt", u"Inhalt", 23, FieldKind::Text},
    {fieldKommentar, u"Kommentar", u"Kommentar", u"Kommentar", 24, FieldKind::Text},
    {fieldStatus, u"Status", u"", u"Status", 25, FieldKind::Text},
    {fieldSerientitel, u"Serientitel", u"Serientitel", u"Serientitel", 26, FieldKind::Text},
    {fieldStaffelnummer, u"Staffelnummer", u"Staffelnummer", u"Staffelnr", 27, FieldKind::Integer},
    {fieldEpisodentitel, u"Episodentitel", u"Episodentitel", u"Episodentitel", 28, FieldKind::Text},
    {fieldEpisodennummer, u"Episodennummer", u"Episodennummer", u"Episodennr", 29, FieldKind::Integer},
    {fieldUntertitel, u"Untertitel", u"Untertitel", u"Untertitel", 30, FieldKind::Text},
    {fieldSprachen, u"Sprachen", u"Sprachen", u"Sprachen", 31, FieldKind::Text},
    {fieldBildformate, u"Bildformate", u"Bildformate", u"Bildformate", 32, FieldKind::Text},
    {fieldTonformate, u"Tonformate", u"Tonformate", u"Tonformate", 33, FieldKind::Text},
    {fieldExtras, u"Extras", u"Extras", u"Extras", 34, FieldKind::Text},
    {fieldDrehbuch, u"Drehbuch", u"Drehbuch", u"Drehbuch", 35, FieldKind::Text},
    {fieldKamera, u"Kamera", u"Kamera", u"Kamera", 36, FieldKind::Text},
    {fieldStudio, u"Studio", u"Studio", u"Studio", 37, FieldKind::Text},
    {fieldVerleih, u"Verleih", u"Verleih", u"Verleih", 38, FieldKind::Text},
    {fieldMusik, u"Musik", u"Musik", u"Musik", 39, FieldKind::Text},
    {fieldWebsite, u"Website", u"Website", u"Website", 40, FieldKind::Text},
    {fieldEAN, u"EAN", u"EAN", u"EAN", 41, FieldKind::NumberText},
    {fieldRegionCode, u"RegionCode", u"RegionCode", u"RegionCode", 42, FieldKind::Integer},
    {fieldTerminKino, u"TerminKino", u"TerminKino", u"Termin Kino", 43, FieldKind::Date},
    {fieldTerminVerkauf, u"TerminVerkauf", u"TerminVerkauf", u"Termin Verkauf", 44, FieldKind::Date},
    {fieldTerminVerleih, u"TerminVerleih", u"TerminVerleih", u"Termin Verleih", 45, FieldKind::Date},
    {fieldCase, u"Case", u"Case", u"Case", 46, FieldKind::Text},
    {fieldAlternativTitel, u"Alternativtitel", u"AlternativTitel", u"Alternativtitel", 47, FieldKind::Text},
    {fieldMedientyp, u"Medientyp", u"Medientyp", u"Medientyp", 48, FieldKind::Text},
    {fieldCoverVorhanden, u"Cover vorhanden", u"CoverVorhanden", u"Cover vorhanden", 49, FieldKind::CoverFlag},
}};

namespace FieldTableDetail {
constexpr bool rowsInIndexOrder()
{
    for (int i = 0; i < FieldCount; ++i)
        if (FieldTable[size_t(i)].index != i)
            return false;
    return true;
}

// The field at each position; -1 marks a position no row claims.
constexpr std::array<int, FieldCount> fieldsByPosition()
{
    std::array<int, FieldCount> result{};
    result.fill(-1);
    for (const FieldRow &row : FieldTable)
        if (row.position >= 0 && row.position < FieldCount)
            result[size_t(row.position)] = row.index;
    return result;
}

constexpr bool everyPositionOnce()
{
    for (int field : fieldsByPosition())
        if (field < 0)
            return false;
    return true;
}

// Bit i set for integer field i: a test as cheap as the switch it replaces,
// for GetField and every grid cell.
constexpr quint64 integerFieldMask()
{
    quint64 mask = 0;
    for (const FieldRow &row : FieldTable)
        if (row.kind == FieldKind::Integer)
            mask |= quint64(1) << row.index;
    return mask;
}

constexpr int countOf(FieldKind kind)
{
    int n = 0;
    for (const FieldRow &row : FieldTable)
        n += row.kind == kind;
    return n;
}
} // namespace FieldTableDetail

static_assert(FieldTableDetail::rowsInIndexOrder(), "row i of FieldTable must be field i");
static_assert(FieldTableDetail::everyPositionOnce(), "every position 0..50 must belong to one field");

// The field at each position (see FieldRow::position): catalogue record
// order and the default grid columns.
inline constexpr std::array<int, FieldCount> FieldsByPosition = FieldTableDetail::fieldsByPosition();

inline constexpr int IntegerFieldCount = FieldTableDetail::countOf(FieldKind::Integer);
inline constexpr int TextFieldCount = FieldCount - IntegerFieldCount;

// True for the integer fields 0, 5, 6, 9, 22, 28, 30, 43.
constexpr bool IsIntegerField(int index)
{
    constexpr quint64 mask = FieldTableDetail::integerFieldMask();
    return unsigned(index) < unsigned(FieldCount) && ((mask >> index) & 1) != 0;
}

// The kind of field index; Text for anything outside 0..50.
constexpr FieldKind KindOfField(int index)
{
    return unsigned(index) < unsigned(FieldCount) ? FieldTable[size_t(index)].kind : FieldKind::Text;
}

// The 51 field names, index = field index ("Nummer" .. "Cover vorhanden").
const QStringList &FieldNames();
// The field of a stored name; -1 when it names none.
int FieldIndexOfStoredName(QStringView name, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// The name list through which films are accessed by name. Defaults to
// FieldNames(); the main window may install its own list at start-up.
const QStringList &FieldList();
void SetFieldList(const QStringList &names);
// Position of name in FieldList(), ignoring case; -1 when it is not there.
int FieldIndexOfName(const QString &name);

// The 41 names offered by the online film database window's field box.
const QStringList &FilmDBFieldNames();

// The 51 default list-grid column titles, index = column-model entry.
const QStringList &DefaultColumnTitles();
// The column-model entry whose default title is title, compared exactly;
// -1 when there is none.
int ColumnEntryOfTitle(QStringView title);
// The field a column-model entry shows (entries 0..17 -> fields 0..17,
// 18..49 -> 19..50, 50 -> 18); -1 outside 0..50.
constexpr int ColumnFieldIndex(int columnEntry)
{
    return unsigned(columnEntry) < unsigned(FieldCount) ? FieldsByPosition[size_t(columnEntry)] : -1;
}
// The column-model entry that shows a field; -1 for a non-field index.
constexpr int FieldColumnEntry(int fieldIndex)
{
    return AllFields.contains(fieldIndex) ? FieldTable[size_t(fieldIndex)].position : -1;
}

// The drop-down lists: the field each list serves, and its settings-file name.
inline constexpr std::array<int, ListCount> ListFieldIndex = {
    fieldCodec, fieldBildQualitaet, fieldTonQualitaet, fieldSprache,
    fieldMedientyp, fieldStatus, fieldVerliehenAn};
const QStringList &ListNames();

// Settings-file names of the folder settings, index = TSettings.Folders index.
const QStringList &FolderNames();

// Picture extensions: index 0 PNG, 1 GIF, 2..4 JPEG.
const QStringList &PictureExtensions();
// Video files accepted by the film-information-from-file command.
const QStringList &VideoExtensions();
// Video files read through the AVI header reader.
const QStringList &AviExtensions();
