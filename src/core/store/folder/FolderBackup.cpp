// The program folder's data as a whole (SiteData): its data files copied
// each under the lock its writers take, and replaced all or nothing through
// a staging folder, a folder of the replaced files and a journal beside the
// data, so that a restore cut short is undone or completed at the next
// start.
#include "core/store/SiteData.h"
#include "core/store/folder/FolderSource.h"

#include "core/files/ChangeJournal.h"
#include "core/files/FileLock.h"
#include "core/files/FileReads.h"
#include "core/files/FileStamp.h"
#include "core/files/FileWrites.h"
#include "core/files/FolderCatalogue.h"
#include "core/files/FolderFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <memory>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif

using FolderFiles::Joined;

namespace {
constexpr int MaxAttempts = FolderFiles::MaxSuffix;
const QString HistoryEnding = QLatin1String(FolderCatalogue::HistoryEnding);
const QString TailMark = QLatin1String(FolderCatalogue::TailMark);
// The hidden folder a restore gathers the copy's files in, in the program
// folder, before they take their places.
const QString StagingPrefix = QStringLiteral("Varcanto_ripristino_");
// The journal of a restore under way, in the program folder.
const QString RestoreJournalName = QStringLiteral("Ripristino_in_corso.diario");

QString latin(const char *text)
{
    return QLatin1String(text);
}

bool isArchive(const QString &name)
{
    return FolderCatalogue::YearOfFileName(name) > 0 || name == latin(FolderCatalogue::FleetFile);
}

// The file a history or a kept tail belongs to: its name without the
// history and tail endings.
QString baseOf(QString name)
{
    for (;;) {
        const qsizetype tail = name.lastIndexOf(TailMark);
        if (tail > 0) {
            name.truncate(tail);
            continue;
        }
        if (name.endsWith(HistoryEnding) && name.size() > HistoryEnding.size()) {
            name.chop(HistoryEnding.size());
            continue;
        }
        return name;
    }
}

// The archive whose lock a file of the program folder is copied and moved
// under: an archive, its history and kept tails under its own; the fleet's
// deadlines (and theirs) under the fleet's. Empty for any other file.
QString lockingArchive(const QString &name)
{
    const QString base = baseOf(name);
    if (base == latin(FolderCatalogue::DeadlinesFile))
        return latin(FolderCatalogue::FleetFile);
    return isArchive(base) ? base : QString();
}

// The data files at the top of the folder, as they are at this moment.
QStringList topLevelDataFiles(const QString &folder)
{
    QStringList files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (IsDataFileName(name))
            files << name;
    }
    return files;
}

// The files of the archive's group at this moment (read under its lock, so a
// tail kept by a save just before is there), the archive itself aside.
QStringList groupMembers(const QStringList &topLevel, const QString &archive)
{
    QStringList members;
    for (const QString &name : topLevel) {
        if (name != archive && lockingArchive(name) == archive)
            members << name;
    }
    return members;
}

// Holds an archive open, under its lock where the archive can be opened for
// writing (a read-only folder or file has no other writer to wait for).
// POSIX drops a process's lock when any handle of the file is closed, so the
// archive is read through this handle alone.
class ArchiveHold
{
public:
    ArchiveHold(const QString &path, bool lockRequired)
        : m_file(path)
    {
        // A file replaced while this waited for its lock is opened again.
        for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
            if (!m_file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
                break;
            m_lock.emplace(m_file);
            if (FileLock::StillNamed(m_file))
                return;
            m_lock.reset();
            m_file.close();
        }
        if (lockRequired && m_file.exists())
            throw IoError(QStringLiteral("cannot open %1: %2").arg(path, m_file.errorString()));
        if (!lockRequired && !m_file.open(QIODevice::ReadOnly) && m_file.exists())
            throw IoError(QStringLiteral("cannot open %1: %2").arg(path, m_file.errorString()));
    }
    QFile &file() { return m_file; }
    bool open() const { return m_file.isOpen(); }

private:
    RenamableFile m_file;
    std::optional<FileLock> m_lock;
};

// The files a lock file guards: a file replaced whole by each change.
struct SideGroup {
    QString file;
    QString lockPath;
};

QList<SideGroup> sideGroups(const QString &programFolder)
{
    QList<SideGroup> groups;
    for (const char *document : {FolderCatalogue::FlaggedPlatesFile, FolderCatalogue::SettingsFile}) {
        const QString file = latin(document);
        groups.append({file, FolderCatalogue::DocumentLockOf(Joined(programFolder, file))});
    }
    return groups;
}

// Qt's listing of a folder passes over, without a word, a name that is no
// valid UTF-8 (a document put there by a system of another code page) and
// a folder it cannot open: the documents' tree is walked here as the file
// system holds it, and the first such name fails the backup by its name.
void refuseWhatListingsPassOver(const QString &programFolder)
{
#ifdef Q_OS_UNIX
    using Fault = UncopiableFile::Fault;
    std::function<void(const QByteArray &, const QString &)> walk = [&](const QByteArray &path,
                                                                        const QString &relative) {
        DIR *dir = ::opendir(path.constData());
        if (!dir) {
            if (errno == ENOENT || errno == ENOTDIR)
                return;
            throw UncopiableFile(Fault::Unreadable, relative);
        }
        const std::unique_ptr<DIR, int (*)(DIR *)> closing(dir, ::closedir);
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString child = relative + QLatin1Char('/') + utf8(name);
            if (utf8.hasError())
                throw UncopiableFile(Fault::BadName, child);
            struct stat status;
            if (::lstat((path + '/' + name).constData(), &status) == 0 && S_ISDIR(status.st_mode))
                walk(path + '/' + name, child);
        }
    };
    walk(QFile::encodeName(Joined(programFolder, DocumentsFolderName())), DocumentsFolderName());
#else
    Q_UNUSED(programFolder);
#endif
}

// Hands an open file over whole, as it is now.
void handOver(QFile &source, const QString &relative, const DataFileVisitor &take)
{
    take(relative, StampOf(source).modified, [&](const DataBlocks &put) {
        if (!FolderFiles::ReadFromStart(source, put))
            throw UncopiableFile(UncopiableFile::Fault::Unreadable, relative);
    });
}

// Hands over the file at relative in the folder; one gone meanwhile (a
// document removed, a tail deleted) is passed over.
void handOver(const QString &folder, const QString &relative, const DataFileVisitor &take)
{
    QFile source(Joined(folder, relative));
    if (!source.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(source.fileName()) && !QFileInfo(source.fileName()).isSymLink())
            return;
        throw UncopiableFile(UncopiableFile::Fault::Unreadable, relative);
    }
    handOver(source, relative, take);
}

// Swaps the program folder's data files for the staged ones, group by group,
// each under the lock its writers take.
void swapIn(const QString &programFolder, const QString &staging, const QStringList &staged, const QString &aside,
            ChangeJournal &journal)
{
    QStringList stagedTop;
    for (const QString &file : staged) {
        if (!file.contains(QLatin1Char('/')))
            stagedTop << file;
    }
    QSet<QString> placed;
    const auto swap = [&](const QStringList &current, const QStringList &incoming) {
        for (const QString &file : current)
            journal.move(file, aside + QLatin1Char('/') + file);
        for (const QString &file : incoming) {
            journal.move(staging + QLatin1Char('/') + file, file);
            placed.insert(file);
        }
    };
    const auto ofArchive = [](const QStringList &files, const QString &archive) {
        QStringList group;
        for (const QString &file : files) {
            if (file == archive || lockingArchive(file) == archive)
                group << file;
        }
        return group;
    };

    QStringList archives;
    for (const QString &file : topLevelDataFiles(programFolder) + stagedTop) {
        if (isArchive(file) && !archives.contains(file))
            archives << file;
    }
    std::sort(archives.begin(), archives.end());
    for (const QString &archive : archives) {
        // A card writer waiting for this lock finds, once it has it, that
        // the archive's name no longer names the file it opened.
        ArchiveHold hold(Joined(programFolder, archive), true);
        swap(ofArchive(topLevelDataFiles(programFolder), archive), ofArchive(stagedTop, archive));
    }
    for (const SideGroup &group : sideGroups(programFolder)) {
        SideFileLock lock(group.lockPath);
        const QStringList current =
            QFileInfo::exists(Joined(programFolder, group.file)) ? QStringList{group.file} : QStringList();
        swap(current, stagedTop.contains(group.file) ? QStringList{group.file} : QStringList());
    }
    QStringList rest, left;
    for (const QString &file : stagedTop) {
        if (!placed.contains(file))
            rest << file;
    }
    for (const QString &file : topLevelDataFiles(programFolder)) {
        if (!placed.contains(file))
            left << file;
    }
    swap(left, rest);
    const QString documents = DocumentsFolderName();
    QStringList currentDocuments, incomingDocuments;
    if (QFileInfo::exists(Joined(programFolder, documents)))
        currentDocuments << documents;
    if (QFileInfo::exists(Joined(Joined(programFolder, staging), documents)))
        incomingDocuments << documents;
    swap(currentDocuments, incomingDocuments);
}

// The name a restore's journal gives in its line "word <name>", when it is
// a name of that kind (a journal is never let reach outside the folder).
QString journalledFolder(const ChangeJournal &journal, const QString &word, const QRegularExpression &kind)
{
    for (const QStringList &line : journal.lines()) {
        if (line.size() == 2 && line.first() == word && kind.match(line.last()).hasMatch())
            return line.last();
    }
    return {};
}

// The end of a restore, done or undone: the staging folder goes, so does
// the folder of the replaced files when it holds none, and the journal.
// Returns that folder when it stays.
QString endRestore(ChangeJournal &journal)
{
    static const QRegularExpression stagingKind(
        QStringLiteral("^\\.%1[^/\\\\]+_in_corso$").arg(QRegularExpression::escape(StagingPrefix)));
    static const QRegularExpression asideKind(QStringLiteral("^%1[^/\\\\]+$").arg(latin(ReplacedDataPrefix)));
    const QString aside = journalledFolder(journal, QStringLiteral("accantonati"), asideKind);
    // One restore at a time (its journal is there): every staging folder is
    // this one's, also one made before its name reached the journal.
    const QString folder = journal.folder();
    for (const QString &staging : FolderFiles::FoldersOf(folder)) {
        if (stagingKind.match(staging).hasMatch())
            FolderFiles::RemoveFolder(Joined(folder, staging));
    }
    const QString asidePath = aside.isEmpty() ? QString() : Joined(folder, aside);
    const bool asideStays = !asidePath.isEmpty() && !FolderFiles::RemoveIfNoFile(asidePath);
    journal.close();
    return asideStays ? asidePath : QString();
}

class FolderSiteData : public SiteData
{
public:
    explicit FolderSiteData(QString folder)
        : m_folder(std::move(folder))
    {
    }

    bool Exists() const override { return QFileInfo(m_folder).isDir(); }

    bool Holds(const QString &folder) const override
    {
        const QString documents = QFileInfo(Joined(m_folder, DocumentsFolderName())).canonicalFilePath();
        const QString inside = QFileInfo(folder).canonicalFilePath();
        return !documents.isEmpty() && (inside == documents || inside.startsWith(documents + QLatin1Char('/')));
    }

    QStringList Files() const override
    {
        QStringList files = topLevelDataFiles(m_folder);
        const QDir program(m_folder);
        // Ordinary files only (no pipe or device, whose reading never ends);
        // links to folders are not followed, so there is no loop.
        QDirIterator it(Joined(m_folder, DocumentsFolderName()), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << program.relativeFilePath(it.next());
        std::sort(files.begin(), files.end());
        return files;
    }

    qint64 Bytes(const QStringList &files) const override { return FolderFiles::SizeOf(m_folder, files); }

    void Read(const QStringList &files, const DataFileVisitor &take) const override
    {
        refuseWhatListingsPassOver(m_folder);
        QSet<QString> handed;
        const DataFileVisitor counted = [&](const QString &name, qint64 modified, const DataBytes &bytes) {
            take(name, modified, bytes);
            handed.insert(name);
        };
        for (const QString &archive : files) {
            if (!isArchive(archive))
                continue;
            std::optional<ArchiveHold> hold;
            try {
                hold.emplace(Joined(m_folder, archive), false);
            } catch (const ArchiveBusy &) {
                throw;
            } catch (const IoError &) {
                throw UncopiableFile(UncopiableFile::Fault::Unreadable, archive);
            }
            if (!hold->open())
                continue;
            handOver(hold->file(), archive, counted);
            for (const QString &member : groupMembers(topLevelDataFiles(m_folder), archive))
                handOver(m_folder, member, counted);
        }
        for (const SideGroup &group : sideGroups(m_folder)) {
            if (!files.contains(group.file))
                continue;
            SideFileLock lock(group.lockPath, false);
            handOver(m_folder, group.file, counted);
        }
        // The password store is replaced whole by a change of password, the
        // documents are written whole before they take their names, and a
        // history or tail without its archive has no writer left: no lock.
        for (const QString &file : files) {
            if (!handed.contains(file) && !isArchive(file))
                handOver(m_folder, file, counted);
        }
    }

    QString FreeReplacedName(const QString &base) const override
    {
        // The name the restore takes: the first free one, as it makes it.
        const QDir dir(m_folder);
        for (int n = 1; n <= FolderFiles::MaxSuffix; ++n) {
            const QString name = n == 1 ? base : base + QStringLiteral("_%1").arg(n);
            if (!dir.exists(name))
                return name;
        }
        return base;
    }

    QString Replace(const IncomingData &incoming, const QDateTime &when, const QString &replacedName,
                    const std::function<void(qint64)> &readBack) override
    {
        // Each step is written first into a journal beside the data, so that a
        // restore cut short (the program killed, the power gone) is undone at
        // the next start.
        ChangeJournal journal(Joined(m_folder, RestoreJournalName), {QStringLiteral("ripristino")});

        // First the whole copy beside the data, so that a copy found damaged, a
        // full disk or a failed write changes nothing.
        QString stagingName;
        QStringList staged;
        try {
            stagingName =
                FolderFiles::WorkName(FolderFiles::MakeNewFolder(m_folder, StagingPrefix + FolderStamp(when), true));
            journal.note({QStringLiteral("copia"), stagingName});
            const QString staging = Joined(m_folder, stagingName);
            QList<QByteArray> sums;
            incoming([&](const QString &name, qint64 modified, const DataBytes &bytes) {
                if (!IsDataFileName(name))
                    throw IoError(QStringLiteral("%1 is no data file").arg(name));
                QCryptographicHash hash(QCryptographicHash::Sha256);
                FolderFiles::WriteNewFile(
                    staging, name,
                    [&](const FolderFiles::Blocks &put) {
                        bytes([&](const char *data, qint64 n) {
                            put(data, n);
                            hash.addData(QByteArrayView(data, n));
                        });
                    },
                    modified);
                staged << name;
                sums << hash.result();
            });
            for (qsizetype i = 0; i < staged.size(); ++i) {
                QCryptographicHash hash(QCryptographicHash::Sha256);
                const FolderFiles::Outcome read =
                    FolderFiles::ReadFile(staging, staged[i], [&](const char *data, qint64 n) {
                        hash.addData(QByteArrayView(data, n));
                        if (readBack)
                            readBack(n);
                    });
                if (read != FolderFiles::Outcome::Read || hash.result() != sums[i])
                    throw IoError(QStringLiteral("%1 does not read back as written").arg(Joined(staging, staged[i])));
            }
        } catch (...) {
            endRestore(journal);
            throw;
        }

        try {
            const QString asideName = FolderFiles::MakeNewFolder(m_folder, replacedName, false);
            journal.note({QStringLiteral("accantonati"), asideName});
            swapIn(m_folder, stagingName, staged, asideName, journal);
            journal.note({QStringLiteral("fatto")});
        } catch (...) {
            // Should a file not go back, it stays where it is (aside or in the
            // staging folder), never lost, and the journal is left for the
            // next start.
            try {
                journal.undoMoves();
                endRestore(journal);
            } catch (const IoError &) {
            }
            throw;
        }
        return endRestore(journal);
    }

    std::optional<InterruptedRestore> FinishInterruptedRestore() override
    {
        const std::unique_ptr<ChangeJournal> journal = ChangeJournal::TakeOver(Joined(m_folder, RestoreJournalName));
        if (!journal)
            return std::nullopt;
        InterruptedRestore restore;
        restore.completed = journal->has(QStringLiteral("fatto"));
        if (!restore.completed)
            restore.kept = journal->undoMoves();
        restore.replacedFolder = FolderFiles::NameOf(endRestore(*journal));
        return restore;
    }

    void NoteBackup(const QDateTime &when, const QString &copy) override
    {
        // The copy is whole whether or not this note is written (a read-only
        // program folder): the start menu then only keeps an older date.
        QSaveFile file(Joined(m_folder, latin(FolderCatalogue::LastBackupFile)));
        const QByteArray line =
            when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8() + '\t' + copy.toUtf8() + '\n';
        if (!file.open(QIODevice::WriteOnly) || !FileWrites::Write(file, line) || !FileWrites::Commit(file))
            file.cancelWriting();
    }

    std::optional<QDateTime> LastBackup() const override
    {
        std::optional<QByteArray> bytes;
        try {
            bytes = FileReads::ReadWhole(Joined(m_folder, latin(FolderCatalogue::LastBackupFile)), 64 * 1024);
        } catch (const IoError &) {
            return std::nullopt;
        }
        if (!bytes)
            return std::nullopt;
        const QByteArray line = bytes->left(bytes->indexOf('\n'));
        const QString when = QString::fromUtf8(line.left(line.indexOf('\t')));
        const QDateTime time = QDateTime::fromString(when.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return time.isValid() ? std::optional(time) : std::nullopt;
    }

private:
    QString m_folder;
};
} // namespace

std::unique_ptr<SiteData> FolderSource::Data(const QString &site) const
{
    return std::make_unique<FolderSiteData>(site);
}
