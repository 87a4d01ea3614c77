/*
 * Sums the count, sizes, disks and running times of a movie list and turns them into one German
 * caption line. Of walks the list once, reusing one decode buffer for every length cell, and
 * Caption splits the summed milliseconds into hours, minutes and seconds.
 */
#include "window/grid/GridTotals.h"

#include "core/TMovieList.h"
#include "window/grid/GridText.h"
#include "window/grid/GridValues.h"

namespace {

qint32 wrappingAdd(qint32 a, qint32 b)
{
    // Adding as unsigned makes overflow wrap instead of being undefined for signed values:
    // 2147483647 plus 1 gives -2147483648.
    return qint32(quint32(a) + quint32(b));
}

} // namespace

TGridTotals TGridTotals::Of(const TMovieList &list)
{
    TGridTotals t;
    t.Count = list.Count();
    QString buffer;
    for (const TMoviePtr &movie : list) {
        t.SizeSum = wrappingAdd(t.SizeSum, movie->Groesse);
        t.DiskSum = wrappingAdd(t.DiskSum, movie->Disks);
        const TFieldText length{movie->TextField(fieldLaenge)};
        // A length that cannot be read adds nothing to the total.
        if (const auto ms = GridValues::TryParseDurationMs(GridText::View(length, buffer)))
            t.DurationMs += *ms;
    }
    return t;
}

QString TGridTotals::Caption() const
{
    // Example: 16200000 ms gives 4 h, 30 min and 0 s, printed as 04:30:00; hours of 100 or more
    // print with more digits.
    const qint64 hours = DurationMs / 3600000;
    const qint64 rest = DurationMs % 3600000;
    const int minutes = int(rest / 60000);
    const int seconds = int((rest % 60000) / 1000);
    QString caption = QStringLiteral("Gesamt: %1 Filme   Gesamtgröße: %2 MB   Gesamtdauer: %3:%4:%5 h verteilt auf: %6 Disks")
                          .arg(Count)
                          .arg(SizeSum)
                          .arg(hours, 2, 10, QLatin1Char('0'))
                          .arg(minutes, 2, 10, QLatin1Char('0'))
                          .arg(seconds, 2, 10, QLatin1Char('0'))
                          .arg(DiskSum);
    // The singular is used only for exactly one; a count of 0 keeps the plural.
    if (Count == 1)
        caption.replace(QStringLiteral("Filme"), QStringLiteral("Film"), Qt::CaseInsensitive);
    if (DiskSum == 1)
        caption.replace(QStringLiteral("Disks"), QStringLiteral("Disk"), Qt::CaseInsensitive);
    return caption;
}
