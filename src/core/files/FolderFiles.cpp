/*
 * Plain file work on chosen folders and work folders. Files are read whole in 1 MiB blocks once no
 * link lies on their path, and new files are written only inside the given folder and pushed to
 * the device. Folders are listed and removed, and new folder names are picked by trying base,
 * base_2, and so on. A copy is written into a hidden work folder named by WorkName, with a lock
 * file beside it that exists before the folder does. GiveFinalName later moves the folder to its
 * final name. RemoveAbandonedWork clears work folders whose lock file is missing or whose lock it
 * can take.
 */
#include "core/files/FolderFiles.h"

#include "core/files/FileLock.h"
#include "core/files/FileStamp.h"
#include "core/files/FileWrites.h"
#include "core/files/IoError.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
// Makes what was written reach the device, then lets the system forget its
// pages, so that reading the file back reads the device and not memory.
void settle(QFile &file)
{
#ifdef Q_OS_UNIX
    // A full disk becomes DiskFull, so the caller can show the full-disk message; every other
    // failure becomes IoError.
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
    // On systems other than Unix nothing more is done here: the bytes are not forced to the device
    // by this function.
    Q_UNUSED(file);
#endif
}

// A link (or a Windows junction) anywhere on the way from folder to relative.
bool linkOnTheWay(const QString &folder, const QString &relative)
{
    // Each name of relative is added in turn and checked, so a link in a middle folder is caught
    // as well: for "a/b/c.txt" it checks folder/a, then folder/a/b, then folder/a/b/c.txt.
    QString path = folder;
    for (const QString &part : relative.split(QLatin1Char('/'))) {
        path = FolderFiles::Joined(path, part);
        const QFileInfo step(path);
        if (step.isSymLink() || step.isJunction())
            return true;
    }
    return false;
}
} // namespace

QString FolderFiles::Joined(const QString &folder, const QString &relative)
{
    return QDir(folder).filePath(relative);
}

QString FolderFiles::NameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

QString FolderFiles::NativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool FolderFiles::IsFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

bool FolderFiles::Exists(const QString &path)
{
    return QFileInfo::exists(path);
}

qint64 FolderFiles::SizeOf(const QString &folder, const QStringList &relatives)
{
    qint64 bytes = 0;
    for (const QString &file : relatives)
        bytes += QFileInfo(Joined(folder, file)).size();
    return bytes;
}

std::optional<QDateTime> FolderFiles::LastModified(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return std::nullopt;
    return file.lastModified();
}

FolderFiles::Outcome FolderFiles::ReadFile(const QString &folder, const QString &relative, const Blocks &take)
{
    // The link check comes before the existence check, so a link to nothing reports Link rather
    // than Missing.
    if (linkOnTheWay(folder, relative))
        return Outcome::Link;
    QFile file(Joined(folder, relative));
    if (!QFileInfo::exists(file.fileName()))
        return Outcome::Missing;
    if (!QFileInfo(file.fileName()).isFile())
        return Outcome::NotAFile;
    if (!file.open(QIODevice::ReadOnly))
        return Outcome::Unreadable;
    return ReadFromStart(file, take) ? Outcome::Read : Outcome::Unreadable;
}

bool FolderFiles::ReadFromStart(QFile &file, const Blocks &take)
{
    if (!file.seek(0))
        return false;
    // One buffer serves every block, so the pointer handed to take is only good until the next
    // read overwrites it.
    QByteArray block(BlockBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(block.data(), block.size());
        if (n < 0)
            return false;
        // A read of 0 bytes is the end of the file.
        if (n == 0)
            return true;
        take(block.constData(), n);
    }
}

void FolderFiles::WriteNewFile(const QString &folder, const QString &relative, const Producer &produce, qint64 modified)
{
    const QString path = Joined(folder, relative);
    // Both paths are cleaned before the comparison, so a relative that leaves folder is refused:
    // folder "/b" with "../c" cleans to "/c", which does not start with "/b/".
    if (!QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/')))
        throw IoError(QStringLiteral("%1 is not inside %2").arg(relative, folder));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw IoError(QStringLiteral("cannot create the folder of %1").arg(path));
    QFile target(path);
    // NewOnly fails when something is already at path, so an existing file is never overwritten.
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw IoError(QStringLiteral("cannot create %1: %2").arg(path, target.errorString()));
    produce([&](const char *data, qint64 n) {
        if (!FileWrites::Write(target, data, n))
            FileWrites::ThrowWriteFailure(QStringLiteral("cannot write %1: %2").arg(path, target.errorString()));
    });
    // The flush comes before settle because fsync only reaches bytes already handed to the system;
    // bytes still in QFile's buffer would be missed.
    if (!FileWrites::Flush(target))
        FileWrites::ThrowWriteFailure(QStringLiteral("cannot write %1: %2").arg(path, target.errorString()));
    settle(target);
    target.close();
    if (target.error() != QFileDevice::NoError)
        throw IoError(QStringLiteral("cannot close %1: %2").arg(path, target.errorString()));
    // The time is set after the file is closed, so no later write to it changes the time again; 0
    // keeps the time of this write.
    if (modified != 0)
        SetModified(path, modified);
}

QStringList FolderFiles::EntriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QStringList FolderFiles::EntriesUnder(const QString &folder, const QString &sub)
{
    QStringList entries;
    const QDir top(folder);
    // Links to folders are not followed: the link itself is an entry.
    QDirIterator it(Joined(folder, sub), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // Folders are descended into but not listed, while a link to a folder is listed and not
        // followed. Paths are relative to folder, not to sub.
        if (!(info.isDir() && !info.isSymLink()))
            entries << top.relativeFilePath(path);
    }
    return entries;
}

bool FolderFiles::RemoveFolder(const QString &path)
{
    return QDir(path).removeRecursively();
}

bool FolderFiles::RemoveIfNoFile(const QString &path)
{
    // Only files stop the removal, at any depth; a tree of empty folders is removed whole.
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    return !it.hasNext() && QDir(path).removeRecursively();
}

QStringList FolderFiles::FoldersOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
}

QString FolderFiles::WorkName(const QString &name)
{
    // "Copia" becomes ".Copia_in_corso"; the leading dot hides it on Unix-like systems.
    return QLatin1Char('.') + name + QStringLiteral("_in_corso");
}

QString FolderFiles::MakeNewFolder(const QString &parent, const QString &base, bool hidden)
{
    QDir dir(parent);
    for (int n = 1; n <= MaxSuffix; ++n) {
        const QString name = n == 1 ? base : base + QStringLiteral("_%1").arg(n);
        const QString made = hidden ? WorkName(name) : name;
        // For a hidden folder a taken final name is skipped too, because the work folder will
        // later be renamed to that name.
        if (hidden && dir.exists(name))
            continue;
        // When mkdir fails but the name now exists, another process made it first, so the loop
        // moves on to the next number. Only a failure that leaves nothing there is thrown.
        if (!dir.exists(made) && dir.mkdir(made))
            return name;
        if (!dir.exists(made))
            throw IoError(QStringLiteral("cannot create a folder in %1").arg(parent));
    }
    throw IoError(QStringLiteral("no free folder name %1 in %2").arg(base, parent));
}

QString FolderFiles::GiveFinalName(const QString &parent, const QString &workName, const QString &name,
                                   const QString &base)
{
    QDir folder(parent);
    QString taken = name;
    // When the rename fails and taken exists, the next name is tried, always counting from base_2.
    // A failure that leaves taken free, or running past MaxSuffix, is thrown.
    for (int n = 2; !folder.rename(workName, taken); ++n) {
        if (!folder.exists(taken) || n > MaxSuffix)
            throw IoError(QStringLiteral("cannot rename %1").arg(Joined(parent, workName)));
        taken = base + QStringLiteral("_%1").arg(n);
    }
    return taken;
}

FolderFiles::WorkFolder::WorkFolder(const QString &parent, const QString &base)
{
    const QDir dir(parent);
    for (int n = 1; n <= MaxSuffix; ++n) {
        const QString name = n == 1 ? base : base + QStringLiteral("_%1").arg(n);
        const QString work = WorkName(name);
        if (dir.exists(name) || dir.exists(work))
            continue;
        // The lock file first: a work folder without one is never being written.
        m_lockFile.setFileName(dir.filePath(work + QStringLiteral(".lck")));
        // An existing lock file means another copy owns this name, so the next number is tried;
        // any other failure to create it is thrown.
        if (!m_lockFile.open(QIODevice::ReadWrite | QIODevice::NewOnly)) {
            if (m_lockFile.exists())
                continue;
            throw IoError(QStringLiteral("cannot create a file in %1").arg(parent));
        }
        try {
            m_lock = std::make_unique<FileLock>(m_lockFile, std::chrono::milliseconds(0));
        } catch (const IoError &) {
            // A file system without locks: the copy is made all the same.
        }
        // When mkdir fails, release removes the lock file just made, so no lock file is left
        // without its folder.
        if (!dir.mkdir(work)) {
            release();
            throw IoError(QStringLiteral("cannot create a folder in %1").arg(parent));
        }
        // The folder itself exists under WorkName(m_name); m_name is the name it will take once
        // finished.
        m_name = name;
        return;
    }
    throw IoError(QStringLiteral("no free folder name %1 in %2").arg(base, parent));
}

FolderFiles::WorkFolder::~WorkFolder()
{
    release();
}

void FolderFiles::WorkFolder::release()
{
    // The lock file is removed while the lock is still held, and only then is the lock dropped and
    // the handle closed. The work folder itself is left where it is.
    QFile::remove(m_lockFile.fileName());
    m_lock.reset();
    m_lockFile.close();
}

void FolderFiles::RemoveAbandonedWork(const QString &parent, const QString &prefix)
{
    const QDir dir(parent);
    // For prefix "Copia" the pattern is ".Copia*_in_corso".
    const QStringList pattern{WorkName(prefix + QLatin1Char('*'))};
    for (const QString &work :
         dir.entryList(pattern, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        QFile lockFile(dir.filePath(work + QStringLiteral(".lck")));
        try {
            std::optional<FileLock> held;
            // The lock is tried with no wait; when another process holds it, FileLock throws and
            // the catch skips this folder. A lock file that exists but cannot be opened also skips
            // the folder, while a folder with no lock file is removed.
            if (lockFile.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
                held.emplace(lockFile, std::chrono::milliseconds(0));
            else if (lockFile.exists())
                continue;
            // The folder goes first and its lock file after it, both while this process holds the
            // lock.
            QDir(dir.filePath(work)).removeRecursively();
            QFile::remove(lockFile.fileName());
        } catch (const IoError &) {
            // Still being written by another workstation.
        }
    }
}
