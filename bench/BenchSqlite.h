#pragma once
// The same rows in SQLite, for the benchmarks' comparisons: one table with a
// text column per field of the record, no index, in a file database.
#include "varcanto_core.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <sqlite3.h>

struct SqliteColumn {
    const char *name;
    int offset;
    int capacity;
};

template <class Record, std::size_t N>
QList<SqliteColumn> SqliteColumnsOf(const std::array<FieldSpec<Record>, N> &fields)
{
    QList<SqliteColumn> columns;
    for (const auto &f : fields)
        columns.append({f.name, f.offset, f.capacity});
    return columns;
}

// Copies every record of the archive into table of a fresh database file.
void CopyIntoSqlite(const QString &archive, const CardLayout &layout, const QList<SqliteColumn> &columns,
                    const char *table, const QString &database);
// Copies database into copy and runs each statement on the copy (the
// indexes a program built on SQLite would keep).
void CopySqlite(const QString &database, const QString &copy, const QList<QByteArray> &statements);
// Puts the record (raw bytes) into table as row rowid, replacing the row
// there, as a program built on SQLite would save a card.
void SqliteStoreRow(sqlite3 *db, const char *table, const QList<SqliteColumn> &columns, qint64 rowid,
                    const char *record);
// Opens the database for writing; stops the benchmark on failure.
sqlite3 *OpenSqliteForWriting(const QString &database);
// Opens the database read-only; stops the benchmark on failure.
sqlite3 *OpenSqlite(const QString &database);
// Stops the benchmark with SQLite's message.
[[noreturn]] void SqliteFailed(sqlite3 *db, const char *what);

// Runs a query on a fresh connection, as the program opens its archive
// afresh for every list, and reads every row as a program built on SQLite
// would: each column's text copied out. like, when given, is bound to ?1.
// Returns the rows read.
int SqliteRows(const QString &database, const QByteArray &sql, const QByteArray &like = {});
