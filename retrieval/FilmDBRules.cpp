/*
 * Maps the stored field names of a film to how a value taken from a film database page is stored:
 * as text, as a checked integer, or appended to a list through a callback. It also cleans a
 * selected text, and reads the search sites from "name=address" lines. Site addresses get the
 * form-encoded title in place of "%s". Only addresses with http or https and a host are accepted
 * for loading.
 */
#include "retrieval/FilmDBRules.h"

#include "core/FieldTables.h"
#include "core/TMovie.h"

#include <limits>

// Fields not listed here give None, and TakeFilmDBValue refuses them.
TFilmDBFieldKind FilmDBFieldKind(int fieldIndex)
{
    switch (fieldIndex) {
    case fieldMedienLabel: case fieldTitel: case fieldOriginalTitel: case fieldLand:
    case fieldSprache: case fieldLaenge: case fieldRegie: case fieldInfo:
    case fieldRating: case fieldInhalt: case fieldKommentar: case fieldSerientitel:
    case fieldEpisodentitel: case fieldDrehbuch: case fieldKamera: case fieldStudio:
    case fieldVerleih: case fieldMusik: case fieldWebsite: case fieldEAN:
    case fieldTerminKino: case fieldTerminVerkauf: case fieldTerminVerleih: case fieldCase:
    case fieldAlternativTitel: case fieldMedientyp:
        return TFilmDBFieldKind::Text;
    case fieldJahr: case fieldDisks: case fieldFSK: case fieldStaffelnummer:
    case fieldEpisodennummer: case fieldRegionCode:
        return TFilmDBFieldKind::Integer;
    case fieldDarsteller: case fieldGenre: case fieldUntertitel: case fieldSprachen:
    case fieldBildformate: case fieldTonformate: case fieldExtras:
        return TFilmDBFieldKind::List;
    default:
        return TFilmDBFieldKind::None;
    }
}

// The list's label is passed to the append callback; non-list fields give empty text.
QString FilmDBListName(int fieldIndex)
{
    switch (fieldIndex) {
    case fieldDarsteller: return QStringLiteral("Darsteller");
    case fieldGenre: return QStringLiteral("Genre");
    case fieldUntertitel: return QStringLiteral("Untertitel");
    case fieldSprachen: return QStringLiteral("Sprache");
    case fieldBildformate: return QStringLiteral("Bildformat");
    case fieldTonformate: return QStringLiteral("Tonformat");
    case fieldExtras: return QStringLiteral("Extra");
    default: return QString();
    }
}

int FilmDBFieldIndex(const QString &name)
{
    return FieldIndexOfStoredName(name, Qt::CaseInsensitive);
}

namespace {
bool isBlankOrControl(QChar c) { return c.unicode() <= 0x20; }

bool isWordChar(QChar c) { return c.isLetterOrNumber(); }
}

QString CleanFilmDBSelection(const QString &text)
{
    QString s = text;
    // Removes "<br>" in any case.
    s.remove(QStringLiteral("<br>"), Qt::CaseInsensitive);
    for (qsizetype i = s.indexOf(QStringLiteral("/n"), 0, Qt::CaseInsensitive); i >= 0;
         i = s.indexOf(QStringLiteral("/n"), i, Qt::CaseInsensitive)) {
        // A "/n" followed by a letter or digit stays, as in "/name", and the search goes on after
        // it. Any other "/n" is removed and the same index is checked again, so "/n/n" loses both.
        if (i + 2 < s.size() && isWordChar(s.at(i + 2)))
            i += 2;
        else
            s.remove(i, 2);
    }
    qsizetype begin = 0;
    qsizetype end = s.size();
    // Trims every character up to U+0020, so control characters go as well as blanks.
    while (begin < end && isBlankOrControl(s.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(s.at(end - 1)))
        --end;
    return s.mid(begin, end - begin);
}

bool FilmDBTextToInt(const QString &text, int &value)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    // One sign, then only ASCII digits: "", "+", "12a" and "1 2" are refused. So are values
    // outside the int range; value is left unchanged on failure.
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-'))
        ++i;
    if (i == s.size())
        return false;
    for (qsizetype k = i; k < s.size(); ++k)
        if (s.at(k) < u'0' || s.at(k) > u'9')
            return false;
    bool ok = false;
    const qlonglong v = s.toLongLong(&ok, 10);
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    value = int(v);
    return true;
}

bool TakeFilmDBValue(TMovie &movie, const QString &fieldName, const QString &value,
                     const TAskAppendValue &askAppend)
{
    const int index = FilmDBFieldIndex(fieldName);
    // A name whose index has no kind falls to None and the value is refused.
    switch (FilmDBFieldKind(index)) {
    case TFilmDBFieldKind::Text:
        movie.SetField(index, value);
        return true;
    case TFilmDBFieldKind::Integer: {
        int number = 0;
        if (!FilmDBTextToInt(value, number))
            return false;
        // The number is stored in normal form: "+007" is stored as "7".
        movie.SetField(index, QString::number(number));
        return true;
    }
    case TFilmDBFieldKind::List: {
        const QString old = movie.GetField(index);
        // An empty field, or no callback, takes the new value. Otherwise the callback gets the
        // list label, the old text and the new text, and its answer is stored.
        movie.SetField(index, old.isEmpty() || !askAppend ? value
                                                          : askAppend(FilmDBListName(index), old, value));
        return true;
    }
    case TFilmDBFieldKind::None:
        break;
    }
    return false;
}

QString FilmDBSiteName(const QString &line)
{
    // Splits at the first '=', so an address may contain further '='; a line without '=' is all
    // name and has an empty address.
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? line : line.left(eq);
}

QString FilmDBSiteAddress(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

QString FilmDBAddressOf(const QStringList &sites, const QString &name)
{
    // The first name that matches in any case wins; no match gives empty text.
    for (const QString &line : sites)
        if (FilmDBSiteName(line).compare(name, Qt::CaseInsensitive) == 0)
            return FilmDBSiteAddress(line);
    return QString();
}

const QStringList &FilmDBPresetSites()
{
    // "%s" marks where FilmDBSiteUrl puts the title; an address without it is opened unchanged.
    static const QStringList sites = {
        QStringLiteral("IMDb=https://www.imdb.com/find?q=%s"),
        QStringLiteral("The Movie Database=https://www.themoviedb.org/search?query=%s"),
        QStringLiteral("Wikipedia=https://de.wikipedia.org/w/index.php?search=%s"),
        QStringLiteral("OFDb=https://www.ofdb.de/"),
        QStringLiteral("filmportal.de=https://www.filmportal.de/"),
        QStringLiteral("moviepilot=https://www.moviepilot.de/"),
        QStringLiteral("Rotten Tomatoes=https://www.rottentomatoes.com/search?search=%s")};
    return sites;
}

void AddFilmDBPresetSites(QStringList &sites)
{
    // Fills only an empty list; a list that has entries stays as it is.
    if (sites.isEmpty())
        sites = FilmDBPresetSites();
}

QString FilmDBFormEncode(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    // Works per UTF-8 byte: a space becomes '+', ASCII letters, digits and "-._~" stay, and every
    // other byte becomes %XX in upper case, so "Ä" gives "%C3%84".
    for (const char c : text.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if (b == ' ') {
            out += u'+';
        } else if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '-'
                   || b == '.' || b == '_' || b == '~') {
            out += QLatin1Char(char(b));
        } else {
            out += u'%';
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 15]);
        }
    }
    return out;
}

QString FilmDBSiteUrl(const QString &address, const QString &title)
{
    QString result = address;
    // Every "%s" in the address is replaced.
    return result.replace(QStringLiteral("%s"), FilmDBFormEncode(title));
}

bool IsFilmDBLoadableScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // The scheme is compared in lower case, so "HTTPS" passes as well.
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

QUrl FilmDBLoadableUrl(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QUrl();
    // fromUserInput gives a bare host name an http scheme; a local path becomes a file address and
    // is refused by the scheme check.
    const QUrl url = QUrl::fromUserInput(trimmed);
    return IsFilmDBLoadableScheme(url) ? url : QUrl();
}

QString FilmDBRefusedText(const QString &address)
{
    return QStringLiteral("Die Adresse \"%1\" wird nicht geöffnet: nur http- und https-Adressen sind erlaubt.")
        .arg(address);
}
