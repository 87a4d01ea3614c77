/*
 * Reads and writes the catalogue owner's five strings through the catalogue streams in one fixed
 * order, which both directions must keep alike.
 */
#include "core/TMovieProperties.h"

#include "core/CatalogStream.h"
#include "core/Exception.h"


void TMovieProperties::Clear()
{
    OwnerName.clear();
    OwnerEmail.clear();
    OwnerICQ.clear();
    OwnerWebsite.clear();
    Description.clear();
}

void TMovieProperties::LoadFromStream(CatalogReader &stream)
{
    // All five are read into locals first, so a read that runs out throws and leaves every member
    // as it was.
    QString values[5];
    for (QString &v : values)
        if (!stream.ReadString(v))
            throw Exception(QStringLiteral("Unerwartetes Dateiende."));
    OwnerName = values[0];
    OwnerEmail = values[1];
    OwnerICQ = values[2];
    OwnerWebsite = values[3];
    Description = values[4];
}

void TMovieProperties::SaveToStream(CatalogWriter &stream) const
{
    stream.WriteString(OwnerName);
    stream.WriteString(OwnerEmail);
    stream.WriteString(OwnerICQ);
    stream.WriteString(OwnerWebsite);
    stream.WriteString(Description);
}
