#include "core/files/FileReads.h"

#include <QFileDevice>
#include <QHash>
#include <QMutex>
#include <atomic>
#include <thread>

namespace {
struct Tally {
    QMutex mutex;
    QHash<QString, FileReads::Counts> counts;
};
Tally &tally()
{
    static Tally t;
    return t;
}

std::atomic<double> g_rate {0};
std::atomic<long long> g_perRequestUs {0};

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
    if (rate <= 0)
        return;
    const auto delay = std::chrono::microseconds(g_perRequestUs.load())
        + std::chrono::microseconds(qint64(double(bytes) * 1e6 / rate));
    std::this_thread::sleep_for(delay);
}
} // namespace

qint64 FileReads::Read(QFileDevice &file, char *data, qint64 size)
{
    const qint64 n = file.read(data, size);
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
