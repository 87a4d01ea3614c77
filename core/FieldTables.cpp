#include "core/FieldTables.h"

namespace {
QStringList &fieldListValue()
{
    static QStringList value = FieldNames();
    return value;
}
}

const QStringList &FieldNames()
{
    static const QStringList names = {
        u"Nummer"_qs, u"Medienlabel"_qs, u"Titel"_qs, u"Originaltitel"_qs, u"Land"_qs,
        u"Jahr"_qs, u"Groesse"_qs, u"Codec"_qs, u"Aufloesung"_qs, u"Disks"_qs,
        u"Sprache"_qs, u"Laenge"_qs, u"Regie"_qs, u"Darsteller"_qs, u"Stand"_qs,
        u"Info"_qs, u"Genre"_qs, u"Verliehen an"_qs, u"Verliehen seit"_qs, u"Schon gesehen"_qs,
        u"BildQualitaet"_qs, u"TonQualitaet"_qs, u"FSK"_qs, u"Rating"_qs, u"Inhalt"_qs,
        u"Kommentar"_qs, u"Status"_qs, u"Serientitel"_qs, u"Staffelnummer"_qs, u"Episodentitel"_qs,
        u"Episodennummer"_qs, u"Untertitel"_qs, u"Sprachen"_qs, u"Bildformate"_qs, u"Tonformate"_qs,
        u"Extras"_qs, u"Drehbuch"_qs, u"Kamera"_qs, u"Studio"_qs, u"Verleih"_qs,
        u"Musik"_qs, u"Website"_qs, u"EAN"_qs, u"RegionCode"_qs, u"TerminKino"_qs,
        u"TerminVerkauf"_qs, u"TerminVerleih"_qs, u"Case"_qs, u"Alternativtitel"_qs, u"Medientyp"_qs,
        u"Cover vorhanden"_qs};
    return names;
}

const QStringList &FieldList()
{
    return fieldListValue();
}

void SetFieldList(const QStringList &names)
{
    fieldListValue() = names;
}

int FieldIndexOfName(const QString &name)
{
    const QStringList &list = fieldListValue();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const QStringList &FilmDBFieldNames()
{
    static const QStringList names = {
        u"MedienLabel"_qs, u"Titel"_qs, u"Originaltitel"_qs, u"Land"_qs, u"Jahr"_qs,
        u"Disks"_qs, u"Sprache"_qs, u"Laenge"_qs, u"Regie"_qs, u"Darsteller"_qs,
        u"Info"_qs, u"Genre"_qs, u"FSK"_qs, u"Rating"_qs, u"Inhalt"_qs,
        u"Kommentar"_qs, u"Serientitel"_qs, u"Staffelnummer"_qs, u"Episodentitel"_qs, u"Episodennummer"_qs,
        u"Untertitel"_qs, u"Sprachen"_qs, u"Bildformate"_qs, u"Tonformate"_qs, u"Extras"_qs,
        u"Drehbuch"_qs, u"Kamera"_qs, u"Studio"_qs, u"Verleih"_qs, u"Musik"_qs,
        u"Website"_qs, u"EAN"_qs, u"RegionCode"_qs, u"TerminKino"_qs, u"TerminVerkauf"_qs,
        u"TerminVerleih"_qs, u"Case"_qs, u"AlternativTitel"_qs, u"Medientyp"_qs, u"CoverVorhanden"_qs,
        u"VerliehenSeit"_qs};
    return names;
}

const QStringList &DefaultColumnTitles()
{
    static const QStringList titles = {
        u"Nummer"_qs, u"Medienlabel"_qs, u"Titel"_qs, u"Originaltitel"_qs, u"Land"_qs,
        u"Jahr"_qs, u"Größe"_qs, u"Codec"_qs, u"Auflösung"_qs, u"Disks"_qs,
        u"Sprache"_qs, u"Länge"_qs, u"Regie"_qs, u"Darsteller"_qs, u"Stand"_qs,
        u"Info"_qs, u"Genre"_qs, u"Verliehen"_qs, u"Gesehen?"_qs, u"Bild"_qs,
        u"Ton"_qs, u"FSK"_qs, u"Rating"_qs, u"Inhalt"_qs, u"Kommentar"_qs,
        u"Status"_qs, u"Serientitel"_qs, u"Staffelnr"_qs, u"Episodentitel"_qs, u"Episodennr"_qs,
        u"Untertitel"_qs, u"Sprachen"_qs, u"Bildformate"_qs, u"Tonformate"_qs, u"Extras"_qs,
        u"Drehbuch"_qs, u"Kamera"_qs, u"Studio"_qs, u"Verleih"_qs, u"Musik"_qs,
        u"Website"_qs, u"EAN"_qs, u"RegionCode"_qs, u"Termin Kino"_qs, u"Termin Verkauf"_qs,
        u"Termin Verleih"_qs, u"Case"_qs, u"Alternativtitel"_qs, u"Medientyp"_qs, u"Cover vorhanden"_qs,
        u"Verliehen seit"_qs};
    return titles;
}

int ColumnFieldIndex(int columnEntry)
{
    if (columnEntry < 0 || columnEntry >= FieldCount)
        return -1;
    if (columnEntry <= 17)
        return columnEntry;
    if (columnEntry == 50)
        return fieldVerliehenSeit;
    return columnEntry + 1;
}

int FieldColumnEntry(int fieldIndex)
{
    if (!AllFields.contains(fieldIndex))
        return -1;
    if (fieldIndex <= 17)
        return fieldIndex;
    if (fieldIndex == fieldVerliehenSeit)
        return 50;
    return fieldIndex - 1;
}

const QStringList &ListNames()
{
    static const QStringList names = {
        u"Codec"_qs, u"BildQualitaet"_qs, u"TonQualitaet"_qs, u"Sprache"_qs,
        u"MedienTyp"_qs, u"Status"_qs, u"Ausleiher"_qs};
    return names;
}

const QStringList &FolderNames()
{
    static const QStringList names = {
        u"Catalogs"_qs, u"Picture"_qs, u"Export"_qs, u"Templates"_qs,
        u"Import"_qs, u"GetFromFiles"_qs, u"Graphic"_qs, u"Scripts"_qs};
    return names;
}

const QStringList &PictureExtensions()
{
    static const QStringList exts = {u".png"_qs, u".gif"_qs, u".jpg"_qs, u".jpe"_qs, u".jpeg"_qs};
    return exts;
}

const QStringList &VideoExtensions()
{
    static const QStringList exts = {
        u".avi"_qs, u".divx"_qs, u".mpg"_qs, u".mpeg"_qs, u".mpe"_qs, u".dat"_qs,
        u".wmv"_qs, u".asf"_qs, u".mov"_qs, u".rm"_qs, u".mp4"_qs, u".ogg"_qs,
        u".xvid"_qs, u".mkv"_qs, u".rmvb"_qs, u".rv9"_qs, u".ogm"_qs};
    return exts;
}

const QStringList &AviExtensions()
{
    static const QStringList exts = {u".avi"_qs, u".divx"_qs, u".xvid"_qs};
    return exts;
}
