#pragma once
#include <QString>

class CatalogReader;
class CatalogWriter;

// The catalogue owner's data, in the order the catalogue file holds them.
class TMovieProperties
{
public:
    QString OwnerName;
    QString OwnerEmail;
    QString OwnerICQ;
    QString OwnerWebsite;
    QString Description;

    void Clear();

    // The five strings of the file. LoadFromStream throws Exception when the
    // data run past the end of the file.
    void LoadFromStream(CatalogReader &stream);
    void SaveToStream(CatalogWriter &stream) const;
};
