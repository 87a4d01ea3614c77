#pragma once
#include "core/TMovie.h"

#include <QList>

class CatalogSource;

// Makes the films of a catalogue's records on several threads and appends
// them in file order.
//
// The reading thread reads the file window by window and only finds where
// each record ends, hopping over the counts; runs of records of about
// ChunkBytes go to a pool of one thread per core (at most 8), each run
// decoded into its own films, and the reading thread appends the runs in
// order as they finish. While it waits for a run no thread has begun, it
// decodes that run itself, so a busy machine is never slower than one
// thread. Memory stays bounded: the runs in flight hold at most a few
// windows of the file beside the films already made.
//
// The outcome is the one reading record by record gives: a record cut short
// ends the catalogue, and so does one that does not fit in memory on
// whichever thread it is made; every film before it stays.
class RecordBatchLoader
{
public:
    // Appends the films of the records that follow in source to films and
    // answers the bytes left unread, from the first record not appended to
    // the end of the data. Throws CatalogReadError as the source does, after
    // every thread has let go of the source's bytes; films may then hold
    // part of the records.
    //
    // From arenaFrom bytes on, the films and their texts go into one
    // MovieArena for the load; smaller catalogues gain nothing from it.
    static qint64 Load(CatalogSource &source, QList<TMoviePtr> &films, qint64 arenaFrom = ArenaFrom);

    // Threads that make films besides the reading thread.
    static int Threads();

    // The reading thread sets the pace, and handing a run to the pool costs
    // it a thread wake-up, tens of microseconds on a virtual machine: runs
    // of two megabytes keep that well below a tenth of its time.
    static constexpr qsizetype ChunkBytes = 2 * 1024 * 1024;

    // A 2 MB page's worth of films and more.
    static constexpr qint64 ArenaFrom = 4 << 20;
};
