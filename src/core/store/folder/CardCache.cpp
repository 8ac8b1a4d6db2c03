#include "core/store/folder/CardCache.h"

#include "core/store/folder/HistoryFile.h"
#include "core/files/Environment.h"
#include "core/files/FileReads.h"
#include "core/files/FileStamp.h"
#include "core/files/RecordFile.h"
#include "core/text/TextRules.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cstring>
#include <list>
#include <memory>
#include <set>
#include <thread>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

// ---------------------------------------------------------------- the cards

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

// ------------------------------------------------------------- the history

namespace {
bool chains(const QString &previousHash, const CardHistory::EntryHead &line)
{
    return CardHistory::ChainHash(previousHash, line.text.toByteArray()) == QLatin1StringView(line.hash);
}

// How far the cache has read an archive's history.
struct HistoryMark {
    FileStamp stamp;      // exists false: there was none
    qint64 done = 0;      // bytes of the whole lines accounted for
    qint64 lastStart = 0; // where the last of those lines starts
    QString lastHash;     // its hash; empty when there is none
};

// The bytes of the history from from to its end, and its stamp; nothing when
// it cannot be read.
struct HistoryTail {
    FileStamp stamp;
    QByteArray bytes;
};
std::optional<HistoryTail> readHistory(const QString &path, qint64 from)
{
    QFile file(path);
    FileReads::Request(path);
    try {
        if (!FileReads::OpenOrdinary(file, QIODevice::ReadOnly | QIODevice::Unbuffered))
            return std::nullopt;
    } catch (const NotAFile &) {
        return std::nullopt;
    }
    HistoryTail tail;
    tail.stamp = StampOf(file);
    if (!tail.stamp.exists || tail.stamp.size < from || !file.seek(from))
        return tail;
    tail.bytes.resize(tail.stamp.size - from);
    qsizetype got = 0;
    while (got < tail.bytes.size()) {
        const qint64 n =
            FileReads::Read(file, tail.bytes.data() + got, std::min<qint64>(tail.bytes.size() - got, 1 << 20));
        if (n <= 0)
            break;
        got += n;
    }
    tail.bytes.truncate(got);
    return tail;
}

// No entry is near this long (a fleet card's, escaped, is about 110 kB).
constexpr qint64 MostEntry = 1 << 20;
// Past this much history added since the last look, the walk is sooner read.
constexpr qint64 MostHistoryRead = 16 << 20;

// The mark of a history as it ends now: its last whole line (a line still
// being written is left for the next look).
HistoryMark markAtEnd(const QString &path)
{
    HistoryMark mark;
    const FileStamp stamp = StampOf(path);
    if (!stamp.exists)
        return mark;
    for (qint64 back = 4096;; back *= 4) {
        // A last line longer than any entry is none: whatever comes after it
        // cannot be followed, and any change is walked.
        if (back > 4 * MostEntry)
            return {stamp, stamp.size, stamp.size, {}};
        const qint64 from = std::max<qint64>(0, stamp.size - back);
        const std::optional<HistoryTail> tail = readHistory(path, from);
        if (!tail)
            return {stamp, 0, 0, {}}; // unreadable: nothing it says can be trusted
        mark.stamp = tail->stamp;
        const qint64 end = tail->bytes.lastIndexOf('\n');
        if (end < 0 && from > 0)
            continue;
        if (end < 0) {
            mark.done = mark.lastStart = 0;
            return mark;
        }
        const qint64 start = end == 0 ? 0 : tail->bytes.lastIndexOf('\n', end - 1) + 1;
        if (start == 0 && from > 0)
            continue;
        mark.done = from + end + 1;
        mark.lastStart = from + start;
        CardHistory::EntryHead line;
        if (CardHistory::ParseHead(QByteArrayView(tail->bytes).sliced(start, end - start), line))
            mark.lastHash = QString::fromLatin1(line.hash);
        return mark;
    }
}

// ----------------------------------------------------- one archive's cache

struct Held {
    QString key; // the archive's absolute path
    const CardLayout *layout = nullptr;
    CachedCards cards;
    bool made = false;  // false until the first walk (or the saved file) filled it
    bool saved = false; // as the file in the local cache folder holds it
    FileStamp archive;  // as it was when the cards were last brought up to date
    HistoryMark history;
};

enum class Outcome {
    Current, // the cards are those of the archive now
    Wait,    // a change not yet accounted for: a save may be half-way
    Walk,    // what changed cannot be told: walk the archive
};

// Past this many cards written again, one walk reads less than one read
// per card (a request each).
int mostSingleReads(int cards)
{
    return 64 + cards / 64;
}

// Reads the cards [first, first + count) and hands each to apply.
template <class Apply> void readCards(RecordFile &archive, int first, int count, Apply apply)
{
    const int recordSize = archive.recordSize();
    QByteArray block;
    while (count > 0) {
        const int n = std::min(count, std::max(1, (1 << 20) / recordSize));
        archive.readBlock(first, n, block);
        for (int i = 0; i < n; ++i)
            apply(first + i, block.constData() + qsizetype(i) * recordSize);
        first += n;
        count -= n;
    }
}

Outcome catchUp(Held &held, RecordFile &archive, const QString &archivePath)
{
    const int recordSize = held.layout->recordSize;
    const int before = held.cards.Count();
    const HistoryMark mark = held.history;
    const QString historyPath = HistoryPath(archivePath);
    const FileStamp history = StampOf(historyPath);
    const FileStamp looked = archive.stamp();
    if (!looked.SameFile(held.archive) || looked.size / recordSize < before)
        return Outcome::Walk;
    // The time of last change too: a copy put back with its time of last
    // write kept, or an archive edited with that time set back, still
    // changes it.
    const bool archiveAsBefore = looked.SameContents(held.archive);
    if (!history.exists) {
        // Without a history nothing says which cards changed.
        if (mark.stamp.exists || !archiveAsBefore)
            return Outcome::Walk;
        return Outcome::Current;
    }
    // A history begun since, put in place of another, or cut short.
    if (!mark.stamp.exists || !history.SameFile(mark.stamp) || history.size < mark.done)
        return Outcome::Walk;
    if (archiveAsBefore && history.SameContents(mark.stamp))
        return Outcome::Current;
    if ((mark.done > 0 && mark.lastHash.isEmpty()) || history.size - mark.lastStart > MostHistoryRead)
        return Outcome::Walk;

    // The history from the last line accounted for, which must still be there.
    const std::optional<HistoryTail> tail = readHistory(historyPath, mark.lastStart);
    if (!tail || !tail->stamp.SameFile(mark.stamp) || tail->stamp.size < mark.done)
        return Outcome::Walk;
    // The archive as it is after the history was read: every card a line
    // names was written before its line.
    const FileStamp now = archive.stamp();
    const int cards = int(now.size / recordSize);
    if (!now.SameFile(held.archive) || cards < before)
        return Outcome::Walk;
    const QByteArrayView bytes(tail->bytes);
    qsizetype at = mark.done - mark.lastStart;
    if (!mark.lastHash.isEmpty()) {
        CardHistory::EntryHead last;
        if (at < 1 || bytes.size() < at || bytes[at - 1] != '\n' || !CardHistory::ParseHead(bytes.first(at - 1), last)
            || QLatin1StringView(last.hash) != mark.lastHash)
            return Outcome::Walk;
    }
    QString lastHash = mark.lastHash;
    qsizetype lastStart = mark.lastStart;
    std::set<int> written;             // cards stored before, written again since
    std::set<int> added;               // cards past those, named by a line
    bool read = false;                 // any line since the last look
    std::optional<FileStamp> recorded; // the archive as the last of them left it
    for (;;) {
        const qsizetype end = bytes.indexOf('\n', at);
        if (end < 0)
            break; // a line still being written is left for the next look
        CardHistory::EntryHead entry;
        if (!CardHistory::ParseHead(bytes.sliced(at, end - at), entry)
            || !chains(lastHash.isEmpty() ? CardHistory::ChainStart() : lastHash, entry))
            return Outcome::Walk;
        if (entry.kind != QByteArrayView(CardHistory::NewCard)
            && entry.kind != QByteArrayView(CardHistory::ChangedCard))
            return Outcome::Walk; // an anonymised year, or a change of a kind the cache does not know
        if (entry.cardNumber < 1 || entry.cardNumber > cards)
            return Outcome::Walk;
        (entry.cardNumber <= before ? written : added).insert(entry.cardNumber);
        read = true;
        recorded = entry.archiveAfter;
        lastHash = QString::fromLatin1(entry.hash);
        lastStart = mark.lastStart + at;
        at = end + 1;
    }

    // What the history does not account for: the archive not as the last
    // line recorded it once its card was written (as the last look left it,
    // when no line came since), or cards added without a line. A save
    // writes its card first and its line just after, so wait a moment before
    // walking. A line that records nothing (a copy of the program that
    // predates it) cannot tell: walk.
    if (read && !recorded)
        return Outcome::Walk;
    if (!now.SameContents(read ? *recorded : held.archive) || int(added.size()) < cards - before)
        return Outcome::Wait;
    if (int(written.size()) > mostSingleReads(before))
        return Outcome::Walk;

    // Consecutive cards in one read, the others one by one.
    for (auto run = written.begin(); run != written.end();) {
        auto next = run;
        int count = 1;
        while (++next != written.end() && *next == *run + count)
            ++count;
        readCards(archive, *run - 1, count, [&](int index, const char *record) { held.cards.Replace(index, record); });
        run = next;
    }
    readCards(archive, before, cards - before, [&](int, const char *record) { held.cards.Append(record); });

    held.archive = now;
    held.history = {tail->stamp, mark.lastStart + at, lastStart, lastHash};
    held.saved = false;
    return Outcome::Current;
}

// Brought up to date from the history: true when the cards held are those
// of the archive now, false when it must be walked.
bool caughtUp(Held &held, const QString &archivePath, RecordFile &archive)
{
    if (!held.made)
        return false;
    for (int waits = 0;; ++waits) {
        const Outcome outcome = catchUp(held, archive, archivePath);
        if (outcome != Outcome::Wait || waits == 3)
            return outcome == Outcome::Current;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// ------------------------------------------------------ the file kept locally

const QByteArray FileMagic("Varcanto: cache of an archive, 2\n");

QString savedPath(const QString &key)
{
    const QString folder = LocalCacheFolder();
    if (folder.isEmpty())
        return {};
    return folder + QLatin1Char('/')
        + QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex())
        + QStringLiteral(".cache");
}

// A check value of the file's bytes, to tell a damaged file; fast, since the
// file holds every card of a year.
quint64 checkValue(QByteArrayView bytes)
{
    quint64 h = 0x9E3779B97F4A7C15ULL ^ quint64(bytes.size());
    const char *p = bytes.data();
    qsizetype n = bytes.size();
    for (; n >= 8; p += 8, n -= 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 29;
    }
    for (; n > 0; ++p, --n) {
        h = (h ^ static_cast<unsigned char>(*p)) * 0xC4CEB9FE1A85EC53ULL;
        h ^= h >> 29;
    }
    return h;
}

QDataStream &operator<<(QDataStream &out, const FileStamp &s)
{
    return out << s.exists << s.size << s.modified << s.changed << s.volume << s.id;
}
QDataStream &operator>>(QDataStream &in, FileStamp &s)
{
    return in >> s.exists >> s.size >> s.modified >> s.changed >> s.volume >> s.id;
}

void writeLayout(QDataStream &out, const CardLayout &layout)
{
    out << qint32(layout.recordSize) << qint32(layout.fields.size());
    for (const CardLayout::Field &f : layout.fields)
        out << qint32(f.offset) << qint32(f.capacity);
}

bool sameLayout(QDataStream &in, const CardLayout &layout)
{
    qint32 recordSize = 0, fieldCount = 0;
    in >> recordSize >> fieldCount;
    if (recordSize != layout.recordSize || fieldCount != layout.fields.size())
        return false;
    for (const CardLayout::Field &f : layout.fields) {
        qint32 offset = 0, capacity = 0;
        in >> offset >> capacity;
        if (offset != f.offset || capacity != f.capacity)
            return false;
    }
    return in.status() == QDataStream::Ok;
}

void save(Held &held)
{
    const QString path = savedPath(held.key);
    if (path.isEmpty() || !held.made || held.saved)
        return;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out.writeRawData(FileMagic.constData(), int(FileMagic.size()));
        out << held.key;
        writeLayout(out, *held.layout);
        out << held.archive << held.history.stamp << held.history.done << held.history.lastStart
            << held.history.lastHash << qint32(held.cards.Count()) << held.cards.Packed();
        out << checkValue(bytes);
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        held.saved = file.commit();
}

// The cache saved for the archive, when its file is whole and was made for
// that archive and layout.
std::optional<Held> load(const QString &key, const CardLayout &layout)
{
    const QString path = savedPath(key);
    if (path.isEmpty())
        return std::nullopt;
    // The cards of a year of 200,000 are about 47 MB.
    QByteArray bytes;
    try {
        bytes = FileReads::ReadWhole(path, qint64(1) << 31).value_or(QByteArray());
    } catch (const IoError &) {
        return std::nullopt;
    }
    if (bytes.size() < FileMagic.size() + 8 || !bytes.startsWith(FileMagic))
        return std::nullopt;
    QDataStream tail(bytes.sliced(bytes.size() - 8));
    tail.setVersion(QDataStream::Qt_6_0);
    quint64 stored = 0;
    tail >> stored;
    if (stored != checkValue(QByteArrayView(bytes).first(bytes.size() - 8)))
        return std::nullopt;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    in.skipRawData(int(FileMagic.size()));
    Held held;
    held.layout = &layout;
    held.cards = CachedCards(layout);
    QString savedKey;
    in >> savedKey;
    if (savedKey != key || !sameLayout(in, layout))
        return std::nullopt;
    qint32 count = 0;
    QByteArray packed;
    in >> held.archive >> held.history.stamp >> held.history.done >> held.history.lastStart >> held.history.lastHash
        >> count >> packed;
    if (in.status() != QDataStream::Ok || count < 0 || !held.cards.Unpack(packed, count))
        return std::nullopt;
    held.key = key;
    held.made = true;
    held.saved = true;
    return held;
}

// ------------------------------------------------------- every archive held

// At most this many archives are held in memory (the open year, the year
// before for the recall, the fleet, one more); the one used longest ago is
// saved and let go.
constexpr int MostHeld = 4;

// Archives are held by shared pointer: a walk making an archive's cache runs
// with the registry free (its window answers other events meanwhile), and
// keeps its archive even if another list lets it go.
struct Registry {
    QMutex mutex;
    std::list<std::shared_ptr<Held>> held; // most recently used first
    bool enabled = true;
};

Registry &registry()
{
    static Registry r;
    return r;
}

void drop(Registry &r, const QString &key)
{
    r.held.remove_if([&](const std::shared_ptr<Held> &h) { return h->key == key; });
}
} // namespace

// Makes an archive's cache from a walk: the marks taken before it, so that
// whatever is written while it runs is read again at the next look.
class CardCache::Builder
{
public:
    std::shared_ptr<Held> held;
    CachedCards cards;
    FileStamp archive;
    HistoryMark history;
};

CardCache::Look CardCache::LookUp(const QString &archivePath, const CardLayout &layout)
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    if (!r.enabled)
        return {};
    const QString key = QFileInfo(archivePath).absoluteFilePath();
    try {
        RecordFile archive(archivePath, layout.recordSize, RecordFile::Access::Read);
        if (!archive.isOpen()) {
            drop(r, key);
            return {};
        }
        auto found = std::find_if(r.held.begin(), r.held.end(), [&](const std::shared_ptr<Held> &h) {
            return h->key == key && h->layout->recordSize == layout.recordSize;
        });
        if (found != r.held.end()) {
            r.held.splice(r.held.begin(), r.held, found);
        } else {
            drop(r, key);
            std::optional<Held> saved = load(key, layout);
            if (!saved) {
                saved.emplace();
                saved->key = key;
                saved->layout = &layout;
                saved->cards = CachedCards(layout);
            }
            r.held.push_front(std::make_shared<Held>(std::move(*saved)));
            while (int(r.held.size()) > MostHeld) {
                save(*r.held.back());
                r.held.pop_back();
            }
        }
        const std::shared_ptr<Held> held = r.held.front();
        Look look;
        if (caughtUp(*held, archivePath, archive)) {
            held->cards.Index();
            look.cards = held->cards;
        } else {
            look.builder = std::make_shared<Builder>();
            look.builder->held = held;
            look.builder->history = markAtEnd(HistoryPath(archivePath));
            look.builder->archive = archive.stamp();
            look.builder->cards = CachedCards(layout);
            // Room for the cards, as large as those held before (a guess at
            // first), and for a day's more, so that the pool does not move
            // as it fills.
            const int count = int(look.builder->archive.size / layout.recordSize);
            const int heldCount = held->cards.Count();
            look.builder->cards.Reserve(count + count / 16 + 256,
                                        heldCount > 0 ? held->cards.UsedBytes() / heldCount + 1
                                                      : layout.recordSize / 5);
        }
        archive.close();
        return look;
    } catch (const IoError &) {
        drop(r, key);
        throw;
    }
}

void CardCache::Build(Builder &builder, int first, const QByteArray &records)
{
    const int recordSize = builder.cards.RecordSize();
    if (first != builder.cards.Count())
        return;
    for (qsizetype at = 0; at + recordSize <= records.size(); at += recordSize)
        builder.cards.Append(records.constData() + at);
}

void CardCache::Keep(const std::shared_ptr<Builder> &builder, int cards)
{
    if (!builder || builder->cards.Count() != cards)
        return;
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    Held &held = *builder->held;
    held.cards = std::move(builder->cards);
    held.archive = builder->archive;
    held.history = builder->history;
    held.made = true;
    held.saved = false;
}

void CardCache::Save()
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    for (const std::shared_ptr<Held> &held : r.held)
        save(*held);
}

qint64 CardCache::HeldBytes()
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    qint64 bytes = 0;
    for (const std::shared_ptr<Held> &held : r.held)
        bytes += held->cards.HeldBytes();
    return bytes;
}

void CardCache::SetEnabled(bool enabled)
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    r.enabled = enabled;
}

void CardCache::Forget()
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    r.held.clear();
}
