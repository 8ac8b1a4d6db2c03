#pragma once
// For the benchmarks and tools alone, through varcanto_core.h: what an
// action read of the program folder's archives, reads slowed to the pace of
// a network share, the workstation's cache of the archives switched off,
// forgotten or set down, and the change history file beside an archive. The
// program itself never calls these.
#include <QString>
#include <QtGlobal>
#include <chrono>

namespace FolderMeasures {
// The bytes read from the archive at archivePath and from its change history
// since the last ResetReads.
qint64 BytesReadOf(const QString &archivePath);
void ResetReads();
// From now on every read request waits perRequest and every byte read
// 1/bytesPerSecond more; a rate of 0 restores full speed.
void SlowReads(double bytesPerSecond, std::chrono::microseconds perRequest);
// The file at path read whole through the archives' read seam, a megabyte
// at a time, the bytes thrown away (nothing when it cannot be opened).
void ReadThrough(const QString &path);

// The change history file kept beside the archive at archivePath.
QString HistoryFileOf(const QString &archivePath);

// With the cache off, every list walks its archive.
void SetCacheEnabled(bool enabled);
// Drops what memory holds of the cache (the workstation's files stay).
void ForgetCache();
// Sets the cache down in the workstation's folder, as the program's end does.
void KeepCache();
// Memory held by the caches of every archive, bytes.
qint64 CacheHeldBytes();
} // namespace FolderMeasures
