#include "exchange/PrintVariables.h"

#include "core/FieldTables.h"
#include "core/FileHelpers.h"
#include "core/StringHelpers.h"
#include "core/TMovieList.h"
#include "report/TfrError.h"
#include "report/TfrPictureView.h"
#include "report/TfrTextStore.h"
#include "report/TfrValue.h"

#include <QFile>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <charconv>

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
        for (int i = int(names.size()) - 1; i >= 0; --i)
            h.insert(names.at(i), i); // the first of equal names wins
        return h;
    }();
    return fields.value(name, -1);
}

// Keys of the per-disk numbers, after the field indices.
constexpr int keyDiskNr = FieldCount;
constexpr int keyDisksGesamt = FieldCount + 1;

const TMovie *recordAt(const TMovieList &movies, int recNo)
{
    return recNo >= 0 && recNo < movies.Count() ? movies.Items(recNo) : nullptr;
}

// The image format a cover's extension stands for; nullptr when unknown.
const char *pictureFormat(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const QString ext = dot > slash ? fileName.mid(dot) : QString();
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
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage coverOf(const TMovie &movie, const QString &catalogueFolder)
{
    if (movie.HasPicture()) {
        const char *format = pictureFormat(movie.PictureFile);
        if (!format)
            throw TfrError(QStringLiteral("Unbekanntes Bildformat \"%1\".").arg(movie.PictureFile));
        return decode(movie.Picture, format, movie.PictureFile);
    }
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

// A field's text as GetField gives it, built in texts: a list of 100,000
// films asks for some 600,000 of them, and one heap string each cost more
// than the rest of the preparation.
QString fieldInStore(const TMovie &movie, int field, TfrTextStore &texts)
{
    if (IsIntegerField(field)) {
        if (movie.IntFieldReadsEmpty(field))
            return QString();
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, movie.GetIntField(field)).ptr;
        const qsizetype size = end - digits;
        char16_t *room = texts.Reserve(size);
        std::copy(digits, end, room);
        return TfrTextStore::View(room, size);
    }
    const TFieldText text = movie.TextField(field);
    if (!text.isNarrow())
        return texts.Add(text.wide());
    char16_t *room = texts.Reserve(text.size());
    Cp1252::decodeInto(text.narrow().data(), text.size(), room);
    return TfrTextStore::View(room, text.size());
}

// A preparation reads the films in print order, a few fields each, and
// every film lies where loading put it: reading one waited for memory
// twice, for the film and then for its texts (a fifth of the film list's
// preparation). Asking for the film after next, and for this field of the
// next film, lets those waits overlap the work on the current one. On a
// quiet machine the film list's refresh took 1.16-1.17 times the engine
// alone with it and 1.38-1.44 times without it (the target being 1.5).
void askAhead(const TMovieList &movies, int recNo, int key)
{
    if (recNo + 2 >= movies.Count())
        return;
    const char *film = reinterpret_cast<const char *>(movies.Items(recNo + 2));
    for (size_t at = 0; at < sizeof(TMovie); at += 64)
        __builtin_prefetch(film + at);
    const TFieldText next = movies.Items(recNo + 1)->TextField(key);
    __builtin_prefetch(next.isNarrow() ? static_cast<const void *>(next.narrow().data()) : next.wide().utf16());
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
        if (includeMode == 1 && movie->Disks > 1) {
            const int n = movie->Disks;
            for (int k = 1; k <= n; ++k) {
                auto copy = std::make_shared<TMovie>();
                copy->Assign(*movie, true);
                copy->DiskNr = k;
                copy->DisksGesamt = n;
                out.Add(copy);
            }
        } else {
            out.Add(movie);
        }
    }
    if (includeMode != 1)
        out.SortByField(SortField(sortIndex));
}

void GetValue(const TMovieList &movies, int recNo, const QString &name, QVariant &value)
{
    if (movies.IsEmpty())
        return;
    if (const TMovie *movie = recordAt(movies, recNo)) {
        const int field = fieldOfName(name);
        if (field >= 0) {
            value = movie->GetField(field);
            return;
        }
        if (name == QLatin1String("DiskNr")) {
            value = int(movie->DiskNr);
            return;
        }
        if (name == QLatin1String("DisksGesamt")) {
            value = int(movie->DisksGesamt);
            return;
        }
    }
    const qsizetype underscore = name.indexOf(QLatin1Char('_'));
    if (underscore >= 0) {
        const QString joined = name.left(underscore) + name.mid(underscore + 1);
        const int field = fieldOfName(joined);
        if (field >= 0)
            value = movies.Items(0)->GetField(field);
    }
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
    return -1;
}

void GetBoundValue(const TMovieList &movies, int recNo, int key, TfrValue &value, TfrTextStore *texts)
{
    const TMovie *movie = recordAt(movies, recNo);
    if (!movie)
        return;
    askAhead(movies, recNo, key);
    if (key == keyDiskNr)
        value = TfrValue::FromNumber(movie->DiskNr);
    else if (key == keyDisksGesamt)
        value = TfrValue::FromNumber(movie->DisksGesamt);
    else if (key >= 0 && key < FieldCount)
        value = TfrValue::FromText(texts ? fieldInStore(*movie, key, *texts) : movie->GetField(key));
}

void EnterRect(const TMovieList &movies, int recNo, const QStringList &memo, TfrView *view,
               const QString &catalogueFolder)
{
    if (movies.IsEmpty() || memo.isEmpty() || !view)
        return;
    const TMovie *movie = nullptr;
    if (memo.first() == QLatin1String("[Cover]"))
        movie = recordAt(movies, recNo);
    else if (memo.first() == QLatin1String("[_Cover]"))
        movie = movies.Items(0);
    else
        return;
    if (view->Kind() != TfrViewKind::Picture)
        throw TfrError(QStringLiteral("Das Objekt \"%1\" ist kein Bildobjekt.").arg(view->Name));
    auto *picture = static_cast<TfrPictureView *>(view);
    picture->Picture = movie ? coverOf(*movie, catalogueFolder) : QImage();
}

} // namespace PrintVariables
