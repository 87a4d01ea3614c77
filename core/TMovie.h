#pragma once
#include "core/FieldTables.h"
#include "core/MovieArena.h"
#include "core/TFieldText.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <memory>

class CatalogReader;
class CatalogWriter;

// The text fields of a film: accessor name and field index. Every field that
// is not an integer field in FieldTable is listed here, in index order (the
// checks below hold the two together).
#define REEL_TEXT_FIELDS(X)                                                                   \
    X(MedienLabel, fieldMedienLabel) X(Titel, fieldTitel) X(OriginalTitel, fieldOriginalTitel) \
    X(Land, fieldLand) X(Codec, fieldCodec) X(Aufloesung, fieldAufloesung)                     \
    X(Sprache, fieldSprache) X(Laenge, fieldLaenge) X(Regie, fieldRegie)                       \
    X(Darsteller, fieldDarsteller) X(Stand, fieldStand) X(Info, fieldInfo)                     \
    X(Genre, fieldGenre) X(VerliehenAn, fieldVerliehenAn) X(VerliehenSeit, fieldVerliehenSeit) \
    X(SchonGesehen, fieldSchonGesehen) X(BildQualitaet, fieldBildQualitaet)                    \
    X(TonQualitaet, fieldTonQualitaet) X(Rating, fieldRating) X(Inhalt, fieldInhalt)           \
    X(Kommentar, fieldKommentar) X(Status, fieldStatus) X(Serientitel, fieldSerientitel)       \
    X(Episodentitel, fieldEpisodentitel) X(Untertitel, fieldUntertitel)                        \
    X(Sprachen, fieldSprachen) X(Bildformate, fieldBildformate) X(Tonformate, fieldTonformate) \
    X(Extras, fieldExtras) X(Drehbuch, fieldDrehbuch) X(Kamera, fieldKamera)                   \
    X(Studio, fieldStudio) X(Verleih, fieldVerleih) X(Musik, fieldMusik)                       \
    X(Website, fieldWebsite) X(EAN, fieldEAN) X(TerminKino, fieldTerminKino)                   \
    X(TerminVerkauf, fieldTerminVerkauf) X(TerminVerleih, fieldTerminVerleih)                  \
    X(Case, fieldCase) X(AlternativTitel, fieldAlternativTitel) X(Medientyp, fieldMedientyp)   \
    X(CoverVorhanden, fieldCoverVorhanden)

#define REEL_CHECK_TEXT_FIELD(name, index) \
    static_assert(!IsIntegerField(index), #name " is an integer field in FieldTable");
REEL_TEXT_FIELDS(REEL_CHECK_TEXT_FIELD)
#undef REEL_CHECK_TEXT_FIELD
#define REEL_COUNT_TEXT_FIELD(name, index) +1
static_assert(0 REEL_TEXT_FIELDS(REEL_COUNT_TEXT_FIELD) == TextFieldCount,
              "REEL_TEXT_FIELDS must list every text field of FieldTable");
#undef REEL_COUNT_TEXT_FIELD

// One film of a catalogue: 51 stored fields addressed by index 0..50, a cover
// (linked file or picture stored in the catalogue) and a few flags that only
// printing uses.
//
// The eight integer fields are plain members. The 43 text fields live packed
// in one block (a catalogue of 100,000 films would otherwise spend most of
// its memory on empty string headers): as the catalogue file's Windows-1252
// bytes while every character has one, so loading and saving copy them
// unchanged, and as UTF-16 once a film holds a character Windows-1252
// lacks. Read them with GetField or the named getters (Titel(), Inhalt(),
// ...), write them with SetField or the named setters (SetTitel(...), ...).
//
// Films are shared: catalogue lists and windows hold them through TMoviePtr,
// and a film is released when the last holder lets go.
class TMovie
{
public:
    TMovie();
    ~TMovie();
    TMovie(const TMovie &) = delete;
    TMovie &operator=(const TMovie &) = delete;

    // --- integer fields (index 0, 5, 6, 9, 22, 28, 30, 43) ---
    qint32 Nummer = 0;
    qint32 Jahr = 0;
    qint32 Groesse = 0;
    qint32 Disks = 0;
    qint32 FSK = 0;
    qint32 Staffelnummer = 0;
    qint32 Episodennummer = 0;
    qint32 RegionCode = 0;

    // --- cover ---
    // Linked cover: path of the picture file (absolute or relative to the
    // catalogue's folder). Stored cover: only its extension with the dot.
    // Empty: no cover. Pseudo field index 99.
    QString PictureFile;
    // The stored cover, byte for byte the imported file; empty when the cover
    // is linked or there is none.
    QByteArray Picture;
    bool HasPicture() const { return !Picture.isEmpty(); }
    // A stored cover's PictureFile becomes a file's extension when it is
    // exported, so it must be a picture extension: one that is not (a
    // damaged or crafted catalogue) is replaced by the type the bytes show,
    // and a stored cover whose bytes are no picture either is dropped. The
    // catalogue reader calls it for every film it reads.
    void CheckStoredCover();

    // Kept in the catalogue file; nothing else uses it, Assign leaves it.
    QString Reserved;

    // --- not stored: set by the printing code ---
    bool IsCurrent = false;
    bool SameMedium = false;
    bool IsLent = false;
    qint32 DiskNr = 0;
    qint32 DisksGesamt = 0;

    // --- text fields by name ---
#define REEL_DECLARE_TEXT_ACCESSORS(name, index)                                  \
    QString name() const { return GetField(index); }                              \
    void Set##name(const QString &value) { SetField(index, value); }
    REEL_TEXT_FIELDS(REEL_DECLARE_TEXT_ACCESSORS)
#undef REEL_DECLARE_TEXT_ACCESSORS

    // --- field access ---
    // Text of a field: integer fields as decimal text (-1 reads as empty text,
    // except for Nummer); empty for any index outside 0..50 (also 99).
    QString GetField(int index) const;
    // Integer fields take the text's value (0 when it is not an integer);
    // text fields take the text unchanged; 99 sets PictureFile; others nothing.
    void SetField(int index, const QString &value);
    // Access through FieldList(), name compared without case; unknown names
    // read as empty text and write nothing.
    QString GetFieldByName(const QString &name) const;
    void SetFieldByName(const QString &name, const QString &value);
    // Value of an integer field; -1 for every other index.
    qint32 GetIntField(int index) const;
    // Whether an integer field reads as empty text: -1, except for Nummer.
    bool IntFieldReadsEmpty(int index) const { return GetIntField(index) == -1 && index != fieldNummer; }
    // View of a text field as the film keeps it, without a copy; valid until
    // the film changes. Empty for integer fields and indices outside 0..50.
    TFieldText TextField(int index) const;
    // True while some text field holds a character Windows-1252 lacks; the
    // texts are then kept as UTF-16 and saving would lose those characters.
    bool IsWide() const { return m_isWide; }

    // Copies every stored field, PictureFile and (when the source has one)
    // the stored picture; Nummer only with withNumber. Reserved and the
    // printing flags stay.
    void Assign(const TMovie &source, bool withNumber);

    // Print selection: 1 IsCurrent, 2 SameMedium, 3 IsLent, otherwise true.
    bool IsIncluded(int mode) const;

    // Bytes of the cover: 0 without cover, the stored picture's size, or the
    // linked file's size (-1 when missing or on an unreachable Windows
    // drive or share). A relative link is resolved against folder (the
    // catalogue's), or the current folder when folder is empty; see
    // ResolveLinkedPath.
    qint64 GetPictureSize(const QString &folder) const;

    // One catalogue record. LoadFromStream returns false when the record is
    // incomplete; the film's content is then unspecified.
    bool LoadFromStream(CatalogReader &stream);
    // The same, with the texts taken from piece while it has room (the film
    // then keeps the piece alive); large catalogues load this way.
    bool LoadFromStream(CatalogReader &stream, const std::shared_ptr<MovieArena::Piece> &piece);
    // Steps over one record without making a film of it; false exactly when
    // LoadFromStream would find it incomplete. Finding where records end is
    // cheap, so the films can then be made on several threads.
    static bool SkipRecord(CatalogReader &stream);
    void SaveToStream(CatalogWriter &stream) const;

private:
    static int textSlot(int index);
    void setText(int slot, QStringView value);
    using Ends = std::array<quint32, TextFieldCount>;
    quint32 endOf(int slot) const { return m_longEnd ? (*m_longEnd)[size_t(slot)] : m_end[size_t(slot)]; }
    quint32 startOf(int slot) const { return slot == 0 ? 0 : endOf(slot - 1); }
    void setEnds(const Ends &ends);
    void widen();
    // The texts while m_isWide.
    QStringView wideText() const;

    // All text fields one after another in m_bytes: Windows-1252, or, when
    // m_isWide, UTF-16 (two bytes a character; one block for both forms
    // keeps every film a string header smaller). Where slot i ends, counted
    // in characters (the same in both): m_end[i] while the block is shorter
    // than 64K characters, as nearly every film's is, else (*m_longEnd)[i].
    QByteArray m_bytes;
    // The arena m_bytes points into, while the texts came from one: an edit
    // makes m_bytes a copy of its own, and so does Assign for the target.
    std::shared_ptr<const void> m_bytesOwner;
    std::unique_ptr<Ends> m_longEnd;
    std::array<quint16, TextFieldCount> m_end{};
    bool m_isWide = false;
};

using TMoviePtr = std::shared_ptr<TMovie>;

// How a field sorts: integer fields as numbers, other fields 0..50 as text,
// anything else not at all.
enum class TSortKind { Integer, Text, None };
TSortKind FieldSortKind(int index);

