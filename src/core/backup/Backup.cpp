#include "core/backup/Backup.h"

#include "core/access/PasswordStore.h"
#include "core/fleet/FleetArchive.h"
#include "core/fleet/VehicleDeadlines.h"
#include "core/register/FlaggedPlates.h"
#include "core/settings/Settings.h"
#include "core/files/ChangeJournal.h"
#include "core/files/Environment.h"
#include "core/files/FileLock.h"
#include "core/files/FileReads.h"
#include "core/files/FileStamp.h"
#include "core/files/FileWrites.h"
#include "core/text/TextRules.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
constexpr qint64 BlockBytes = qint64(1) << 20;
constexpr int MaxSuffix = 1000;
const QString HistoryEnding = QLatin1String(FolderCatalogue::HistoryEnding);
const QString TailMark = QLatin1String(FolderCatalogue::TailMark);

QString latin(const char *text)
{
    return QLatin1String(text);
}

QString attachments()
{
    return latin(Backup::AttachmentsFolder);
}

bool isYearArchive(const QString &name)
{
    return FolderCatalogue::YearOfFileName(name) > 0;
}

bool isArchive(const QString &name)
{
    return isYearArchive(name) || name == latin(FleetArchive::FileName);
}

// The file a history or a kept tail belongs to: its name without the
// ".storico" and ".coda_..." endings.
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
    if (base == latin(DeadlineFile::FileName))
        return latin(FleetArchive::FileName);
    return isArchive(base) ? base : QString();
}

// A data file at the top of the program folder.
bool isTopLevelData(const QString &name)
{
    if (isArchive(name) || name.endsWith(HistoryEnding) || name.contains(TailMark))
        return true;
    for (const char *file : {DeadlineFile::FileName, FlaggedPlates::FileName, Settings::FileName,
                             PasswordStore::FileName}) {
        if (name == latin(file))
            return true;
    }
    return false;
}

// A path of a copy's manifest that a restore may put in the program folder:
// a data file at the top, or a document in the attachments folder; never a
// path that climbs out of the folder.
bool isDataPath(const QString &relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
#ifdef Q_OS_WIN
    // There "\\" and a drive's ":" would lead elsewhere.
    if (relative.contains(QLatin1Char('\\')) || relative.contains(QLatin1Char(':')))
        return false;
#endif
    if (parts.size() == 1)
        return isTopLevelData(parts.first());
    return parts.first() == attachments();
}

QString joined(const QString &folder, const QString &relative)
{
    return QDir(folder).filePath(relative);
}

// The data files at the top of the folder, as they are at this moment.
QStringList topLevelDataFiles(const QString &folder)
{
    QStringList files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (isTopLevelData(name))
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

QString stampOf(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd_HHmm"));
}

QString hiddenWorkName(const QString &name)
{
    return QLatin1Char('.') + name + QStringLiteral("_in_corso");
}

// A new folder named base (or base_2, base_3, ... when taken) in parent,
// never one that exists. Returns its name.
QString makeNewFolder(const QString &parent, const QString &base, bool hidden)
{
    QDir dir(parent);
    for (int n = 1; n <= MaxSuffix; ++n) {
        const QString name = n == 1 ? base : base + QStringLiteral("_%1").arg(n);
        const QString made = hidden ? hiddenWorkName(name) : name;
        if (hidden && dir.exists(name))
            continue;
        if (!dir.exists(made) && dir.mkdir(made))
            return name;
        if (!dir.exists(made))
            throw IoError(QStringLiteral("cannot create a folder in %1").arg(parent));
    }
    throw IoError(QStringLiteral("no free folder name %1 in %2").arg(base, parent));
}

// The hidden folder a backup is written into, in the destination, and
// beside it a lock file held while the backup runs: the next backup to that
// place tells a folder left by a backup cut short (the program killed, the
// stick pulled out) from one that another workstation is writing.
class WorkFolder
{
public:
    WorkFolder(const QString &parent, const QString &base)
    {
        const QDir dir(parent);
        for (int n = 1; n <= MaxSuffix; ++n) {
            const QString name = n == 1 ? base : base + QStringLiteral("_%1").arg(n);
            const QString work = hiddenWorkName(name);
            if (dir.exists(name) || dir.exists(work))
                continue;
            // The lock file first: a work folder without one is never being written.
            m_lockFile.setFileName(dir.filePath(work + QStringLiteral(".lck")));
            if (!m_lockFile.open(QIODevice::ReadWrite | QIODevice::NewOnly)) {
                if (m_lockFile.exists())
                    continue;
                throw IoError(QStringLiteral("cannot create a file in %1").arg(parent));
            }
            try {
                m_lock.emplace(m_lockFile, std::chrono::milliseconds(0));
            } catch (const IoError &) {
                // A file system without locks: the copy is made all the same.
            }
            if (!dir.mkdir(work)) {
                release();
                throw IoError(QStringLiteral("cannot create a folder in %1").arg(parent));
            }
            m_name = name;
            return;
        }
        throw IoError(QStringLiteral("no free folder name %1 in %2").arg(base, parent));
    }
    ~WorkFolder() { release(); }
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;
    QString name() const { return m_name; }

private:
    void release()
    {
        QFile::remove(m_lockFile.fileName());
        m_lock.reset();
        m_lockFile.close();
    }
    QFile m_lockFile;
    std::optional<FileLock> m_lock;
    QString m_name;
};

// Removes the work folders that backups cut short left in destination:
// those whose lock nobody holds (links are never followed).
void removeAbandonedWork(const QString &destination)
{
    const QDir dir(destination);
    const QStringList pattern{hiddenWorkName(latin(Backup::CopyPrefix) + QLatin1Char('*'))};
    for (const QString &work : dir.entryList(pattern, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        QFile lockFile(dir.filePath(work + QStringLiteral(".lck")));
        try {
            std::optional<FileLock> held;
            if (lockFile.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
                held.emplace(lockFile, std::chrono::milliseconds(0));
            else if (lockFile.exists())
                continue;
            QDir(dir.filePath(work)).removeRecursively();
            QFile::remove(lockFile.fileName());
        } catch (const IoError &) {
            // Still being written by another workstation.
        }
    }
}

// Makes what was written reach the device, then lets the system forget its
// pages, so that reading the file back reads the device and not memory.
void settle(QFile &file)
{
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0) {
        const QString what = QStringLiteral("cannot write %1 to its disk").arg(file.fileName());
        if (errno == ENOSPC)
            throw DiskFull(what);
        throw IoError(what);
    }
#ifdef Q_OS_LINUX
    ::posix_fadvise(file.handle(), 0, 0, POSIX_FADV_DONTNEED);
#endif
#else
    Q_UNUSED(file);
#endif
}

// Reads an open file of the program folder (relative: its name there)
// whole from its start, handing each block to take.
void readAll(QFile &file, const QString &relative, const std::function<void(const char *, qint64)> &take)
{
    if (!file.seek(0))
        throw UncopiableFile(UncopiableFile::Fault::Unreadable, relative);
    QByteArray block(BlockBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(block.data(), block.size());
        if (n < 0)
            throw UncopiableFile(UncopiableFile::Fault::Unreadable, relative);
        if (n == 0)
            return;
        take(block.constData(), n);
    }
}

// Counts the bytes of a long task and tells the progress callback.
class Meter
{
public:
    Meter(const BackupProgress &progress, qint64 total)
        : m_progress(progress), m_total(std::max<qint64>(total, 1))
    {
    }
    void add(qint64 bytes)
    {
        m_done = std::min(m_done + bytes, m_total);
        if (m_progress)
            m_progress(m_done, m_total);
    }

private:
    const BackupProgress &m_progress;
    qint64 m_total;
    qint64 m_done = 0;
};

struct ManifestEntry {
    QByteArray sum; // 64 lower-case hexadecimal digits
    QString path;   // relative, "/" between folders
};

// A path as sha256sum writes it: a name holding "\", a line feed or a
// carriage return is escaped, and its line starts with "\".
QByteArray manifestLine(const ManifestEntry &entry)
{
    QByteArray name = entry.path.toUtf8();
    const bool escaped = name.contains('\\') || name.contains('\n') || name.contains('\r');
    if (escaped)
        name.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r");
    return (escaped ? QByteArray("\\") : QByteArray()) + entry.sum + "  " + name + '\n';
}

std::optional<QString> unescapedName(const QByteArray &name)
{
    QByteArray out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') {
            out += name[i];
            continue;
        }
        if (++i == name.size())
            return std::nullopt;
        switch (name[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return std::nullopt;
        }
    }
    return QString::fromUtf8(out);
}

std::optional<ManifestEntry> parseManifestLine(QByteArray line)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    const bool escaped = line.startsWith('\\');
    if (escaped)
        line.remove(0, 1);
    // "<sum>  <name>" (text mode) or "<sum> *<name>" (binary mode).
    if (line.size() < 67 || line[64] != ' ' || (line[65] != ' ' && line[65] != '*'))
        return std::nullopt;
    const QByteArray sum = line.left(64);
    if (!hex.match(QString::fromLatin1(sum)).hasMatch())
        return std::nullopt;
    const QByteArray name = line.mid(66);
    const std::optional<QString> path = escaped ? unescapedName(name) : std::optional(QString::fromUtf8(name));
    if (!path || path->isEmpty())
        return std::nullopt;
    return ManifestEntry{sum.toLower(), *path};
}

QList<ManifestEntry> readManifest(const QString &folder)
{
    using Fault = DamagedBackup::Fault;
    const QString manifestName = latin(Backup::ManifestName);
    QFile file(joined(folder, manifestName));
    if (QFileInfo(file.fileName()).isSymLink())
        throw DamagedBackup(Fault::NotOrdinary, manifestName);
    if (!QFileInfo(file.fileName()).isFile())
        throw DamagedBackup(Fault::NoManifest, manifestName);
    if (!file.open(QIODevice::ReadOnly))
        throw DamagedBackup(Fault::Unreadable, manifestName);
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw DamagedBackup(Fault::Unreadable, manifestName);
    QList<ManifestEntry> entries;
    QSet<QString> seen;
    for (QByteArray line : text.split('\n')) {
        // A manifest saved again by an editor of another system ends its lines with "\r\n".
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const std::optional<ManifestEntry> entry = parseManifestLine(line);
        if (!entry || seen.contains(entry->path))
            throw DamagedBackup(Fault::BadManifest, manifestName);
        seen.insert(entry->path);
        entries << *entry;
    }
    if (entries.isEmpty())
        throw DamagedBackup(Fault::Empty, manifestName);
    return entries;
}

QStringList pathsOf(const QList<ManifestEntry> &entries)
{
    QStringList paths;
    for (const ManifestEntry &entry : entries)
        paths << entry.path;
    return paths;
}

qint64 sizeOfFiles(const QString &folder, const QStringList &files)
{
    qint64 bytes = 0;
    for (const QString &file : files)
        bytes += QFileInfo(joined(folder, file)).size();
    return bytes;
}

// A link (or a Windows junction) anywhere on the way to a file of a copy
// would bring into the program folder what lies elsewhere: refused.
void refuseLinksOnTheWay(const QString &folder, const QString &relative)
{
    QString path = folder;
    for (const QString &part : relative.split(QLatin1Char('/'))) {
        path = joined(path, part);
        const QFileInfo step(path);
        if (step.isSymLink() || step.isJunction())
            throw DamagedBackup(DamagedBackup::Fault::NotOrdinary, relative);
    }
}

// Every data file the copy's folder holds must be one its manifest lists: a
// line taken out of the manifest would otherwise restore a history without
// its archive, or leave a document behind unchecked.
void refuseUnlisted(const QString &folder, const QList<ManifestEntry> &entries)
{
    QSet<QString> listed;
    for (const ManifestEntry &entry : entries)
        listed.insert(entry.path);
    QStringList unlisted;
    const QDir copy(folder);
    for (const QString &name : copy.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (isTopLevelData(name) && !listed.contains(name))
            unlisted << name;
    }
    // Links to folders are not followed: the link itself is what is unlisted.
    QDirIterator it(joined(folder, attachments()), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = copy.relativeFilePath(path);
        if (!(info.isDir() && !info.isSymLink()) && !listed.contains(relative))
            unlisted << relative;
    }
    if (!unlisted.isEmpty()) {
        std::sort(unlisted.begin(), unlisted.end());
        throw DamagedBackup(DamagedBackup::Fault::Unlisted, unlisted.first());
    }
}

// The copy's file of that entry, checked: a data file, there, readable and
// equal to its sum. What it holds is handed to take, block by block (a
// failure of take is its own, not the copy's).
void checkEntry(const QString &folder, const ManifestEntry &entry, Meter &meter,
                const std::function<void(const char *, qint64)> &take = {})
{
    using Fault = DamagedBackup::Fault;
    if (!isDataPath(entry.path))
        throw DamagedBackup(Fault::NotDataFile, entry.path);
    refuseLinksOnTheWay(folder, entry.path);
    QFile file(joined(folder, entry.path));
    if (!QFileInfo::exists(file.fileName()))
        throw DamagedBackup(Fault::Missing, entry.path);
    if (!QFileInfo(file.fileName()).isFile())
        throw DamagedBackup(Fault::NotOrdinary, entry.path);
    if (!file.open(QIODevice::ReadOnly))
        throw DamagedBackup(Fault::Unreadable, entry.path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block(BlockBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(block.data(), block.size());
        if (n < 0)
            throw DamagedBackup(Fault::Unreadable, entry.path);
        if (n == 0)
            break;
        hash.addData(QByteArrayView(block.constData(), n));
        if (take)
            take(block.constData(), n);
        meter.add(n);
    }
    if (hash.result().toHex() != entry.sum)
        throw DamagedBackup(Fault::Altered, entry.path);
}

// Writes files into a folder through the write seam, each new, and keeps
// the sum of what it wrote.
class Writer
{
public:
    Writer(QString folder, Meter &meter)
        : m_folder(std::move(folder)), m_meter(meter)
    {
    }

    // A new file at relative; write receives a function taking each block.
    // The file keeps the time of the last write of the file it copies
    // (modified, when not 0), so an archive stays older than its history as
    // the saves left them, and the next save does not take the copy for a
    // write made without history.
    QByteArray write(const QString &relative,
                     const std::function<void(const std::function<void(const char *, qint64)> &)> &produce,
                     qint64 modified = 0)
    {
        const QString path = joined(m_folder, relative);
        if (!QDir::cleanPath(path).startsWith(QDir::cleanPath(m_folder) + QLatin1Char('/')))
            throw IoError(QStringLiteral("%1 is not inside %2").arg(relative, m_folder));
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            throw IoError(QStringLiteral("cannot create the folder of %1").arg(path));
        QFile target(path);
        if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw IoError(QStringLiteral("cannot create %1: %2").arg(path, target.errorString()));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        produce([&](const char *data, qint64 n) {
            if (!FileWrites::Write(target, data, n))
                FileWrites::ThrowWriteFailure(QStringLiteral("cannot write %1: %2").arg(path, target.errorString()));
            hash.addData(QByteArrayView(data, n));
        });
        if (!FileWrites::Flush(target))
            FileWrites::ThrowWriteFailure(QStringLiteral("cannot write %1: %2").arg(path, target.errorString()));
        settle(target);
        target.close();
        if (target.error() != QFileDevice::NoError)
            throw IoError(QStringLiteral("cannot close %1: %2").arg(path, target.errorString()));
        if (modified != 0)
            SetModified(path, modified);
        return hash.result().toHex();
    }

    // A copy of an open file, from its start to its end as it is now.
    void copy(QFile &source, const QString &relative)
    {
        const QByteArray sum = write(
            relative,
            [&](const auto &put) {
                readAll(source, relative, [&](const char *data, qint64 n) {
                    put(data, n);
                    m_meter.add(n);
                });
            },
            StampOf(source).modified);
        m_written << ManifestEntry{sum, relative};
        m_done.insert(relative);
    }

    // A copy of the file at relative in from; a file gone meanwhile (a
    // document removed, a tail deleted) is not copied.
    void copy(const QString &from, const QString &relative)
    {
        QFile source(joined(from, relative));
        if (!source.open(QIODevice::ReadOnly)) {
            if (!QFileInfo::exists(source.fileName()) && !QFileInfo(source.fileName()).isSymLink())
                return;
            throw UncopiableFile(UncopiableFile::Fault::Unreadable, relative);
        }
        copy(source, relative);
    }

    bool copied(const QString &relative) const { return m_done.contains(relative); }
    const QList<ManifestEntry> &written() const { return m_written; }

private:
    QString m_folder;
    Meter &m_meter;
    QList<ManifestEntry> m_written;
    QSet<QString> m_done;
};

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
        for (int attempt = 0; attempt < MaxSuffix; ++attempt) {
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
    const QString plates = joined(programFolder, latin(FlaggedPlates::FileName));
    const QString settings = joined(programFolder, latin(Settings::FileName));
    return {{latin(FlaggedPlates::FileName), FlaggedPlates::LockPath(plates)},
            {latin(Settings::FileName), Settings::LockPath(settings)}};
}

// Qt's listing of a folder passes over, without a word, a name that is no
// valid UTF-8 (a document put there by a system of another code page) and
// a folder it cannot open: the documents' tree is walked here as the file
// system holds it, and the first such name fails the backup by its name.
void refuseWhatListingsPassOver(const QString &programFolder)
{
#ifdef Q_OS_UNIX
    std::function<void(const QByteArray &, const QString &)> walk = [&](const QByteArray &path,
                                                                         const QString &relative) {
        DIR *dir = ::opendir(path.constData());
        if (!dir) {
            if (errno == ENOENT || errno == ENOTDIR)
                return;
            throw UncopiableFile(UncopiableFile::Fault::Unreadable, relative);
        }
        const std::unique_ptr<DIR, int (*)(DIR *)> closing(dir, ::closedir);
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString child = relative + QLatin1Char('/') + utf8(name);
            if (utf8.hasError())
                throw UncopiableFile(UncopiableFile::Fault::BadName, child);
            struct stat status;
            if (::lstat((path + '/' + name).constData(), &status) == 0 && S_ISDIR(status.st_mode))
                walk(path + '/' + name, child);
        }
    };
    walk(QFile::encodeName(joined(programFolder, attachments())), attachments());
#else
    Q_UNUSED(programFolder);
#endif
}

void copyProgramFolder(const QString &programFolder, const QStringList &files, Writer &writer)
{
    refuseWhatListingsPassOver(programFolder);
    for (const QString &archive : files) {
        if (!isArchive(archive))
            continue;
        std::optional<ArchiveHold> hold;
        try {
            hold.emplace(joined(programFolder, archive), false);
        } catch (const ArchiveBusy &) {
            throw;
        } catch (const IoError &) {
            throw UncopiableFile(UncopiableFile::Fault::Unreadable, archive);
        }
        if (!hold->open())
            continue;
        writer.copy(hold->file(), archive);
        for (const QString &member : groupMembers(topLevelDataFiles(programFolder), archive))
            writer.copy(programFolder, member);
    }
    for (const SideGroup &group : sideGroups(programFolder)) {
        if (!files.contains(group.file))
            continue;
        SideFileLock lock(group.lockPath, false);
        writer.copy(programFolder, group.file);
    }
    // The password store is replaced whole by a change of password, the
    // documents are written whole before they take their names, and a
    // history or tail without its archive has no writer left: no lock.
    for (const QString &file : files) {
        if (!writer.copied(file) && !isArchive(file))
            writer.copy(programFolder, file);
    }
}

void writeManifest(const QString &folder, QList<ManifestEntry> entries, Meter &meter)
{
    std::sort(entries.begin(), entries.end(),
              [](const ManifestEntry &a, const ManifestEntry &b) { return a.path < b.path; });
    QByteArray text;
    for (const ManifestEntry &entry : entries)
        text += manifestLine(entry);
    Writer(folder, meter).write(latin(Backup::ManifestName), [&](const auto &put) { put(text.constData(), text.size()); });
}

BackupContents verifyWith(const QString &folder, Meter &meter)
{
    const QList<ManifestEntry> entries = readManifest(folder);
    for (const ManifestEntry &entry : entries)
        checkEntry(folder, entry, meter);
    refuseUnlisted(folder, entries);
    const QStringList files = pathsOf(entries);
    return {files, sizeOfFiles(folder, files)};
}

void recordLastBackup(const QString &programFolder, const QDateTime &when, const QString &copy)
{
    // The copy is whole whether or not this note is written (a read-only
    // program folder): the start menu then only keeps an older date.
    QSaveFile file(joined(programFolder, latin(Backup::LastBackupFileName)));
    const QByteArray line = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8() + '\t' + copy.toUtf8() + '\n';
    if (!file.open(QIODevice::WriteOnly) || !FileWrites::Write(file, line) || !FileWrites::Commit(file))
        file.cancelWriting();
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
        ArchiveHold hold(joined(programFolder, archive), true);
        swap(ofArchive(topLevelDataFiles(programFolder), archive), ofArchive(stagedTop, archive));
    }
    for (const SideGroup &group : sideGroups(programFolder)) {
        SideFileLock lock(group.lockPath);
        const QStringList current = QFileInfo::exists(joined(programFolder, group.file)) ? QStringList{group.file}
                                                                                         : QStringList();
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
    const QString documents = attachments();
    QStringList currentDocuments, incomingDocuments;
    if (QFileInfo::exists(joined(programFolder, documents)))
        currentDocuments << documents;
    if (QFileInfo::exists(joined(joined(programFolder, staging), documents)))
        incomingDocuments << documents;
    swap(currentDocuments, incomingDocuments);
}

// Removes a folder that holds no file (empty folders inside aside); true
// when removed.
bool removeIfEmpty(const QString &folder)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    return !it.hasNext() && QDir(folder).removeRecursively();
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
    static const QRegularExpression stagingKind(QStringLiteral("^\\.Varcanto_ripristino_[^/\\\\]+_in_corso$"));
    static const QRegularExpression asideKind(QStringLiteral("^%1[^/\\\\]+$").arg(latin(Backup::AsidePrefix)));
    const QString aside = journalledFolder(journal, QStringLiteral("accantonati"), asideKind);
    // One restore at a time (its journal is there): every staging folder is
    // this one's, also one made before its name reached the journal.
    const QDir folder(journal.folder());
    for (const QString &staging : folder.entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        if (stagingKind.match(staging).hasMatch())
            QDir(folder.filePath(staging)).removeRecursively();
    }
    const QString asidePath = aside.isEmpty() ? QString() : joined(journal.folder(), aside);
    const bool asideStays = !asidePath.isEmpty() && !removeIfEmpty(asidePath);
    journal.close();
    return asideStays ? asidePath : QString();
}
} // namespace

DamagedBackup::DamagedBackup(Fault fault, const QString &file)
    : IoError(QStringLiteral("damaged backup (%1): %2").arg(int(fault)).arg(file))
    , m_fault(fault)
    , m_file(file)
{
}

UncopiableFile::UncopiableFile(Fault fault, const QString &file)
    : IoError(QStringLiteral("cannot copy (%1): %2").arg(int(fault)).arg(file))
    , m_fault(fault)
    , m_file(file)
{
}

QString UncopiableFileText(const UncopiableFile &uncopiable)
{
    const QString notMade = QStringLiteral(" La copia di sicurezza non è stata creata e non è stata lasciata alcuna "
                                           "copia incompleta.\n\n");
    if (uncopiable.fault() == UncopiableFile::Fault::BadName)
        return QStringLiteral("Attenzione: il nome del file %1 della cartella del programma contiene caratteri non "
                              "validi e la copia non può conservarlo.")
                   .arg(uncopiable.file())
            + notMade + QStringLiteral("Rinominare il file e riprovare.");
    return QStringLiteral("Attenzione: il file %1 della cartella del programma non si può leggere.")
               .arg(uncopiable.file())
        + notMade + QStringLiteral("Accertarsi che il file si possa leggere e riprovare.");
}

QString BackupDiskFullText(const QString &destinationFolder)
{
    return QStringLiteral("Attenzione: spazio su disco esaurito nella cartella %1. La copia di sicurezza non è stata "
                          "creata e non è stata lasciata alcuna copia incompleta.\n\r\n\rLiberare spazio in "
                          "quella cartella, o sceglierne un'altra, e riprovare.")
        .arg(QDir::toNativeSeparators(destinationFolder));
}

QString DamagedBackupText(const DamagedBackup &damaged)
{
    const QString refused = QStringLiteral("\n\nLa copia non può essere ripristinata.");
    const QString file = damaged.file();
    switch (damaged.fault()) {
    case DamagedBackup::Fault::NoManifest:
        return QStringLiteral("Attenzione: la cartella scelta non è una copia di sicurezza di Varcanto "
                              "(manca il file %1). Scegliere la cartella %2aaaa-mm-gg_hhmm della copia.")
                   .arg(file, latin(Backup::CopyPrefix))
            + refused;
    case DamagedBackup::Fault::BadManifest:
        return QStringLiteral("Attenzione: il file %1 della copia è danneggiato.").arg(file) + refused;
    case DamagedBackup::Fault::Empty:
        return QStringLiteral("Attenzione: il file %1 della copia non elenca alcun file.").arg(file) + refused;
    case DamagedBackup::Fault::NotDataFile:
        return QStringLiteral("Attenzione: la copia contiene il file %1, che non è un file di dati del programma.")
                   .arg(file)
            + refused;
    case DamagedBackup::Fault::Missing:
        return QStringLiteral("Attenzione: la copia è danneggiata, manca il file %1.").arg(file) + refused;
    case DamagedBackup::Fault::Unreadable:
        return QStringLiteral("Attenzione: il file %1 della copia non si può leggere.").arg(file) + refused;
    case DamagedBackup::Fault::NotOrdinary:
        return QStringLiteral("Attenzione: nella copia, %1 non è un file ordinario (è un collegamento o un file "
                              "speciale).")
                   .arg(file)
            + refused;
    case DamagedBackup::Fault::Unlisted:
        return QStringLiteral("Attenzione: la copia contiene il file %1, che il file %2 non elenca.")
                   .arg(file, latin(Backup::ManifestName))
            + refused;
    case DamagedBackup::Fault::Altered:
        break;
    }
    return QStringLiteral("Attenzione: la copia è danneggiata, il file %1 è diverso da quando è stato copiato.")
               .arg(file)
        + refused;
}

QStringList BackupDataFiles(const QString &programFolder)
{
    QStringList files = topLevelDataFiles(programFolder);
    const QString documents = joined(programFolder, attachments());
    const QDir program(programFolder);
    // Ordinary files only (no pipe or device, whose reading never ends);
    // links to folders are not followed, so there is no loop.
    QDirIterator it(documents, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << program.relativeFilePath(it.next());
    std::sort(files.begin(), files.end());
    return files;
}

QString CreateBackup(const QString &programFolder, const QString &destinationFolder)
{
    return CreateBackup(programFolder, destinationFolder, BackupProgress());
}

QString CreateBackup(const QString &programFolder, const QString &destinationFolder, const BackupProgress &progress)
{
    if (!QFileInfo(programFolder).isDir())
        throw IoError(QStringLiteral("no program folder %1").arg(programFolder));
    if (!QFileInfo(destinationFolder).isDir())
        throw IoError(QStringLiteral("no folder %1").arg(destinationFolder));
    const QString documents = QFileInfo(joined(programFolder, attachments())).canonicalFilePath();
    const QString destination = QFileInfo(destinationFolder).canonicalFilePath();
    if (!documents.isEmpty() && (destination == documents || destination.startsWith(documents + QLatin1Char('/'))))
        throw IoError(QStringLiteral("a backup cannot go among the attached documents"));
    const QStringList files = BackupDataFiles(programFolder);
    if (files.isEmpty())
        throw IoError(QStringLiteral("no data files in %1").arg(programFolder));

    const QDateTime now = CurrentDateTime();
    // Copied, then read back: twice the bytes.
    Meter meter(progress, 2 * sizeOfFiles(programFolder, files));
    removeAbandonedWork(destinationFolder);
    const WorkFolder workFolder(destinationFolder, latin(Backup::CopyPrefix) + stampOf(now));
    QString name = workFolder.name();
    const QString workName = hiddenWorkName(name);
    const QString work = joined(destinationFolder, workName);
    QString made;
    try {
        Writer writer(work, meter);
        copyProgramFolder(programFolder, files, writer);
        writeManifest(work, writer.written(), meter);
        BackupContents read;
        try {
            read = verifyWith(work, meter);
        } catch (const DamagedBackup &e) {
            // The copy being made is not one to restore: it failed to write.
            throw IoError(QStringLiteral("the copy does not read back as written: %1").arg(e.file()));
        }
        if (read.files.size() != writer.written().size())
            throw IoError(QStringLiteral("the manifest of %1 does not read back").arg(work));
        // The final name is taken only now; should another backup have
        // taken it meanwhile, the next free one.
        QDir parent(destinationFolder);
        for (int n = 2; !parent.rename(workName, name); ++n) {
            if (!parent.exists(name) || n > MaxSuffix)
                throw IoError(QStringLiteral("cannot rename %1").arg(work));
            name = latin(Backup::CopyPrefix) + stampOf(now) + QStringLiteral("_%1").arg(n);
        }
        made = joined(destinationFolder, name);
    } catch (...) {
        QDir(work).removeRecursively();
        throw;
    }
    recordLastBackup(programFolder, now, made);
    return made;
}

BackupContents ListBackup(const QString &backupFolder)
{
    const QStringList files = pathsOf(readManifest(backupFolder));
    return {files, sizeOfFiles(backupFolder, files)};
}

BackupContents VerifyBackup(const QString &backupFolder, const BackupProgress &progress)
{
    Meter meter(progress, ListBackup(backupFolder).bytes);
    return verifyWith(backupFolder, meter);
}

void RestoreBackup(const QString &backupFolder, const QString &programFolder)
{
    RestoreBackup(backupFolder, programFolder, BackupProgress());
}

QString RestoreBackup(const QString &backupFolder, const QString &programFolder, const BackupProgress &progress,
                      const QString &announcedAside)
{
    const QList<ManifestEntry> entries = readManifest(backupFolder);
    const QStringList files = pathsOf(entries);
    // Copied into the program folder (checked on the way), then read back.
    Meter meter(progress, 2 * sizeOfFiles(backupFolder, files));
    const QString stamp = stampOf(CurrentDateTime());

    // Each step is written first into a journal beside the data, so that a
    // restore cut short (the program killed, the power gone) is undone at
    // the next start.
    ChangeJournal journal(joined(programFolder, latin(Backup::RestoreJournalName)), {QStringLiteral("ripristino")});

    // First the whole copy beside the data, so that a copy found damaged, a
    // full disk or a failed write changes nothing.
    QString staging;
    try {
        const QString stagingName =
            hiddenWorkName(makeNewFolder(programFolder, QStringLiteral("Varcanto_ripristino_") + stamp, true));
        journal.note({QStringLiteral("copia"), stagingName});
        staging = joined(programFolder, stagingName);
        Writer writer(staging, meter);
        for (const ManifestEntry &entry : entries) {
            if (!isDataPath(entry.path))
                throw DamagedBackup(DamagedBackup::Fault::NotDataFile, entry.path);
            const QByteArray written = writer.write(
                entry.path, [&](const auto &put) { checkEntry(backupFolder, entry, meter, put); },
                StampOf(joined(backupFolder, entry.path)).modified);
            if (written != entry.sum)
                throw IoError(QStringLiteral("%1 changed while copied").arg(entry.path));
        }
        refuseUnlisted(backupFolder, entries);
        for (const ManifestEntry &entry : entries) {
            try {
                checkEntry(staging, entry, meter);
            } catch (const DamagedBackup &) {
                throw IoError(QStringLiteral("%1 does not read back as written").arg(joined(staging, entry.path)));
            }
        }
    } catch (...) {
        endRestore(journal);
        throw;
    }

    try {
        const QString asideName = makeNewFolder(
            programFolder, announcedAside.isEmpty() ? latin(Backup::AsidePrefix) + stamp : announcedAside, false);
        journal.note({QStringLiteral("accantonati"), asideName});
        swapIn(programFolder, QFileInfo(staging).fileName(), files, asideName, journal);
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

std::optional<QString> FinishInterruptedRestore(const QString &programFolder)
{
    const std::unique_ptr<ChangeJournal> journal =
        ChangeJournal::TakeOver(joined(programFolder, latin(Backup::RestoreJournalName)));
    if (!journal)
        return std::nullopt;
    if (journal->has(QStringLiteral("fatto"))) {
        const QString aside = endRestore(*journal);
        QString text = QStringLiteral("Un ripristino di una copia di sicurezza è stato interrotto mentre terminava "
                                      "(il programma è stato chiuso o il computer spento) ed è stato completato.");
        if (!aside.isEmpty())
            text += QStringLiteral("\nI dati sostituiti sono nella cartella %1 della cartella del programma.")
                        .arg(QFileInfo(aside).fileName());
        return text;
    }
    const QStringList kept = journal->undoMoves();
    const QString aside = endRestore(*journal);
    QString text = QStringLiteral("Attenzione: un ripristino di una copia di sicurezza è stato interrotto (il "
                                  "programma è stato chiuso o il computer spento). I dati del programma sono stati "
                                  "riportati com'erano prima del ripristino: ripetere il ripristino.");
    if (!kept.isEmpty())
        text += QStringLiteral("\n\nQuesti file, scritti dopo l'interruzione, sono rimasti al loro posto; quelli "
                               "di prima del ripristino sono nella cartella %1 della cartella del programma:\n")
                    .arg(QFileInfo(aside).fileName())
            + kept.join(QLatin1Char('\n'));
    return text;
}

std::optional<QDateTime> LastBackupTime(const QString &programFolder)
{
    std::optional<QByteArray> bytes;
    try {
        bytes = FileReads::ReadWhole(joined(programFolder, latin(Backup::LastBackupFileName)), 64 * 1024);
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

QString BackupReminderText(const std::optional<QDateTime> &last, const QDate &today)
{
    if (!last)
        return QStringLiteral("Nessuna copia di sicurezza.");
    const qint64 days = last->date().daysTo(today);
    // A date after today (a clock set wrong, then put right) would silence
    // the reminder for as long: it is told instead.
    if (days < 0)
        return QStringLiteral("Ultima copia di sicurezza: %1, una data successiva a oggi: controllare la data del "
                              "computer e fare una nuova copia.")
            .arg(DateText(last->date()));
    if (days <= 7)
        return {};
    return QStringLiteral("Ultima copia di sicurezza: %1, %2 giorni fa.").arg(DateText(last->date())).arg(days);
}

QString BackupSizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 byte").arg(bytes);
    const char *const units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024;
    int unit = 0;
    for (; value >= 1024 && unit < 3; ++unit)
        value /= 1024;
    return QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char(' ')
        + latin(units[unit]);
}

QString BackupDoneText(const BackupContents &contents)
{
    return QStringLiteral("Copia completata: %1 file, %2.").arg(contents.files.size()).arg(BackupSizeText(contents.bytes));
}

QString RestoreAsideName(const QString &programFolder, const QDateTime &when)
{
    // The name the restore takes: the first free one, as it makes it.
    const QString base = latin(Backup::AsidePrefix) + stampOf(when);
    const QDir dir(programFolder);
    for (int n = 1; n <= MaxSuffix; ++n) {
        const QString name = n == 1 ? base : base + QStringLiteral("_%1").arg(n);
        if (!dir.exists(name))
            return name;
    }
    return base;
}

QString DataFileWords(const QString &name)
{
    if (name.contains(TailMark))
        return QStringLiteral("parte finale incompleta di: ") + DataFileWords(name.left(name.lastIndexOf(TailMark)));
    if (name.endsWith(HistoryEnding) && name.size() > HistoryEnding.size())
        return QStringLiteral("storico delle modifiche di: ") + DataFileWords(name.chopped(HistoryEnding.size()));
    if (isYearArchive(name))
        return QStringLiteral("registro ingressi e uscite veicoli %1").arg(name.left(4));
    const std::pair<const char *, const char *> words[] = {
        {FleetArchive::FileName, "parco automezzi"},
        {DeadlineFile::FileName, "scadenze degli automezzi"},
        {FlaggedPlates::FileName, "targhe segnalate"},
        {Settings::FileName, "impostazioni"},
        {PasswordStore::FileName, "password di accesso"},
    };
    for (const auto &[file, said] : words) {
        if (name == latin(file))
            return QString::fromUtf8(said);
    }
    return name;
}

std::optional<QDateTime> BackupMadeAt(const QString &backupFolder)
{
    // The copy's folder is named after its moment; a copy moved or renamed
    // still has its manifest, written last.
    static const QRegularExpression named(QStringLiteral("^") + QRegularExpression::escape(latin(Backup::CopyPrefix))
                                          + QStringLiteral("(\\d{4}-\\d{2}-\\d{2}_\\d{4})(_\\d+)?$"));
    const QRegularExpressionMatch match = named.match(QFileInfo(backupFolder).fileName());
    if (match.hasMatch()) {
        const QDateTime when = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd_HHmm"));
        if (when.isValid())
            return when;
    }
    const QFileInfo manifest(joined(backupFolder, latin(Backup::ManifestName)));
    if (manifest.exists())
        return manifest.lastModified();
    return std::nullopt;
}

QString RestoreQuestionText(const QStringList &replaced, const BackupContents &copy, const QString &asideName,
                            const std::optional<QDateTime> &made)
{
    // One line per file at the top of the folder; the documents, which may
    // be thousands, on one line.
    constexpr int MaxLines = 25;
    QStringList lines;
    int documents = 0;
    for (const QString &file : replaced) {
        if (file.startsWith(attachments() + QLatin1Char('/')))
            ++documents;
        else
            lines << DataFileWords(file);
    }
    if (documents > 0)
        lines << QStringLiteral("documenti allegati ai veicoli (%1)")
                     .arg(CountText(documents, QStringLiteral("documento"), QStringLiteral("documenti")));
    if (lines.size() > MaxLines) {
        const qsizetype more = lines.size() - (MaxLines - 1);
        lines = lines.mid(0, MaxLines - 1);
        lines << QStringLiteral("... e altri %1 file").arg(more);
    }
    const QString of = made ? QStringLiteral(" del %1 alle %2").arg(DateText(made->date()), TimeText(made->time()))
                            : QString();
    QString text = QStringLiteral("Ripristinare la copia di sicurezza%1 (%2 file, %3)?\n\n")
                       .arg(of)
                       .arg(copy.files.size())
                       .arg(BackupSizeText(copy.bytes));
    if (lines.isEmpty())
        text += QStringLiteral("Nella cartella del programma non ci sono dati da sostituire.");
    else
        text += QStringLiteral("Saranno sostituiti i dati attuali:\n") + lines.join(QLatin1Char('\n'))
            + QStringLiteral("\n\nI file attuali saranno spostati nella cartella %1 della cartella del programma.")
                  .arg(asideName);
    return text + QStringLiteral("\n\nPrima di continuare, chiudere il programma nelle altre postazioni di lavoro.");
}
