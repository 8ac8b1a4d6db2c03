/*
 * Reads a file's stamp with fstat or stat, counting each look as one request, and sets its write
 * time by path.
 */
#include "core/files/FileStamp.h"

#include "core/files/FileReads.h"

#include <QFile>
#include <QFileDevice>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
FileStamp stampFrom(const struct stat &st)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = qint64(st.st_size);
    // Seconds and nanoseconds folded into one count of nanoseconds: 5 s and 7 ns give 5000000007.
    stamp.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
    stamp.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + qint64(st.st_ctim.tv_nsec);
    stamp.volume = quint64(st.st_dev);
    stamp.id = quint64(st.st_ino);
    return stamp;
}
} // namespace

FileStamp StampOf(const QFileDevice &file)
{
    FileReads::Request(file.fileName());
    struct stat st {
    };
    if (file.handle() < 0 || ::fstat(file.handle(), &st) != 0)
        return {};
    return stampFrom(st);
}

FileStamp StampOf(const QString &path)
{
    FileReads::Request(path);
    struct stat st {
    };
    // Anything but a regular file, such as a folder, gets the empty stamp, as a missing file does.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return stampFrom(st);
}

namespace {
std::atomic<bool> g_refused{false};
}

void RefuseSetModified(bool refuse)
{
    g_refused.store(refuse);
}

bool SetModified(const QString &path, qint64 modified)
{
    if (g_refused.load())
        return false;
    struct timespec times[2]{};
    // UTIME_OMIT keeps the access time. Working by path opens no descriptor, whose closing would
    // drop this process's fcntl locks on the file.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(modified / 1000000000);
    times[1].tv_nsec = long(modified % 1000000000);
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}
