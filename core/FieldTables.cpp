/*
 * Builds the field name lists from FieldTable once each, as function-local statics, and answers
 * lookups by stored name, access name or column title by scanning in order, taking the first match
 * or answering -1. The access list is the one mutable list: it starts as a copy of FieldNames()
 * and SetFieldList overwrites it in place, so references from FieldList() see the new names.
 */
#include "core/FieldTables.h"

namespace {
QStringList &fieldListValue()
{
    // Filled from FieldNames() on the first call to FieldList, SetFieldList or FieldIndexOfName.
    static QStringList value = FieldNames();
    return value;
}

QString textOf(std::u16string_view text)
{
    // The table's views carry their length, so the text is copied by size rather than up to a
    // terminator.
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

bool sameText(QStringView a, std::u16string_view b, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    return a.compare(QStringView(b.data(), qsizetype(b.size())), cs) == 0;
}

} // namespace

const QStringList &FieldNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const FieldRow &row : FieldTable)
            list.append(textOf(row.name));
        return list;
    }();
    return names;
}

int FieldIndexOfStoredName(QStringView name, Qt::CaseSensitivity cs)
{
    for (const FieldRow &row : FieldTable)
        if (sameText(name, row.name, cs))
            return row.index;
    return -1;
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
    // The answer is a place in the installed list, which matches a field index only while the list
    // keeps FieldNames() order.
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const QStringList &FilmDBFieldNames()
{
    static const QStringList names = [] {
        QStringList list;
        // Position order puts VerliehenSeit (position 50) last; rows with an empty filmDBName are
        // left out.
        for (int field : FieldsByPosition)
            if (!FieldTable[size_t(field)].filmDBName.empty())
                list.append(textOf(FieldTable[size_t(field)].filmDBName));
        return list;
    }();
    return names;
}

const QStringList &DefaultColumnTitles()
{
    static const QStringList titles = [] {
        QStringList list;
        for (int field : FieldsByPosition)
            list.append(textOf(FieldTable[size_t(field)].columnTitle));
        return list;
    }();
    return titles;
}

int ColumnEntryOfTitle(QStringView title)
{
    for (const FieldRow &row : FieldTable)
        if (sameText(title, row.columnTitle))
            return row.position;
    return -1;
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
