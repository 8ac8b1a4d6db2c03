/*
 * Wraps reads and read-free requests on files so that each is tallied per path under a mutex and,
 * when a throttle is set, delayed. Opening ordinary files only, and reading a whole file within a
 * size limit, are built on those calls. Counts and throttle settings are process-wide, so Throttle
 * and ResetCounts affect every thread's reads at once.
 */
#include "core/files/FileReads.h"

#include "core/files/IoError.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <atomic>
#include <thread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
struct Tally {
    QMutex mutex;
    // Keyed by the path as the caller names it, so one file opened under two spellings is counted
    // twice.
    QHash<QString, FileReads::Counts> counts;
};
Tally &tally()
{
    static Tally t;
    return t;
}

std::atomic<double> g_rate{0};
std::atomic<long long> g_perRequestUs{0};

void count(const QString &path, qint64 bytes)
{
    Tally &t = tally();
    const QMutexLocker lock(&t.mutex);
    FileReads::Counts &c = t.counts[path];
    c.bytes += bytes;
    ++c.requests;
}

void wait(qint64 bytes)
{
    const double rate = g_rate.load();
    // A rate of 0 turns off the per-request delay too, whatever perRequest was set to.
    if (rate <= 0)
        return;
    // Example: at 1,000,000 bytes per second a 4096-byte read waits 4096 microseconds plus the
    // per-request delay.
    const auto delay = std::chrono::microseconds(g_perRequestUs.load())
        + std::chrono::microseconds(qint64(double(bytes) * 1e6 / rate));
    std::this_thread::sleep_for(delay);
}
} // namespace

qint64 FileReads::Read(QFileDevice &file, char *data, qint64 size)
{
    const qint64 n = file.read(data, size);
    // A failed read (n of -1) still counts as one request, with no bytes.
    count(file.fileName(), std::max<qint64>(n, 0));
    wait(std::max<qint64>(n, 0));
    return n;
}

void FileReads::Request(const QString &path)
{
    count(path, 0);
    wait(0);
}

FileReads::Counts FileReads::CountsFor(const QString &path)
{
    Tally &t = tally();
    const QMutexLocker lock(&t.mutex);
    return t.counts.value(path);
}

void FileReads::ResetCounts()
{
    Tally &t = tally();
    const QMutexLocker lock(&t.mutex);
    t.counts.clear();
}

void FileReads::Throttle(double bytesPerSecond, std::chrono::microseconds perRequest)
{
    g_perRequestUs.store(perRequest.count());
    g_rate.store(bytesPerSecond > 0 ? bytesPerSecond : 0);
}

bool FileReads::OpenOrdinary(QFile &file, QIODevice::OpenMode mode)
{
    const QString path = file.fileName();
#ifdef Q_OS_UNIX
    // Looked at first through a handle opened without waiting (a named pipe
    // would wait for a writer), then opened as usual and looked at again
    // through its own handle.
    const int flags = (mode & QIODevice::WriteOnly) ? O_RDWR | O_CREAT : O_RDONLY;
    // O_NONBLOCK keeps a named pipe from waiting for its other end; when writing, O_CREAT may
    // already create the file here.
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        if (error == ENXIO || error == EISDIR)
            throw NotAFile(path, false);
        // Let QFile say why, in its own words.
        if (!file.open(mode))
            return false;
        file.close();
        // Reached only when QFile opens what the probe could not; the probe's error is raised.
        throw IoError(QStringLiteral("cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    struct stat st {
    };
    const bool ordinary = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!ordinary)
        throw NotAFile(path, false);
    if (!file.open(mode))
        return false;
    // Checked again on QFile's own handle, since another file may have been put under the name
    // after the probe closed.
    if (::fstat(file.handle(), &st) != 0 || !S_ISREG(st.st_mode)) {
        file.close();
        throw NotAFile(path, false);
    }
    return true;
#else
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw NotAFile(path, false);
    return file.open(mode);
#endif
}

std::optional<QByteArray> FileReads::ReadWhole(const QString &path, qint64 mostBytes)
{
    QFile file(path);
    Request(path);
    if (!OpenOrdinary(file, QIODevice::ReadOnly)) {
        // Only a missing file gives no value; an existing one that cannot be opened is an error.
        if (!QFileInfo::exists(path))
            return std::nullopt;
        throw IoError(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    }
    const qint64 size = file.size();
    if (size > mostBytes)
        throw NotAFile(path, true);
    // One byte more than it may hold, to tell a file that grew meanwhile.
    QByteArray bytes(size + 1, Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes.size()) {
        const qint64 n = Read(file, bytes.data() + got, bytes.size() - got);
        if (n < 0)
            throw IoError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        if (n == 0)
            break;
        got += n;
        if (got > mostBytes)
            throw NotAFile(path, true);
        // Doubling, capped one past the limit: size 100 and mostBytes 1000 give 101, then 202,
        // then at most 1001, so any byte beyond the limit is seen and refused.
        if (got == bytes.size())
            bytes.resize(std::min(bytes.size() * 2, mostBytes + 1));
    }
    bytes.truncate(got);
    return bytes;
}
