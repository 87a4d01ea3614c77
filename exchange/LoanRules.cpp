/*
 * Keeps a loan as a film's borrower and since-date fields and spreads lending and returning over
 * all films sharing a media label. The borrower's media count treats each label, ignoring case, as
 * one medium and each unlabelled film as its own.
 */
#include "exchange/LoanRules.h"

#include "core/TMovieList.h"

#include <QDate>
#include <QSet>

namespace LoanRules {

QString NoDate() { return QStringLiteral("30.12.1899"); }

QString Today() { return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")); }

QString ShownDate(const TMovie &movie)
{
    const QString since = movie.VerliehenSeit();
    return since == NoDate() ? QString() : since;
}

bool PassesFilter(const TMovie &movie, const QString &number, const QString &label, const QString &title)
{
    if (number.isEmpty() && label.isEmpty() && title.isEmpty())
        return true;
    auto contains = [](const QString &text, const QString &part) {
        return !part.isEmpty() && text.contains(part, Qt::CaseInsensitive);
    };
    return contains(QString::number(movie.Nummer), number) || contains(movie.MedienLabel(), label)
        || contains(movie.Titel(), title) || contains(movie.OriginalTitel(), title)
        || contains(movie.AlternativTitel(), title);
}

int CountLentMedia(const TMovieList &movies, const QString &name)
{
    QSet<QString> labels;
    int unlabelled = 0;
    for (const TMoviePtr &movie : movies) {
        // The borrower name is matched exactly, while labels are folded in case below, so films
        // labelled "DVD1" and "dvd1" lent to the same borrower count as one medium.
        if (!movie->TextField(fieldVerliehenAn).equals(name))
            continue;
        const QString label = movie->MedienLabel();
        if (label.isEmpty())
            ++unlabelled;
        else
            labels.insert(label.toCaseFolded());
    }
    // Example: labels "A", "a" and "B" plus two unlabelled films give 2 distinct labels + 2 = 4.
    return int(labels.size()) + unlabelled;
}

void Lend(TMovieList &movies, TMovie &film, const QString &name, const QString &date)
{
    const QString label = film.MedienLabel();
    film.SetVerliehenAn(name);
    film.SetVerliehenSeit(date);
    // Without a label only film itself is lent; an empty label would otherwise match every
    // unlabelled film in the list.
    if (label.isEmpty())
        return;
    for (const TMoviePtr &movie : movies) {
        if (movie->TextField(fieldMedienLabel).equals(label)) {
            movie->SetVerliehenAn(name);
            movie->SetVerliehenSeit(date);
        }
    }
}

void Return(TMovieList &movies, TMovie &film, const QString &name)
{
    const QString label = film.MedienLabel();
    auto takeBack = [](TMovie &movie) {
        movie.SetVerliehenAn(QString());
        // A returned film gets NoDate rather than empty text, so ShownDate shows an empty cell for
        // it.
        movie.SetVerliehenSeit(NoDate());
    };
    // Film is taken back only from the named borrower; a film lent to someone else keeps its loan,
    // while its label-mates lent to name are still returned.
    if (film.VerliehenAn() == name)
        takeBack(film);
    if (label.isEmpty())
        return;
    for (const TMoviePtr &movie : movies) {
        if (movie->TextField(fieldVerliehenAn).equals(name) && movie->TextField(fieldMedienLabel).equals(label))
            takeBack(*movie);
    }
}

} // namespace LoanRules
