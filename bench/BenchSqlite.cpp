/*
 * Keeps SQLite copies of the card archives so the benchmarks can time the same rows there.
 * CopyIntoSqlite builds a fresh file with one TEXT column per field, and CopySqlite clones it and
 * runs statements such as index creation on the clone. SqliteStoreRow writes one card under its
 * card number, and SqliteRows times a query by reading every column of every row. All of them
 * share bindRecord to turn a raw record into text parameters. Every failure goes through
 * SqliteFailed, which ends the process.
 */
#include "BenchSqlite.h"

#include "varcanto_core.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

// db may be null when sqlite3_open could not allocate a connection, so an empty message is printed
// then.
void SqliteFailed(sqlite3 *db, const char *what)
{
    std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : "");
    std::exit(1);
}

namespace {
// Binds the text of each column's field of the record, from parameter first on.
void bindRecord(sqlite3_stmt *row, const QList<SqliteColumn> &columns, const char *record, int first)
{
    // Parameters are numbered from first: with first 2 and three columns, the fields bind to 2, 3
    // and 4.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QByteArray text = LoadAnsiField(record + columns[i].offset, columns[i].capacity).toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, needed because text is destroyed at the
        // end of each pass.
        sqlite3_bind_text(row, int(i) + first, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
}

void exec(sqlite3 *db, const QByteArray &sql)
{
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        SqliteFailed(db, sql.constData());
}
} // namespace

void CopyIntoSqlite(const QString &archive, const CardLayout &layout, const QList<SqliteColumn> &columns,
                    const char *table, const QString &database)
{
    // Removes any old file so the table is created in an empty database instead of failing on an
    // existing one.
    QFile::remove(database);
    sqlite3 *db = nullptr;
    if (sqlite3_open(database.toUtf8().constData(), &db) != SQLITE_OK)
        SqliteFailed(db, "open");
    QByteArray create = QByteArray("CREATE TABLE ") + table + " (";
    QByteArray insert = QByteArray("INSERT INTO ") + table + " VALUES (";
    // For columns a and b this builds "CREATE TABLE t (a TEXT, b TEXT" and "INSERT INTO t VALUES
    // (?, ?", closed below.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        create += QByteArray(i ? ", " : "") + columns[i].name + " TEXT";
        insert += i ? ", ?" : "?";
    }
    exec(db, create + ')');
    // One transaction for the whole copy, and one prepared insert reused for every record.
    exec(db, "BEGIN");
    sqlite3_stmt *row = nullptr;
    if (sqlite3_prepare_v2(db, (insert + ')').constData(), -1, &row, nullptr) != SQLITE_OK)
        SqliteFailed(db, "prepare insert");
    CurrentDataSource().Archive(archive, layout)->Scan([&](int, const char *record) {
        bindRecord(row, columns, record, 1);
        if (sqlite3_step(row) != SQLITE_DONE)
            SqliteFailed(db, "insert");
        // Resetting returns the statement to the start so the next record can be bound and
        // stepped; the bindings are replaced by the next bindRecord.
        sqlite3_reset(row);
        // Returns true for every record.
        return true;
    });
    sqlite3_finalize(row);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

void CopySqlite(const QString &database, const QString &copy, const QList<QByteArray> &statements)
{
    // Removes any existing copy first, since QFile::copy does not overwrite an existing file.
    QFile::remove(copy);
    if (!QFile::copy(database, copy)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(database));
        std::exit(1);
    }
    sqlite3 *db = OpenSqliteForWriting(copy);
    for (const QByteArray &sql : statements)
        exec(db, sql);
    sqlite3_close(db);
}

void SqliteStoreRow(sqlite3 *db, const char *table, const QList<SqliteColumn> &columns, qint64 rowid,
                    const char *record)
{
    // The card number goes into rowid, so INSERT OR REPLACE overwrites the row of a rewritten card
    // and adds a row for a new one.
    QByteArray sql = QByteArray("INSERT OR REPLACE INTO ") + table + " (rowid";
    QByteArray values = "?";
    for (const SqliteColumn &c : columns) {
        sql += QByteArray(", ") + c.name;
        values += ", ?";
    }
    sql += ") VALUES (" + values + ')';
    sqlite3_stmt *row = nullptr;
    // Prepared afresh on every call and finalized at the end, as each save is made.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &row, nullptr) != SQLITE_OK)
        SqliteFailed(db, sql.constData());
    sqlite3_bind_int64(row, 1, rowid);
    bindRecord(row, columns, record, 2);
    if (sqlite3_step(row) != SQLITE_DONE)
        SqliteFailed(db, "store a row");
    sqlite3_finalize(row);
}

sqlite3 *OpenSqliteForWriting(const QString &database)
{
    sqlite3 *db = nullptr;
    // sqlite3_open creates the file when it does not exist.
    if (sqlite3_open(database.toUtf8().constData(), &db) != SQLITE_OK)
        SqliteFailed(db, "open");
    return db;
}

sqlite3 *OpenSqlite(const QString &database)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        SqliteFailed(db, "open");
    return db;
}

int SqliteRows(const QString &database, const QByteArray &sql, const QByteArray &like)
{
    sqlite3 *db = OpenSqlite(database);
    sqlite3_stmt *query = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &query, nullptr) != SQLITE_OK)
        SqliteFailed(db, sql.constData());
    // An empty like leaves ?1 unbound, which SQLite treats as NULL.
    if (!like.isEmpty())
        sqlite3_bind_text(query, 1, like.constData(), int(like.size()), SQLITE_TRANSIENT);
    QList<QString> texts;
    int rows = 0;
    // Every column of every row is turned into a QString, so the timing covers the cost of reading
    // the results out and not only of stepping the query.
    while (sqlite3_step(query) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(query); ++c) {
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(query, c));
            texts.append(QString::fromUtf8(text, sqlite3_column_bytes(query, c)));
        }
        ++rows;
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return rows;
}
