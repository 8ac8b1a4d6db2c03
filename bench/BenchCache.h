#pragma once
// The rows of the workstation's cache of the archives: every list, search,
// the recall and the statistics, with the page cache warm and (when
// coldPageCache) cold, (a) with no cache yet, (b) with a current
// cache, (c) after another workstation (a process of its own) appended 100
// cards and rewrote 100 with their history, each with the bytes it read from
// the archives and their histories, beside SQLite with indexes on the entry
// and exit dates on the same rows and a raw read of the archive; then the
// same through the read seam slowed to a LAN share (100 MB/s, 0.5 ms a
// request), with (d) the first list after a start of the program, served by
// the cache file kept on the workstation's own disk.
#include "BenchTable.h"

#include <QString>
#include <QStringList>
#include <functional>

struct CacheOperation {
    QString name;
    std::function<int()> ours;   // the rows (lines, counts) it gives
    std::function<int()> sqlite; // SQLite's query on the same rows
    QStringList archives;        // what it reads
    bool goals = false;          // a daily list, a search or the recall: the cache's goals apply
    bool dailyList = false;      // the goal on a share applies
};

struct CacheBenchFiles {
    QString folder;
    QString year, fleet;     // the archives the other workstation writes
    QString yearDb, fleetDb; // the SQLite copies it writes the same rows into
    QStringList coldFiles;   // whose pages are dropped for a cold page cache
};

void CacheRows(BenchTable &table, const CacheBenchFiles &files, const QList<CacheOperation> &operations,
               bool coldPageCache);

// The other workstation, in a process of its own:
//   --changes year yearDb fleet fleetDb seed
// appends 100 cards to each archive and rewrites 100 stored ones, each with
// its history entry as the program saves, and the same rows in SQLite.
int WriteOtherWorkstationChanges(const QStringList &arguments);
