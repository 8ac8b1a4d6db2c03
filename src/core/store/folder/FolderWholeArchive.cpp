#include "core/store/folder/FolderWholeArchive.h"

#include "core/files/ChangeJournal.h"
#include "core/files/FileWrites.h"
#include "core/files/FolderCatalogue.h"
#include "core/files/RecordFile.h"
#include "core/store/folder/HistoryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
constexpr int BlockRecords = 256;

const QString NewEnding = QString::fromLatin1(FolderCatalogue::ReplacementNewEnding);
const QString OldEnding = QString::fromLatin1(FolderCatalogue::ReplacementOldEnding);
const QString JournalEnding = QString::fromLatin1(FolderCatalogue::ReplacementJournalEnding);
// The first line of the journal names the change: the anonymisation of a
// year is the one change that replaces an archive whole.
const QString JournalKind = QStringLiteral("anonimizzazione");

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// A file written whole beside the one it will replace; removed unless kept.
class NewFile
{
public:
    explicit NewFile(const QString &path)
        : m_file(path)
    {
        QFile::remove(path); // what a failed attempt may have left
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw IoError(QStringLiteral("cannot create %1: %2").arg(path, m_file.errorString()));
    }
    ~NewFile()
    {
        if (!m_kept) {
            m_file.close();
            m_file.remove();
        }
    }
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    void write(const QByteArray &bytes)
    {
        if (!FileWrites::Write(m_file, bytes))
            FileWrites::ThrowWriteFailure(
                QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
    }
    // Flushed and made to reach the disk: a power cut after the old file
    // gave way leaves this one whole.
    void finish()
    {
        if (!FileWrites::Flush(m_file))
            FileWrites::ThrowWriteFailure(
                QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
#ifdef Q_OS_UNIX
        if (::fsync(m_file.handle()) != 0)
            throw IoError(QStringLiteral("cannot write %1 to its disk").arg(m_file.fileName()));
#endif
        m_file.close();
    }
    QString path() const
    {
        return m_file.fileName();
    }
    void keep()
    {
        m_kept = true;
    }

private:
    QFile m_file;
    bool m_kept = false;
};

void rename(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(fsPath(from), fsPath(to), error);
    if (error)
        throw IoError(QStringLiteral("cannot put %1 in place of %2: %3")
                          .arg(from, to, QString::fromLocal8Bit(error.message().c_str())));
}

// The whole of a small file (a kept tail); a short read fails.
QByteArray wholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    const qint64 size = file.size();
    const QByteArray bytes = file.readAll();
    if (bytes.size() != size)
        throw IoError(QStringLiteral("short read of %1: %2").arg(path, file.errorString()));
    return bytes;
}

// The archive's history replaced: the opening entry, then the old entries
// as how changes them, as a new chain.
void writeReplacedHistory(const QString &archivePath, int cards, const WholeReplacement &how, NewFile &out)
{
    QString previous = CardHistory::ChainStart();
    if (how.opening) {
        HistoryEntry first = how.opening(cards, HistoryFile::LastHash(archivePath));
        out.write(CardHistory::ChainedLine(first, previous));
        previous = first.hash;
    }
    HistoryFile::Walk(archivePath, [&](int, const HistoryEntry &entry, bool) {
        HistoryEntry changed = entry;
        if (how.entry && !how.entry(changed))
            return;
        out.write(CardHistory::ChainedLine(changed, previous));
        previous = changed.hash;
    });
    out.finish();
}

// The loose tails kept beside the archive ("2019.vis.coda_<moment>"), by name.
QStringList keptTails(const QString &archivePath)
{
    const QFileInfo archive(archivePath);
    QStringList tails;
    for (const QString &name : archive.dir().entryList(QDir::Files)) {
        if (FolderCatalogue::IsTailOf(name, archive.fileName()) && !name.endsWith(NewEnding)
            && !name.endsWith(OldEnding))
            tails << name;
    }
    return tails;
}

QString journalPath(const QString &archivePath)
{
    return archivePath + JournalEnding;
}

// A replacement cut short before the archive took its new file's place is
// undone: the history and the kept tails go back, the new files go.
// Returns the files put there since that were kept in place.
QStringList undoReplacement(ChangeJournal &journal, const QString &archivePath)
{
    const QStringList kept = journal.undoMoves();
    const QFileInfo archive(archivePath);
    for (const QString &name :
         archive.dir().entryList({archive.fileName() + QLatin1Char('*') + NewEnding}, QDir::Files))
        QFile::remove(archive.dir().filePath(name));
    journal.close();
    return kept;
}

// A replacement whose archive took its new file's place is complete once
// the old history and tails kept aside meanwhile are gone.
void completeReplacement(ChangeJournal &journal, const QString &archivePath)
{
    const QFileInfo archive(archivePath);
    for (const QString &name :
         archive.dir().entryList({archive.fileName() + QLatin1Char('*') + OldEnding}, QDir::Files))
        QFile::remove(archive.dir().filePath(name));
    journal.close();
}

// True when the journal's archive took its new file's place.
bool archiveReplaced(const ChangeJournal &journal, const QString &archivePath)
{
    return journal.has(QStringLiteral("sostituisce")) && !QFileInfo::exists(archivePath + NewEnding);
}

// The replacement proper, under the archive's lock, each rename written
// first into the journal; returns the number of cards.
int replaceLocked(RecordFile &archive, const QString &archivePath, const WholeReplacement &how, ChangeJournal &journal)
{
    const int recordSize = archive.recordSize();
    const int cards = archive.count();
    NewFile newArchive(archivePath + NewEnding);
    QByteArray block;
    for (int first = 0; first < cards; first += BlockRecords) {
        const int records = std::min(BlockRecords, cards - first);
        archive.readBlock(first, records, block);
        if (how.card) {
            for (int i = 0; i < records; ++i)
                how.card(first + i, block.data() + qsizetype(i) * recordSize);
        }
        newArchive.write(block);
        if (how.progress)
            how.progress(first + records, cards);
    }
    // A loose tail after the last whole card is no card, but goes with the
    // archive.
    QByteArray tail = archive.looseTail();
    if (!tail.isEmpty()) {
        if (how.loose)
            how.loose(tail);
        newArchive.write(tail);
    }
    newArchive.finish();

    // So do the kept tails, each written anew beside the old one.
    const QFileInfo archiveInfo(archivePath);
    const QStringList tails = keptTails(archivePath);
    std::vector<std::unique_ptr<NewFile>> newTails;
    for (const QString &kept : tails) {
        QByteArray bytes = wholeFile(archiveInfo.dir().filePath(kept));
        if (how.loose)
            how.loose(bytes);
        newTails.push_back(std::make_unique<NewFile>(archiveInfo.dir().filePath(kept) + NewEnding));
        newTails.back()->write(bytes);
        newTails.back()->finish();
    }

    NewFile newHistory(FolderCatalogue::HistoryPathOf(archivePath) + NewEnding);
    writeReplacedHistory(archivePath, cards, how, newHistory);

    // All complete: the history and the tails go in place first, the
    // old ones kept aside until the archive has followed them.
    const QString history = QFileInfo(FolderCatalogue::HistoryPathOf(archivePath)).fileName();
    const auto putInPlace = [&](const QString &name, NewFile &made) {
        if (QFileInfo::exists(archiveInfo.dir().filePath(name))) {
            QFile::remove(archiveInfo.dir().filePath(name + OldEnding));
            journal.move(name, name + OldEnding);
        }
        journal.move(name + NewEnding, name);
        made.keep();
    };
    putInPlace(history, newHistory);
    for (qsizetype i = 0; i < tails.size(); ++i)
        putInPlace(tails[i], *newTails[size_t(i)]);
    journal.note({QStringLiteral("sostituisce"), archiveInfo.fileName() + NewEnding, archiveInfo.fileName()});
    rename(newArchive.path(), archivePath);
    newArchive.keep();
    completeReplacement(journal, archivePath);
    return cards;
}
} // namespace

std::optional<HistoryEntry> FolderWholeArchive::FirstHistoryEntry(const QString &archivePath)
{
    QFile file(FolderCatalogue::HistoryPathOf(archivePath));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray line = file.readLine(1 << 16);
    if (line.endsWith('\n'))
        line.chop(1);
    HistoryEntry entry;
    if (!CardHistory::ParseLine(line, entry))
        return std::nullopt;
    return entry;
}

void FolderWholeArchive::WalkLoose(const QString &archivePath, int recordSize, qint64 readUpTo,
                                   const std::function<bool(const std::optional<QByteArray> &bytes)> &visit)
{
    // The bytes of the file at path from the end of its whole records (a
    // kept tail has none), when it can be read and they are few enough.
    const auto visitFile = [&](const QString &path, bool afterRecords) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const qint64 from = afterRecords ? file.size() / recordSize * recordSize : 0;
            if (file.size() - from <= readUpTo && file.seek(from))
                return visit(file.readAll());
        }
        return !QFileInfo::exists(path) || visit(std::nullopt);
    };
    if (QFileInfo::exists(archivePath) && !visitFile(archivePath, true))
        return;
    const QString folder = QFileInfo(archivePath).absolutePath();
    for (const QString &tail : keptTails(archivePath)) {
        if (!visitFile(QDir(folder).filePath(tail), false))
            return;
    }
}

int FolderWholeArchive::Replace(const QString &archivePath, const CardLayout &layout, const WholeReplacement &how)
{
    if (!QFileInfo::exists(archivePath))
        throw IoError(QStringLiteral("no archive %1").arg(archivePath));
    QString reason;
    if (!FileWrites::MayReplace(archivePath, &reason)
        || !FileWrites::MayReplace(FolderCatalogue::HistoryPathOf(archivePath), &reason))
        throw IoError(reason);

    RecordFile archive(archivePath, layout.recordSize);
    int cards = 0;
    archive.withLock([&] {
        // Each step is written first into a journal beside the archive, so
        // that a replacement cut short is finished or undone at the next
        // start.
        ChangeJournal journal(journalPath(archivePath), {JournalKind, QFileInfo(archivePath).fileName()});
        try {
            cards = replaceLocked(archive, archivePath, how, journal);
        } catch (...) {
            try {
                if (archiveReplaced(journal, archivePath))
                    completeReplacement(journal, archivePath);
                else
                    undoReplacement(journal, archivePath);
            } catch (const IoError &) {
                // Left to the next start, which finds the journal.
            }
            throw;
        }
    });
    archive.close();
    return cards;
}

QList<InterruptedReplacement> FolderWholeArchive::FinishInterrupted(
    const QString &folder, const std::function<bool(const QString &name)> &concerns)
{
    QList<InterruptedReplacement> finished;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QLatin1Char('*') + JournalEnding}, QDir::Files | QDir::Hidden)) {
        const QString archivePath = dir.filePath(name.chopped(JournalEnding.size()));
        if (concerns && !concerns(archivePath))
            continue;
        const std::unique_ptr<ChangeJournal> journal = ChangeJournal::TakeOver(journalPath(archivePath));
        if (!journal)
            continue;
        InterruptedReplacement done;
        done.name = archivePath;
        const auto finish = [&] {
            if (archiveReplaced(*journal, archivePath)) {
                completeReplacement(*journal, archivePath);
                done.completed = true;
                return;
            }
            done.keptInPlace = undoReplacement(*journal, archivePath);
            done.displacedEnding = OldEnding;
        };
        // Under the archive's lock, as the replacement was (only the lock
        // is taken: the record size plays no part).
        if (QFileInfo::exists(archivePath))
            RecordFile(archivePath, 1).withLock(finish);
        else
            finish();
        finished << done;
    }
    return finished;
}

QList<StoredYear> FolderWholeArchive::Years(const QString &folder, const CardLayout &layout)
{
    QList<StoredYear> years;
    const QFileInfoList files = QDir(folder).entryInfoList(
        {QLatin1Char('*') + QLatin1String(FolderCatalogue::YearExtension)}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        const int year = FolderCatalogue::YearOfFileName(file.fileName());
        if (year == 0)
            continue;
        years.append({year, file.absoluteFilePath(), int(file.size() / layout.recordSize)});
    }
    return years;
}
