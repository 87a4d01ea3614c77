#pragma once
#include <QString>
#include <QStringList>

#include <array>

// The constant tables that name a film's fields, the drop-down lists, the
// folder settings and the file extensions the program knows.
//
// The name tables are functions returning a reference to one immutable list,
// so that they are safe to use from other static initialisers.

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

// True for the integer fields 0, 5, 6, 9, 22, 28, 30, 43.
constexpr bool IsIntegerField(int index)
{
    switch (index) {
    case fieldNummer: case fieldJahr: case fieldGroesse: case fieldDisks:
    case fieldFSK: case fieldStaffelnummer: case fieldEpisodennummer: case fieldRegionCode:
        return true;
    default:
        return false;
    }
}

// The 51 field names, index = field index ("Nummer" .. "Cover vorhanden").
const QStringList &FieldNames();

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
// The field a column-model entry shows (entries 0..17 -> fields 0..17,
// 18..49 -> 19..50, 50 -> 18); -1 outside 0..50.
int ColumnFieldIndex(int columnEntry);
// The column-model entry that shows a field; -1 for a non-field index.
int FieldColumnEntry(int fieldIndex);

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
