/*
 * Test fixtures that redirect the program folder, cache folder, clock and lock wait for one scope
 * each, and restore them in their destructors. Other fixtures act on the process itself.
 * AsOrdinaryUser changes the file-system identity used for permission checks, OwnFileSystem mounts
 * a private tmpfs, LockHeldElsewhere drives a lock_holder child, and RunCutShortAt forks a child
 * that ends itself at a chosen journal step.
 */
#include "TestFolder.h"

#include "core/files/ChangeJournal.h"
#include "core/store/folder/CardCache.h"
#include "core/files/Environment.h"
#include "core/files/FileLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDevice>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sched.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

TempProgramFolder::TempProgramFolder()
{
    // Readable by the ordinary user that AsOrdinaryUser switches to.
    QFile::setPermissions(m_dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup
                              | QFileDevice::ExeGroup);
    SetProgramFolder(m_dir.path());
    // The workstation's cache of the archives, on a disk of its own.
    SetLocalCacheFolder(m_cacheDir.path());
}

TempProgramFolder::~TempProgramFolder()
{
    // Drops the cache's in-memory data before the folders revert, so the next test does not see
    // this test's archives.
    CardCache::Forget();
    SetLocalCacheFolder(QString());
    SetProgramFolder(QString());
}

QString TempProgramFolder::localCacheFolder() const
{
    return m_cacheDir.path();
}

QString TempProgramFolder::folder() const
{
    return ProgramFolder();
}

QString TempProgramFolder::path(const QString &name) const
{
    // The name is joined with no separator, so ProgramFolder() is expected to end in one.
    return ProgramFolder() + name;
}

QByteArray TempProgramFolder::bytes(const QString &name) const
{
    QFile file(path(name));
    // A missing or unreadable file gives empty bytes, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TempProgramFolder::write(const QString &name, const QByteArray &bytes) const
{
    QFile file(path(name));
    // If the file cannot be opened, nothing is written and no error is reported.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

FixedClock::FixedClock(const QDateTime &now)
{
    // The lambda holds its own copy of the moment, so the caller's value need not outlive this
    // object.
    SetClock([now] { return now; });
}

FixedClock::~FixedClock()
{
    // An empty function is set back on exit.
    SetClock({});
}

AsOrdinaryUser::AsOrdinaryUser()
{
#ifdef Q_OS_LINUX
    // Only root is switched. The file-system gid is set first, then the uid; setfsuid returns the
    // old uid, which m_previous keeps for the destructor.
    if (geteuid() == 0) {
        setfsgid(65534);
        m_previous = setfsuid(65534);
    }
#endif
}

AsOrdinaryUser::~AsOrdinaryUser()
{
#ifdef Q_OS_LINUX
    // m_previous stays -1 when nothing was switched, so only a switched object restores the uid
    // and sets the gid back to 0.
    if (m_previous >= 0) {
        setfsuid(uid_t(m_previous));
        setfsgid(0);
    }
#endif
}

LockHeldElsewhere::LockHeldElsewhere(const QString &archivePath, int holdMs)
{
    QStringList arguments{archivePath};
    if (holdMs >= 0)
        arguments << QString::number(holdMs);
    m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lock_holder"), arguments);
    if (!m_process.waitForStarted(10000))
        return;
    QByteArray said;
    // Reads the helper's output until it says "locked", waiting up to 10 seconds each time.
    // m_holding stays false if that never comes or the helper did not start.
    while (!said.contains("locked\n") && m_process.waitForReadyRead(10000))
        said += m_process.readAllStandardOutput();
    m_holding = said.contains("locked\n");
}

LockHeldElsewhere::~LockHeldElsewhere()
{
    // A helper still running is killed and waited for.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

bool LockHeldElsewhere::released(int timeoutMs)
{
    // True only if the helper ended on its own within the timeout with exit code 0.
    return m_process.waitForFinished(timeoutMs) && m_process.exitStatus() == QProcess::NormalExit
        && m_process.exitCode() == 0;
}

ShortLockWait::ShortLockWait(std::chrono::milliseconds wait)
{
    SetLockWait(wait);
}

ShortLockWait::~ShortLockWait()
{
    // Passes -1 ms on exit to end the shorter wait.
    SetLockWait(std::chrono::milliseconds(-1));
}

#ifdef Q_OS_LINUX
namespace {
// Moves this process into a mount namespace of its own, once; empty on
// success, else why not.
QString ownMountNamespace()
{
    // The static keeps the first call's result, so unshare is tried once per process and later
    // calls get the same reason.
    static const QString reason = []() -> QString {
        if (geteuid() != 0)
            return QStringLiteral("mounting a file system needs root");
        if (unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("no mount namespace of its own: %1")
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        // Makes every mount recursively private, so the tmpfs mounted later does not show outside
        // this process's namespace.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("mounts not private: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return QString();
    }();
    return reason;
}
} // namespace
#endif

OwnFileSystem::OwnFileSystem(qint64 bytes)
{
#ifdef Q_OS_LINUX
    m_reason = ownMountNamespace();
    if (!m_reason.isEmpty())
        return;
    const QByteArray where = QFile::encodeName(m_dir.path());
    // The size caps the tmpfs in bytes, and mode 0755 lets others read the root of the mount.
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (mount("tmpfs", where.constData(), "tmpfs", 0, options.constData()) != 0) {
        m_reason = QStringLiteral("cannot mount a tmpfs: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_made = true;
#else
    Q_UNUSED(bytes);
    m_reason = QStringLiteral("mounting a file system is tried on Linux only");
#endif
}

OwnFileSystem::~OwnFileSystem()
{
#ifdef Q_OS_LINUX
    // Detached lazily here, before m_dir, destroyed after this body, removes the folder.
    if (m_made)
        umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
#endif
}

bool OwnFileSystem::makeReadOnly()
{
#ifdef Q_OS_LINUX
    // Returns false when nothing was mounted.
    return m_made
        && mount(nullptr, QFile::encodeName(m_dir.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
#else
    return false;
#endif
}

int RunCutShortAt(int step, const std::function<void()> &work)
{
    // Flushes stdio before the fork, so buffered output is not written by both processes.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        int reached = 0;
        // Each journal step is counted, and at the step-th the child ends at once with CutShort.
        // With step 0 the count, which starts at 1, never matches.
        ChangeJournalSteps::SetHook([&reached, step] {
            if (++reached == step)
                ::_exit(CutShort);
        });
        try {
            // An exception from work ends the child with 1 and a full run ends it with 0. _exit
            // skips destructors and cleanup, as a kill would.
            work();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    // A failed fork, a failed wait or a child ended by a signal gives -1.
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
