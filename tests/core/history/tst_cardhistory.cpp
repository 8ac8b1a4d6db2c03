/*
 * Tests the history kept beside each card archive. Every saved card adds one entry chained by hash
 * to the one before, and readers list a card's entries newest first and find the first entry that
 * no longer chains. A failed save leaves archive and history as they were. Writes made outside the
 * history, whether by a copy that keeps none, a file put back by hand or a killed save, are
 * entered by the next save before its own entry. Injected write faults and the refusal to set file
 * times are process-wide switches that cleanup resets after each test.
 */
#include "varcanto_core.h"

#include "core/files/FileReads.h"
#include "core/files/FileStamp.h"
#include "core/files/FileWrites.h"
#include "core/files/FolderCatalogue.h"
#include "core/files/RecordFile.h"

#include "TestFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTest>

namespace {
// Fills five fields when a note is given and four otherwise, which is the count of changes a new
// card's entry lists.
VisitRecord visit(const QString &plate, const QString &note = QString())
{
    VisitRecord card;
    card.DataEnt = QStringLiteral("03/02/2025");
    card.OraEnt = QStringLiteral("08:15");
    card.OperatoreEnt = QStringLiteral("ROSSI");
    card.Targa = plate;
    card.Note = note;
    return card;
}

// Drops the empty piece after the final newline. A file that cannot be opened gives an empty list.
QList<QByteArray> lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> result = file.readAll().split('\n');
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

// Puts each line back with its newline, so a rewritten history keeps the shape it was read in.
void writeLines(const QString &path, const QList<QByteArray> &lines)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QByteArray &line : lines)
        file.write(line + '\n');
}
} // namespace

class TestCardHistory : public QObject
{
    Q_OBJECT

private slots:
    // Qt runs this after each test function, so a fault or a refused time change left pending by a
    // failing test cannot reach the next one.
    void cleanup()
    {
        WriteFaults::Clear();
        RefuseSetModified(false);
    }

    void everyWriteAppendsOneChainedEntry()
    {
        TempProgramFolder dir;
        FixedClock clock(QDateTime(QDate(2025, 2, 3), QTime(8, 15, 42)));
        const QString path = dir.path("2025.vis");
        const auto archive = YearArchive::At(path);
        // Append returns the new card's 1-based number. The note's backslash-letter pairs must
        // come back as written, not read as escapes.
        QCOMPARE(archive.Append(visit("AB123CD", "C:\\cartella\\t")), 1);
        QCOMPARE(archive.Append(visit("ZZ999ZZ")), 2);
        archive.Rewrite(1, visit("AB123CE", "C:\\cartella\\t"));
        QCOMPARE(lines(HistoryPath(path)).size(), 3);
        // 0 means the chain of three entries is intact.
        QCOMPARE(FirstAlteredHistoryEntry(path), 0);

        const CardHistory::CardEntries first = CardHistory::EntriesOfCard(path, 1);
        QCOMPARE(first.firstAltered, 0);
        QCOMPARE(first.entries.size(), 2);
        const HistoryEntry &change = first.entries[0]; // newest first
        QCOMPARE(change.kind, QStringLiteral("modifica"));
        QCOMPARE(change.when, QDateTime(QDate(2025, 2, 3), QTime(8, 15, 42)));
        QCOMPARE(change.cardNumber, 1);
        QVERIFY(!change.workstation.isEmpty());
        // A change lists only the fields that differ, each as label, old value and new value.
        QCOMPARE(change.changes, (QList<HistoryChange>{{"Targa", "AB123CD", "AB123CE"}}));
        const HistoryEntry &created = first.entries[1];
        QCOMPARE(created.kind, QStringLiteral("nuova"));
        QVERIFY(created.changes.contains(HistoryChange{"Note", "", "C:\\cartella\\t"}));
        QVERIFY(created.changes.contains(HistoryChange{"Operatore entrata", "", "ROSSI"}));
        QCOMPARE(created.changes.size(), 5); // only the fields the card fills

        // The fleet's cards through the same call, labelled as on screen.
        VehicleRecord vehicle;
        vehicle.Targa = QStringLiteral("FL001AA");
        const QString fleet = dir.path("Flotta_Automezzi.pro");
        // Card number 0 appends and returns the new number. Rewriting card 1 returns 1, and its
        // entry uses the label shown on screen.
        QCOMPARE(WriteCardWithHistory(fleet, VehicleRecord::Size, 0, vehicle.toBytes()), 1);
        vehicle.CodFisc = QStringLiteral("RSSMRA80A01H501U");
        QCOMPARE(WriteCardWithHistory(fleet, VehicleRecord::Size, 1, vehicle.toBytes()), 1);
        const CardHistory::CardEntries vehicleEntries = CardHistory::EntriesOfCard(fleet, 1);
        QCOMPARE(vehicleEntries.entries.size(), 2);
        QCOMPARE(vehicleEntries.entries[0].changes, (QList<HistoryChange>{{"Codice fiscale", "", "RSSMRA80A01H501U"}}));
        QCOMPARE(FirstAlteredHistoryEntry(fleet), 0);
    }

    // A program started by a service or a kiosk session may find no user
    // in its environment: the entry names the system account all the same.
    void anEntryNamesTheSystemAccountWithoutAnEnvironment()
    {
        QHash<QByteArray, QByteArray> saved;
        // Keeps the values that were set and clears all three names, so the entry must find the
        // account some other way. They are put back right after the call, before any check can
        // fail and leave the environment empty.
        for (const char *name : {"USER", "USERNAME", "LOGNAME"}) {
            if (qEnvironmentVariableIsSet(name))
                saved.insert(name, qgetenv(name));
            qunsetenv(name);
        }
        const HistoryEntry entry = CardHistory::EntryNow(1, QStringLiteral("nuova"), {});
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            qputenv(it.key().constData(), it.value());
        QVERIFY(!entry.user.isEmpty());
#ifdef Q_OS_UNIX
        QProcess id;
        id.start(QStringLiteral("id"), {QStringLiteral("-un")});
        // Compared only when id runs and succeeds; otherwise a non-empty name is all that is
        // checked.
        if (id.waitForFinished(5000) && id.exitCode() == 0)
            QCOMPARE(entry.user, QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed());
#endif
    }

    void failingHistoryWriteUndoesTheCard_data()
    {
        QTest::addColumn<int>("cardNumber");
        QTest::addColumn<qint64>("partBytes");
        // Card number 0 is a new card and 1 a change of the existing card. partBytes is how much
        // of the entry gets written before the fault.
        QTest::newRow("new card, entry not written") << 0 << qint64(0);
        QTest::newRow("new card, entry written in part") << 0 << qint64(20);
        QTest::newRow("change, entry not written") << 1 << qint64(0);
        QTest::newRow("change, entry written in part") << 1 << qint64(20);
    }
    void failingHistoryWriteUndoesTheCard()
    {
        QFETCH(int, cardNumber);
        QFETCH(qint64, partBytes);
        TempProgramFolder dir;
        const QString path = dir.path("2025.vis");
        WriteCardWithHistory(path, VisitRecord::Size, 0, visit("AB123CD").toBytes());
        const QByteArray archiveBefore = dir.bytes("2025.vis");
        const QByteArray historyBefore = dir.bytes("2025.vis.storico");
        // The card's write goes through, the entry's (the second write) fails.
        WriteFaults::FailWrite(2, partBytes);
        QVERIFY_THROWS_EXCEPTION(IoError,
                                 WriteCardWithHistory(path, VisitRecord::Size, cardNumber, visit("NEW1").toBytes()));
        // Both files must match their earlier bytes, so the card's completed write has been undone
        // along with the entry's failed one.
        QCOMPARE(dir.bytes("2025.vis"), archiveBefore);
        QCOMPARE(dir.bytes("2025.vis.storico"), historyBefore);
        // The next save works and chains on.
        QCOMPARE(WriteCardWithHistory(path, VisitRecord::Size, 0, visit("NEW2").toBytes()), 2);
        QCOMPARE(FirstAlteredHistoryEntry(path), 0);
    }

    void alteredEntriesAreFoundWhereTheyAre_data()
    {
        QTest::addColumn<QString>("alteration");
        QTest::addColumn<int>("firstAltered");
        // The four entries are: new card 1, new card 2, change of 1 and change of 2. The second
        // holds BB222BB as its new plate and the fourth as its old one, so editing either breaks
        // the chain there.
        QTest::newRow("intact") << "none" << 0;
        QTest::newRow("entry edited") << "edit 2" << 2;
        QTest::newRow("last entry edited") << "edit 4" << 4;
        QTest::newRow("entry removed") << "remove 2" << 2;
        // Removing the first entry breaks at 1, since the new first entry was chained to the
        // removed entry's hash, not to the chain start.
        QTest::newRow("first entry removed") << "remove 1" << 1;
        QTest::newRow("entries swapped") << "swap 2" << 2;
        QTest::newRow("line cut short") << "cut 3" << 3;
        // The forged entry, with its hash computed again over the previous hash, chains by itself.
        // Entry 4 was chained to entry 3's old hash, so the break shows at 4.
        QTest::newRow("entry forged with its hash computed again") << "forge 3" << 4;
    }
    void alteredEntriesAreFoundWhereTheyAre()
    {
        QFETCH(QString, alteration);
        QFETCH(int, firstAltered);
        TempProgramFolder dir;
        const QString path = dir.path("2025.vis");
        const auto archive = YearArchive::At(path);
        archive.Append(visit("AA111AA"));
        archive.Append(visit("BB222BB"));
        archive.Rewrite(1, visit("AA111AB"));
        archive.Rewrite(2, visit("BB222BC")); // entries 2 and 4 hold BB222BB
        QList<QByteArray> entries = lines(HistoryPath(path));
        QCOMPARE(entries.size(), 4);
        const QString what = alteration.section(' ', 0, 0);
        // Entry numbers are 1-based and list indexes 0-based, so "swap 2" exchanges the second and
        // third entries.
        const int at = alteration.section(' ', 1, 1).toInt() - 1;
        if (what == "edit")
            entries[at].replace("BB222BB", "BB222XX");
        else if (what == "remove")
            entries.removeAt(at);
        else if (what == "swap")
            entries.swapItemsAt(at, at + 1);
        else if (what == "cut")
            entries[at].chop(10);
        else if (what == "forge") {
            HistoryEntry forged;
            QVERIFY(CardHistory::ParseLine(entries[at], forged));
            forged.changes[0].after = QStringLiteral("ZZ000ZZ");
            HistoryEntry previous;
            QVERIFY(CardHistory::ParseLine(entries[at - 1], previous));
            // ChainedLine ends with a newline, which is chopped because writeLines adds one.
            entries[at] = CardHistory::ChainedLine(forged, previous.hash).chopped(1);
        }
        writeLines(HistoryPath(path), entries);
        QCOMPARE(FirstAlteredHistoryEntry(path), firstAltered);
        // A card's own listing reports the same first altered entry as the whole-file check.
        QCOMPARE(CardHistory::EntriesOfCard(path, 1).firstAltered, firstAltered);
    }

    // The chain tells where it breaks, not which of the two entries around
    // the break was changed.
    void theWarningNamesTheBreak()
    {
        QCOMPARE(CardHistory::AlteredText(1),
                 QStringLiteral("Lo storico di questo archivio è stato alterato a partire dalla voce 1."));
        QCOMPARE(CardHistory::AlteredText(4),
                 QStringLiteral("Lo storico di questo archivio è stato alterato tra la voce 3 e la voce 4."));
    }

    void aWriterWaitingForAReplacedArchiveWritesIntoTheNewOne()
    {
        // A year anonymised (or a folder restored) while a save waits for the
        // lock: the save must land in the file that now bears the name.
        TempProgramFolder dir;
        const QString path = dir.path("2025.vis");
        WriteCardWithHistory(path, VisitRecord::Size, 0, visit("OLD").toBytes());
        // Opened on the original file, before that file is set aside and a copy put under its
        // name.
        RecordFile waiting(path, VisitRecord::Size);
        QVERIFY(QFile::rename(path, dir.path("aside.vis")));
        QVERIFY(QFile::copy(dir.path("aside.vis"), path));
        // The copy held one card, so 2 shows the append went into it, while the file set aside
        // still counts one.
        QCOMPARE(waiting.append(visit("NEW").toBytes()), 2);
        waiting.close();
        QCOMPARE(CardFile::Count(path, VisitRecord::Size), 2);
        QCOMPARE(CardFile::Count(dir.path("aside.vis"), VisitRecord::Size), 1);
    }

    // A reader following the history reads an entry's card, kind and hash
    // without decoding the rest, and refuses what is no entry.
    void anEntrysHeadReadsAsTheEntry()
    {
        // Values with a real tab and a backslash check that the head still parses when the changes
        // need escaping.
        HistoryEntry entry = CardHistory::EntryNow(12, QStringLiteral("modifica"), {{"Note", "a\tb", "c\\d"}});
        const QByteArray line = CardHistory::ChainedLine(entry, CardHistory::ChainStart()).chopped(1);
        CardHistory::EntryHead head;
        QVERIFY(CardHistory::ParseHead(line, head));
        QCOMPARE(head.cardNumber, 12);
        QCOMPARE(head.kind, QByteArrayView("modifica"));
        QCOMPARE(QString::fromLatin1(head.hash), entry.hash);
        // head.text is exactly the part the hash covers: hashing it from the chain start gives the
        // entry's hash.
        QCOMPARE(CardHistory::ChainHash(CardHistory::ChainStart(), head.text.toByteArray()), entry.hash);

        QByteArray otherCard = line;
        otherCard.replace("\t12\t", "\tdodici\t");
        // These are refused in turn: empty input, a line with no tabs, the line without its hash
        // field, a hash one character short, and a card number that is not a number.
        for (const QByteArray &bad : {QByteArray(), QByteArray("no tabs at all"), line.left(line.lastIndexOf('\t')),
                                      line.chopped(1), otherCard})
            QVERIFY2(!CardHistory::ParseHead(bad, head), bad.constData());
    }

    // An old copy that keeps no history writes a card between two saves: the
    // second save enters that first, for the whole archive, and only then.
    void aWriteWithoutHistoryIsEnteredByTheNextSave()
    {
        TempProgramFolder dir;
        const QString path = dir.path("2025.vis");
        WriteCardWithHistory(path, VisitRecord::Size, 0, visit("AA111AA").toBytes());
        WriteCardWithHistory(path, VisitRecord::Size, 0, visit("BB222BB").toBytes());
        // A normal save leaves the archive older than its history; the rewrite without history
        // reverses that, as checked next.
        QVERIFY(StampOf(path).modified < StampOf(HistoryPath(path)).modified);
        CardFile::Rewrite(path, 1, visit("OLDCOPY").toBytes());
        QVERIFY(StampOf(path).modified >= StampOf(HistoryPath(path)).modified);
        WriteCardWithHistory(path, VisitRecord::Size, 2, visit("BB222BC").toBytes());
        WriteCardWithHistory(path, VisitRecord::Size, 1, visit("AA111AB").toBytes());

        QStringList kinds;
        CardHistory::Walk(path, [&](int, const HistoryEntry &entry, bool chains) {
            QVERIFY(chains);
            kinds << QStringLiteral("%1 %2").arg(entry.cardNumber).arg(entry.kind);
        });
        // Cards 1 and 2 from the appends, 0 for the write made without history, then the two
        // changes in save order; every entry chains.
        QCOMPARE(kinds, (QStringList{"1 nuova", "2 nuova", "0 modifiche senza storico", "2 modifica", "1 modifica"}));
    }

    // An older copy of the archive put back by hand with its time of last
    // write kept (cp -p, rsync -a, a file manager): the next save enters it.
    void anOlderCopyPutBackIsEnteredByTheNextSave()
    {
        TempProgramFolder dir;
        const QString path = dir.path("2025.vis");
        WriteCardWithHistory(path, VisitRecord::Size, 0, visit("AA111AA").toBytes());
        const QByteArray older = dir.bytes("2025.vis");
        const FileStamp olderStamp = StampOf(path);
        WriteCardWithHistory(path, VisitRecord::Size, 1, visit("AA111AB").toBytes());
        {
            // Written over in place without truncation. Both versions hold one card, so the older
            // bytes replace the newer ones whole.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.write(older);
        }
        // Its time is set back to before the history's, so comparing times alone would not reveal
        // it; the next save must still enter it.
        QVERIFY(SetModified(path, olderStamp.modified));
        WriteCardWithHistory(path, VisitRecord::Size, 0, visit("BB222BB").toBytes());
        QStringList kinds;
        CardHistory::Walk(path, [&](int, const HistoryEntry &entry, bool) {
            kinds << QStringLiteral("%1 %2").arg(entry.cardNumber).arg(entry.kind);
        });
        QCOMPARE(kinds, (QStringList{"1 nuova", "1 modifica", "0 modifiche senza storico", "2 nuova"}));
    }

    // A workstation that may write the archive but not set its time (a file
    // of another user on a share whose clock keeps whole seconds, so the
    // archive and its history read the same time): its saves are entered
    // once each, and nothing else.
    void savesThatCannotSetTheArchivesTimeEnterNothingElse()
    {
        TempProgramFolder dir;
        const QString path = dir.path("2025.vis");
        // Saves alternate between appending (0) and rewriting card 1: new 1, change 1, new 2,
        // change 1. After each save the history is given the archive's time.
        for (int i = 0; i < 4; ++i) {
            RefuseSetModified(true);
            WriteCardWithHistory(path, VisitRecord::Size, i % 2 ? 1 : 0,
                                 visit(QStringLiteral("AA%1").arg(i)).toBytes());
            RefuseSetModified(false);
            QVERIFY(SetModified(HistoryPath(path), StampOf(path).modified));
        }
        QStringList kinds;
        CardHistory::Walk(path, [&](int, const HistoryEntry &entry, bool chains) {
            QVERIFY(chains);
            kinds << QStringLiteral("%1 %2").arg(entry.cardNumber).arg(entry.kind);
        });
        // Exactly one entry per save and none for unrecorded changes, even though archive and
        // history read the same time.
        QCOMPARE(kinds, (QStringList{"1 nuova", "1 modifica", "2 nuova", "1 modifica"}));
    }

    // A save cut off (killed) at its card's write or its entry's: the next
    // save names the card written without its entry, and only that.
    void aSaveCutOffIsNamedByTheNextSave_data()
    {
        QTest::addColumn<int>("cardNumber");
        QTest::addColumn<int>("write");
        QTest::addColumn<QStringList>("kinds");
        // write picks the write at which the save is cut: 1 is the card's write and 2 the entry's.
        QTest::newRow("new card, cut before its entry")
            << 0 << 2 << QStringList{"1 nuova", "2 scheda n. 2 scritta senza voce nello storico", "3 nuova"};
        QTest::newRow("card changed, cut before its entry")
            << 1 << 2 << QStringList{"1 nuova", "1 scheda n. 1 scritta senza voce nello storico", "2 nuova"};
        // Cut before the card, nothing reached the archive, so the next save is simply card 2.
        QTest::newRow("cut before the card") << 0 << 1 << QStringList{"1 nuova", "2 nuova"};
    }
    void aSaveCutOffIsNamedByTheNextSave()
    {
        QFETCH(int, cardNumber);
        QFETCH(int, write);
        QFETCH(QStringList, kinds);
        TempProgramFolder dir;
        const QString path = dir.path("2025.vis");
        WriteCardWithHistory(path, VisitRecord::Size, 0, visit("AA111AA").toBytes());
        QProcess worker;
        worker.start(QCoreApplication::applicationDirPath() + QStringLiteral("/append_worker"),
                     {path, QStringLiteral("cut"), QString::number(cardNumber), QString::number(write)});
        QVERIFY(worker.waitForFinished(20000));
        QCOMPARE(worker.exitCode(), 137);
        WriteCardWithHistory(path, VisitRecord::Size, 0, visit("BB222BB").toBytes());

        QStringList found;
        QList<HistoryEntry> entries;
        CardHistory::Walk(path, [&](int, const HistoryEntry &entry, bool chains) {
            QVERIFY(chains);
            found << QStringLiteral("%1 %2").arg(entry.cardNumber).arg(entry.kind);
            entries << entry;
        });
        QCOMPARE(found, kinds);
        if (write == 2) // the entry says what the card holds now
            QVERIFY(entries[1].changes.contains(HistoryChange{"Targa", cardNumber ? "AA111AA" : "", "CUT"}));
        // The note that marks a save in progress is gone once the next save has dealt with it.
        QVERIFY(!QFile::exists(FolderCatalogue::WritingNotePathOf(path)));
    }

    // A last line of a hundred megabytes (a damaged or hostile history):
    // a save reads no more of it than an entry can be long.
    void aHugeLastLineIsNotReadWhole()
    {
        TempProgramFolder dir;
        const QString path = dir.path("2025.vis");
        WriteCardWithHistory(path, VisitRecord::Size, 0, visit("AA111AA").toBytes());
        {
            QFile history(HistoryPath(path));
            QVERIFY(history.open(QIODevice::Append));
            // One hundred blocks of 1 MiB with no newline, then a tab, 64 characters and a
            // newline: the last line is over 100 MiB.
            const QByteArray block(1 << 20, 'x');
            for (int i = 0; i < 100; ++i)
                history.write(block);
            history.write("\t" + QByteArray(64, 'a') + "\n");
        }
        FileReads::ResetCounts();
        QElapsedTimer timer;
        timer.start();
        WriteCardWithHistory(path, VisitRecord::Size, 0, visit("BB222BB").toBytes());
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        // 4 << 20 is 4 MiB, far less than that line, so the save reads only a bounded part of the
        // history.
        QVERIFY(FileReads::CountsFor(HistoryPath(path)).bytes < 4 << 20);
        // The junk line stands as entry 2 and does not chain, so the break is reported there.
        QCOMPARE(FirstAlteredHistoryEntry(path), 2);
    }
};

QTEST_GUILESS_MAIN(TestCardHistory)
#include "tst_cardhistory.moc"
