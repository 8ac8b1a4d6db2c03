/*
 * Tests that each card save adds one entry to a chained history file beside the archive, found
 * through HistoryPath, and that CardHistory reads it back per card, newest first, listing the
 * changed fields under their screen labels. The chain is checked as well: FirstAlteredHistoryEntry
 * returns 0 for an intact chain and otherwise the position of the first edited, removed, swapped
 * or cut entry. A save whose history write fails must leave both files as they were. Other cases
 * cover a writer whose archive is replaced under it, parsing an entry's head, and a card written
 * by a copy that keeps no history.
 */
#include "varcanto_core.h"

#include "core/files/RecordFile.h"

#include "core/files/FileWrites.h"

#include "TestFolder.h"

#include <QFile>
#include <QTest>

namespace {
// Builds a visit card with only five fields filled: entry date, time, operator, plate and note. A
// created entry's five changes come from these.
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

// Splits the file on '\n' and drops the empty piece after a final newline, so a history of three
// entries gives three lines. A file that cannot be opened gives an empty list.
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

// Ends each line with '\n'. An unaltered list, read by lines() from a file that ends in a newline,
// is therefore written back byte for byte.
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
    // Clears any write fault a test has set, so it cannot spill into the next test.
    void cleanup() { WriteFaults::Clear(); }

    void everyWriteAppendsOneChainedEntry()
    {
        TempProgramFolder dir;
        FixedClock clock(QDateTime(QDate(2025, 2, 3), QTime(8, 15, 42)));
        const QString path = dir.path("2025.vis");
        const auto archive = YearArchive::At(path);
        // Append numbers cards from 1, so the first gives 1 and the second gives 2. The rewrite of
        // card 1 then makes the third history line.
        QCOMPARE(archive.Append(visit("AB123CD", "C:\\cartella\\t")), 1);
        QCOMPARE(archive.Append(visit("ZZ999ZZ")), 2);
        archive.Rewrite(1, visit("AB123CE", "C:\\cartella\\t"));
        QCOMPARE(lines(HistoryPath(path)).size(), 3);
        QCOMPARE(FirstAlteredHistoryEntry(path), 0);

        // Card 1 owns two of the three entries, its creation and its change. The entry for card 2
        // is not among them.
        const CardHistory::CardEntries first = CardHistory::EntriesOfCard(path, 1);
        QCOMPARE(first.firstAltered, 0);
        QCOMPARE(first.entries.size(), 2);
        const HistoryEntry &change = first.entries[0]; // newest first
        QCOMPARE(change.kind, QStringLiteral("modifica"));
        QCOMPARE(change.when, QDateTime(QDate(2025, 2, 3), QTime(8, 15, 42)));
        QCOMPARE(change.cardNumber, 1);
        QVERIFY(!change.workstation.isEmpty());
        // Only the plate differs between the two versions, so the change lists just that field
        // with its old and new value.
        QCOMPARE(change.changes, (QList<HistoryChange> {{"Targa", "AB123CD", "AB123CE"}}));
        const HistoryEntry &created = first.entries[1];
        QCOMPARE(created.kind, QStringLiteral("nuova"));
        // The backslashes in the note are kept as written. A field that was empty before creation
        // shows an empty old value.
        QVERIFY(created.changes.contains(HistoryChange {"Note", "", "C:\\cartella\\t"}));
        QVERIFY(created.changes.contains(HistoryChange {"Operatore entrata", "", "ROSSI"}));
        QCOMPARE(created.changes.size(), 5); // only the fields the card fills

        // The fleet's cards through the same call, labelled as on screen.
        VehicleRecord vehicle;
        vehicle.Targa = QStringLiteral("FL001AA");
        const QString fleet = dir.path("Flotta_Automezzi.pro");
        // Card number 0 appends and returns the new card's number, 1. Passing 1 afterwards
        // rewrites that card and returns 1 again, adding a change entry for the tax code alone.
        QCOMPARE(WriteCardWithHistory(fleet, VehicleRecord::Size, 0, vehicle.toBytes()), 1);
        vehicle.CodFisc = QStringLiteral("RSSMRA80A01H501U");
        QCOMPARE(WriteCardWithHistory(fleet, VehicleRecord::Size, 1, vehicle.toBytes()), 1);
        const CardHistory::CardEntries vehicleEntries = CardHistory::EntriesOfCard(fleet, 1);
        QCOMPARE(vehicleEntries.entries.size(), 2);
        QCOMPARE(vehicleEntries.entries[0].changes,
                 (QList<HistoryChange> {{"Codice fiscale", "", "RSSMRA80A01H501U"}}));
        QCOMPARE(FirstAlteredHistoryEntry(fleet), 0);
    }

    void failingHistoryWriteUndoesTheCard_data()
    {
        QTest::addColumn<int>("cardNumber");
        QTest::addColumn<qint64>("partBytes");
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
        // One card and its entry exist beforehand, so a row with card number 1 rewrites a card
        // that is there.
        WriteCardWithHistory(path, VisitRecord::Size, 0, visit("AB123CD").toBytes());
        const QByteArray archiveBefore = dir.bytes("2025.vis");
        const QByteArray historyBefore = dir.bytes("2025.vis.storico");
        // The card's write goes through, the entry's (the second write) fails.
        WriteFaults::FailWrite(2, partBytes);
        QVERIFY_THROWS_EXCEPTION(IoError,
                                 WriteCardWithHistory(path, VisitRecord::Size, cardNumber, visit("NEW1").toBytes()));
        // Both files must match their earlier bytes, whether the card was new or changed.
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
        QTest::newRow("intact") << "none" << 0;
        QTest::newRow("entry edited") << "edit 2" << 2;
        QTest::newRow("last entry edited") << "edit 4" << 4;
        QTest::newRow("entry removed") << "remove 2" << 2;
        QTest::newRow("first entry removed") << "remove 1" << 1;
        QTest::newRow("entries swapped") << "swap 2" << 2;
        QTest::newRow("line cut short") << "cut 3" << 3;
    }
    void alteredEntriesAreFoundWhereTheyAre()
    {
        QFETCH(QString, alteration);
        QFETCH(int, firstAltered);
        TempProgramFolder dir;
        const QString path = dir.path("2025.vis");
        const auto archive = YearArchive::At(path);
        // The four entries, in order: 1 creates AA111AA, 2 creates BB222BB, 3 changes card 1 and 4
        // changes card 2.
        archive.Append(visit("AA111AA"));
        archive.Append(visit("BB222BB"));
        archive.Rewrite(1, visit("AA111AB"));
        archive.Rewrite(2, visit("BB222BC")); // entries 2 and 4 hold BB222BB
        QList<QByteArray> entries = lines(HistoryPath(path));
        QCOMPARE(entries.size(), 4);
        const QString what = alteration.section(' ', 0, 0);
        // The row names a 1-based entry, turned here into a list index. For example, "edit 2"
        // touches entries[1], and the expected result is that same 1-based position, 2.
        const int at = alteration.section(' ', 1, 1).toInt() - 1;
        if (what == "edit")
            entries[at].replace("BB222BB", "BB222XX");
        else if (what == "remove")
            entries.removeAt(at);
        else if (what == "swap")
            entries.swapItemsAt(at, at + 1);
        else if (what == "cut")
            entries[at].chop(10);
        writeLines(HistoryPath(path), entries);
        QCOMPARE(FirstAlteredHistoryEntry(path), firstAltered);
        // The per-card read reports the same first altered position as the whole file, even when
        // the altered entry belongs to card 2.
        QCOMPARE(CardHistory::EntriesOfCard(path, 1).firstAltered, firstAltered);
    }

    void aWriterWaitingForAReplacedArchiveWritesIntoTheNewOne()
    {
        // A year anonymised (or a folder restored) while a save waits for the
        // lock: the save must land in the file that now bears the name.
        TempProgramFolder dir;
        const QString path = dir.path("2025.vis");
        WriteCardWithHistory(path, VisitRecord::Size, 0, visit("OLD").toBytes());
        // The file is opened on the archive before the archive is moved aside and a copy takes its
        // name. The append returns 2 and lands in the copy, while the moved file keeps its single
        // card.
        RecordFile waiting(path, VisitRecord::Size);
        QVERIFY(QFile::rename(path, dir.path("aside.vis")));
        QVERIFY(QFile::copy(dir.path("aside.vis"), path));
        QCOMPARE(waiting.append(visit("NEW").toBytes()), 2);
        waiting.close();
        QCOMPARE(CardFile::Count(path, VisitRecord::Size), 2);
        QCOMPARE(CardFile::Count(dir.path("aside.vis"), VisitRecord::Size), 1);
    }

    // A reader following the history reads an entry's card, kind and hash
    // without decoding the rest, and refuses what is no entry.
    void anEntrysHeadReadsAsTheEntry()
    {
        // The values hold a tab and a backslash, checking that characters like these inside a
        // value do not break the head's fields.
        HistoryEntry entry = CardHistory::EntryNow(12, QStringLiteral("modifica"), {{"Note", "a\tb", "c\\d"}});
        // The entry is chained on ChainStart(), and the line's last byte is dropped before
        // parsing.
        const QByteArray line = CardHistory::ChainedLine(entry, CardHistory::ChainStart()).chopped(1);
        CardHistory::EntryHead head;
        QVERIFY(CardHistory::ParseHead(line, head));
        QCOMPARE(head.cardNumber, 12);
        QCOMPARE(head.kind, QByteArrayView("modifica"));
        QCOMPARE(QString::fromLatin1(head.hash), entry.hash);
        // Hashing the head's text onto ChainStart() gives the stored hash, so a reader can check
        // each link from the text alone.
        QCOMPARE(CardHistory::ChainHash(CardHistory::ChainStart(), head.text.toByteArray()), entry.hash);

        QByteArray otherCard = line;
        otherCard.replace("\t12\t", "\tdodici\t");
        // These must be refused: an empty line, a line with no tabs, the line without its last
        // tab-separated field, the line without its last byte, and a card number that is not a
        // number.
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
        // After two saves the history is newer than the archive. CardFile::Rewrite adds no entry
        // and leaves the archive at least as new, which is the state the next save is to find.
        QVERIFY(StampOf(path).modified < StampOf(HistoryPath(path)).modified);
        CardFile::Rewrite(path, 1, visit("OLDCOPY").toBytes());
        QVERIFY(StampOf(path).modified >= StampOf(HistoryPath(path)).modified);
        // This save records one entry for card 0, of kind "modifiche senza storico", before its
        // own. The save after it adds none, since the kinds list shows that entry once.
        WriteCardWithHistory(path, VisitRecord::Size, 2, visit("BB222BC").toBytes());
        WriteCardWithHistory(path, VisitRecord::Size, 1, visit("AA111AB").toBytes());

        QStringList kinds;
        // Walk visits entries oldest first, with a flag telling whether each links to the one
        // before. All five entries must link.
        CardHistory::Walk(path, [&](int, const HistoryEntry &entry, bool chains) {
            QVERIFY(chains);
            kinds << QStringLiteral("%1 %2").arg(entry.cardNumber).arg(entry.kind);
        });
        QCOMPARE(kinds, (QStringList {"1 nuova", "2 nuova", "0 modifiche senza storico", "2 modifica", "1 modifica"}));
    }
};

// Runs the tests with a core application only, without a GUI.
QTEST_GUILESS_MAIN(TestCardHistory)
#include "tst_cardhistory.moc"
