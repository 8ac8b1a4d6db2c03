/*
 * Tests the anonymisation of a past year's archive. Personal fields and their values in the
 * history are cleared, while entry dates, kept fields and monthly counts stay, and a new history
 * chain opens with an "anonimizzazione" entry. The tests check that a write failure at any point
 * leaves the archive and history byte for byte. An interrupted run must be undone or completed by
 * FinishInterrupted at the next start, and the year's lock must be held for the whole replacement.
 * Refusals depend on whether the year has ended and on the retention period. FixedClock pins the
 * current date, and WriteFaults injects failures, cleared after each test.
 */
#include "varcanto_core.h"

#include "core/files/RecordFile.h"

#include "core/files/FileWrites.h"
#include "core/files/FileLock.h"

#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// The pinned date that the opening history entry must record as the anonymisation date.
const QDate Today(2026, 12, 13);

VisitRecord card(int month, int i)
{
    VisitRecord c;
    // Days cycle through 1 to 28 and the month is given, so every date is valid and in 2024. The
    // plate carries i in four digits: i = 9 gives PL0009XY.
    c.DataEnt =
        QStringLiteral("%1/%2/2024").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
    c.OraEnt = QStringLiteral("08:00");
    // OperatoreEnt, Veicolo, Merce and Luogo are checked as kept after anonymisation. The plate,
    // driver, persons, cards, phone and note are the personal values checked as removed.
    c.OperatoreEnt = QStringLiteral("BIANCHI");
    c.Veicolo = QStringLiteral("FURGONE");
    c.Targa = QStringLiteral("PL%1XY").arg(i, 4, 10, QLatin1Char('0'));
    c.Conduttore = QStringLiteral("MARIO ROSSINI");
    c.Persone = QStringLiteral("LUIGI VERDONE");
    c.Merce = QStringLiteral("BANCALI");
    c.Tessere = QStringLiteral("TESSERA77");
    c.Luogo = QStringLiteral("MAGAZZINO");
    c.TelCel = QStringLiteral("3331234567");
    c.Note = QStringLiteral("NOTAPRIVATA");
    return c;
}

// A year of 2024 with 600 cards (more than one block), one changed later.
QString yearWithCards(const TempProgramFolder &dir)
{
    const QString path = dir.path("2024.vis");
    const auto archive = YearArchive::At(path);
    // The months cycle 1 to 12 over 600 cards. Card number 3 (i = 2, month 3) is then rewritten
    // with a new plate, so the history also holds a change whose value must vanish.
    for (int i = 0; i < 600; ++i)
        archive.Append(card(1 + i % 12, i));
    VisitRecord changed = card(3, 2);
    changed.Targa = QStringLiteral("CAMBIATA1");
    archive.Rewrite(3, changed);
    return path;
}

// "PL0" covers every plate written here, since i runs from 0 to 599.
const QList<QByteArray> PersonalValues = {"PL0",        "ROSSINI",     "VERDONE",  "TESSERA77",
                                          "3331234567", "NOTAPRIVATA", "CAMBIATA1"};

// A tail kept beside the archive is named after it with a timestamp suffix.
const QString KeptTail = QStringLiteral("2024.vis.coda_20240305_074530");

// A small year of 2024: three cards with their history, and a loose tail
// kept beside it by a save (the start of a card, plate included).
QString smallYear(const TempProgramFolder &dir)
{
    const QString path = dir.path("2024.vis");
    const auto archive = YearArchive::At(path);
    for (int i = 0; i < 3; ++i)
        archive.Append(card(1 + i, i));
    // The first 400 bytes of a card reach past the plate field, which ends at byte 150, so the
    // tail holds PL0009XY.
    dir.write(KeptTail, card(5, 9).toBytes().left(400));
    return path;
}

// The files of the folder, name -> bytes.
QMap<QString, QByteArray> filesOf(const TempProgramFolder &dir)
{
    QMap<QString, QByteArray> files;
    // Hidden files are listed too, so no leftover personal value escapes the check.
    for (const QString &name : QDir(dir.folder()).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, dir.bytes(name));
    return files;
}

// No personal value in any file of the folder.
bool noPersonalValueIn(const TempProgramFolder &dir)
{
    for (const QByteArray &bytes : filesOf(dir)) {
        for (const QByteArray &value : PersonalValues + QList<QByteArray>{"PL0009XY"}) {
            if (bytes.contains(value))
                return false;
        }
    }
    return true;
}
} // namespace

class TestYearAnonymisation : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function, so an injected write fault cannot reach the next test.
    void cleanup() { WriteFaults::Clear(); }

    void personalDataGoesAndTheCountsStay()
    {
        TempProgramFolder dir;
        FixedClock clock(QDateTime(Today, QTime(10, 0)));
        const QString path = yearWithCards(dir);
        // The monthly counts and the old chain's last hash are taken before, to be compared with
        // what the anonymisation keeps and records.
        const auto monthlyBefore = CountMonthlyTransits(path, QStringLiteral("2024"));
        const QString oldLastHash = CardHistory::LastHash(path);
        QVERIFY(!YearAnonymisation::IsAnonymised(path));

        QList<int> progress;
        // The return value is the number of cards anonymised. Progress is reported more than once
        // because 600 cards span more than one block, and it ends at the total.
        QCOMPARE(AnonymiseYear(path, [&](int done, int) { progress << done; }), 600);
        QCOMPARE(progress.last(), 600);
        QVERIFY(progress.size() > 1);

        QCOMPARE(CardFile::Count(path, VisitRecord::Size), 600);
        QCOMPARE(CountMonthlyTransits(path, QStringLiteral("2024")), monthlyBefore);
        const VisitRecord first = YearArchive::At(path).Read(1);
        QCOMPARE(first.OperatoreEnt, QStringLiteral("BIANCHI"));
        QCOMPARE(first.Merce, QStringLiteral("BANCALI"));
        QCOMPARE(first.Luogo, QStringLiteral("MAGAZZINO"));
        QCOMPARE(first.Veicolo, QStringLiteral("FURGONE"));
        for (const QByteArray &value : PersonalValues) {
            QVERIFY2(!dir.bytes("2024.vis").contains(value), value.constData());
            QVERIFY2(!dir.bytes("2024.vis.storico").contains(value), value.constData());
        }

        // A new chain that opens with the anonymisation and keeps every entry.
        QCOMPARE(FirstAlteredHistoryEntry(path), 0);
        QDate when;
        QVERIFY(YearAnonymisation::IsAnonymised(path, &when));
        QCOMPARE(when, Today);
        QList<HistoryEntry> entries;
        CardHistory::Walk(path, [&](int, const HistoryEntry &e, bool) { entries << e; });
        // 602 entries: the opening entry plus 601 kept, one for each of the 600 appended cards and
        // one for the rewrite.
        QCOMPARE(entries.size(), 602);
        QCOMPARE(entries[0].kind, QStringLiteral("anonimizzazione"));
        QCOMPARE(entries[0].cardNumber, 0);
        // The opening entry records the card count and the old chain's last hash.
        QCOMPARE(entries[0].changes[0].after, QStringLiteral("600"));
        QCOMPARE(entries[0].changes[1].after, oldLastHash);
        // The rewrite's entry remains with its plate values blanked on both sides.
        QCOMPARE(entries.last().changes, (QList<HistoryChange>{{"Targa", "", ""}}));
        // No working file of the run is left in the folder.
        QVERIFY(!QDir(dir.folder()).entryList({"*.anonimizzazione", "*.prima"}).size());
    }

    void aFailurePartWayChangesNothing_data()
    {
        // The number of the write made to fail: early or late in the archive blocks, or in the
        // history.
        QTest::addColumn<int>("failingWrite");
        QTest::newRow("first block of the archive") << 1;
        QTest::newRow("a later block of the archive") << 2;
        QTest::newRow("the history") << 4;
        QTest::newRow("late in the history") << 300;
    }
    void aFailurePartWayChangesNothing()
    {
        QFETCH(int, failingWrite);
        TempProgramFolder dir;
        FixedClock clock(QDateTime(Today, QTime(10, 0)));
        const QString path = yearWithCards(dir);
        const QByteArray archive = dir.bytes("2024.vis");
        const QByteArray history = dir.bytes("2024.vis.storico");
        WriteFaults::FailWrite(failingWrite, 100, true);
        // A failed write throws DiskFull. Both files must then be byte for byte as before, with no
        // third file left beside them.
        QVERIFY_THROWS_EXCEPTION(DiskFull, AnonymiseYear(path));
        QCOMPARE(dir.bytes("2024.vis"), archive);
        QCOMPARE(dir.bytes("2024.vis.storico"), history);
        QCOMPARE(QDir(dir.folder()).entryList(QDir::Files).size(), 2);
    }

    // Whatever the year holds when its history's first entry says it was
    // anonymised, it is "Anonimizzati" only while no personal value is
    // left; "Anonimizza" then clears what is there, kept tails included.
    void anonymisedOnlyWhileNoPersonalValueIsLeft_data()
    {
        QTest::addColumn<QString>("left");
        QTest::newRow("nothing") << "";
        QTest::newRow("a card written since by a copy without history") << "card";
        QTest::newRow("a loose tail kept since") << "tail";
        QTest::newRow("a loose tail of the archive itself") << "own tail";
        QTest::newRow("a history entry with a plate") << "entry";
        QTest::newRow("a history line that is no entry") << "line";
    }
    void anonymisedOnlyWhileNoPersonalValueIsLeft()
    {
        QFETCH(QString, left);
        TempProgramFolder dir;
        FixedClock clock(QDateTime(Today, QTime(10, 0)));
        const QString path = smallYear(dir);
        QCOMPARE(AnonymiseYear(path), 3);
        QVERIFY(noPersonalValueIn(dir));
        // The kept tail is overwritten with zeros at its own size, not deleted.
        QCOMPARE(dir.bytes(KeptTail), QByteArray(400, '\0'));
        if (left == "card") {
            // RecordFile appends the raw card without any history entry, leaving a plate in the
            // archive.
            RecordFile(path, VisitRecord::Size).append(card(7, 9).toBytes());
        } else if (left == "tail") {
            dir.write("2024.vis.coda_20250101_080000", card(7, 9).toBytes().left(200));
        } else if (left == "own tail") {
            QFile archive(path);
            QVERIFY(archive.open(QIODevice::Append));
            // 300 bytes of a card after three whole cards form a partial tail at the end of the
            // archive itself.
            archive.write(card(7, 9).toBytes().left(300));
        } else if (left == "entry") {
            HistoryEntry entry = CardHistory::EntryNow(2, "modifica", {{"Targa", "", "PL0009XY"}});
            CardHistory::Append(path, entry);
        } else if (left == "line") {
            QFile history(dir.path("2024.vis.storico"));
            QVERIFY(history.open(QIODevice::Append));
            history.write("scritta a mano\n");
        }
        // Anything planted makes the year read as not anonymised, both directly and in the YearsIn
        // listing.
        QCOMPARE(YearAnonymisation::IsAnonymised(path), left.isEmpty());
        QCOMPARE(YearAnonymisation::YearsIn(dir.folder(), Today, 0).value(0).anonymised, left.isEmpty());

        AnonymiseYear(path);
        QVERIFY(YearAnonymisation::IsAnonymised(path));
        QVERIFY(noPersonalValueIn(dir));
        // The archive's own partial tail is zeroed in place and keeps its 300 bytes.
        if (left == "own tail")
            QCOMPARE(dir.bytes("2024.vis").sliced(3 * VisitRecord::Size), QByteArray(300, '\0'));
    }

    // An anonymisation cut short at any step (the program killed, the
    // power gone) is undone at the next start, or completed once the
    // archive had taken its new file's place; told once, and no new, old
    // or journal file is left beside the year.
    void anonymisationCutShortIsFinishedAtTheNextStart()
    {
        bool undone = false, completed = false;
        // Each pass cuts the run short one step later. A code of 0 means the run finished before
        // that step, which ends the loop.
        for (int step = 1;; ++step) {
            TempProgramFolder dir;
            FixedClock clock(QDateTime(Today, QTime(10, 0)));
            const QString path = smallYear(dir);
            const QMap<QString, QByteArray> before = filesOf(dir);
            const int code = RunCutShortAt(step, [&] { AnonymiseYear(path); });
            if (code == 0)
                break;
            QCOMPARE(code, CutShort);
            // Exactly one message. The warning text marks an undone run, whose files must equal
            // the ones before. Any other message marks a completed run, which keeps the same file
            // names.
            const QStringList told = YearAnonymisation::FinishInterrupted(dir.folder());
            QCOMPARE(told.size(), 1);
            if (told[0].startsWith("Attenzione: l'anonimizzazione dell'anno 2024")) {
                undone = true;
                QCOMPARE(filesOf(dir), before);
                QVERIFY(!YearAnonymisation::IsAnonymised(path));
            } else {
                completed = true;
                QCOMPARE(filesOf(dir).keys(), before.keys());
                QVERIFY(YearAnonymisation::IsAnonymised(path));
                QVERIFY(noPersonalValueIn(dir));
                QCOMPARE(FirstAlteredHistoryEntry(path), 0);
            }
            // A second call finds nothing to finish, so the outcome is reported once.
            QVERIFY(YearAnonymisation::FinishInterrupted(dir.folder()).isEmpty());
        }
        // Across all the steps, both outcomes must have occurred.
        QVERIFY(undone && completed);
    }

    // The year is read whole (its cards, its loose tails, its history) and
    // replaced while no other workstation can take its lock: reading the
    // tails must not let the lock go.
    void noOtherSaveSlipsInWhileTheYearIsReplaced()
    {
        TempProgramFolder dir;
        FixedClock clock(QDateTime(Today, QTime(10, 0)));
        const QString path = smallYear(dir);
        QFile archive(path);
        QVERIFY(archive.open(QIODevice::Append));
        archive.write(card(7, 9).toBytes().left(300));
        archive.close();

        // 0 when another process took the lock, 1 when it found it held.
        const auto otherWorkstationLocks = [&] {
            // Runs in a separate process with a zero wait, so a lock held elsewhere is found at
            // once.
            return RunCutShortAt(0, [&] {
                QFile file(path);
                if (file.open(QIODevice::ReadWrite))
                    FileLock lock(file, std::chrono::milliseconds(0));
            });
        };
        QCOMPARE(otherWorkstationLocks(), 0);
        QList<int> found;
        // A replacement with no field changes, used only to probe the lock from its progress and
        // opening callbacks.
        WholeReplacement unchanged;
        unchanged.progress = [&](int, int) { found << otherWorkstationLocks(); };
        unchanged.opening = [&](int, const QString &) {
            found << otherWorkstationLocks();
            // The opening callback must return the history entry that opens the new chain.
            return CardHistory::EntryNow(0, QString::fromLatin1(CardHistory::Anonymised), {});
        };
        QCOMPARE(CurrentDataSource().Archive(path, VisitRecord::Layout())->ReplaceWhole(unchanged), 3);
        // Both probes during the replacement found the lock held, and afterwards it is free again.
        QCOMPARE(found, (QList<int>{1, 1}));
        QCOMPARE(otherWorkstationLocks(), 0);
    }

    void onlyEndedYearsPastTheirPeriod_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("refusal");
        // The current year is always refused, and 0 months means no retention limit.
        QTest::newRow("this year") << 2026 << 0 << "L'anno 2026 non è ancora concluso.";
        QTest::newRow("ended, no limit") << 2025 << 0 << "";
        // The period ends on 31/12 of the year plus the given months: 2025 plus 12 months ends
        // 31/12/2026. A period that ends today is still refused.
        QTest::newRow("ended, still kept")
            << 2025 << 12 << "I dati personali dell'anno 2025 vanno conservati fino al 31/12/2026.";
        QTest::newRow("ended, period passed") << 2024 << 23 << "";
        QTest::newRow("period ends today")
            << 2024 << 24 << "I dati personali dell'anno 2024 vanno conservati fino al 31/12/2026.";
    }
    void onlyEndedYearsPastTheirPeriod()
    {
        QFETCH(int, year);
        QFETCH(int, months);
        QFETCH(QString, refusal);
        QCOMPARE(YearAnonymisation::RefusalFor(year, QDate(2026, 12, 31), months), refusal);
    }

    void aYearStillKeptIsRefusedByTheCore()
    {
        TempProgramFolder dir;
        // On 1/6/2024 the year 2024 has not ended, so AnonymiseYear throws IoError and the archive
        // is unchanged.
        FixedClock clock(QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
        const QString path = dir.path("2024.vis");
        YearArchive::At(path).Append(card(1, 1));
        const QByteArray before = dir.bytes("2024.vis");
        QVERIFY_THROWS_EXCEPTION(IoError, AnonymiseYear(path));
        QCOMPARE(dir.bytes("2024.vis"), before);
        // A missing archive is refused with IoError and, unlike the readers above, is not created.
        QVERIFY_THROWS_EXCEPTION(IoError, AnonymiseYear(dir.path("2019.vis")));
        QVERIFY(!QFile::exists(dir.path("2019.vis")));
    }
};

QTEST_GUILESS_MAIN(TestYearAnonymisation)
#include "tst_yearanonymisation.moc"
