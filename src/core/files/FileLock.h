#pragma once
// Exclusive lock on a whole open file for the time of one append or rewrite,
// so that workstations sharing the program folder do not write over each
// other's cards. When another workstation holds the lock, waits for it for a
// bounded time and then gives up with ArchiveBusy, before anything is written;
// any other failure to lock is raised as IoError. The wait is told to the
// storage listener (StorageEvents), so the window can show it.
#include <QFile>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class FileLock
{
public:
    explicit FileLock(QFile &file);
    // The same with a wait of its own (0: one attempt, no wait).
    FileLock(QFile &file, std::chrono::milliseconds wait);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // True while the file's name still names the open file. A year that is
    // anonymised, or a folder restored from a backup, puts a new file in
    // place under the old one's lock: a writer that was waiting for that lock
    // must open the archive again rather than write into the file taken away.
    static bool StillNamed(QFile &file);

    // How long a save waits for another workstation's lock.
    static constexpr std::chrono::milliseconds DefaultWait{10000};

private:
    enum class Attempt { Locked, Busy, Failed };
    // One attempt that does not wait; the platform's reason on failure.
    static Attempt tryLock(QFile &file, QString &reason);
    static void unlock(QFile &file);

    QFile &m_file;
};

// Runs work holding the lock of file, on the file its name names at that
// moment: when the name was given to another file while the lock was
// awaited (a year anonymised, a folder restored), reopen() opens the file
// again by its name and the lock is taken anew. Every writer of an archive,
// and every file guarded by an archive's lock, takes the lock this way.
template <class Work> auto UnderNamedLock(QFile &file, const std::function<void()> &reopen, Work work)
{
    for (;;) {
        {
            FileLock lock(file);
            if (FileLock::StillNamed(file))
                return work();
        }
        reopen();
    }
}

// The lock of a file replaced whole by each change (the flagged plates, the
// settings): a lock on the file itself would not outlive its replacement, so
// it is taken on a lock file of its own beside it, created when missing, and
// held for the lifetime of this object. IoError when the lock file cannot be
// opened for writing, unless the lock is not required (a read-only folder,
// where nobody can change the file): then nothing is held. ArchiveBusy as
// FileLock.
class SideFileLock
{
public:
    explicit SideFileLock(const QString &lockPath, bool required = true);
    SideFileLock(const SideFileLock &) = delete;
    SideFileLock &operator=(const SideFileLock &) = delete;
    bool held() const { return m_lock.has_value(); }

private:
    QFile m_file;
    std::optional<FileLock> m_lock;
};

// A file opened so that it may be renamed or moved aside while it is open,
// here or on another workstation: a restore moves an archive aside while it
// holds it under its lock. Every open file allows that on Linux; on Windows
// only a handle opened with FILE_SHARE_DELETE does, which QFile's own does
// not. Opens that need more than reading or reading and writing an existing
// or new file (truncate, append, text) are QFile's own.
class RenamableFile : public QFile
{
public:
    explicit RenamableFile(const QString &path)
        : QFile(path)
        , m_path(path)
    {
    }
    using QFile::open;
    bool open(OpenMode mode) override;
    void close() override;
    // The name it was given, also while the handle is one of its own.
    QString fileName() const override { return m_path; }

private:
    QString m_path;
};

// The wait in force (DefaultWait unless replaced).
std::chrono::milliseconds LockWait();
// Replaces the wait (tests); a negative value restores DefaultWait.
void SetLockWait(std::chrono::milliseconds wait);
