/*
 * Fixed-size records in one file. Reads are served from a cached block of up to 256 records,
 * refreshed when the position leaves it. Every change goes through writeAt under the archive's
 * named lock: it skips identical bytes, calls the intent hook, and saves a partial loose tail to a
 * side file. It then writes and flushes, calls the journal hook, and undoes the write when a write
 * or the journal fails. Writes and storedCard clear the cache, and reopen clears the known count
 * too. CardFile wraps these calls with card numbers from 1, opening and closing the file for each
 * call.
 */
#include "core/files/RecordFile.h"

#include "core/files/Environment.h"
#include "core/files/FileLock.h"
#include "core/files/FileReads.h"
#include "core/files/FileWrites.h"
#include "core/files/StorageEvents.h"

#include <QFileInfo>
#include <algorithm>
#include "core/files/FolderCatalogue.h"

namespace {
// The most records read() loads at once: with 100-byte records a block is at most 25,600 bytes.
constexpr int BlockRecords = 256;
}

RecordFile::RecordFile(const QString &path, int recordSize, Access access)
    : m_file(path)
    , m_recordSize(recordSize)
{
    if (path.isEmpty())
        throw IoError(QStringLiteral("no archive named"));
    FileReads::Request(path);
    // Only an existing file is opened read-only; a missing one falls through to ReadWrite, which
    // creates an empty archive wherever the folder can be written.
    if (access == Access::Read && m_file.exists()) {
        if (!FileReads::OpenOrdinary(m_file, QIODevice::ReadOnly | QIODevice::Unbuffered))
            fail(QStringLiteral("cannot open"));
        return;
    }
    // ReadWrite creates a missing file and never truncates an existing one.
    if (FileReads::OpenOrdinary(m_file, QIODevice::ReadWrite | QIODevice::Unbuffered))
        return;
    // A folder that can be read but not written (a read-only share) and has
    // no such archive: there is nothing to read, which is an empty archive.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    // Here the file stays closed, so count() gives 0 and read() fails.
    if (access == Access::Read && folder.isDir() && folder.isReadable() && folder.isExecutable() && !m_file.exists()) {
        m_file.unsetError();
        return;
    }
    fail(QStringLiteral("cannot open"));
}

RecordFile::~RecordFile()
{
    if (m_file.isOpen())
        m_file.close();
}

void RecordFile::fail(const QString &what) const
{
    throw IoError(QStringLiteral("%1 %2: %3").arg(what, m_file.fileName(), m_file.errorString()));
}

int RecordFile::count()
{
    if (m_file.isOpen())
        FileReads::Request(m_file.fileName());
    // The division rounds down: a 1050-byte file of 100-byte records counts 10, and the last 50
    // bytes are the loose tail.
    m_knownCount = m_file.isOpen() ? int(m_file.size() / m_recordSize) : 0;
    return m_knownCount;
}

void RecordFile::seek(int index)
{
    // The block cache is kept, because read() compares m_position against the block's range before
    // using it.
    if (index < 0 || !m_file.seek(qint64(index) * m_recordSize))
        fail(QStringLiteral("cannot seek in"));
    m_position = index;
}

QByteArray RecordFile::read()
{
    if (m_position < m_blockFirst || m_position >= m_blockFirst + m_blockRecords) {
        // The count is refreshed only past the last known record, so records appended since then
        // are seen.
        if (m_position >= m_knownCount)
            count();
        // Loads from the position to the known end, between 1 and 256 records: known count 1000 at
        // position 900 loads 100.
        const int wanted = std::clamp(m_knownCount - m_position, 1, BlockRecords);
        if (!m_file.seek(qint64(m_position) * m_recordSize))
            fail(QStringLiteral("cannot seek in"));
        m_block.resize(qint64(wanted) * m_recordSize);
        m_block.resize(std::max<qint64>(FileReads::Read(m_file, m_block.data(), m_block.size()), 0));
        m_blockFirst = m_position;
        // A short read keeps only the whole records read; the division drops a partial last one,
        // and none at all is a failure.
        m_blockRecords = int(m_block.size() / m_recordSize);
        if (m_blockRecords == 0) {
            m_block.clear();
            fail(QStringLiteral("short read of a record in"));
        }
    }
    // With the block starting at 900, position 905 and 100-byte records, the record is bytes 500
    // to 599 of the block.
    const QByteArray record = m_block.mid(qint64(m_position - m_blockFirst) * m_recordSize, m_recordSize);
    ++m_position;
    return record;
}

void RecordFile::writeAt(qint64 index, const QByteArray &record)
{
    if (record.size() != m_recordSize)
        throw IoError(QStringLiteral("record of %1 bytes for %2").arg(record.size()).arg(m_file.fileName()));
    // The cached block and the note of a previous kept tail are dropped, since this write may
    // change what they describe.
    m_blockRecords = 0;
    m_keptTail.clear();
    m_block.clear();
    // What the write replaces, so that a write failing part-way (a full disk,
    // a share gone) is undone: a replaced card gets its old bytes back, an
    // appended one is cut off again, and no card is left half-written.
    const qint64 sizeBefore = m_file.size();
    const qint64 at = index * m_recordSize;
    // The stamp is taken only when a hook will receive it.
    const FileStamp stampBefore = m_journal || m_intent ? StampOf(m_file) : FileStamp();
    QByteArray before;
    // before ends up as the stored whole record, a shorter loose tail, or empty when the write
    // lands exactly at the end.
    if (at < sizeBefore) {
        if (!m_file.seek(at))
            fail(QStringLiteral("cannot seek in"));
        before.resize(std::min<qint64>(m_recordSize, sizeBefore - at));
        before.resize(std::max<qint64>(FileReads::Read(m_file, before.data(), before.size()), 0));
        if (before.size() != std::min<qint64>(m_recordSize, sizeBefore - at))
            fail(QStringLiteral("short read of a record in"));
    }
    // A card written again as it stands (Salva pressed twice) changes no
    // byte: nothing is written and nothing entered in the journal.
    if (before == record) {
        m_position = int(index) + 1;
        // m_keptTail was already cleared above, so tellKeptTail reports nothing for this call.
        m_keptTailBytes = 0;
        return;
    }
    // The hook receives the old record only when a whole one is stored, and a reader of stored
    // cards that works on this same handle.
    if (m_intent)
        m_intent(int(index), before.size() == m_recordSize ? before : QByteArray(), stampBefore,
                 [this](int card) { return storedCard(card); });
    // The record goes over a loose tail (a save cut short by an older copy
    // of the program, a damaged copy): those bytes are kept first.
    QString keptTail;
    // For 100-byte records in a 1050-byte file, an append at index 10 would overwrite the 50 loose
    // bytes at 1000; they are saved to a side file first.
    if (!before.isEmpty() && before.size() < m_recordSize)
        keptTail = keepTail(before);
    if (!m_file.seek(at))
        fail(QStringLiteral("cannot seek in"));
    if (!FileWrites::Write(m_file, record) || !FileWrites::Flush(m_file)) {
        // Whether the disk was full, and the error text, are taken before undoWrite, whose own
        // file calls and unsetError would lose them.
        const bool full = FileWrites::OutOfSpace();
        const QString reason = m_file.errorString();
        undoWrite(sizeBefore, at, before);
        const QString what = QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), reason);
        if (full)
            throw DiskFull(what);
        throw IoError(what);
    }
    // When the journal hook throws, the record is undone and the exception passes on, so the file
    // and the journal agree.
    if (m_journal) {
        try {
            m_journal(int(index), before.size() == m_recordSize ? before : QByteArray(), record, stampBefore);
        } catch (...) {
            undoWrite(sizeBefore, at, before);
            throw;
        }
    }
    m_position = int(index) + 1;
    m_keptTail = keptTail;
    m_keptTailBytes = before.size();
}

void RecordFile::undoWrite(qint64 sizeBefore, qint64 at, const QByteArray &before)
{
    // The first step cuts off what an append added; the second puts the old bytes back. A failure
    // while undoing is not reported, and unsetError clears it.
    if (m_file.size() > sizeBefore)
        m_file.resize(sizeBefore);
    if (!before.isEmpty() && m_file.seek(at) && FileWrites::Write(m_file, before))
        FileWrites::Flush(m_file);
    m_file.unsetError();
}

template <class Work> auto RecordFile::underLock(Work work)
{
    return UnderNamedLock(
        m_file, [this] { reopen(); }, work);
}

void RecordFile::withLock(const std::function<void()> &work)
{
    requireWritable();
    underLock(work);
}

void RecordFile::reopen()
{
    // Closing and reopening drops the cached block and the known count, so nothing read before the
    // reopen is reused.
    m_file.close();
    m_block.clear();
    m_blockRecords = 0;
    m_knownCount = 0;
    if (!FileReads::OpenOrdinary(m_file, QIODevice::ReadWrite | QIODevice::Unbuffered))
        fail(QStringLiteral("cannot open"));
}

QString RecordFile::TailFileName(const QString &archive, const QDateTime &when)
{
    return FolderCatalogue::TailPathOf(archive, when);
}

QString RecordFile::keepTail(const QByteArray &tail)
{
    const QString base = TailFileName(m_file.fileName(), CurrentDateTime());
    // Never over another file: a second tail within the same second gets a
    // number of its own.
    for (int n = 1; n < 100; ++n) {
        const QString name = n == 1 ? base : base + QStringLiteral("_%1").arg(n);
        QFile side(name);
        if (!side.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (side.exists())
                continue;
            throw IoError(QStringLiteral("cannot keep the loose tail of %1 in %2: %3")
                              .arg(m_file.fileName(), name, side.errorString()));
        }
        // A side file that could not be written whole is removed before the failure is thrown.
        if (!FileWrites::Write(side, tail) || !FileWrites::Flush(side)) {
            const QString reason = side.errorString();
            side.close();
            side.remove();
            FileWrites::ThrowWriteFailure(
                QStringLiteral("cannot keep the loose tail of %1 in %2: %3").arg(m_file.fileName(), name, reason));
        }
        side.close();
        return name;
    }
    throw IoError(QStringLiteral("no free name to keep the loose tail of %1").arg(m_file.fileName()));
}

void RecordFile::tellKeptTail()
{
    if (!m_keptTail.isEmpty())
        StorageEvents::TellTailKept(m_file.fileName(), m_keptTail, m_keptTailBytes);
}

void RecordFile::write(const QByteArray &record)
{
    requireWritable();
    // Writes at m_position, as left by seek, read or the previous write. The kept tail is reported
    // only after the lock is released.
    underLock([&] { writeAt(m_position, record); });
    tellKeptTail();
}

void RecordFile::requireWritable() const
{
    if (!m_file.isOpen() || !m_file.isWritable())
        throw IoError(QStringLiteral("%1 was opened for reading only").arg(m_file.fileName()));
}

void RecordFile::readExactly(qint64 from, char *into, qint64 bytes, const QString &shortRead)
{
    if (!m_file.seek(from))
        fail(QStringLiteral("cannot seek in"));
    // Reads until every byte has arrived; a read giving 0 or an error fails with shortRead.
    for (qint64 got = 0; got < bytes;) {
        const qint64 n = FileReads::Read(m_file, into + got, bytes - got);
        if (n <= 0)
            fail(shortRead);
        got += n;
    }
}

void RecordFile::readBlock(int first, int records, QByteArray &buffer)
{
    const qint64 bytes = qint64(records) * m_recordSize;
    buffer.resize(bytes);
    if (first < 0)
        fail(QStringLiteral("cannot seek in"));
    readExactly(qint64(first) * m_recordSize, buffer.data(), bytes, QStringLiteral("short read of a record in"));
    m_position = first + records;
}

QByteArray RecordFile::looseTail()
{
    // For a 1050-byte file of 100-byte records the tail is the 50 bytes from offset 1000.
    const qint64 from = qint64(count()) * m_recordSize;
    const qint64 bytes = m_file.isOpen() ? m_file.size() - from : 0;
    if (bytes <= 0)
        return {};
    QByteArray tail(bytes, Qt::Uninitialized);
    readExactly(from, tail.data(), bytes, QStringLiteral("short read of the loose tail of"));
    return tail;
}

bool RecordFile::atEnd()
{
    // While the position is below the known count, the answer comes without asking the file for
    // its size.
    if (m_position < m_knownCount)
        return false;
    return m_position >= count();
}

void RecordFile::close()
{
    if (!m_file.isOpen())
        return;
    // The flush result is kept and its error cleared, so the check after close tells a failed
    // flush from a failed close.
    const bool flushed = m_file.flush();
    m_file.unsetError();
    m_file.close();
    if (!flushed || m_file.error() != QFileDevice::NoError)
        fail(QStringLiteral("cannot close"));
}

int RecordFile::append(const QByteArray &record)
{
    requireWritable();
    // The end is counted while the lock is held, so the index is the true end. With 10 stored
    // records the card goes to index 10, and m_position 11 is its number.
    underLock([&] { writeAt(count(), record); });
    // Told once the lock is given back, so no other workstation waits while
    // the user reads it.
    tellKeptTail();
    return m_position;
}

void RecordFile::rewrite(int index, const QByteArray &record)
{
    requireWritable();
    underLock([&] {
        // The check runs under the lock, so the count includes cards just appended elsewhere.
        checkStored(index);
        writeAt(index, record);
    });
}

bool RecordFile::rewriteIfUnchanged(int index, const std::function<bool(const QByteArray &)> &stillAsLoaded,
                                    const QByteArray &record, QByteArray *current)
{
    requireWritable();
    return underLock([&] {
        checkStored(index);
        seek(index);
        // Clearing the block makes read() load the record from the file as it is stored now, not
        // from the cache.
        m_blockRecords = 0;
        const QByteArray now = read();
        if (current)
            *current = now;
        // When the stored card no longer matches, nothing is written; current holds what is
        // stored, for the caller to compare.
        if (!stillAsLoaded(now))
            return false;
        writeAt(index, record);
        return true;
    });
}

QByteArray RecordFile::storedCard(qint64 index)
{
    // Read on the file already open: on POSIX, closing another handle of
    // the archive would let go of the lock this process holds on it.
    QByteArray record;
    // Only a whole stored record is read: index 9 of 100-byte records needs 1000 bytes, else the
    // result is empty.
    if (index < 0 || (index + 1) * m_recordSize > m_file.size())
        return record;
    // The cache is dropped because the file position is about to move under it.
    m_blockRecords = 0;
    m_block.clear();
    if (!m_file.seek(index * m_recordSize))
        fail(QStringLiteral("cannot seek in"));
    record.resize(m_recordSize);
    if (FileReads::Read(m_file, record.data(), m_recordSize) != m_recordSize)
        fail(QStringLiteral("short read of a record in"));
    return record;
}

void RecordFile::checkStored(int index)
{
    // Only a card already stored is replaced: a number past the end would
    // leave a gap of blank cards before it.
    if (index < 0 || index >= count())
        throw IoError(QStringLiteral("no record %1 in %2").arg(index).arg(m_file.fileName()));
}

int CardFile::Count(const QString &path, int recordSize)
{
    // A missing archive counts 0 and is created as an empty file where the folder can be written.
    RecordFile archive(path, recordSize, RecordFile::Access::Read);
    const int count = archive.count();
    archive.close();
    return count;
}

QByteArray CardFile::Read(const QString &path, int recordSize, int cardNumber)
{
    RecordFile archive(path, recordSize, RecordFile::Access::Read);
    // Card numbers start at 1, so card n is record index n-1.
    if (cardNumber < 1 || cardNumber > archive.count())
        throw IoError(QStringLiteral("no card %1 in %2").arg(cardNumber).arg(path));
    archive.seek(cardNumber - 1);
    const QByteArray record = archive.read();
    archive.close();
    return record;
}

int CardFile::Append(const QString &path, const QByteArray &record)
{
    // The record size is taken from the record passed in.
    RecordFile archive(path, int(record.size()));
    // Counted under the archive's lock: a card saved at the same moment on
    // another workstation gets another number.
    const int number = archive.append(record);
    archive.close();
    return number;
}

void CardFile::Rewrite(const QString &path, int cardNumber, const QByteArray &record)
{
    RecordFile archive(path, int(record.size()));
    archive.rewrite(cardNumber - 1, record);
    archive.close();
}
