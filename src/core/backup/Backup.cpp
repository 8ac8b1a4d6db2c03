#include "core/backup/Backup.h"

#include "core/access/PasswordStore.h"
#include "core/fleet/FleetArchive.h"
#include "core/fleet/VehicleDeadlines.h"
#include "core/register/FlaggedPlates.h"
#include "core/settings/Settings.h"
#include "core/files/Environment.h"
#include "core/files/FileLock.h"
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
#include <algorithm>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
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

// Reads an open file whole from its start, handing each block to take.
void readAll(QFile &file, const std::function<void(const char *, qint64)> &take)
{
    if (!file.seek(0))
        throw IoError(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
    QByteArray block(BlockBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(block.data(), block.size());
        if (n < 0)
            throw IoError(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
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

// The copy's file of that entry, checked: a data file, there, readable and
// equal to its sum. What it holds is handed to take, block by block (a
// failure of take is its own, not the copy's).
void checkEntry(const QString &folder, const ManifestEntry &entry, Meter &meter,
                const std::function<void(const char *, qint64)> &take = {})
{
    using Fault = DamagedBackup::Fault;
    if (!isDataPath(entry.path))
        throw DamagedBackup(Fault::NotDataFile, entry.path);
    QFile file(joined(folder, entry.path));
    if (!QFileInfo(file.fileName()).isFile())
        throw DamagedBackup(Fault::Missing, entry.path);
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
                readAll(source, [&](const char *data, qint64 n) {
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
            if (!source.exists())
                return;
            throw IoError(QStringLiteral("cannot open %1: %2").arg(source.fileName(), source.errorString()));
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
    QFile m_file;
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

void copyProgramFolder(const QString &programFolder, const QStringList &files, Writer &writer)
{
    for (const QString &archive : files) {
        if (!isArchive(archive))
            continue;
        ArchiveHold hold(joined(programFolder, archive), false);
        if (!hold.open())
            continue;
        writer.copy(hold.file(), archive);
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

// Renames done by a restore, so that a failure puts everything back.
class Moves
{
public:
    void move(const QString &from, const QString &to)
    {
        if (!QDir().mkpath(QFileInfo(to).absolutePath()))
            throw IoError(QStringLiteral("cannot create the folder of %1").arg(to));
        // A file that appeared meanwhile at the target is never replaced.
        if (QFileInfo::exists(to) || !QDir().rename(from, to))
            throw IoError(QStringLiteral("cannot move %1 to %2").arg(from, to));
        m_done.append({from, to});
    }
    // Undoes every move, newest first; false when one could not be undone.
    bool undo()
    {
        bool all = true;
        while (!m_done.isEmpty()) {
            const auto [from, to] = m_done.takeLast();
            all = QDir().rename(to, from) && all;
        }
        return all;
    }

private:
    QList<QPair<QString, QString>> m_done;
};

// Swaps the program folder's data files for the staged ones, group by group,
// each under the lock its writers take.
void swapIn(const QString &programFolder, const QString &staging, const QStringList &staged, const QString &aside,
            Moves &moves)
{
    QStringList stagedTop;
    for (const QString &file : staged) {
        if (!file.contains(QLatin1Char('/')))
            stagedTop << file;
    }
    QSet<QString> placed;
    const auto swap = [&](const QStringList &current, const QStringList &incoming) {
        for (const QString &file : current)
            moves.move(joined(programFolder, file), joined(aside, file));
        for (const QString &file : incoming) {
            moves.move(joined(staging, file), joined(programFolder, file));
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
    if (QFileInfo::exists(joined(staging, documents)))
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
} // namespace

DamagedBackup::DamagedBackup(Fault fault, const QString &file)
    : IoError(QStringLiteral("damaged backup (%1): %2").arg(int(fault)).arg(file))
    , m_fault(fault)
    , m_file(file)
{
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
    QString name = makeNewFolder(destinationFolder, latin(Backup::CopyPrefix) + stampOf(now), true);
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

QString RestoreBackup(const QString &backupFolder, const QString &programFolder, const BackupProgress &progress)
{
    const QList<ManifestEntry> entries = readManifest(backupFolder);
    const QStringList files = pathsOf(entries);
    // Copied into the program folder (checked on the way), then read back.
    Meter meter(progress, 2 * sizeOfFiles(backupFolder, files));
    const QString stamp = stampOf(CurrentDateTime());

    // First the whole copy beside the data, so that a copy found damaged, a
    // full disk or a failed write changes nothing.
    const QString stagingName = hiddenWorkName(
        makeNewFolder(programFolder, QStringLiteral("Varcanto_ripristino_") + stamp, true));
    const QString staging = joined(programFolder, stagingName);
    try {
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
        for (const ManifestEntry &entry : entries) {
            try {
                checkEntry(staging, entry, meter);
            } catch (const DamagedBackup &) {
                throw IoError(QStringLiteral("%1 does not read back as written").arg(joined(staging, entry.path)));
            }
        }
    } catch (...) {
        QDir(staging).removeRecursively();
        throw;
    }

    const QString asideName = makeNewFolder(programFolder, latin(Backup::AsidePrefix) + stamp, false);
    const QString aside = joined(programFolder, asideName);
    Moves moves;
    try {
        swapIn(programFolder, staging, files, aside, moves);
    } catch (...) {
        // Should a file not go back, it stays where it is (aside or in the
        // staging folder), never lost.
        if (moves.undo())
            QDir(staging).removeRecursively();
        removeIfEmpty(aside);
        throw;
    }
    QDir(staging).removeRecursively();
    return removeIfEmpty(aside) ? QString() : aside;
}

std::optional<QDateTime> LastBackupTime(const QString &programFolder)
{
    QFile file(joined(programFolder, latin(Backup::LastBackupFileName)));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = file.readLine(4096);
    const QString when = QString::fromUtf8(line.left(line.indexOf('\t')));
    const QDateTime time = QDateTime::fromString(when.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return time.isValid() ? std::optional(time) : std::nullopt;
}

QString BackupReminderText(const std::optional<QDateTime> &last, const QDate &today)
{
    if (!last)
        return QStringLiteral("Nessuna copia di sicurezza.");
    const qint64 days = last->date().daysTo(today);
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

QString RestoreAsideName(const QDateTime &when)
{
    return latin(Backup::AsidePrefix) + stampOf(when);
}

QString RestoreQuestionText(const QStringList &replaced, const BackupContents &copy, const QString &asideName)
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
            lines << file;
    }
    if (documents > 0)
        lines << QStringLiteral("%1 (%2 documenti allegati)").arg(attachments()).arg(documents);
    if (lines.size() > MaxLines) {
        const qsizetype more = lines.size() - (MaxLines - 1);
        lines = lines.mid(0, MaxLines - 1);
        lines << QStringLiteral("... e altri %1 file").arg(more);
    }
    QString text = QStringLiteral("Ripristinare la copia di sicurezza (%1 file, %2)?\n\n")
                       .arg(copy.files.size())
                       .arg(BackupSizeText(copy.bytes));
    if (lines.isEmpty())
        text += QStringLiteral("Nella cartella del programma non ci sono dati da sostituire.");
    else
        text += QStringLiteral("Saranno sostituiti i file attuali:\n") + lines.join(QLatin1Char('\n'))
            + QStringLiteral("\n\nI file attuali saranno spostati nella cartella %1 della cartella del programma.")
                  .arg(asideName);
    return text + QStringLiteral("\n\nPrima di continuare, chiudere il programma nelle altre postazioni di lavoro.");
}
