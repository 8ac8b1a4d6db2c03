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
// place of another, a year anonymised), the list walks the archive, and the
// cache is made again from that same walk. So what it hands over is always
// what a walk of the archive would hand over.
//
// It is held in memory while the program runs, and kept in a file of the
// workstation's own (LocalCacheFolder, never on the share) when the program
// ends, so the first list after a start reads what changed since instead of
// the whole archive. A file that is missing, damaged, cut short or made for
// another archive is set aside without a word and the cache made again.
#include "core/store/ArchiveScan.h"
#include "core/store/CardFields.h"
#include "core/store/RecordLayout.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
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
    int RecordSize() const { return m_layout->recordSize; }
    CachedCard At(int index) const { return CachedCard(m_pool.constData() + m_starts[index], *m_layout); }

    // Room for cards more cards of about bytesPerCard each, so that a walk
    // adding every card of a year does not move the pool as it grows.
    void Reserve(int cards, qsizetype bytesPerCard);
    // A card of the archive (raw record bytes) added at the end, or put in
    // place of card index.
    void Append(const char *record);
    void Replace(int index, const char *record);
    // Makes the indexes of the layout's indexed fields, when missing (one
    // pass over the cards); from then on every card added or put in place
    // keeps them.
    void Index();
    // The cards whose indexed field at offset holds exactly value (trimmed),
    // in order; nullptr when that field has no index.
    const QList<int> *CardsWith(int offset, QByteArrayView value) const;

    // Bytes the cards take (what the file keeps); memory held.
    qint64 UsedBytes() const { return m_pool.size() - m_replaced; }
    qint64 HeldBytes() const { return m_pool.capacity() + m_starts.capacity() * qint64(sizeof(qint64)); }

    // The cards one after the other, as the cache file keeps them.
    QByteArray Packed() const;
    // The cards of Packed(); false when the bytes are not count whole cards
    // of the layout.
    bool Unpack(const QByteArray &packed, int count);

private:
    // Writes the card at the end of the pool; where it starts.
    qsizetype write(const char *record);
    struct Indexes;
    Indexes &indexes();
    void indexCard(int index, bool add);

    const CardLayout *m_layout = nullptr;
    // Shared between copies (a scan's copy of the cards) until one changes.
    std::shared_ptr<Indexes> m_indexes;
    QByteArray m_pool;
    QList<qint64> m_starts;
    qint64 m_replaced = 0; // bytes in the pool of cards since replaced
};

namespace CardCache {
class Builder;

// What a scan of an archive gets from the cache.
struct Look {
    // The cards of the archive now, when the cache could be brought up to
    // date (exactly the cards a walk would hand over now).
    std::optional<CachedCards> cards;
    // Else, when there is a cache to make: hand every block of the walk of
    // the archive to Build (the walk's own blocks, as ScanArchive gives them
    // to eachBlock), then Keep. Neither: just walk (the cache is off, or the
    // archive is missing and cannot be created).
    std::shared_ptr<Builder> builder;
};
// Looks at the archive at archivePath (opened as a walk opens it, so
// created when missing where the folder allows) and brings its cache up to
// date. Failures of the file system are raised as IoError, and the
// archive's cache is then dropped.
Look LookUp(const QString &archivePath, const CardLayout &layout);
// A block of the walk: records [first, ...) of the archive, in order.
void Build(Builder &builder, int first, const QByteArray &records);
// The walk handed over cards cards, all of the archive: the cache made from
// them is kept.
void Keep(const std::shared_ptr<Builder> &builder, int cards);

// Writes every archive's cache held in memory into the local cache folder,
// for the next start of the program. Failures only mean no file.
void Save();

// Memory held by the caches of every archive, bytes.
qint64 HeldBytes();

// Tests and benchmarks: with the cache off, every list walks its archive.
void SetEnabled(bool enabled);
// Drops what memory holds (the files of the local folder stay).
void Forget();
} // namespace CardCache
