/*
 * Answers a report engine's questions about the films being printed. BuildPrintList makes the
 * record list first; ValueKey turns each variable name into an integer key once, and Value and
 * GetValue read that key for a record. Keys past the field range stand for the per-disk numbers
 * and, offset by keyFirstRecord, for the first record's fields. EnterRect loads covers into
 * picture objects, from a film's stored bytes or from its linked file.
 */
#include "exchange/PrintVariables.h"

#include "core/FieldTables.h"
#include "core/FileHelpers.h"
#include "core/StringHelpers.h"
#include "core/TMovieList.h"
#include "report/TfrError.h"
#include "report/TfrPictureView.h"
#include "report/TfrValue.h"

#include <QFile>
#include <QHash>
#include <QImage>


namespace PrintVariables {

namespace {

// The field a report variable names; -1 for any other name. A preparation
// asks for every field of every record, so the 51 names are hashed once
// instead of compared one after another on every call.
int fieldOfName(const QString &name)
{
    static const QHash<QString, int> fields = [] {
        QHash<QString, int> h;
        const QStringList &names = FieldNames();
        // Inserting from the last index down lets a lower index overwrite a higher one of the same
        // name.
        for (int i = int(names.size()) - 1; i >= 0; --i)
            h.insert(names.at(i), i); // the first of equal names wins
        return h;
    }();
    return fields.value(name, -1);
}

// Keys: the field indices for the current record's fields, then the
// per-disk numbers, then the first record's fields.
constexpr int keyDiskNr = FieldCount;
constexpr int keyDisksGesamt = FieldCount + 1;
// Example: "_Titel" with Titel at field index i yields keyFirstRecord + i; Value subtracts
// keyFirstRecord again to get the field.
constexpr int keyFirstRecord = FieldCount + 2;

const TMovie *recordAt(const TMovieList &movies, int recNo)
{
    // An out-of-range record number yields null instead of an item access.
    return recNo >= 0 && recNo < movies.Count() ? movies.Items(recNo) : nullptr;
}

// The image format a cover's extension stands for; nullptr when unknown.
const char *pictureFormat(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    // A dot counts only after the last '/' or '\', so "dir.v1/cover" has no extension while
    // "a/b.png" gives ".png".
    const QString ext = dot > slash ? fileName.mid(dot) : QString();
    // The cases rely on the order of PictureExtensions: first PNG, second GIF, third to fifth
    // JPEG.
    switch (IndexOfText(ext, PictureExtensions())) {
    case 0: return "PNG";
    case 1: return "GIF";
    case 2: case 3: case 4: return "JPEG";
    default: return nullptr;
    }
}

QImage decode(const QByteArray &bytes, const char *format, const QString &what)
{
    QImage image;
    if (!image.loadFromData(bytes, format))
        throw TfrError(QStringLiteral("Das Bild \"%1\" kann nicht gelesen werden.").arg(what));
    // Converted to 32-bit ARGB so every cover reaches the picture view in one pixel format.
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage coverOf(const TMovie &movie, const QString &catalogueFolder)
{
    // A stored picture is decoded from its bytes, its type taken from PictureFile, which holds
    // just the extension when the cover was stored.
    if (movie.HasPicture()) {
        const char *format = pictureFormat(movie.PictureFile);
        if (!format)
            throw TfrError(QStringLiteral("Unbekanntes Bildformat \"%1\".").arg(movie.PictureFile));
        return decode(movie.Picture, format, movie.PictureFile);
    }
    // Neither stored nor linked: an empty image, which leaves the picture object blank.
    if (movie.PictureFile.isEmpty())
        return {};
    const char *format = pictureFormat(movie.PictureFile);
    if (!format)
        throw TfrError(QStringLiteral("Unbekanntes Bildformat \"%1\".").arg(movie.PictureFile));
    const auto cannotOpen = [&movie](const QString &reason) {
        return TfrError(QStringLiteral("Die Bilddatei \"%1\" kann nicht geöffnet werden: %2")
                            .arg(movie.PictureFile, reason));
    };
    // Drives and shares of the Windows machine that wrote the catalogue.
    if (IsForeignAbsolutePath(movie.PictureFile))
        throw cannotOpen(QStringLiteral("Der Pfad ist auf diesem System nicht erreichbar."));
    QFile f(ResolveLinkedPath(movie.PictureFile, catalogueFolder));
    if (!f.open(QIODevice::ReadOnly))
        throw cannotOpen(TfrError::FileCause(f, f.fileName(), TfrError::FileStep::Open));
    return decode(f.readAll(), format, movie.PictureFile);
}

} // namespace

int SortField(int sortIndex)
{
    switch (sortIndex) {
    case 1: return fieldTitel;
    case 2: return fieldOriginalTitel;
    case 3: return fieldMedienLabel;
    default: return fieldNummer;
    }
}

void BuildPrintList(const TMovieList &catalog, int includeMode, int sortIndex, TMovieList &out)
{
    out.Clear();
    for (const TMoviePtr &movie : catalog) {
        if (!movie->IsIncluded(includeMode))
            continue;
        // Only mode 1 splits into per-disk copies, e.g. Disks 3 gives three records with DiskNr 1,
        // 2, 3 and DisksGesamt 3; the sort below is skipped for mode 1, so they stay in disk
        // order.
        if (includeMode == 1 && movie->Disks > 1) {
            const int n = movie->Disks;
            for (int k = 1; k <= n; ++k) {
                // Each disk gets a new object, so setting DiskNr leaves the catalogue's film
                // unchanged.
                auto copy = std::make_shared<TMovie>();
                copy->Assign(*movie, true);
                copy->DiskNr = k;
                copy->DisksGesamt = n;
                out.Add(copy);
            }
        } else {
            // Other records share the catalogue's film object.
            out.Add(movie);
        }
    }
    if (includeMode != 1)
        out.SortByField(SortField(sortIndex));
}

int ValueKey(const QString &name)
{
    const int field = fieldOfName(name);
    if (field >= 0)
        return field;
    if (name == QLatin1String("DiskNr"))
        return keyDiskNr;
    if (name == QLatin1String("DisksGesamt"))
        return keyDisksGesamt;
    const qsizetype underscore = name.indexOf(QLatin1Char('_'));
    if (underscore >= 0) {
        // Only the first underscore is removed: "_Titel" and "Tit_el" both look up "Titel";
        // "Ti_t_el" looks up "Tit_el".
        const int first = fieldOfName(name.left(underscore) + name.mid(underscore + 1));
        if (first >= 0)
            return keyFirstRecord + first;
    }
    return -1;
}

TfrValue Value(const TMovieList &movies, int recNo, int key)
{
    // First-record keys are checked before the record lookup, so a page header reads them even
    // when recNo lies outside the list.
    if (key >= keyFirstRecord && key < keyFirstRecord + FieldCount)
        return movies.IsEmpty() ? TfrValue() : TfrValue::FromText(movies.Items(0)->GetField(key - keyFirstRecord));
    const TMovie *movie = recordAt(movies, recNo);
    if (!movie)
        return {};
    if (key == keyDiskNr)
        return TfrValue::FromNumber(movie->DiskNr);
    if (key == keyDisksGesamt)
        return TfrValue::FromNumber(movie->DisksGesamt);
    if (key >= 0 && key < FieldCount)
        return TfrValue::FromText(movie->GetField(key));
    return {};
}

void GetValue(const TMovieList &movies, int recNo, const QString &name, QVariant &value)
{
    const TfrValue v = Value(movies, recNo, ValueKey(name));
    // A number is truncated to int and a text becomes a string; any other type leaves value as it
    // was.
    if (v.type() == TfrValue::Type::Number) {
        double number = 0;
        v.ToNumber(number);
        value = int(number);
    } else if (v.type() == TfrValue::Type::Text) {
        value = v.ToText();
    }
}

void EnterRect(const TMovieList &movies, int recNo, const QStringList &memo, TfrView *view,
               const QString &catalogueFolder)
{
    if (movies.IsEmpty() || memo.isEmpty() || !view)
        return;
    const TMovie *movie = nullptr;
    // Only the first memo line is taken as the marker; item 0 exists because an empty list
    // returned above.
    if (memo.first() == QLatin1String("[Cover]"))
        movie = recordAt(movies, recNo);
    else if (memo.first() == QLatin1String("[_Cover]"))
        movie = movies.Items(0);
    else
        return;
    // The kind is checked before the cast, so the static_cast below only ever meets a picture
    // view.
    if (view->Kind() != TfrViewKind::Picture)
        throw TfrError(QStringLiteral("Das Objekt \"%1\" ist kein Bildobjekt.").arg(view->Name));
    auto *picture = static_cast<TfrPictureView *>(view);
    // movie is null only for "[Cover]" with recNo outside the list; the picture is then cleared.
    picture->Picture = movie ? coverOf(*movie, catalogueFolder) : QImage();
}

} // namespace PrintVariables
