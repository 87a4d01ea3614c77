/*
 * Holds the scratch film the scripts write into, and moves the user's choices back into the real
 * film. SetMovie starts over, and PrepareRun sets what the next script may touch. SetResultField
 * and StorePicture record results and mark them as changed. ApplyResults copies only the values
 * that were both changed and ticked.
 */
#include "retrieval/TScriptResults.h"

#include "core/FieldTables.h"
#include "core/FileHelpers.h"
#include "core/TMovie.h"
#include "retrieval/ScriptText.h"

TScriptResults::TScriptResults() : ResultMovie(std::make_unique<TMovie>()) {}

TScriptResults::~TScriptResults() = default;

QSet<int> TScriptResults::AllFieldSet()
{
    QSet<int> all;
    all.reserve(FieldCount);
    for (int i = 0; i < FieldCount; ++i)
        all.insert(i);
    return all;
}

void TScriptResults::SetMovie(TMovie *movie)
{
    Movie = movie;
    ChangedFields.clear();
    PictureReceived = false;
    ResultMovie = std::make_unique<TMovie>();
    // With a null film, ResultMovie stays a fresh, empty film.
    if (movie)
        ResultMovie->Assign(*movie, true);
}

void TScriptResults::PrepareRun(const QSet<int> &fields, bool picture)
{
    AllowedFields = fields;
    PictureAllowed = picture;
}

void TScriptResults::SetResultField(int field, const QString &value)
{
    // The field must be allowed for this run and also be a film field, so the cover pseudo field
    // and out-of-range indexes are ignored.
    if (!AllowedFields.contains(field) || !AllFields.contains(field))
        return;
    ResultMovie->SetField(field, TrimControl(value));
    ChangedFields.insert(field);
}

QString TScriptResults::GetResultField(int field) const
{
    if (field == fieldPicture)
        return ResultMovie->PictureFile;
    return ResultMovie->GetField(field);
}

bool TScriptResults::StorePicture(const QByteArray &picture, const QString &url)
{
    if (!PictureAllowed)
        return false;
    // The bytes are judged by their first ten; an empty answer means they are none of the three
    // kinds, and nothing is stored.
    const QString ext = DetectPictureExt(picture.left(10), QStringLiteral(".png"), QStringLiteral(".jpg"),
                                         QStringLiteral(".gif"));
    if (ext.isEmpty())
        return false;
    ResultMovie->Picture = picture;
    ResultMovie->PictureFile = ext;
    PictureReceived = true;
    PictureURL = url;
    return true;
}

qint64 TScriptResults::HeldBytes() const
{
    // The count is the picture bytes plus two per character of the extension: 20000 bytes with
    // ".jpg" give 20008.
    qint64 bytes = ResultMovie->Picture.size() + ResultMovie->PictureFile.size() * qint64(sizeof(QChar));
    for (int i = 0; i < FieldCount; ++i) {
        const TFieldText text = ResultMovie->TextField(i);
        // Narrow texts count one byte per character, the others two.
        bytes += text.size() * (text.isNarrow() ? 1 : qint64(sizeof(QChar)));
    }
    return bytes;
}

void TScriptResults::ApplyResults(TMovie &movie) const
{
    for (int i = 0; i < FieldCount; ++i) {
        if (!SelectedFields.contains(i) || !ChangedFields.contains(i))
            continue;
        const QString value = ResultMovie->GetField(i);
        // An empty result never clears a film field.
        if (!value.isEmpty())
            movie.SetField(i, value);
    }
    // A ticked cover row replaces the film's cover by what the scripts
    // brought; a linked picture file stays on disk. "Cover vorhanden" is a
    // field row of its own and does not follow the cover.
    if (PictureSelected && !ResultMovie->PictureFile.isEmpty()) {
        movie.Picture.clear();
        movie.PictureFile.clear();
        // If no picture was received, the film's cover is only cleared.
        if (PictureReceived && ResultMovie->HasPicture()) {
            movie.PictureFile = ResultMovie->PictureFile;
            // The film gets its own copy of the bytes.
            movie.Picture = QByteArray(ResultMovie->Picture.constData(), ResultMovie->Picture.size());
        }
    }
}
