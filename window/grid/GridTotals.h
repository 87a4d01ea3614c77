#pragma once
#include <QString>

class TMovieList;

// The totals line over a whole catalogue, shown as the caption of the list
// grid's group box.
struct TGridTotals {
    int Count = 0;
    qint32 SizeSum = 0;      // sum of Groesse, wrapping around on overflow
    qint32 DiskSum = 0;      // sum of Disks, wrapping around on overflow
    qint64 DurationMs = 0;   // sum of the readable lengths

    static TGridTotals Of(const TMovieList &list);

    // "Gesamt: 3 Filme   Gesamtgröße: 2100 MB   Gesamtdauer: 04:30:00 h verteilt
    // auf: 3 Disks", with "Film" for one film and "Disk" for one disk. The
    // hours are not wrapped at 24.
    QString Caption() const;
};
