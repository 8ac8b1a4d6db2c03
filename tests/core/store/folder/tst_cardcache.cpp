// The workstation's cache of an archive answers every list, search, count and
// recall exactly as a walk of the archive would, after any change another
// workstation can make; it reads only what changed when the history accounts
// for it, walks when it does not, and makes itself again from a saved file
// that is damaged, cut short or made for another archive.
#include "core/fleet/FleetLists.h"
#include "core/fleet/VehicleRecord.h"
#include "core/history/CardHistory.h"
#include "core/register/PlateRecall.h"
#include "core/register/RegisterLists.h"
#include "core/register/TimeInside.h"
#include "core/register/TransitStatistics.h"
#include "core/register/VisitRecord.h"
#include "core/register/YearAnonymisation.h"
#include "core/files/FileLock.h"
#include "core/files/FileReads.h"
#include "core/files/FileStamp.h"
#include "core/files/RecordFile.h"
#include "core/store/folder/CardCache.h"

#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <optional>
#ifndef Q_OS_WIN
#include <fcntl.h>
#endif

namespace {
// Today is the date the register lists are asked about. Card gives it to two cards in three (i % 3
// non-zero), so "entered today" and "left today" each list only part of the archive.
const QString Today = QStringLiteral("15/06/2026");

// An exclusive lock on an open archive that keeps out the writers' locks and
// stays held while the lists open and close the archive: on Windows the
// program's own lock, which belongs to its handle; on Linux a lock of the
// open file description (the program's own lock would go with the first
// handle a list closes).
class HandleLock
{
public:
    // The QFile must already be open. On Windows m_held is set true without any check of the
    // FileLock. On Linux F_OFD_SETLKW waits until the write lock is granted, and m_held is false
    // if fcntl fails.
    explicit HandleLock(QFile &file)
    {
#ifdef Q_OS_WIN
        m_lock.emplace(file);
        m_held = true;
#else
        m_handle = file.handle();
        m_held = set(F_WRLCK, F_OFD_SETLKW);
#endif
    }
    // Only a lock that was granted is released, and F_OFD_SETLK with F_UNLCK does not wait.
    ~HandleLock()
    {
#ifndef Q_OS_WIN
        if (m_held)
            set(F_UNLCK, F_OFD_SETLK);
#endif
    }
    // Copying is deleted so that one object alone releases the lock of its handle.
    HandleLock(const HandleLock &) = delete;
    HandleLock &operator=(const HandleLock &) = delete;
    bool held() const
    {
        return m_held;
    }

private:
#ifdef Q_OS_WIN
    std::optional<FileLock> m_lock;
#else
    // The flock starts zeroed, so l_start and l_len are 0. With SEEK_SET that covers the whole
    // file from offset 0 to its end, including bytes appended while the lock is held. Returns true
    // when fcntl succeeds.
    bool set(short type, int command)
    {
        struct flock lock {
        };
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        return fcntl(m_handle, command, &lock) == 0;
    }
    int m_handle = -1;
#endif
    bool m_held = false;
};

// The fields follow i so that every list gets a mix. For i = 3: entry 14/06/2026 (3 % 3 == 0),
// time 08:13, plate "AB 3", exit Today at 17:40 (3 % 4 != 0), no note. For i = 0: entry 14/06, no
// exit, so still inside, and the note "  in portineria " with its spaces. Plates repeat every 7
// cards, so a recall has several cards to choose from.
VisitRecord Card(int i)
{
    VisitRecord c;
    c.DataEnt = i % 3 ? Today : QStringLiteral("14/06/2026");
    c.OraEnt = QStringLiteral("08:%1").arg(10 + i % 50);
    c.Veicolo = QStringLiteral("Fiat Ducato %1").arg(i);
    c.Targa = QStringLiteral("AB %1").arg(i % 7);
    c.Conduttore = QStringLiteral("Mario Rossi");
    c.TelCel = QStringLiteral("333%1").arg(i);
    c.DataUsc = i % 4 ? Today : QString();
    c.OraUsc = c.DataUsc.isEmpty() ? QString() : QStringLiteral("17:40");
    c.Note = i % 5 ? QString() : QStringLiteral("  in portineria ");
    return c;
}

// Every list, search, count and recall of the register over the archive,
// one line each.
QStringList Everything(const QString &archive)
{
    // Each part is a header line followed by one line per card. The header gains " failed" when
    // the read failed, so a failing cached read never compares equal to a walk that succeeded.
    QStringList out;
    const auto add = [&](const QString &what, const ListLines &lines) {
        out << what + (lines.failed ? QStringLiteral(" failed") : QString());
        for (const ListLine &l : lines.lines)
            out << QString::number(l.cardNumber) + QLatin1Char(' ') + l.text;
    };
    add(QStringLiteral("entered"), CollectRegisterList(archive, RegisterList::EnteredToday, Today));
    add(QStringLiteral("left"), CollectRegisterList(archive, RegisterList::LeftToday, Today));
    add(QStringLiteral("inside"), CollectVehiclesInside(archive, QDateTime(QDate(2026, 6, 15), QTime(18, 0)), 8).lines);
    RegisterCriteria criteria;
    // Two criteria are filled at once, one in upper case, so the way a search matches is compared
    // as well as which cards it finds.
    criteria.text[3] = QStringLiteral("b 3");
    criteria.text[9] = QStringLiteral("PORT");
    add(QStringLiteral("search"), SearchRegister(archive, criteria));
    // The year's monthly counts go on one line, so a change in any month shows.
    QStringList months;
    for (const int n : CountMonthlyTransits(archive, QStringLiteral("2026")))
        months << QString::number(n);
    out << months.join(QLatin1Char(' '));
    // The recall line holds the latest card number, the number of the card still inside (0 when
    // there is none) and the latest card's vehicle and note. A wrong card and wrong content both
    // show.
    const PlateRecall recall = RecallPlate(archive, QStringLiteral("ab3"));
    out << QStringLiteral("recall %1 %2 %3")
               .arg(recall.latest ? recall.latest->cardNumber : 0)
               .arg(recall.stillInside ? recall.stillInside->cardNumber : 0)
               .arg(recall.latest ? recall.latest->card.Veicolo + recall.latest->card.Note : QString());
    return out;
}

// The same, read by a walk of the archive with no cache at all.
QStringList Walked(const QString &archive)
{
    // The cache switch is global. It is always switched back on before returning, so every later
    // call in a test goes through the cache again.
    CardCache::SetEnabled(false);
    const QStringList walked = Everything(archive);
    CardCache::SetEnabled(true);
    return walked;
}

// These are the bytes FileReads counted for this archive since the last ResetCounts. The tests
// compare them with the archive's size to tell a full walk from a read of the changed cards only.
qint64 BytesRead(const QString &archive)
{
    return FileReads::CountsFor(archive).bytes;
}

// An archive of cards saved as the program saves them, each with its entry.
void WriteArchive(const QString &archive, int cards)
{
    // Card number 0 appends, as in Apply, where a number such as 4 rewrites that card instead.
    for (int i = 0; i < cards; ++i)
        WriteCardWithHistory(archive, VisitRecord::Size, 0, Card(i).toBytes());
}

// An empty array comes back when the file cannot be opened.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Only the raw record bytes are added, with no history entry.
void Append(QByteArray &bytes, int i)
{
    bytes += Card(i).toBytes();
}

// What another workstation, an old copy, a restore or an anonymisation may
// do to the archive or its history while this workstation looks elsewhere.
enum class Change {
    Nothing,
    AppendedWithHistory,
    RewrittenWithHistory,
    AppendedWithout,
    RewrittenWithout,
    RewrittenWithoutThenWith,
    HistoryRemoved,
    HistoryReplaced,
    HistoryCutShort,
    HistoryLineEdited,
    ArchiveShrunk,
    ArchiveReplaced,
    YearAnonymised,
    OlderCopyPutBack,
    EditedWithItsTimeSetBack,
    WrittenWithoutThenHistoryTouched,
};

// Rewrites land on card 4 with Card(3) changed: its exit is cleared and the note becomes
// "cambiata". The card moves from the left list to the inside list, and its plate "AB 3" and note
// reach the search and the recall.
void Apply(Change change, const QString &archive)
{
    const QString history = HistoryPath(archive);
    VisitRecord changed = Card(3);
    changed.DataUsc = QString();
    changed.Note = QStringLiteral("cambiata");
    switch (change) {
    case Change::Nothing: break;
    case Change::AppendedWithHistory: WriteCardWithHistory(archive, VisitRecord::Size, 0, Card(100).toBytes()); break;
    case Change::RewrittenWithHistory: WriteCardWithHistory(archive, VisitRecord::Size, 4, changed.toBytes()); break;
    // CardFile writes leave no history entry, so the cache cannot learn of the change from the
    // history.
    case Change::AppendedWithout: CardFile::Append(archive, Card(101).toBytes()); break;
    case Change::RewrittenWithout: CardFile::Rewrite(archive, 4, changed.toBytes()); break;
    case Change::RewrittenWithoutThenWith:
        CardFile::Rewrite(archive, 4, changed.toBytes());
        // A logged save of card 9 follows the unlogged rewrite of card 4. The history then looks
        // up to date, yet the earlier change must still be caught; the row expects a walk.
        WriteCardWithHistory(archive, VisitRecord::Size, 9, Card(3).toBytes());
        break;
    case Change::HistoryRemoved:
        QVERIFY(QFile::remove(history));
        CardFile::Rewrite(archive, 4, changed.toBytes());
        break;
    case Change::HistoryReplaced: {
        // Another chain, as long as the one it replaces, and a card changed.
        QFile file(history);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The old history's size is kept so that the new chain grows to at least that size. Its
        // length alone then does not tell it from the chain it replaces.
        const qint64 size = file.size();
        file.close();
        QVERIFY(QFile::remove(history));
        CardFile::Rewrite(archive, 4, changed.toBytes());
        // Each entry is for card 5 and is chained to the hash of the entry before, starting from
        // ChainStart. The result is a chain that hangs together on its own but is not the
        // archive's.
        QString previous = CardHistory::ChainStart();
        QByteArray lines;
        while (lines.size() < size) {
            HistoryEntry entry = CardHistory::EntryNow(5, QString::fromLatin1(CardHistory::ChangedCard), {});
            lines += CardHistory::ChainedLine(entry, previous);
            previous = entry.hash;
        }
        QFile replaced(history);
        QVERIFY(replaced.open(QIODevice::WriteOnly));
        replaced.write(lines);
        break;
    }
    case Change::HistoryCutShort: {
        QFile file(history);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Halving the history drops entries the cache had already accounted for.
        QVERIFY(file.resize(file.size() / 2));
        break;
    }
    case Change::HistoryLineEdited: {
        // A new entry written for card 4 that names card 9 instead.
        WriteCardWithHistory(archive, VisitRecord::Size, 4, changed.toBytes());
        QFile file(history);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // Searching back from size - 2 skips the final newline, so last is the start of the final
        // line. For "a\nbc\n" (size 5) the search from 3 finds '\n' at 1, so last = 2. card points
        // at the tab, and card + 1 is the '4' that becomes '9'.
        const qsizetype last = bytes.lastIndexOf('\n', bytes.size() - 2) + 1;
        const qsizetype card = bytes.indexOf("\t4\tmodifica", last);
        QVERIFY(card > 0);
        bytes[card + 1] = '9';
        // The edit keeps the length, so writing from 0 overwrites everything without a resize.
        file.seek(0);
        file.write(bytes);
        break;
    }
    case Change::ArchiveShrunk: {
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The last card is cut off.
        QVERIFY(file.resize(file.size() - VisitRecord::Size));
        break;
    }
    case Change::ArchiveReplaced: {
        // A copy of the year put in its place: the same size, one card other.
        QByteArray bytes;
        // There are 40 cards as WriteArchive writes them, except that the fifth (i == 4) holds
        // Card(3). The size is unchanged and only one card's content differs. The copy is renamed
        // over the archive, so it is a new file.
        for (int i = 0; i < 40; ++i)
            Append(bytes, i == 4 ? 3 : i);
        QFile copy(archive + QStringLiteral(".copia"));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(bytes);
        copy.close();
        QVERIFY(QFile::remove(archive));
        QVERIFY(QFile::rename(copy.fileName(), archive));
        break;
    }
    case Change::OlderCopyPutBack: {
        // cp -p of the year as it was: written in place, its time kept; a
        // card changed since (and already seen by the cache) goes back.
        const QByteArray older = ReadAll(archive);
        const qint64 olderTime = StampOf(archive).modified;
        WriteCardWithHistory(archive, VisitRecord::Size, 4, changed.toBytes());
        Everything(archive);
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.write(older);
        file.close();
        QVERIFY(SetModified(archive, olderTime));
        break;
    }
    case Change::EditedWithItsTimeSetBack: {
        // touch -r: a card edited in place, the time of last write put back.
        const qint64 time = StampOf(archive).modified;
        // The size is kept and the time put back, so a check of size and modification time alone
        // sees no change.
        CardFile::Rewrite(archive, 4, changed.toBytes());
        QVERIFY(SetModified(archive, time));
        break;
    }
    case Change::WrittenWithoutThenHistoryTouched:
        CardFile::Rewrite(archive, 4, changed.toBytes());
        // The history is stamped well after the archive's own time, although it holds no entry for
        // the rewrite of card 4.
        QVERIFY(SetModified(history, StampOf(archive).modified + 5000000000LL));
        break;
    case Change::YearAnonymised: {
        // The clock is fixed in 2031 while AnonymiseYear runs, and all 40 cards must be reported
        // as changed.
        const FixedClock years(QDateTime(QDate(2031, 1, 10), QTime(9, 0)));
        QCOMPARE(AnonymiseYear(archive), 40);
        break;
    }
    }
}
} // namespace

class TestCardCache : public QObject
{
    Q_OBJECT

private slots:
    // "walks" says whether the cached read after the change must cover at least the whole archive
    // (true) or at most one card's bytes (false). Only rows whose change left a matching history
    // entry expect the small read.
    void answersAsAWalkAfterEveryChange_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("walks");
        QTest::newRow("nothing") << int(Change::Nothing) << false;
        QTest::newRow("card appended with history") << int(Change::AppendedWithHistory) << false;
        QTest::newRow("card rewritten with history") << int(Change::RewrittenWithHistory) << false;
        QTest::newRow("card appended by a copy without history") << int(Change::AppendedWithout) << true;
        QTest::newRow("card rewritten by a copy without history") << int(Change::RewrittenWithout) << true;
        QTest::newRow("rewritten without history, then a save with it")
            << int(Change::RewrittenWithoutThenWith) << true;
        QTest::newRow("history removed") << int(Change::HistoryRemoved) << true;
        QTest::newRow("history replaced by another chain") << int(Change::HistoryReplaced) << true;
        QTest::newRow("history cut short") << int(Change::HistoryCutShort) << true;
        QTest::newRow("an entry edited") << int(Change::HistoryLineEdited) << true;
        QTest::newRow("archive shrunk") << int(Change::ArchiveShrunk) << true;
        QTest::newRow("archive replaced by a copy") << int(Change::ArchiveReplaced) << true;
        QTest::newRow("year anonymised") << int(Change::YearAnonymised) << true;
        QTest::newRow("an older copy put back with its time") << int(Change::OlderCopyPutBack) << true;
        QTest::newRow("edited in place, its time set back") << int(Change::EditedWithItsTimeSetBack) << true;
        QTest::newRow("written without history, then the history's time touched")
            << int(Change::WrittenWithoutThenHistoryTouched) << true;
    }
    void answersAsAWalkAfterEveryChange()
    {
        QFETCH(int, change);
        QFETCH(bool, walks);
        TempProgramFolder folder;
        const QString archive = folder.path(QStringLiteral("2026.vis"));
        WriteArchive(archive, 40);
        // This first comparison fills the cache and proves it agrees with a walk before any
        // change.
        QCOMPARE(Everything(archive), Walked(archive));

        Apply(Change(change), archive);
        // Counts are reset after Apply and read before Walked, so only the cached read's bytes are
        // measured.
        FileReads::ResetCounts();
        const QStringList cached = Everything(archive);
        const qint64 read = BytesRead(archive);
        QCOMPARE(cached, Walked(archive));
        // With walks false, "nothing" and the two logged rows must read no more than one card,
        // such as the single appended or rewritten card.
        if (walks)
            QVERIFY2(read >= QFile(archive).size(), qPrintable(QString::number(read)));
        else
            QVERIFY2(read <= VisitRecord::Size, qPrintable(QString::number(read)));
    }

    // The fleet's lists and the recall of a company vehicle read the fleet
    // through the same cache.
    void fleetListsAnswerAsAWalk()
    {
        TempProgramFolder folder;
        const QString fleet = folder.path(QStringLiteral("Flotta_Automezzi.pro"));
        // Brands alternate FIAT and Iveco, and two vehicles in three are available, so the search
        // and the availability list are each partial.
        const auto vehicle = [](int i) {
            VehicleRecord v;
            v.Marca = i % 2 ? QStringLiteral("FIAT") : QStringLiteral("Iveco");
            v.Targa = QStringLiteral("ZZ %1").arg(i);
            v.Disponibile = i % 3 ? QStringLiteral("Sì") : QString();
            return v;
        };
        for (int i = 0; i < 12; ++i)
            WriteCardWithHistory(fleet, VehicleRecord::Size, 0, vehicle(i).toBytes());
        FleetCriteria fiat;
        fiat.text[2] = QStringLiteral("fia");
        const auto everything = [&] {
            QStringList out;
            for (const ListLines &lines : {SearchFleet(fleet, fiat), AvailableVehicles(fleet)})
                for (const ListLine &l : lines.lines)
                    out << QString::number(l.cardNumber) + QLatin1Char(' ') + l.text;
            const std::optional<VehicleRecord> found = FleetVehicleWithPlate(fleet, QStringLiteral("zz5"));
            out << (found ? found->Marca : QString());
            return out;
        };
        QStringList walked;
        // Each round rewrites card 6 with plate ZZ 5, a new brand and availability alternating
        // between "No" and "Sì", then compares the cache with a walk.
        for (int round = 0; round < 3; ++round) {
            VehicleRecord v = vehicle(5);
            v.Marca = QStringLiteral("Fiat %1").arg(round);
            v.Disponibile = round % 2 ? QStringLiteral("Sì") : QStringLiteral("No");
            WriteCardWithHistory(fleet, VehicleRecord::Size, 6, v.toBytes());
            const QStringList cached = everything();
            CardCache::SetEnabled(false);
            walked = everything();
            CardCache::SetEnabled(true);
            QCOMPARE(cached, walked);
        }
        // The last line is the recall of "zz5", which after round 2 must give the brand written
        // last.
        QCOMPARE(walked.last(), QStringLiteral("Fiat 2"));
    }

    // After a start of the program the saved file serves, and only what
    // changed since is read.
    void savedCacheServesTheNextStart()
    {
        TempProgramFolder folder;
        const QString archive = folder.path(QStringLiteral("2026.vis"));
        WriteArchive(archive, 40);
        Everything(archive);
        // Save writes the cache into the local cache folder. Forget drops the copy in memory, so
        // the next read must start from the saved file, as after a restart.
        CardCache::Save();
        CardCache::Forget();
        Apply(Change::RewrittenWithHistory, archive);
        Apply(Change::AppendedWithHistory, archive);

        FileReads::ResetCounts();
        const QStringList cached = Everything(archive);
        // Two cards changed, card 4 rewritten and one appended, so at most two card sizes may be
        // read.
        QVERIFY2(BytesRead(archive) <= 2 * VisitRecord::Size, qPrintable(QString::number(BytesRead(archive))));
        QCOMPARE(cached, Walked(archive));
    }

    void damagedSavedCacheIsMadeAgain_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("a byte changed") << "flip";
        QTest::newRow("cut short") << "cut";
        QTest::newRow("empty") << "empty";
        QTest::newRow("made for another archive") << "foreign";
        QTest::newRow("not a cache at all") << "garbage";
    }
    void damagedSavedCacheIsMadeAgain()
    {
        QFETCH(QString, damage);
        TempProgramFolder folder;
        const QString archive = folder.path(QStringLiteral("2026.vis"));
        const QString other = folder.path(QStringLiteral("2025.vis"));
        WriteArchive(archive, 40);
        // The other archive holds Card(i + 1), so its content differs from the 2026 archive at
        // every card.
        QByteArray otherBytes;
        for (int i = 0; i < 40; ++i)
            Append(otherBytes, i + 1);
        folder.write(QStringLiteral("2025.vis"), otherBytes);
        const QStringList before = Everything(archive);
        CardCache::Save();
        QDir cacheFolder(folder.localCacheFolder());
        // Only one archive has been read, so the single saved file is the 2026 archive's.
        QCOMPARE(cacheFolder.entryList(QDir::Files).size(), 1);
        const QString saved = cacheFolder.filePath(cacheFolder.entryList(QDir::Files).first());

        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        if (damage == QLatin1String("flip")) {
            // XOR with 0x20 flips one bit of the middle byte.
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
        } else if (damage == QLatin1String("cut")) {
            bytes.chop(bytes.size() / 3);
        } else if (damage == QLatin1String("empty")) {
            bytes.clear();
        } else if (damage == QLatin1String("foreign")) {
            // A cache for 2025.vis is saved next to the first. Its bytes are copied over the 2026
            // file, giving a well-formed cache made for another archive.
            CardCache::Forget();
            Everything(other);
            CardCache::Save();
            const QStringList files = cacheFolder.entryList(QDir::Files);
            QCOMPARE(files.size(), 2);
            QFile foreign(
                cacheFolder.filePath(files.first() == QFileInfo(saved).fileName() ? files.last() : files.first()));
            QVERIFY(foreign.open(QIODevice::ReadOnly));
            bytes = foreign.readAll();
        } else {
            bytes = QByteArray(5000, 'x');
        }
        // The saved file is emptied and then given the damaged bytes.
        file.resize(0);
        file.write(bytes);
        file.close();
        CardCache::Forget();

        FileReads::ResetCounts();
        QCOMPARE(Everything(archive), before);
        // Any damage must cost a full walk, so at least the whole archive is read, and the answers
        // still equal those from before the damage.
        QVERIFY(BytesRead(archive) >= QFile(archive).size());
        QCOMPARE(Walked(archive), before);
    }

    // Two other workstations save at random, one of them an old copy that
    // keeps no history, while this one lists; each answer equals a walk taken
    // while the archive is locked, so that nobody saves in between.
    void answersAsAWalkWhileOthersSave()
    {
        TempProgramFolder folder;
        const QString archive = folder.path(QStringLiteral("2026.vis"));
        WriteArchive(archive, 20);
        const QString worker = QCoreApplication::applicationDirPath() + QStringLiteral("/append_worker");
        QProcess withHistory, without;
        withHistory.start(
            worker,
            {archive, QStringLiteral("gate"), QStringLiteral("A"), QStringLiteral("300"), QStringLiteral("history")});
        without.start(
            worker,
            {archive, QStringLiteral("gate"), QStringLiteral("B"), QStringLiteral("100"), QStringLiteral("plain")});
        QVERIFY(withHistory.waitForStarted() && without.waitForStarted());

        // A separate handle is opened only to carry the lock, since HandleLock needs an open file.
        QFile lockHandle(archive);
        QVERIFY(lockHandle.open(QIODevice::ReadWrite));
        int rounds = 0;
        // The loop runs until both workers have exited. waitForFinished(0) lets QProcess update
        // its state without blocking.
        while (withHistory.state() != QProcess::NotRunning || without.state() != QProcess::NotRunning) {
            QStringList cached, walked;
            {
                // The lock lives only for this block. It is released before the pause so that the
                // workers can save between rounds, while no save can fall between the cached read
                // and the walk.
                const HandleLock lock(lockHandle);
                QVERIFY(lock.held());
                cached = Everything(archive);
                walked = Walked(archive);
            }
            QCOMPARE(cached, walked);
            ++rounds;
            // The pause is 2000 to 9999 microseconds, so the rounds fall at varying points in the
            // workers' saves.
            QThread::usleep(2000 + QRandomGenerator::global()->bounded(8000));
            withHistory.waitForFinished(0);
            without.waitForFinished(0);
        }
        QCOMPARE(withHistory.exitCode(), 0);
        QCOMPARE(without.exitCode(), 0);
        QCOMPARE(Everything(archive), Walked(archive));
        // The card count is the archive's final size divided by the record size.
        qInfo("%d rounds, %lld cards", rounds, QFile(archive).size() / VisitRecord::Size);
    }
};

QTEST_GUILESS_MAIN(TestCardCache)
#include "tst_cardcache.moc"
