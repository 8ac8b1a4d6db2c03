#pragma once
// The cards of an archive as a workstation may keep them in memory for the
// lists, the searches, the counts and the recall: every field of every card,
// trimmed as the lists read them (CachedCard), so that a list need not read
// the whole archive again. The data source hands them out as a snapshot of
// the archive now (CardStore::Kept), exactly the cards a walk of the archive
// would hand over, or nothing when it keeps none (store/CardScan.h).
#include "core/store/ArchiveScan.h"
#include "core/store/CardFields.h"
#include "core/store/RecordLayout.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

// The cards of an archive as kept in memory.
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

    // Bytes the cards take (what a copy set down keeps); memory held.
    qint64 UsedBytes() const { return m_pool.size() - m_replaced; }
    qint64 HeldBytes() const { return m_pool.capacity() + m_starts.capacity() * qint64(sizeof(qint64)); }

    // The cards one after the other, as a copy set down keeps them.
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

// What the workstation keeps of an archive's cards, as a scan finds it
// (CardStore::Kept).
struct KeptCards {
    // The cards of the archive now, when what is kept could be brought up
    // to date: exactly the cards a walk would hand over now.
    std::optional<CachedCards> cards;
    // Else, when the cards kept must be made again: every block of the walk
    // of the archive (CardStore::Scan's eachBlock) handed to build, then,
    // once the walk handed over every card, their number to keep. Neither:
    // the workstation keeps nothing of the archive, just walk.
    BlockVisitor build;
    std::function<void(int cards)> keep;
};
