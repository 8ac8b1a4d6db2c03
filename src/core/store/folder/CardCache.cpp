#include "core/store/folder/CardCache.h"

#include "core/store/HistoryLines.h"
#include "core/files/Environment.h"
#include "core/files/FileReads.h"
#include "core/files/FileStamp.h"
#include "core/files/FolderCatalogue.h"
#include "core/files/RecordFile.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <list>
#include <memory>
#include <set>
#include <thread>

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
    const QString historyPath = FolderCatalogue::HistoryPathOf(archivePath);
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

// Makes an archive's cache from a walk: the marks taken before it, so that
// whatever is written while it runs is read again at the next look.
struct Builder {
    std::shared_ptr<Held> held;
    CachedCards cards;
    FileStamp archive;
    HistoryMark history;
};

// A block of the walk: records [first, ...) of the archive, in order.
void build(Builder &builder, int first, const QByteArray &records)
{
    const int recordSize = builder.cards.RecordSize();
    if (first != builder.cards.Count())
        return;
    for (qsizetype at = 0; at + recordSize <= records.size(); at += recordSize)
        builder.cards.Append(records.constData() + at);
}

// The walk handed over cards cards, all of the archive: the cache made from
// them is kept.
void keep(Builder &builder, int cards)
{
    if (builder.cards.Count() != cards)
        return;
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    Held &held = *builder.held;
    held.cards = std::move(builder.cards);
    held.archive = builder.archive;
    held.history = builder.history;
    held.made = true;
    held.saved = false;
}
} // namespace

KeptCards CardCache::Kept(const QString &archivePath, const CardLayout &layout)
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
        KeptCards kept;
        if (caughtUp(*held, archivePath, archive)) {
            held->cards.Index();
            kept.cards = held->cards;
        } else {
            const auto builder = std::make_shared<Builder>();
            builder->held = held;
            builder->history = markAtEnd(FolderCatalogue::HistoryPathOf(archivePath));
            builder->archive = archive.stamp();
            builder->cards = CachedCards(layout);
            // Room for the cards, as large as those held before (a guess at
            // first), and for a day's more, so that the pool does not move
            // as it fills.
            const int count = int(builder->archive.size / layout.recordSize);
            const int heldCount = held->cards.Count();
            builder->cards.Reserve(count + count / 16 + 256,
                                   heldCount > 0 ? held->cards.UsedBytes() / heldCount + 1 : layout.recordSize / 5);
            kept.build = [builder](int first, const QByteArray &records) { build(*builder, first, records); };
            kept.keep = [builder](int cards) { keep(*builder, cards); };
        }
        archive.close();
        return kept;
    } catch (const IoError &) {
        drop(r, key);
        throw;
    }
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
