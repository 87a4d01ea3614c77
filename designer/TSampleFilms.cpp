/*
 * Serves the designer preview's field values from a fixed list of three films, each a hash from
 * field name to text, built once on first use. Value maps report-variable names onto those hashes:
 * a leading underscore pins the first film, DiskNr and DisksGesamt are derived, and an unknown
 * name or an out-of-range record gives an invalid QVariant.
 */
#include "designer/TSampleFilms.h"

#include <QHash>

namespace TSampleFilms {

namespace {

using TFilm = QHash<QString, QString>;

const QList<TFilm> &films()
{
    // A function-local static, built on the first call and never rebuilt; every film has the same
    // fifteen keys.
    static const QList<TFilm> list = {
        {{u"Nummer"_qs, u"1"_qs},
         {u"Medienlabel"_qs, u"DVD 001"_qs},
         {u"Titel"_qs, u"Metropolis"_qs},
         {u"Originaltitel"_qs, u"Metropolis"_qs},
         {u"Land"_qs, u"Deutschland"_qs},
         {u"Jahr"_qs, u"1927"_qs},
         {u"Laenge"_qs, u"148"_qs},
         {u"Regie"_qs, u"Fritz Lang"_qs},
         {u"Darsteller"_qs, u"Brigitte Helm, Alfred Abel, Gustav Fröhlich"_qs},
         {u"Genre"_qs, u"Science-Fiction"_qs},
         {u"FSK"_qs, u"12"_qs},
         {u"Sprache"_qs, u"Stummfilm"_qs},
         {u"Medientyp"_qs, u"DVD"_qs},
         {u"Disks"_qs, u"2"_qs},
         {u"Inhalt"_qs, u"In einer Stadt der Zukunft schuften die Arbeiter tief unter der Erde, während oben die "
                        u"Herrschenden in Gärten leben. Freder, der Sohn des Stadtherrn, steigt hinab."_qs}},
        {{u"Nummer"_qs, u"2"_qs},
         {u"Medienlabel"_qs, u"BD 014"_qs},
         {u"Titel"_qs, u"Nosferatu"_qs},
         {u"Originaltitel"_qs, u"Nosferatu, eine Symphonie des Grauens"_qs},
         {u"Land"_qs, u"Deutschland"_qs},
         {u"Jahr"_qs, u"1922"_qs},
         {u"Laenge"_qs, u"94"_qs},
         {u"Regie"_qs, u"F. W. Murnau"_qs},
         {u"Darsteller"_qs, u"Max Schreck, Gustav von Wangenheim, Greta Schröder"_qs},
         {u"Genre"_qs, u"Horror"_qs},
         {u"FSK"_qs, u"12"_qs},
         {u"Sprache"_qs, u"Stummfilm"_qs},
         {u"Medientyp"_qs, u"Blu-ray"_qs},
         {u"Disks"_qs, u"1"_qs},
         {u"Inhalt"_qs, u"Der Makler Hutter reist nach Transsilvanien zum Grafen Orlok, der ein Haus in Wisborg "
                        u"kaufen will, und bringt das Verhängnis in seine Stadt."_qs}},
        {{u"Nummer"_qs, u"3"_qs},
         {u"Medienlabel"_qs, u"DVD 027"_qs},
         {u"Titel"_qs, u"Das Cabinet des Dr. Caligari"_qs},
         {u"Originaltitel"_qs, u"Das Cabinet des Dr. Caligari"_qs},
         {u"Land"_qs, u"Deutschland"_qs},
         {u"Jahr"_qs, u"1920"_qs},
         {u"Laenge"_qs, u"77"_qs},
         {u"Regie"_qs, u"Robert Wiene"_qs},
         {u"Darsteller"_qs, u"Werner Krauß, Conrad Veidt, Lil Dagover"_qs},
         {u"Genre"_qs, u"Horror"_qs},
         {u"FSK"_qs, u"12"_qs},
         {u"Sprache"_qs, u"Stummfilm"_qs},
         {u"Medientyp"_qs, u"DVD"_qs},
         {u"Disks"_qs, u"1"_qs},
         {u"Inhalt"_qs, u"Auf dem Jahrmarkt zeigt Dr. Caligari den Schlafwandler Cesare; in der Stadt "
                        u"beginnt eine Reihe von Morden."_qs}},
    };
    return list;
}

} // namespace

QVariant Value(int record, const QString &name)
{
    // Works on a copy so the underscore can be stripped. Example: Value(2, "_Titel") looks up
    // "Titel" in record 0 and gives "Metropolis".
    QString field = name;
    if (field.startsWith(QLatin1Char('_'))) {
        field.remove(0, 1);
        record = 0;
    }
    // Checked after the underscore rule, so an out-of-range record with an underscore name still
    // answers from the first film.
    if (record < 0 || record >= films().size())
        return {};
    const TFilm &film = films()[record];
    // Every sample film counts as being on its first disk, whatever its Disks value.
    if (field == QStringLiteral("DiskNr"))
        return QStringLiteral("1");
    // DisksGesamt mirrors the Disks key, for example "2" for Metropolis.
    if (field == QStringLiteral("DisksGesamt"))
        return film.value(QStringLiteral("Disks"));
    // constFind is used instead of value() so that a missing key gives an invalid QVariant rather
    // than an empty string, leaving the name to the report engine.
    const auto it = film.constFind(field);
    return it == film.constEnd() ? QVariant() : QVariant(*it);
}

} // namespace TSampleFilms
