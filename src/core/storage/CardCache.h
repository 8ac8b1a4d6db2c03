#pragma once
// The workstation's cache of the archives it reads: for each archive, every
// field of every card, trimmed as the lists read them (CachedCard), so that a
// list, a search, a count or a recall need not read the whole archive again.
//
// Before each use the cache is brought up to date with the archive as it is
// at that moment: cards appended since are read; cards written again since
// are found in the archive's history (each save adds one line naming its
// card) and read one by one. When the archive or its history changed in a
// way the history does not account for (a workstation that keeps no history,
// a history removed, replaced or cut short, an archive shrunk or put in the
// place of another, a year anonymised), the cache is made again with one walk
// of the archive. So what it hands over is always what a walk of the archive
// would hand over.
//
// It is held in memory while the program runs, and kept in a file of the
// workstation's own (LocalCacheFolder, never on the share) when the program
// ends, so the first list after a start reads what changed since instead of
// the whole archive. A file that is missing, damaged, cut short or made for
// another archive is set aside without a word and the cache made again.
#include "core/storage/ArchiveScan.h"
#include "core/storage/CardFields.h"
#include "core/storage/RecordLayout.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The cards of an archive as the cache holds them.
class CachedCards
{
public:
    CachedCards() = default;
    explicit CachedCards(const CardLayout &layout)
        : m_layout(&layout)
    {
    }
    int Count() const { return int(m_starts.size()); }
    CachedCard At(int index) const { return CachedCard(m_pool.constData() + m_starts[index], *m_layout); }

    // A card of the archive (raw record bytes) added at the end, or put in
    // place of card index.
    void Append(const char *record);
    void Replace(int index, const char *record);
    // Memory held, bytes.
    qint64 HeldBytes() const { return m_pool.capacity() + m_starts.capacity() * qint64(sizeof(qint64)); }

    // The cards one after the other, as the cache file keeps them.
    QByteArray Packed() const;
    // The cards of Packed(); false when the bytes are not count whole cards
    // of the layout.
    bool Unpack(const QByteArray &packed, int count);

private:
    QByteArray compact(const char *record) const;

    const CardLayout *m_layout = nullptr;
    QByteArray m_pool;
    QList<qint64> m_starts;
    qint64 m_replaced = 0; // bytes in the pool of cards since replaced
};

namespace CardCache {
// The cards of the archive at archivePath (opened as a walk opens it, so
// created when missing where the folder allows) as the cache holds them once
// brought up to date: exactly the cards a walk would hand over now. Nothing
// when the archive is to be walked instead: the cache is off, or the archive
// is missing and cannot be created. progress is told of a walk when the
// cache must be made again. Failures of the file system are raised as
// IoError, and the archive's cache is then dropped.
std::optional<CachedCards> Current(const QString &archivePath, const CardLayout &layout,
                                   const ScanProgress &progress = {});

// Writes every archive's cache held in memory into the local cache folder,
// for the next start of the program. Failures only mean no file.
void Save();

// Tests and benchmarks: with the cache off, every list walks its archive.
void SetEnabled(bool enabled);
// Drops what memory holds (the files of the local folder stay).
void Forget();
} // namespace CardCache
