/*
 * Checks TGridTotals, which sums a film list's count, sizes in MB, disks and running time. From
 * these sums it builds a German caption. Of reads the sums from a list. Caption writes the count
 * and the disks in singular or plural, the size, and the duration as hours:minutes:seconds with
 * the hours never wrapped at 24. The tests cover the empty list, parsing of lengths, long
 * durations and 32-bit overflow of the size sum.
 */
#include "core/TMovieList.h"
#include "window/grid/GridTotals.h"

#include <gtest/gtest.h>

namespace {

// The length is given as text and goes through SetLaenge, so the tests also exercise how lengths
// are read.
TMovie *addFilm(TMovieList &list, int size, int disks, const QString &length)
{
    TMovie *m = list.AddNew();
    m->Groesse = size;
    m->Disks = disks;
    m->SetLaenge(length);
    return m;
}

TEST(GridTotals, EmptyCatalogue)
{
    TMovieList list;
    EXPECT_EQ(TGridTotals::Of(list).Caption(),
              QStringLiteral("Gesamt: 0 Filme   Gesamtgröße: 0 MB   Gesamtdauer: 00:00:00 h verteilt auf: 0 Disks"));
}

TEST(GridTotals, OneFilmOneDisk)
{
    TMovieList list;
    // "95" counts as minutes, which gives 01:35:00.
    addFilm(list, 700, 1, "95");
    EXPECT_EQ(TGridTotals::Of(list).Caption(),
              QStringLiteral("Gesamt: 1 Film   Gesamtgröße: 700 MB   Gesamtdauer: 01:35:00 h verteilt auf: 1 Disk"));
}

TEST(GridTotals, LengthsAddUp)
{
    TMovieList list;
    // "1:30:00" (90 minutes) and "120 min" (120) already make the expected 03:30:00, so "1500" and
    // "abc" add no time. The disks sum to 2 + 0 + 0 + 0 = 2.
    addFilm(list, 0, 2, "1:30:00");
    addFilm(list, 0, 0, "120 min");
    addFilm(list, 0, 0, "1500");
    addFilm(list, 0, 0, "abc");
    const auto totals = TGridTotals::Of(list);
    EXPECT_EQ(totals.Caption(),
              QStringLiteral("Gesamt: 4 Filme   Gesamtgröße: 0 MB   Gesamtdauer: 03:30:00 h verteilt auf: 2 Disks"));
}

TEST(GridTotals, HoursAreNotWrapped)
{
    TGridTotals totals;
    totals.Count = 2;
    totals.DurationMs = 30LL * 3600000;
    EXPECT_TRUE(totals.Caption().contains(QStringLiteral("Gesamtdauer: 30:00:00 h")));
    // 123 hours, 4 minutes and 5 seconds in milliseconds print as 123:04:05.
    totals.DurationMs = 123LL * 3600000 + 4 * 60000 + 5000;
    EXPECT_TRUE(totals.Caption().contains(QStringLiteral("Gesamtdauer: 123:04:05 h")));
}

TEST(GridTotals, SumsWrapAround)
{
    TMovieList list;
    // 2147483647 + 1 overflows the 32-bit sum to -2147483648, and the caption prints that value as
    // it stands.
    addFilm(list, 2147483647, 1, "");
    addFilm(list, 1, 0, "");
    const auto totals = TGridTotals::Of(list);
    EXPECT_EQ(totals.SizeSum, qint32(-2147483647 - 1));
    EXPECT_TRUE(totals.Caption().contains(QStringLiteral("Gesamtgröße: -2147483648 MB")));
    EXPECT_TRUE(totals.Caption().endsWith(QStringLiteral("verteilt auf: 1 Disk")));
}

} // namespace
