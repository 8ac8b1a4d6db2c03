/*
 * Thin wrappers that expose FileReads' read counters and throttle and CardCache's switches to
 * outside callers. These hold no state of their own: every call forwards to those two.
 */
#include "core/store/folder/FolderMeasures.h"

#include "core/files/FileReads.h"
#include "core/store/folder/CardCache.h"
#include "core/files/FolderCatalogue.h"

#include <QFile>

qint64 FolderMeasures::BytesReadOf(const QString &archivePath)
{
    // An archive's reads include its history file's reads, since both counts are summed.
    return FileReads::CountsFor(archivePath).bytes
        + FileReads::CountsFor(FolderCatalogue::HistoryPathOf(archivePath)).bytes;
}

void FolderMeasures::ResetReads()
{
    FileReads::ResetCounts();
}

void FolderMeasures::SlowReads(double bytesPerSecond, std::chrono::microseconds perRequest)
{
    FileReads::Throttle(bytesPerSecond, perRequest);
}

void FolderMeasures::ReadThrough(const QString &path)
{
    QFile file(path);
    FileReads::Request(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return;
    // Reads one mebibyte at a time until FileReads::Read returns zero or less, counting the bytes
    // through the same seam the archives use.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    while (FileReads::Read(file, buffer.data(), buffer.size()) > 0) { }
}

QString FolderMeasures::HistoryFileOf(const QString &archivePath)
{
    return FolderCatalogue::HistoryPathOf(archivePath);
}

void FolderMeasures::SetCacheEnabled(bool enabled)
{
    CardCache::SetEnabled(enabled);
}

void FolderMeasures::ForgetCache()
{
    CardCache::Forget();
}

void FolderMeasures::KeepCache()
{
    CardCache::Save();
}

qint64 FolderMeasures::CacheHeldBytes()
{
    return CardCache::HeldBytes();
}
