/*
 * Measures the workstation's cache of the archives against a walk with no cache, a raw read and
 * SQLite, and adds the figures as rows of a BenchTable. CacheRows drives the run: it points the
 * cache at a local folder, lets another process make a day of saves, then runs localRows for each
 * operation with the page cache warm and, if allowed, cold. It adds one memory row and then the
 * shareRows for each operation over slowed reads. Each row comes from timed, which keeps the
 * fastest run with the bytes it read. g_files and g_seed are shared with the child process started
 * by otherWorkstationSaves, which runs WriteOtherWorkstationChanges.
 */
#include "BenchCache.h"

#include "BenchSqlite.h"
#include "BenchSupport.h"

#include "varcanto_core.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <cstdio>

namespace {
// Each figure is the fastest of this many runs; the share's cold and walk figures use a single
// run, since slowed reads take long.
constexpr int Runs = 3;
// Cards each batch of the other workstation appends to each archive, and the count shown in the
// row names.
constexpr int Appended = 100;
// Stored cards each batch rewrites; the picks can repeat, so fewer distinct cards may change.
constexpr int Rewritten = 100;
// A gigabit share as a workstation sees it.
constexpr double ShareBytesPerSecond = 100e6;
// Delay the slowed read seam adds to each request, beside the byte rate above.
constexpr std::chrono::microseconds ShareRequest{500};

// Set by CacheRows before any call to otherWorkstationSaves, which reads the four paths from it;
// null until then.
const CacheBenchFiles *g_files = nullptr;
// Incremented before each child process, so every batch of saves gets its own seed and picks
// different cards to rewrite.
int g_seed = 0;

// The other workstation's 100 + 100 saves, in a process of its own.
void otherWorkstationSaves()
{
    // Runs this same executable with --changes, so the writes come from a separate process as they
    // would from another workstation, and the cache must notice them through the files alone.
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--changes"), g_files->year, g_files->yearDb, g_files->fleet, g_files->fleetDb,
                   QString::number(++g_seed)});
    // Waits with no timeout; a crash or any nonzero exit (2 for bad arguments, 1 for an IoError)
    // stops the whole benchmark, since later rows would compare different data.
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "the other workstation's saves failed: %s\n", process.readAllStandardError().constData());
        std::exit(1);
    }
}

// Sums what the read seam counted for each archive since the last FolderMeasures::ResetReads,
// which timed calls just before each run.
qint64 bytesRead(const QStringList &archives)
{
    qint64 bytes = 0;
    for (const QString &a : archives)
        bytes += FolderMeasures::BytesReadOf(a);
    return bytes;
}

// The archives' sizes on disk now, after any appends, used as the reference for the bytes-read
// rows.
qint64 archiveBytes(const QStringList &archives)
{
    qint64 bytes = 0;
    for (const QString &a : archives)
        bytes += QFile(a).size();
    return bytes;
}

// seconds starts at 1e9 so the first measured run always replaces it; a Timing that was never
// measured still reports 1e9 s.
struct Timing {
    double seconds = 1e9;
    qint64 bytes = 0;
    int rows = 0;
};

// The fastest of runs timings of run, each after prepare (not timed) and
// with the page cache dropped when cold; the bytes it read from the
// archives and their histories.
Timing timed(int runs, const CacheOperation &op, const std::function<void()> &prepare, const std::function<int()> &run)
{
    // Only the fastest run's bytes and rows are kept, so the three fields always describe the same
    // run.
    Timing best;
    for (int i = 0; i < runs; ++i) {
        // prepare runs before the page cache is dropped and before the read counters are reset, so
        // neither its time nor its reads count.
        prepare();
        // Does nothing unless SetColdCache turned cold mode on.
        DropPageCache();
        FolderMeasures::ResetReads();
        QElapsedTimer t;
        t.start();
        const int rows = run();
        const double seconds = Seconds(t);
        if (seconds < best.seconds) {
            best.seconds = seconds;
            best.bytes = bytesRead(op.archives);
            best.rows = rows;
        }
    }
    return best;
}

// Stops the benchmark when the program and SQLite counted different rows, since a timing
// comparison on different results would mean nothing.
void sameRows(const QString &what, int ours, int theirs)
{
    if (ours == theirs)
        return;
    std::fprintf(stderr, "%s: the program found %d, SQLite %d\n", qPrintable(what), ours, theirs);
    std::exit(1);
}

// What the cache holds in memory, and the files it keeps, let go.
void noCache(const CacheBenchFiles &files)
{
    // Clears both the cache in memory and its files in the local folder set by CacheRows, so the
    // next run starts with no cache at all.
    FolderMeasures::ForgetCache();
    QDir(files.folder + QStringLiteral("/cache-locale")).removeRecursively();
}

// Switches from kB to MB at one million bytes; for example 2 500 000 bytes gives "2.5 MB read" and
// 12 345 gives "12.3 kB read".
QString readText(qint64 bytes)
{
    return bytes < 1000000 ? QStringLiteral("%1 kB read").arg(double(bytes) / 1e3, 0, 'f', 1)
                           : QStringLiteral("%1 MB read").arg(double(bytes) / 1e6, 0, 'f', 1);
}

// The raw read of the archives through the read seam (slowed on a share).
double rawRead(int runs, const QStringList &archives)
{
    // Uses Best rather than timed, so no bytes are counted; each run drops the page cache first
    // when cold mode is on.
    return Best(runs, [&] {
        for (const QString &a : archives)
            FolderMeasures::ReadThrough(a);
    });
}

BenchRow bytesRow(const QString &cache, const QString &operation, const Timing &t, const CacheOperation &op)
{
    // The ratio is bytes read over the archives' size; for operations with goals, it must stay at
    // or below 0.01, i.e. 1% of the archive per list.
    BenchRow r =
        MakeBenchRow(cache, operation + QStringLiteral(": bytes read"), double(t.bytes),
                     {{QStringLiteral("the archive"), double(archiveBytes(op.archives))}}, op.goals ? 0.01 : 0);
    r.unit = BenchRow::Unit::Bytes;
    return r;
}

void localRows(BenchTable &table, const CacheBenchFiles &files, const CacheOperation &op, const QString &cache)
{
    // The prepare step for runs that need nothing done before them.
    const auto nothing = [] {};
    // Today's figure: the walk of the archive, no cache at all.
    FolderMeasures::SetCacheEnabled(false);
    // The reference row (a) is compared with: the same operation with the cache turned off, so
    // every run walks the archive.
    const Timing walk = timed(Runs, op, nothing, op.ours);
    FolderMeasures::SetCacheEnabled(true);
    const double raw = rawRead(Runs, op.archives);

    // Clears the cache before every run, so each of the three runs builds it from nothing; the
    // goal is at most 1.1 times the walk without a cache.
    const Timing cold = timed(
        Runs, op, [&] { noCache(files); }, op.ours);
    table.Add(MakeBenchRow(
        cache,
        QStringLiteral("%1, (a) no cache yet (%2 rows, %3)").arg(op.name).arg(cold.rows).arg(readText(cold.bytes)),
        cold.seconds, {{QStringLiteral("walk without a cache"), walk.seconds}, {QStringLiteral("raw read"), raw}},
        1.1));

    // One untimed run builds the cache, so the runs in (b) all find it current.
    op.ours();
    const Timing current = timed(Runs, op, nothing, op.ours);
    const Timing sqliteNow = timed(Runs, op, nothing, op.sqlite);
    // The ratio goal 1.5 is taken against SQLite with the dates indexed, the first comparison, and
    // only for operations with goals.
    sameRows(op.name, current.rows, sqliteNow.rows);
    const QString currentName = QStringLiteral("%1, (b) current cache").arg(op.name);
    table.Add(MakeBenchRow(
        cache, QStringLiteral("%1 (%2 rows, %3)").arg(currentName).arg(current.rows).arg(readText(current.bytes)),
        current.seconds,
        {{QStringLiteral("SQLite, dates indexed"), sqliteNow.seconds}, {QStringLiteral("raw read"), raw}},
        op.goals ? 1.5 : 0));
    table.Add(bytesRow(cache, currentName, current, op));

    // Each run after the other workstation's 200 saves, the cache current
    // before them; SQLite got the same rows.
    Timing changed, sqliteChanged;
    // Each pass first brings the cache up to date, then has the other process add 200 saves, then
    // times one run of each side, so every timed run has exactly one batch to catch up on.
    for (int i = 0; i < Runs; ++i) {
        op.ours();
        otherWorkstationSaves();
        const Timing ours = timed(1, op, nothing, op.ours);
        const Timing theirs = timed(1, op, nothing, op.sqlite);
        sameRows(op.name, ours.rows, theirs.rows);
        // Copies the whole Timing, so the bytes and rows shown come from the fastest run; SQLite
        // keeps only its own fastest seconds.
        if (ours.seconds < changed.seconds)
            changed = ours;
        sqliteChanged.seconds = std::min(sqliteChanged.seconds, theirs.seconds);
    }
    // The name is kept apart so the bytes row below shares it.
    const QString changedName = QStringLiteral("%1, (c) after %2 cards appended and %3 rewritten elsewhere")
                                    .arg(op.name)
                                    .arg(Appended)
                                    .arg(Rewritten);
    table.Add(MakeBenchRow(
        cache, QStringLiteral("%1 (%2 rows, %3)").arg(changedName).arg(changed.rows).arg(readText(changed.bytes)),
        changed.seconds,
        {{QStringLiteral("SQLite, dates indexed, same rows"), sqliteChanged.seconds},
         {QStringLiteral("raw read"), raw}},
        op.goals ? 1.5 : 0));
    table.Add(bytesRow(cache, changedName, changed, op));
}

void shareRows(BenchTable &table, const CacheBenchFiles &files, const CacheOperation &op)
{
    const QString cache = QStringLiteral("share");
    const auto nothing = [] {};
    // From here until the end of this function every read through the seam is slowed to the
    // share's rate and latency, the raw read included.
    FolderMeasures::SlowReads(ShareBytesPerSecond, ShareRequest);
    FolderMeasures::SetCacheEnabled(false);
    // Single runs for the walk and the cold cache, which read the whole archive at share speed.
    const Timing walk = timed(1, op, nothing, op.ours);
    FolderMeasures::SetCacheEnabled(true);
    const double raw = rawRead(1, op.archives);

    const Timing cold = timed(
        1, op, [&] { noCache(files); }, op.ours);
    // On a share the row names show only the bytes read, with no row count and no SQLite
    // comparison; the goal for (a) is still at most 1.1 times the walk.
    table.Add(MakeBenchRow(
        cache, QStringLiteral("%1, (a) no cache yet (%2)").arg(op.name, readText(cold.bytes)), cold.seconds,
        {{QStringLiteral("walk without a cache"), walk.seconds}, {QStringLiteral("raw read"), raw}}, 1.1));

    // Builds the cache untimed, as in the local rows, before the three timed runs with a current
    // cache.
    op.ours();
    const Timing current = timed(Runs, op, nothing, op.ours);
    table.Add(MakeBenchRow(
        cache, QStringLiteral("%1, (b) current cache (%2)").arg(op.name, readText(current.bytes)), current.seconds,
        {{QStringLiteral("walk without a cache"), walk.seconds}, {QStringLiteral("raw read"), raw}}));

    Timing changed;
    // Each pass updates the cache, lets the other process save, then times one run; the fastest is
    // kept.
    for (int i = 0; i < Runs; ++i) {
        op.ours();
        otherWorkstationSaves();
        const Timing t = timed(1, op, nothing, op.ours);
        if (t.seconds < changed.seconds)
            changed = t;
    }
    BenchRow r = MakeBenchRow(
        cache,
        QStringLiteral("%1, (c) after %2 cards appended and %3 rewritten elsewhere (%4)")
            .arg(op.name)
            .arg(Appended)
            .arg(Rewritten)
            .arg(readText(changed.bytes)),
        changed.seconds, {{QStringLiteral("walk without a cache"), walk.seconds}, {QStringLiteral("raw read"), raw}});
    // Only the daily list has a goal here: at most 0.2 s after the other workstation's saves, with
    // no ratio goal.
    if (op.dailyList)
        r.absoluteGoal = 0.2;
    table.Add(r);

    // The first list after the program started again: the cache file kept
    // on the workstation's disk when it ended, and the 200 saves made since.
    op.ours();
    // Update the cache first, then have it kept on disk, so the forgotten in-memory cache can be
    // rebuilt from that file in the run below.
    FolderMeasures::KeepCache();
    const Timing started = timed(
        1, op,
        [&] {
            // Both steps are in prepare, so neither the loss of the in-memory cache nor the other
            // process's saves is timed; only the first list that reads the kept file and then the
            // changes is.
            FolderMeasures::ForgetCache();
            otherWorkstationSaves();
        },
        op.ours);
    table.Add(MakeBenchRow(
        cache,
        QStringLiteral("%1, (d) first after a start: the cache file, then %2 + %3 saves made since (%4)")
            .arg(op.name)
            .arg(Appended)
            .arg(Rewritten)
            .arg(readText(started.bytes)),
        started.seconds, {{QStringLiteral("walk without a cache"), walk.seconds}, {QStringLiteral("raw read"), raw}}));
    // Clears the slowing with a zero rate and no latency once every share row has been added.
    FolderMeasures::SlowReads(0, {});
}

// One register card or fleet vehicle of the other workstation.
template <class Record, std::size_t N>
void saves(const QString &archive, const QString &database, const char *table,
           const std::array<FieldSpec<Record>, N> &fields, QRandomGenerator &rng,
           const std::function<Record(int)> &newCard, const std::function<void(Record &, int)> &change)
{
    // All 200 SQLite writes of one archive go in a single transaction, as one batch of saves.
    sqlite3 *db = OpenSqliteForWriting(database);
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        SqliteFailed(db, "BEGIN");
    const QList<SqliteColumn> columns = SqliteColumnsOf(fields);
    for (int i = 0; i < Appended; ++i) {
        const QByteArray bytes = newCard(i).toBytes();
        // Card number 0 asks for a new card; the number it returns becomes the SQLite rowid, so
        // both stores hold the card under the same number.
        const int number = WriteCardWithHistory(archive, Record::Size, 0, bytes);
        SqliteStoreRow(db, table, columns, number, bytes.constData());
    }
    // Counted after the appends, so a rewrite can also pick one of the cards just added.
    const int count = CardArchive<Record>(archive).Count();
    for (int i = 0; i < Rewritten; ++i) {
        // Card numbers start at 1, so bounded(count) gives 0 to count−1 and the pick ranges from 1
        // to count.
        const int number = 1 + int(rng.bounded(count));
        // The stored card is read, changed and written back with its history, then replaces the
        // SQLite row with the same number.
        Record card = CardArchive<Record>(archive).Read(number);
        change(card, i);
        const QByteArray bytes = card.toBytes();
        WriteCardWithHistory(archive, Record::Size, number, bytes);
        SqliteStoreRow(db, table, columns, number, bytes.constData());
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        SqliteFailed(db, "COMMIT");
    sqlite3_close(db);
}
} // namespace

// Order matters: the local cache folder and the day's histories are set up before any row, and
// cold mode must be off before the share rows.
void CacheRows(BenchTable &table, const CacheBenchFiles &files, const QList<CacheOperation> &operations,
               bool coldPageCache)
{
    g_files = &files;
    // Cold runs also drop the pages of each archive's history file, since the cache reads those
    // too.
    QStringList cold = files.coldFiles;
    for (const CacheOperation &op : operations)
        for (const QString &a : op.archives)
            cold << FolderMeasures::HistoryFileOf(a);
    SetLocalCacheFolder(files.folder + QStringLiteral("/cache-locale"));
    // Histories as a day of saves leaves them.
    QFile::remove(FolderMeasures::HistoryFileOf(files.year));
    QFile::remove(FolderMeasures::HistoryFileOf(files.fleet));
    otherWorkstationSaves();

    // The page cache warm (a folder of this workstation), then, where the
    // machine lets it be dropped, cold.
    for (const bool dropped : {false, true}) {
        // Stops before the cold pass when coldPageCache is false, so only warm rows are added.
        if (dropped && !coldPageCache)
            break;
        SetColdCache(dropped, cold);
        for (const CacheOperation &op : operations)
            localRows(table, files, op, dropped ? QStringLiteral("cold") : QStringLiteral("warm"));
    }
    // The memory row is measured after a cache built from nothing by the first operation, against
    // the size of the year archive.
    noCache(files);
    operations.first().ours();
    // An empty cache column, since memory is not a warm or cold figure.
    BenchRow memory = MakeBenchRow(
        QString(),
        QStringLiteral("memory held by the cache of the year's %1 cards").arg(YearArchive::At(files.year).Count()),
        double(FolderMeasures::CacheHeldBytes()), {{QStringLiteral("the archive"), double(QFile(files.year).size())}});
    memory.unit = BenchRow::Unit::Bytes;
    table.Add(memory);

    // The share rows run with the page cache warm.
    SetColdCache(false);
    for (const CacheOperation &op : operations)
        shareRows(table, files, op);
    noCache(files);
    // The cache files of the local folder are removed, then the folder setting is cleared.
    SetLocalCacheFolder(QString());
}

// Returns 2 when there are not six arguments: the flag, the year archive and its database, the
// fleet archive and its database, and the seed.
int WriteOtherWorkstationChanges(const QStringList &arguments)
{
    if (arguments.size() != 6)
        return 2;
    // The same seed always gives the same cards to rewrite.
    QRandomGenerator rng(quint32(arguments[5].toUInt()));
    // Every new card and every exit set by a rewrite gets this one day.
    const QString today = QStringLiteral("15/06/2021");
    try {
        saves<VisitRecord>(
            arguments[1], arguments[2], "visite", VisitFields, rng,
            [&](int i) {
                VisitRecord c;
                c.DataEnt = today;
                // Minutes from 10 to 59, so the time stays a valid two-digit clock time.
                c.OraEnt = QStringLiteral("10:%1").arg(10 + i % 50);
                c.OperatoreEnt = QStringLiteral("Portineria 2");
                c.Veicolo = QStringLiteral("Iveco Daily");
                // Plates from GG100HH to GG199HH, one for each appended card.
                c.Targa = QStringLiteral("GG%1HH").arg(100 + i);
                c.Conduttore = QStringLiteral("Luca Verdi");
                c.Merce = QStringLiteral("Ricambi per manutenzione");
                // Odd-numbered cards are saved with an exit; even ones are still inside.
                if (i % 2) {
                    c.DataUsc = today;
                    c.OraUsc = QStringLiteral("12:%1").arg(10 + i % 50);
                }
                return c;
            },
            [&](VisitRecord &c, int i) {
                // Switches the exit: a card with no exit date gets today and 18:30, and one with
                // an exit loses both, since the time is chosen from the date just set.
                c.DataUsc = c.DataUsc.isEmpty() ? today : QString();
                c.OraUsc = c.DataUsc.isEmpty() ? QString() : QStringLiteral("18:30");
                c.Note = QStringLiteral("Aggiornata dalla portineria 2 (%1)").arg(i);
            });
        // The fleet batch runs after the visits with the same generator, so its picks follow from
        // where the visits left it.
        saves<VehicleRecord>(
            arguments[3], arguments[4], "flotta", VehicleFields, rng,
            [&](int i) {
                VehicleRecord v;
                v.Veicolo = QStringLiteral("Autocarro");
                v.Marca = i % 2 ? QStringLiteral("FIAT") : QStringLiteral("Iveco");
                v.Modello = QStringLiteral("Ducato");
                v.Targa = QStringLiteral("FL%1ZZ").arg(100 + i);
                v.Conducente = QStringLiteral("Paolo Ricci");
                // Two of every three new vehicles are available: every i not divisible by 3.
                v.Disponibile = i % 3 ? QStringLiteral("Sì") : QStringLiteral("No");
                return v;
            },
            [&](VehicleRecord &v, int i) {
                // A rewrite switches the vehicle's availability each time, so a vehicle picked
                // twice ends as it began apart from the note.
                v.Disponibile = v.Disponibile == QStringLiteral("Sì") ? QStringLiteral("No") : QStringLiteral("Sì");
                v.Note = QStringLiteral("Revisione %1").arg(i);
            });
    } catch (const IoError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
