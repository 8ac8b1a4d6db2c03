#include "core/store/CachedCards.h"

#include "core/text/TextRules.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {
// The value of an indexed field, trimmed, as a key of fixed size.
struct FieldKey {
    quint8 size = 0;
    std::array<char, 15> bytes{};
    bool operator==(const FieldKey &) const = default;
};
size_t qHash(const FieldKey &key, size_t seed = 0)
{
    return qHashBits(&key, sizeof key, seed);
}
std::optional<FieldKey> keyOf(QByteArrayView value)
{
    if (value.size() > 15)
        return std::nullopt;
    FieldKey key;
    key.size = quint8(value.size());
    std::copy(value.begin(), value.end(), key.bytes.begin());
    return key;
}
} // namespace

// Per indexed field (in the layout's order), the cards holding each value.
struct CachedCards::Indexes {
    QList<QHash<FieldKey, QList<int>>> byField;
};

CachedCards::Indexes &CachedCards::indexes()
{
    if (m_indexes.use_count() > 1)
        m_indexes = std::make_shared<Indexes>(*m_indexes);
    return *m_indexes;
}

void CachedCards::Index()
{
    if (m_indexes)
        return;
    m_indexes = std::make_shared<Indexes>();
    m_indexes->byField.resize(m_layout->indexed.size());
    for (int i = 0; i < Count(); ++i)
        indexCard(i, true);
}

// Enters card index under the values of its indexed fields, or takes it out.
void CachedCards::indexCard(int index, bool add)
{
    Indexes &all = indexes();
    for (qsizetype f = 0; f < m_layout->indexed.size(); ++f) {
        const std::optional<FieldKey> key = keyOf(At(index).Field(m_layout->indexed[f]));
        if (!key)
            continue;
        QList<int> &cards = all.byField[f][*key];
        const auto at = std::lower_bound(cards.begin(), cards.end(), index);
        if (add && (at == cards.end() || *at != index))
            cards.insert(at, index);
        else if (!add && at != cards.end() && *at == index)
            cards.erase(at);
    }
}

const QList<int> *CachedCards::CardsWith(int offset, QByteArrayView value) const
{
    static const QList<int> none;
    const qsizetype f = m_layout->indexed.indexOf(offset);
    if (!m_indexes || f < 0)
        return nullptr;
    const std::optional<FieldKey> key = keyOf(value);
    if (!key)
        return &none;
    const auto found = m_indexes->byField[f].constFind(*key);
    return found == m_indexes->byField[f].cend() ? &none : &*found;
}

void CachedCards::Reserve(int cards, qsizetype bytesPerCard)
{
    m_pool.reserve(m_pool.size() + qsizetype(cards) * bytesPerCard);
    m_starts.reserve(m_starts.size() + cards);
#ifdef MADV_HUGEPAGE
    // Tens of megabytes filled at once: in pages of 2 MB the system has
    // thousands of times fewer pages to hand over.
    constexpr quintptr Huge = quintptr(2) << 20;
    const auto first = (reinterpret_cast<quintptr>(m_pool.constData()) + Huge - 1) & ~(Huge - 1);
    const auto end = (reinterpret_cast<quintptr>(m_pool.constData()) + quintptr(m_pool.capacity())) & ~(Huge - 1);
    if (end > first)
        ::madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
#endif
}

qsizetype CachedCards::write(const char *record)
{
    // Written straight into the pool, 16 bytes at a time where the record
    // and the pool have room past the text (the bytes copied beyond it are
    // written over by the next field): a walk adds every card of a year.
    const QList<CardLayout::Field> &fields = m_layout->fields;
    const qsizetype at = m_pool.size();
    const qsizetype most = m_layout->recordSize + 16;
    if (m_pool.capacity() - at < most)
        m_pool.reserve(std::max(m_pool.capacity() * 2, at + most));
    m_pool.resize(at + most);
    auto *lengths = reinterpret_cast<unsigned char *>(m_pool.data() + at);
    char *text = m_pool.data() + at + fields.size();
    const char *recordEnd = record + m_layout->recordSize;
    for (int k = 0; k < fields.size(); ++k) {
        // TrimmedAnsiField, written out here for the walk's sake.
        const auto *field = reinterpret_cast<const unsigned char *>(record + fields[k].offset);
        const auto [begin, end] = TrimmedRange(field + 1, field + 1 + std::min<int>(field[0], fields[k].capacity));
        const qsizetype size = end - begin;
        lengths[k] = static_cast<unsigned char>(size);
        const char *from = reinterpret_cast<const char *>(begin);
        if (from + ((size + 15) & ~qsizetype(15)) <= recordEnd) {
            for (qsizetype done = 0; done < size; done += 16)
                std::memcpy(text + done, from + done, 16);
        } else {
            std::memcpy(text, from, size_t(size));
        }
        text += size;
    }
    m_pool.resize(text - m_pool.constData());
    return at;
}

void CachedCards::Append(const char *record)
{
    m_starts.append(write(record));
    if (m_indexes)
        indexCard(Count() - 1, true);
}

namespace {
qsizetype cardBytes(const char *card, int fieldCount)
{
    const auto *lengths = reinterpret_cast<const unsigned char *>(card);
    qsizetype bytes = fieldCount;
    for (int k = 0; k < fieldCount; ++k)
        bytes += lengths[k];
    return bytes;
}
} // namespace

void CachedCards::Replace(int index, const char *record)
{
    const int fieldCount = int(m_layout->fields.size());
    if (m_indexes)
        indexCard(index, false);
    m_replaced += cardBytes(m_pool.constData() + m_starts[index], fieldCount);
    m_starts[index] = write(record);
    if (m_indexes)
        indexCard(index, true);
    // Cards written again leave their old copies behind; past half the pool
    // they are let go (the cards keep their numbers, so the indexes hold).
    if (m_replaced > m_pool.size() / 2) {
        const std::shared_ptr<Indexes> kept = m_indexes;
        Unpack(Packed(), Count());
        m_indexes = kept;
    }
}

QByteArray CachedCards::Packed() const
{
    if (m_replaced == 0)
        return m_pool;
    const int fieldCount = int(m_layout->fields.size());
    QByteArray packed;
    packed.reserve(m_pool.size() - m_replaced);
    for (const qint64 start : m_starts)
        packed.append(m_pool.constData() + start, cardBytes(m_pool.constData() + start, fieldCount));
    return packed;
}

bool CachedCards::Unpack(const QByteArray &packed, int count)
{
    const QList<CardLayout::Field> &fields = m_layout->fields;
    QList<qint64> starts;
    starts.reserve(count);
    qsizetype at = 0;
    for (int i = 0; i < count; ++i) {
        if (packed.size() - at < fields.size())
            return false;
        const auto *lengths = reinterpret_cast<const unsigned char *>(packed.constData() + at);
        qsizetype bytes = fields.size();
        for (int k = 0; k < fields.size(); ++k) {
            if (lengths[k] > fields[k].capacity)
                return false;
            bytes += lengths[k];
        }
        if (packed.size() - at < bytes)
            return false;
        starts.append(at);
        at += bytes;
    }
    if (at != packed.size())
        return false;
    m_pool = packed;
    m_starts = std::move(starts);
    m_replaced = 0;
    m_indexes.reset();
    return true;
}
