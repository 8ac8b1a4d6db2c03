#include "core/store/folder/HistoryFile.h"

#include "core/files/FileStamp.h"
#include "core/files/FileWrites.h"
#include "core/files/FolderCatalogue.h"
#include "core/files/IoError.h"
#include "core/files/RecordFile.h"

#include <QFile>
#include <algorithm>

namespace {
constexpr char Tab = '\t';
constexpr qint64 ReadChunk = 1 << 20;

// The text of a line before its last tab (the hash after it).
QByteArrayView textOf(QByteArrayView line)
{
    const qsizetype tab = line.lastIndexOf(Tab);
    return tab < 0 ? QByteArrayView() : line.first(tab);
}

QString hashOf(QByteArrayView line)
{
    const qsizetype tab = line.lastIndexOf(Tab);
    return tab < 0 ? QString() : QString::fromLatin1(line.sliced(tab + 1));
}

// The last line of the history (without its line feed), read from the end,
// and whether the file ends with a line feed.
QByteArray lastLine(QFile &file, bool &endsWithLineFeed)
{
    const qint64 size = file.size();
    endsWithLineFeed = true;
    if (size == 0)
        return QByteArray();
    QByteArray tail;
    qint64 from = size;
    for (;;) {
        const qint64 start = std::max<qint64>(0, from - ReadChunk);
        if (!file.seek(start))
            throw IoError(QStringLiteral("cannot seek in %1: %2").arg(file.fileName(), file.errorString()));
        const QByteArray chunk = file.read(from - start);
        if (chunk.size() != from - start)
            throw IoError(QStringLiteral("short read of %1").arg(file.fileName()));
        tail.prepend(chunk);
        from = start;
        endsWithLineFeed = tail.endsWith('\n');
        const qsizetype end = tail.size() - (endsWithLineFeed ? 1 : 0);
        if (end == 0)
            return QByteArray();
        const qsizetype lf = tail.lastIndexOf('\n', end - 1);
        if (lf >= 0)
            return tail.mid(lf + 1, end - lf - 1);
        if (from == 0)
            return tail.left(end);
    }
}

} // namespace

void CardHistory::Append(const QString &archivePath, HistoryEntry &entry)
{
    QFile file(HistoryPath(archivePath));
    if (!file.open(QIODevice::ReadWrite))
        throw IoError(QStringLiteral("cannot open %1: %2").arg(file.fileName(), file.errorString()));
    const qint64 sizeBefore = file.size();
    bool endsWithLineFeed = true;
    const QByteArray previous = lastLine(file, endsWithLineFeed);
    // A last line cut short (a copy of the file that lost its end) stays as
    // it is; the new entry starts a line of its own and the cut line no
    // longer chains, so it shows as altered.
    QByteArray line = endsWithLineFeed ? QByteArray() : QByteArray("\n");
    line += ChainedLine(entry, previous.isEmpty() ? ChainStart() : hashOf(previous));
    if (!file.seek(sizeBefore) || !FileWrites::Write(file, line) || !FileWrites::Flush(file)) {
        const QString reason = file.errorString();
        const bool full = FileWrites::OutOfSpace();
        file.resize(sizeBefore);
        file.close();
        const QString what = QStringLiteral("cannot write the history %1: %2").arg(file.fileName(), reason);
        if (full)
            throw DiskFull(what);
        throw IoError(what);
    }
    file.close();
}

QString CardHistory::LastHash(const QString &archivePath)
{
    QFile file(HistoryPath(archivePath));
    if (!file.exists())
        return ChainStart();
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("cannot open %1: %2").arg(file.fileName(), file.errorString()));
    bool endsWithLineFeed = true;
    const QByteArray last = lastLine(file, endsWithLineFeed);
    return last.isEmpty() ? ChainStart() : hashOf(last);
}

void CardHistory::Walk(const QString &archivePath, const EntryVisitor &visit)
{
    QFile file(HistoryPath(archivePath));
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("cannot open %1: %2").arg(file.fileName(), file.errorString()));
    QString previousHash = ChainStart();
    int number = 0;
    QByteArray pending;
    const auto handle = [&](QByteArrayView line) {
        HistoryEntry entry;
        const bool parsed = ParseLine(line.toByteArray(), entry);
        const bool chains = parsed && entry.hash == ChainHash(previousHash, textOf(line).toByteArray());
        previousHash = hashOf(line);
        visit(++number, entry, chains);
    };
    for (;;) {
        const QByteArray chunk = file.read(ReadChunk);
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                throw IoError(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
            break;
        }
        pending += chunk;
        qsizetype start = 0;
        for (qsizetype lf = pending.indexOf('\n'); lf >= 0; lf = pending.indexOf('\n', start)) {
            handle(QByteArrayView(pending).sliced(start, lf - start));
            start = lf + 1;
        }
        pending.remove(0, start);
    }
    if (!pending.isEmpty())
        handle(pending);
}

QString HistoryPath(const QString &archivePath)
{
    return FolderCatalogue::HistoryPathOf(archivePath);
}

namespace {
// The archive at archivePath, open for writing, with every card written to
// it entered in its history under the same lock.
//
// A copy of the program that keeps no history (an old one) writes cards
// that no entry names. So that this can be told: once its entry is written,
// the archive's last write is set one second before the history's, and a
// write without history leaves the archive later than (or as late as) its
// history, whatever the file system's clock steps. The next save with
// history finds it so before it writes, and enters it first as an entry of
// its own for the whole archive; a workstation that keeps a cache of the
// archive reads it from there.
void journalInHistory(RecordFile &archive, const QString &archivePath, const CardLayout &layout)
{
    archive.setJournal([archivePath, &layout](int index, const QByteArray &before, const QByteArray &after,
                                                 const FileStamp &archiveBefore) {
        const FileStamp history = StampOf(HistoryPath(archivePath));
        if (history.exists && history.size > 0 && archiveBefore.modified >= history.modified) {
            HistoryEntry unrecorded =
                CardHistory::EntryNow(0, QString::fromLatin1(CardHistory::WrittenWithout), {});
            CardHistory::Append(archivePath, unrecorded);
        }
        HistoryEntry entry =
            CardHistory::EntryNow(index + 1, QString::fromLatin1(before.isEmpty() ? CardHistory::NewCard : CardHistory::ChangedCard),
                                  CardHistory::Changes(layout, before, after));
        CardHistory::Append(archivePath, entry);
        const FileStamp written = StampOf(HistoryPath(archivePath));
        if (written.exists)
            SetModified(archivePath, written.modified - 1000000000);
    });
}
} // namespace

int WriteCardWithHistory(const QString &archivePath, const CardLayout &layout, int cardNumber, const QByteArray &record)
{
    const int recordSize = layout.recordSize;
    if (record.size() != recordSize || recordSize <= 0)
        throw IoError(QStringLiteral("record of %1 bytes for %2").arg(record.size()).arg(archivePath));
    RecordFile archive(archivePath, recordSize);
    journalInHistory(archive, archivePath, layout);
    int number = cardNumber;
    if (cardNumber == 0)
        number = archive.append(record);
    else
        archive.rewrite(cardNumber - 1, record);
    archive.close();
    return number;
}

bool RewriteCardWithHistoryIfUnchanged(const QString &archivePath, const CardLayout &layout, int cardNumber,
                                       const std::function<bool(const QByteArray &)> &stillAsLoaded,
                                       const QByteArray &record, QByteArray *current)
{
    if (record.size() != layout.recordSize)
        throw IoError(QStringLiteral("record of %1 bytes for %2").arg(record.size()).arg(archivePath));
    RecordFile archive(archivePath, layout.recordSize);
    journalInHistory(archive, archivePath, layout);
    const bool written = archive.rewriteIfUnchanged(cardNumber - 1, stillAsLoaded, record, current);
    archive.close();
    return written;
}
