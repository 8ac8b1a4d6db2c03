/*
 * Takes and drops the POSIX record lock on a whole open file without waiting, and tells whether a
 * path still names the open file by comparing device and inode numbers.
 */
#include "core/files/FileLock.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
int setLock(int fd, short type)
{
    struct flock lock {
    };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // the whole file, however long it grows
    int rc;
    do {
        // F_SETLK never blocks; a call cut short by a signal is tried again rather than read as a
        // failure.
        rc = fcntl(fd, F_SETLK, &lock);
    } while (rc == -1 && errno == EINTR);
    return rc;
}
} // namespace

FileLock::Attempt FileLock::tryLock(QFile &file, QString &reason)
{
    if (setLock(file.handle(), F_WRLCK) == 0)
        return Attempt::Locked;
    // Another process's conflicting lock shows as EACCES or EAGAIN; any other error fails with its
    // system text.
    if (errno == EACCES || errno == EAGAIN)
        return Attempt::Busy;
    reason = QString::fromLocal8Bit(std::strerror(errno));
    return Attempt::Failed;
}

void FileLock::unlock(QFile &file)
{
    setLock(file.handle(), F_UNLCK);
}

bool FileLock::StillNamed(QFile &file)
{
    struct stat open {
    };
    struct stat named {
    };
    if (fstat(file.handle(), &open) != 0 || stat(QFile::encodeName(file.fileName()).constData(), &named) != 0)
        return false;
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool RenamableFile::open(OpenMode mode)
{
    return QFile::open(mode);
}

void RenamableFile::close()
{
    QFile::close();
}
