#pragma once
// A catalogue as collectors keep them, for the benchmarks: every text field
// filled with text of its usual length (contents of 500 to 1,500 characters,
// casts of several names, comments, extras), umlauts throughout, now and then
// the typographic quotes, dash and euro sign of Windows-1252, and a stored
// JPEG-like cover of 30 to 80 KB in one film out of ten.
#include "core/TMovieList.h"

#include <QRandomGenerator>
#include <QStringList>

namespace BenchCatalogue {

struct Words {
    QStringList nouns = {u"Nacht"_qs, u"Liebe"_qs, u"Krieg"_qs, u"Sterne"_qs, u"Rückkehr"_qs, u"König"_qs,
                         u"Straße"_qs, u"Geheimnis"_qs, u"Welt"_qs, u"Ende"_qs, u"Jagd"_qs, u"Sommer"_qs,
                         u"Winter"_qs, u"Stadt"_qs, u"Herz"_qs, u"Schatten"_qs, u"Feuer"_qs, u"Wasser"_qs,
                         u"Zeit"_qs, u"Reise"_qs, u"Traum"_qs, u"Spiel"_qs, u"Tod"_qs, u"Leben"_qs,
                         u"Mörder"_qs, u"Insel"_qs, u"Brücke"_qs, u"Schwester"_qs, u"Bruder"_qs, u"Wölfe"_qs,
                         u"Engel"_qs, u"Teufel"_qs, u"Dämmerung"_qs, u"Glück"_qs, u"Flucht"_qs, u"Ringe"_qs,
                         u"Odyssee"_qs, u"Paradies"_qs, u"Wolken"_qs, u"Matrix"_qs};
    QStringList fill = {u"der"_qs, u"die"_qs, u"das"_qs, u"und"_qs, u"mit"_qs, u"ein"_qs, u"eine"_qs,
                        u"nach"_qs, u"über"_qs, u"für"_qs, u"gegen"_qs, u"wird"_qs, u"muss"_qs, u"seine"_qs,
                        u"ihre"_qs, u"plötzlich"_qs, u"während"_qs, u"zwischen"_qs, u"niemand"_qs, u"wieder"_qs};
    QStringList names = {u"Anna Schäfer"_qs, u"Jürgen Vogel"_qs, u"Tom Hanks"_qs, u"Meryl Streep"_qs,
                         u"Götz George"_qs, u"Sophie Marceau"_qs, u"Bruno Ganz"_qs, u"Hanna Schygulla"_qs,
                         u"Til Schweiger"_qs, u"Nina Hoss"_qs, u"Daniel Brühl"_qs, u"Franka Potente"_qs,
                         u"Moritz Bleibtreu"_qs, u"Julia Jentsch"_qs, u"Sibel Kekilli"_qs, u"Ulrich Mühe"_qs,
                         u"Martina Gedeck"_qs, u"Sebastian Koch"_qs, u"Iris Berben"_qs, u"Armin Mueller-Stahl"_qs};
    QStringList genres = {u"Drama"_qs, u"Komödie"_qs, u"Action"_qs, u"Thriller"_qs, u"Science-Fiction"_qs,
                          u"Dokumentation"_qs, u"Horror"_qs, u"Zeichentrick"_qs, u"Krimi"_qs, u"Western"_qs};
    QStringList codecs = {u"DivX 5"_qs, u"XviD"_qs, u"MPEG-2"_qs, u"H.264"_qs, u"DivX 3"_qs, u"HEVC"_qs};
    QStringList countries = {u"Deutschland"_qs, u"USA"_qs, u"Frankreich"_qs, u"Österreich"_qs,
                             u"Großbritannien"_qs, u"Italien"_qs, u"Schweiz"_qs};
    QStringList studios = {u"Studio Babelsberg"_qs, u"Bavaria Film"_qs, u"Constantin Film"_qs, u"UFA"_qs,
                           u"Warner Bros."_qs, u"X Filme Creative Pool"_qs};
};

inline QString pick(QRandomGenerator &rng, const QStringList &from)
{
    return from.at(int(rng.bounded(int(from.size()))));
}

// About chars characters of German prose; now and then a quotation in
// typographic quotes, a dash or a price in euros.
inline QString prose(QRandomGenerator &rng, const Words &w, int chars)
{
    QString s;
    s.reserve(chars + 20);
    int word = 0;
    while (s.size() < chars) {
        if (word)
            s += (word % 11 == 0) ? u". "_qs : u" "_qs;
        QString next = (word % 3 == 1) ? pick(rng, w.nouns) : pick(rng, w.fill);
        if (word % 11 == 0 && !next.isEmpty())
            next[0] = next[0].toUpper();
        const quint32 r = rng.bounded(200);
        if (r == 0)
            next = u"„"_qs + next + u"“"_qs;
        else if (r == 1)
            next = u"–"_qs;
        else if (r == 2)
            next = u"%1 €"_qs.arg(rng.bounded(100));
        s += next;
        ++word;
    }
    s += u'.';
    return s;
}

inline QString names(QRandomGenerator &rng, const Words &w, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << pick(rng, w.names);
    return out.join(u", "_qs);
}

inline QString date(QRandomGenerator &rng)
{
    return u"%1.%2.%3"_qs.arg(1 + rng.bounded(28), 2, 10, QLatin1Char('0'))
        .arg(1 + rng.bounded(12), 2, 10, QLatin1Char('0'))
        .arg(1990 + rng.bounded(35));
}

// A new film numbered i + 1, on the medium four films share, with a title
// of one to four words: the start both fillers have in common.
inline TMovie *addTitledFilm(TMovieList &list, int i, QRandomGenerator &rng, const Words &w)
{
    TMovie *m = list.AddNew();
    m->Nummer = i + 1;
    m->SetMedienLabel(u"DVD-%1"_qs.arg(i / 4 + 1, 5, 10, QLatin1Char('0')));
    const int titleWords = 1 + int(rng.bounded(4));
    QStringList title;
    for (int k = 0; k < titleWords; ++k)
        title << ((k % 2 == 0) ? pick(rng, w.nouns) : pick(rng, w.fill));
    m->SetTitel(title.join(u' '));
    return m;
}

// Fills list with count films (numbers 1..count). pictureEvery: one film in
// that many gets a stored cover (0: none).
inline void Fill(TMovieList &list, int count, int pictureEvery = 10, quint32 seed = 2024)
{
    QRandomGenerator rng(seed);
    const Words w;
    list.Properties.OwnerName = u"Hans Müller"_qs;
    list.Properties.OwnerEmail = u"hans.mueller@example.org"_qs;
    list.Properties.OwnerWebsite = u"http://filme.example.org"_qs;
    list.Properties.Description = u"Meine Filmsammlung seit 1998"_qs;
    for (int i = 0; i < count; ++i) {
        TMovie *m = addTitledFilm(list, i, rng, w);
        m->SetOriginalTitel(u"The %1 of %2"_qs.arg(pick(rng, w.nouns), pick(rng, w.nouns)));
        m->SetLand(pick(rng, w.countries));
        m->Jahr = 1950 + int(rng.bounded(75));
        m->Groesse = 700 + int(rng.bounded(8000));
        m->SetCodec(pick(rng, w.codecs));
        m->SetAufloesung(rng.bounded(2) ? u"720x576"_qs : u"1920x1080"_qs);
        m->Disks = 1 + int(rng.bounded(2));
        m->SetSprache(u"Deutsch"_qs);
        m->SetLaenge(u"1:%1:00"_qs.arg(10 + int(rng.bounded(49))));
        m->SetRegie(pick(rng, w.names));
        m->SetDarsteller(names(rng, w, 4 + int(rng.bounded(8))));
        m->SetStand(date(rng));
        m->SetInfo(prose(rng, w, 40 + int(rng.bounded(80))));
        m->SetGenre(pick(rng, w.genres) + u", "_qs + pick(rng, w.genres));
        if (i % 30 == 0) {
            m->SetVerliehenAn(pick(rng, w.names));
            m->SetVerliehenSeit(date(rng));
        } else {
            m->SetVerliehenSeit(u"30.12.1899"_qs);
        }
        m->SetSchonGesehen(rng.bounded(2) ? u"ja"_qs : u"nein"_qs);
        m->SetBildQualitaet(u"gut"_qs);
        m->SetTonQualitaet(u"sehr gut"_qs);
        m->FSK = int(rng.bounded(5)) * 4 + 2;
        m->SetRating(u"%1/10"_qs.arg(rng.bounded(10) + 1));
        m->SetInhalt(prose(rng, w, 500 + int(rng.bounded(1001))));
        m->SetKommentar(prose(rng, w, 50 + int(rng.bounded(250))));
        m->SetStatus(u"vorhanden"_qs);
        if (i % 8 == 0) {
            m->SetSerientitel(pick(rng, w.nouns) + u" – Die Serie"_qs);
            m->Staffelnummer = 1 + int(rng.bounded(6));
            m->SetEpisodentitel(prose(rng, w, 20));
            m->Episodennummer = 1 + int(rng.bounded(24));
        }
        m->SetUntertitel(u"Deutsch, Englisch, Französisch"_qs);
        m->SetSprachen(u"Deutsch, Englisch"_qs);
        m->SetBildformate(u"16:9 anamorph"_qs);
        m->SetTonformate(u"Dolby Digital 5.1, DTS"_qs);
        m->SetExtras(prose(rng, w, 60 + int(rng.bounded(140))));
        m->SetDrehbuch(names(rng, w, 1 + int(rng.bounded(2))));
        m->SetKamera(pick(rng, w.names));
        m->SetStudio(pick(rng, w.studios));
        m->SetVerleih(pick(rng, w.studios));
        m->SetMusik(pick(rng, w.names));
        m->SetWebsite(u"http://www.film-%1.example.com/"_qs.arg(i));
        m->SetEAN(QString::number(4000000000000LL + i));
        m->RegionCode = 2;
        m->SetTerminKino(date(rng));
        m->SetTerminVerkauf(date(rng));
        m->SetTerminVerleih(date(rng));
        m->SetCase(u"Amaray"_qs);
        m->SetAlternativTitel(pick(rng, w.nouns) + u" "_qs + pick(rng, w.nouns));
        m->SetMedientyp(u"DVD"_qs);
        const bool stored = pictureEvery > 0 && i % pictureEvery == 0;
        m->SetCoverVorhanden(stored ? u"ja"_qs : u"nein"_qs);
        if (stored) {
            m->PictureFile = u".jpg"_qs;
            QByteArray cover((30 + int(rng.bounded(51))) * 1024, Qt::Uninitialized);
            // Compressed picture data looks random.
            rng.fillRange(reinterpret_cast<quint32 *>(cover.data()), cover.size() / 4);
            cover[0] = char(0xFF);
            cover[1] = char(0xD8);
            m->Picture = cover;
        }
    }
}

// Fills list with count films as many small catalogues hold them: a title,
// a few names and a two-line content, every other field empty, no covers.
// Per byte of file these are the most films, so the films' own upkeep
// weighs most here.
inline void FillShort(TMovieList &list, int count, quint32 seed = 2025)
{
    QRandomGenerator rng(seed);
    const Words w;
    for (int i = 0; i < count; ++i) {
        TMovie *m = list.AddNew();
        m->Nummer = i + 1;
        m->Jahr = 1950 + int(rng.bounded(75));
        const int titleWords = 1 + int(rng.bounded(4));
        QStringList title;
        for (int k = 0; k < titleWords; ++k)
            title << ((k % 2 == 0) ? pick(rng, w.nouns) : pick(rng, w.fill));
        m->SetTitel(title.join(u' '));
        m->SetRegie(pick(rng, w.names));
        m->SetDarsteller(names(rng, w, 2 + int(rng.bounded(3))));
        m->SetInhalt(prose(rng, w, 100 + int(rng.bounded(60))) + u"\r\n"_qs + prose(rng, w, 100 + int(rng.bounded(60))));
    }
}

// Fills list with count films as a long-kept collection holds them: the
// fields most collectors fill (title, original title, year, country, genre,
// director, a handful of actors, a content of 150 to 650 characters, now and
// then a comment), the technical fields of the medium, and a stored cover of
// 20 to 40 KB in one film out of fifty. Most records are small and a few are
// large, so the reading thread steps over long runs of small records between
// the covers.
inline void FillRealistic(TMovieList &list, int count, quint32 seed = 2026)
{
    QRandomGenerator rng(seed);
    const Words w;
    list.Properties.OwnerName = u"Hans Müller"_qs;
    list.Properties.Description = u"Meine Filmsammlung"_qs;
    for (int i = 0; i < count; ++i) {
        TMovie *m = addTitledFilm(list, i, rng, w);
        if (rng.bounded(2))
            m->SetOriginalTitel(u"The %1 of %2"_qs.arg(pick(rng, w.nouns), pick(rng, w.nouns)));
        m->SetLand(pick(rng, w.countries));
        m->Jahr = 1950 + int(rng.bounded(75));
        m->Groesse = 700 + int(rng.bounded(8000));
        m->SetCodec(pick(rng, w.codecs));
        m->SetSprache(u"Deutsch"_qs);
        m->SetLaenge(u"1:%1:00"_qs.arg(10 + int(rng.bounded(49))));
        m->SetRegie(pick(rng, w.names));
        m->SetDarsteller(names(rng, w, 3 + int(rng.bounded(4))));
        m->SetStand(date(rng));
        m->SetGenre(pick(rng, w.genres));
        m->SetVerliehenSeit(u"30.12.1899"_qs);
        m->FSK = int(rng.bounded(5)) * 4 + 2;
        m->SetInhalt(prose(rng, w, 150 + int(rng.bounded(501))));
        if (i % 5 == 0)
            m->SetKommentar(prose(rng, w, 30 + int(rng.bounded(120))));
        m->SetMedientyp(u"DVD"_qs);
        const bool stored = i % 50 == 0;
        m->SetCoverVorhanden(stored ? u"ja"_qs : u"nein"_qs);
        if (stored) {
            m->PictureFile = u".jpg"_qs;
            QByteArray cover((20 + int(rng.bounded(21))) * 1024, Qt::Uninitialized);
            rng.fillRange(reinterpret_cast<quint32 *>(cover.data()), cover.size() / 4);
            cover[0] = char(0xFF);
            cover[1] = char(0xD8);
            m->Picture = cover;
        }
    }
}

} // namespace BenchCatalogue
