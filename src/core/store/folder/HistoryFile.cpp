#include "core/store/folder/HistoryFile.h"

#include "core/files/FileLock.h"
#include "core/files/FileReads.h"
#include "core/files/FileStamp.h"
#include "core/files/FileWrites.h"
#include "core/files/FolderCatalogue.h"
#include "core/files/IoError.h"
#include "core/files/RecordFile.h"

#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {
constexpr char Tab = '\t';
constexpr qint64 ReadChunk = 1 << 20;
// No entry comes near this (the fleet's 37 fields, escaped, are about
// 110 kB at most): a longer last line is no entry, and a save reads no more
// of it under the lock.
constexpr qint64 MostEntry = 1 << 20;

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

// The last line of the history (without its line feed), read from the end:
// whole, or only its last MostEntry bytes when it is longer (then it is no
// entry, and only the hash at its end counts).
struct LastLine {
    QByteArray text;
    bool whole = true;
    bool endsWithLineFeed = true;
};
LastLine lastLine(QFile &file)
{
    LastLine last;
    const qint64 size = file.size();
    if (size == 0)
        return last;
    const qint64 from = std::max<qint64>(0, size - MostEntry - 1);
    if (!file.seek(from))
        throw IoError(QStringLiteral("cannot seek in %1: %2").arg(file.fileName(), file.errorString()));
    QByteArray tail(size - from, Qt::Uninitialized);
    qint64 got = 0;
    // The last 64 kB hold a whole entry nearly always; the rest only when not.
    for (qint64 chunk = std::min<qint64>(tail.size(), 64 * 1024); got < tail.size(); chunk = tail.size() - got) {
        const qint64 at = tail.size() - got - chunk;
        if (!file.seek(from + at) || FileReads::Read(file, tail.data() + at, chunk) != chunk)
            throw IoError(QStringLiteral("short read of %1").arg(file.fileName()));
        got += chunk;
        const QByteArrayView read = QByteArrayView(tail).sliced(at);
        const qsizetype end = read.size() - (read.endsWith('\n') ? 1 : 0);
        if (end > 0 && read.first(end).contains('\n'))
            break;
    }
    const QByteArrayView read = QByteArrayView(tail).sliced(tail.size() - got);
    last.endsWithLineFeed = read.endsWith('\n');
    const qsizetype end = read.size() - (last.endsWithLineFeed ? 1 : 0);
    const qsizetype lf = end == 0 ? -1 : read.first(end).lastIndexOf('\n');
    last.text = read.sliced(lf + 1, end - lf - 1).toByteArray();
    last.whole = lf >= 0 || from == 0;
    return last;
}

} // namespace

void HistoryFile::Append(const QString &archivePath, HistoryEntry &entry)
{
    QList<HistoryEntry> entries{entry};
    Append(archivePath, entries);
    entry = entries.first();
}

void HistoryFile::Append(const QString &archivePath, QList<HistoryEntry> &entries)
{
    RenamableFile file(FolderCatalogue::HistoryPathOf(archivePath));
    if (!FileReads::OpenOrdinary(file, QIODevice::ReadWrite))
        throw IoError(QStringLiteral("cannot open %1: %2").arg(file.fileName(), file.errorString()));
    const qint64 sizeBefore = file.size();
    const LastLine previous = lastLine(file);
    // A last line cut short (a copy of the file that lost its end) stays as
    // it is; the new entry starts a line of its own and the cut line no
    // longer chains, so it shows as altered.
    QByteArray line = previous.endsWithLineFeed ? QByteArray() : QByteArray("\n");
    QString hash = previous.text.isEmpty() ? CardHistory::ChainStart() : hashOf(previous.text);
    for (HistoryEntry &entry : entries) {
        line += CardHistory::ChainedLine(entry, hash);
        hash = entry.hash;
    }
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

QString HistoryFile::LastHash(const QString &archivePath)
{
    RenamableFile file(FolderCatalogue::HistoryPathOf(archivePath));
    if (!file.exists())
        return CardHistory::ChainStart();
    if (!FileReads::OpenOrdinary(file, QIODevice::ReadOnly))
        throw IoError(QStringLiteral("cannot open %1: %2").arg(file.fileName(), file.errorString()));
    const LastLine last = lastLine(file);
    return last.text.isEmpty() ? CardHistory::ChainStart() : hashOf(last.text);
}

void HistoryFile::Walk(const QString &archivePath, const CardHistory::EntryVisitor &visit)
{
    RenamableFile file(FolderCatalogue::HistoryPathOf(archivePath));
    if (!file.exists())
        return;
    if (!FileReads::OpenOrdinary(file, QIODevice::ReadOnly))
        throw IoError(QStringLiteral("cannot open %1: %2").arg(file.fileName(), file.errorString()));
    QString previousHash = CardHistory::ChainStart();
    int number = 0;
    QByteArray pending;
    const auto handle = [&](QByteArrayView line) {
        HistoryEntry entry;
        const bool parsed = CardHistory::ParseLine(line.toByteArray(), entry);
        const bool chains = parsed && entry.hash == CardHistory::ChainHash(previousHash, textOf(line).toByteArray());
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
        // Only the new bytes are searched: a line of any length is read once.
        const qsizetype searchFrom = pending.size();
        pending += chunk;
        qsizetype start = 0;
        for (qsizetype lf = pending.indexOf('\n', searchFrom); lf >= 0; lf = pending.indexOf('\n', start)) {
            handle(QByteArrayView(pending).sliced(start, lf - start));
            start = lf + 1;
        }
        pending.remove(0, start);
    }
    if (!pending.isEmpty())
        handle(pending);
}

namespace {
// What a save is about to write, kept beside the archive while it writes
// (FolderCatalogue::WritingNotePathOf): the card, the record it replaces and the archive's
// stamp before. A save cut off between its card and its entry (the program
// killed, the power gone) leaves it behind, and the next save names the card.
struct Intent {
    int index = 0;
    QByteArray before; // empty: a new card
    FileStamp archiveBefore;
};
const QByteArray IntentMagic("Varcanto: scheda in scrittura\n");

QString intentPath(const QString &archivePath)
{
    return FolderCatalogue::WritingNotePathOf(archivePath);
}

// The intent left by a save that did not finish; nothing when there is none
// or it cannot be read whole.
std::optional<Intent> leftIntent(const QString &archivePath, int recordSize)
{
    std::optional<QByteArray> bytes;
    try {
        bytes = FileReads::ReadWhole(intentPath(archivePath), 4096 + recordSize);
    } catch (const IoError &) {
        return std::nullopt;
    }
    if (!bytes || !bytes->startsWith(IntentMagic))
        return std::nullopt;
    const qsizetype lineEnd = bytes->indexOf('\n', IntentMagic.size());
    if (lineEnd < 0)
        return std::nullopt;
    const QList<QByteArray> head = bytes->mid(IntentMagic.size(), lineEnd - IntentMagic.size()).split(' ');
    Intent intent;
    bool ok = false;
    intent.index = head.value(0).toInt(&ok);
    const std::optional<FileStamp> stamp = CardHistory::StampFromText(head.mid(1).join(' '));
    intent.before = bytes->mid(lineEnd + 1);
    if (!ok || intent.index < 0 || !stamp || (!intent.before.isEmpty() && intent.before.size() != recordSize))
        return std::nullopt;
    intent.archiveBefore = *stamp;
    return intent;
}

// Written without going through the write seam: it is no data, and a save
// that cannot leave it (a folder where no file can be created) saves all the
// same, only then a cut-off save is not named. True when it was left.
bool leaveIntent(const QString &archivePath, const Intent &intent)
{
    QFile file(intentPath(archivePath));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(IntentMagic + QByteArray::number(intent.index) + ' ' + CardHistory::StampText(intent.archiveBefore)
               + '\n' + intent.before);
    file.close();
    return true;
}

// The archive as an entry's stamp recorded it: same size and last write. A
// copy put back from a medium that keeps coarser times (a FAT stick keeps
// 2 s, exFAT 10 ms) has its time of last write rounded to those steps.
bool asRecorded(const FileStamp &archive, const FileStamp &recorded)
{
    if (archive.size != recorded.size)
        return false;
    if (archive.modified == recorded.modified)
        return true;
    constexpr qint64 Step = 10000000; // 10 ms
    return archive.modified % Step == 0 && recorded.modified % Step != 0
        && std::abs(archive.modified - recorded.modified) <= 2000000000;
}

// Under the archive's lock, before the card is written: was the archive
// written since the history's last entry without an entry of its own?
QList<HistoryEntry> writesWithoutEntry(const QString &archivePath, const CardLayout &layout,
                                       const FileStamp &archiveBefore, const RecordFile::CardReader &read)
{
    const int recordSize = layout.recordSize;
    const QString historyPath = FolderCatalogue::HistoryPathOf(archivePath);
    const FileStamp history = StampOf(historyPath);
    std::optional<FileStamp> recorded;
    const bool hasEntries = history.exists && history.size > 0;
    if (hasEntries) {
        QFile file(historyPath);
        if (!FileReads::OpenOrdinary(file, QIODevice::ReadOnly))
            throw IoError(QStringLiteral("cannot open %1: %2").arg(historyPath, file.errorString()));
        const LastLine last = lastLine(file);
        CardHistory::EntryHead head;
        if (last.whole && CardHistory::ParseHead(last.text, head))
            recorded = head.archiveAfter;
    }
    // The last entry records the archive as its save left it; an entry of a
    // copy that records nothing set the archive one second before its
    // history instead, so a later write leaves it as late or later.
    const auto accounted = [&](const FileStamp &archive) {
        if (recorded)
            return asRecorded(archive, *recorded);
        return !hasEntries || archive.modified < history.modified;
    };
    QList<HistoryEntry> found;
    bool unaccounted = !accounted(archiveBefore);
    if (const std::optional<Intent> cut = leftIntent(archivePath, recordSize)) {
        const QByteArray now = read(cut->index);
        const bool written = !now.isEmpty() && now != cut->before;
        if (written)
            found.append(CardHistory::EntryNow(cut->index + 1, CardHistory::WrittenWithoutEntry(cut->index + 1),
                                               CardHistory::Changes(layout, cut->before, now)));
        // That save began on an archive its history accounted for: what it
        // wrote explains the archive's new stamp, as long as nothing else
        // changed its size.
        if (accounted(cut->archiveBefore)) {
            const qint64 size =
                written && cut->before.isEmpty() ? qint64(cut->index + 1) * recordSize : cut->archiveBefore.size;
            unaccounted = archiveBefore.size != size;
        }
    }
    if (unaccounted)
        found.prepend(CardHistory::EntryNow(0, QString::fromLatin1(CardHistory::WrittenWithout), {}));
    return found;
}

// The archive at archivePath, open for writing, with every card written to
// it entered in its history under the same lock, for as long as it lives.
//
// Each entry of a save records the archive's stamp once its card is written
// (size, time of last write, time of last change). The next save compares
// the archive with it before it writes: a copy of the program that keeps no
// history, or a save cut off before its entry, changed it since, and that is
// entered first. Copies of the program that record no stamp tell such a
// write by the archive's time of last write, which every save sets one
// second before its own write (so before its history's).
class HistoryJournal
{
public:
    HistoryJournal(RecordFile &archive, const QString &archivePath, const CardLayout &layout)
        : m_save(std::make_shared<Save>())
        , m_archivePath(archivePath)
    {
        auto save = m_save;
        archive.setIntent([save, archivePath, &layout](int index, const QByteArray &before,
                                                       const FileStamp &archiveBefore,
                                                       const RecordFile::CardReader &read) {
            save->found = writesWithoutEntry(archivePath, layout, archiveBefore, read);
            save->noteLeft = leaveIntent(archivePath, {index, before, archiveBefore});
        });
        archive.setJournal([save, archivePath, &layout](int index, const QByteArray &before, const QByteArray &after,
                                                        const FileStamp &) {
            const FileStamp written = StampOf(archivePath);
            if (written.exists)
                SetModified(archivePath, written.modified - 1000000000);
            QList<HistoryEntry> entries = save->found;
            entries.append(CardHistory::EntryNow(
                index + 1, QString::fromLatin1(before.isEmpty() ? CardHistory::NewCard : CardHistory::ChangedCard),
                CardHistory::Changes(layout, before, after)));
            entries.last().archiveAfter = StampOf(archivePath);
            HistoryFile::Append(archivePath, entries);
            QFile::remove(intentPath(archivePath));
            save->noteLeft = false;
        });
    }
    // A save that failed was undone: its note goes with it.
    ~HistoryJournal()
    {
        if (m_save->noteLeft)
            QFile::remove(intentPath(m_archivePath));
    }
    HistoryJournal(const HistoryJournal &) = delete;
    HistoryJournal &operator=(const HistoryJournal &) = delete;

private:
    struct Save {
        QList<HistoryEntry> found; // entered before the save's own entry
        bool noteLeft = false;
    };
    std::shared_ptr<Save> m_save;
    QString m_archivePath;
};
} // namespace

int WriteCardWithHistory(const QString &archivePath, const CardLayout &layout, int cardNumber, const QByteArray &record)
{
    const int recordSize = layout.recordSize;
    if (record.size() != recordSize || recordSize <= 0)
        throw IoError(QStringLiteral("record of %1 bytes for %2").arg(record.size()).arg(archivePath));
    RecordFile archive(archivePath, recordSize);
    const HistoryJournal journal(archive, archivePath, layout);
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
    const HistoryJournal journal(archive, archivePath, layout);
    const bool written = archive.rewriteIfUnchanged(cardNumber - 1, stillAsLoaded, record, current);
    archive.close();
    return written;
}
