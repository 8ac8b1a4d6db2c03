// The deadlines of fleet vehicles without windows: the proposed inspection
// date, the deadlines file (written under the fleet's lock, compared before
// it is overwritten, never half-written, damaged entries read as none), the
// start menu's counts, the list of deadlines due and the marks on the
// available vehicles.
#include "varcanto_core.h"
#include "core/files/FileWrites.h"

#include "TestFolder.h"

#include <QFile>
#include <QTest>
#include <QThread>
#include <thread>

namespace {
// Card k carries k in its model, plate and driver, the plate zero-padded to three digits (k = 3
// gives AB003CD), and is marked available so AvailableVehicles lists it.
VehicleRecord Vehicle(int k)
{
    VehicleRecord v;
    v.Veicolo = QStringLiteral("Autovettura");
    v.Marca = QStringLiteral("Fiat");
    v.Modello = QStringLiteral("Panda %1").arg(k);
    v.Targa = QStringLiteral("AB%1CD").arg(k, 3, 10, QLatin1Char('0'));
    v.Conducente = QStringLiteral("Conducente %1").arg(k);
    v.Disponibile = AvailableYes;
    return v;
}

// Fills only insurance, inspection and the other deadline's description and date; every other
// deadline stays empty.
VehicleDeadlines Deadlines(const QString &insurance, const QString &inspection = {}, const QString &other = {},
                           const QString &otherDate = {})
{
    VehicleDeadlines d;
    d.Assicurazione = insurance;
    d.Revisione = inspection;
    d.AltraDescrizione = other;
    d.AltraData = otherDate;
    return d;
}

// A fixed today, 15 June 2025, keeps every due date and day count below independent of the clock.
const QDate Today(2025, 6, 15);
} // namespace

class TestVehicleDeadlines : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> dir;
    QString fleet() const { return FleetArchive::Path(); }
    QString file() const { return DeadlineFile::PathFor(fleet()); }
    // Cards are appended in order, so card k of the archive is Vehicle(k).
    void makeFleet(int cards)
    {
        for (int k = 1; k <= cards; ++k)
            FleetArchive::AppendCard(Vehicle(k));
    }
    // std::nullopt gives no earlier entry to compare with; the test requires a false result from
    // the store.
    void store(int card, const VehicleDeadlines &d)
    {
        QVERIFY(!DeadlineFile::StoreIfUnchanged(fleet(), card, std::nullopt, d));
    }

private slots:
    // Each test starts from a new program folder, so files and cards never carry over between
    // tests.
    void init() { dir = std::make_unique<TempProgramFolder>(); }
    void cleanup()
    {
        // Clearing injected write faults first keeps one test's FailWrite from reaching the next;
        // the folder is removed after.
        WriteFaults::Clear();
        dir.reset();
    }

    void nextInspectionDue_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("registration");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("due");
        // Four years, then every two, on the last day of the month.
        QTest::newRow("car, first passed") << "Autovettura"
                                           << ""
                                           << ""
                                           << "15/03/2020" << Today << "31/03/2026";
        // Worked example: registered 10/06/2021, four years give 30/06/2025, still ahead of 15
        // June, so it is proposed; on 30 June itself it still is, and from 1 July the next one,
        // two years on, 30/06/2027.
        QTest::newRow("car, due this month") << "Autovettura"
                                             << ""
                                             << ""
                                             << "10/06/2021" << Today << "30/06/2025";
        QTest::newRow("car, due today") << "Autovettura"
                                        << ""
                                        << ""
                                        << "10/06/2021" << QDate(2025, 6, 30) << "30/06/2025";
        QTest::newRow("car, day after due") << "Autovettura"
                                            << ""
                                            << ""
                                            << "10/06/2021" << QDate(2025, 7, 1) << "30/06/2027";
        QTest::newRow("car, registered later") << "Autovettura"
                                               << ""
                                               << ""
                                               << "10/10/2025" << Today << "31/10/2029";
        // The day falls back to the month's last when the month is shorter: 29/02/2020 gives
        // 29/02/2024, already past, then February 2026, which has no 29th, so 28/02/2026; in a
        // leap year the 29th is kept.
        QTest::newRow("motorcycle, 29 February") << "Motociclo"
                                                 << ""
                                                 << ""
                                                 << "29/02/2020" << Today << "28/02/2026";
        QTest::newRow("car, 29 February in a leap year") << "Autovettura"
                                                         << ""
                                                         << ""
                                                         << "29/02/2024" << Today << "29/02/2028";
        QTest::newRow("car, month end") << "Autovettura"
                                        << ""
                                        << ""
                                        << "31/08/2021" << Today << "31/08/2025";
        QTest::newRow("car, mm/yyyy") << "Autovettura"
                                      << ""
                                      << ""
                                      << "06/2021" << Today << "30/06/2025";
        // Every year, the first one year after registration.
        QTest::newRow("heavy lorry, comma") << "Autocarro"
                                            << "7,5"
                                            << ""
                                            << "05/08/2023" << Today << "31/08/2025";
        // Weight is read with a comma or a dot and with a unit after it, and the type whatever its
        // case; 3.6 and 7,5 take the yearly rule, 3,5 keeps the car's. Example: 05/08/2023 gives
        // 31/08/2024, past, then 31/08/2025.
        QTest::newRow("heavy lorry, dot and unit") << "AUTOCARRO"
                                                   << "3.6 t"
                                                   << ""
                                                   << "05/08/2023" << Today << "31/08/2025";
        QTest::newRow("light lorry") << "Autocarro"
                                     << "3,5"
                                     << ""
                                     << "05/08/2023" << Today << "31/08/2027";
        // Without a weight a trailer keeps the four-then-two rule.
        QTest::newRow("trailer, no weight") << "Rimorchio"
                                            << ""
                                            << ""
                                            << "05/08/2023" << Today << "31/08/2027";
        QTest::newRow("heavy tractor") << "Trattore stradale"
                                       << "18"
                                       << ""
                                       << "05/08/2023" << Today << "31/08/2025";
        QTest::newRow("bus") << "Autobus"
                             << ""
                             << ""
                             << "12/12/2024" << Today << "31/12/2025";
        // The use can make it yearly: 01/05/2023 gives 31/05/2024 and 31/05/2025, both before 15
        // June, so 31/05/2026; hire without driver keeps the car's rule.
        QTest::newRow("taxi") << "Autovettura"
                              << ""
                              << "Servizio TAXI"
                              << "01/05/2023" << Today << "31/05/2026";
        QTest::newRow("hired with driver") << "Autovettura"
                                           << ""
                                           << "Noleggio con conducente"
                                           << "03/11/2024" << Today << "30/11/2025";
        QTest::newRow("ambulance") << "Autoveicolo speciale"
                                   << ""
                                   << "ambulanza"
                                   << "03/11/2024" << Today << "30/11/2025";
        QTest::newRow("hired without driver") << "Autovettura"
                                              << ""
                                              << "Noleggio senza conducente"
                                              << "03/11/2024" << Today << "30/11/2028";
        // No registration date, no proposal.
        QTest::newRow("31 April") << "Autovettura"
                                  << ""
                                  << ""
                                  << "31/04/2021" << Today << "";
        // A date that does not exist gives no proposal rather than a date moved to a nearby valid
        // day.
        QTest::newRow("29 February, not leap") << "Autovettura"
                                               << ""
                                               << ""
                                               << "29/02/2023" << Today << "";
        QTest::newRow("month 13") << "Autovettura"
                                  << ""
                                  << ""
                                  << "13/2021" << Today << "";
        QTest::newRow("year only") << "Autovettura"
                                   << ""
                                   << ""
                                   << "2021" << Today << "";
        QTest::newRow("empty") << "Autovettura"
                               << ""
                               << ""
                               << "" << Today << "";
    }
    void nextInspectionDue()
    {
        QFETCH(QString, type);
        QFETCH(QString, weight);
        QFETCH(QString, use);
        QFETCH(QString, registration);
        QFETCH(QDate, today);
        QFETCH(QString, due);
        // RegistrationDate takes dd/mm/yyyy and mm/yyyy, as the rows show; an invalid QDate means
        // no proposal and is compared as empty text.
        const QDate next = NextInspectionDue(type, weight, use, RegistrationDate(registration), today);
        QCOMPARE(next.isValid() ? DateText(next) : QString(), due);
    }

    // Saved, read back, and a second workstation's change is never written
    // over unseen; cards without deadlines before the first written one
    // read as none.
    void storedEntriesComeBackAndChangesAreCompared()
    {
        makeFleet(3);
        DeadlineEditorModel mine(fleet(), 3);
        // Loading a card when there is no deadline file is not damaged and creates no file.
        QVERIFY(!mine.Load().damaged);
        QVERIFY(!QFile::exists(file()));

        VehicleDeadlines d = Deadlines(QStringLiteral("31/12/2025"), QStringLiteral(" 30/06/2026 "),
                                       QStringLiteral("Estintore"), QStringLiteral("01/09/2025"));
        d.Note = QStringLiteral("Polizza n. 42 è rinnovata");
        // The callback is asked only when the stored entry differs from what this model loaded;
        // nothing changed here, so it is written without asking.
        QCOMPARE(mine.Save(d, [] { return false; }), DeadlineEditorModel::Outcome::Written);
        // Writing card 3 extends the file to three entries; entries 1 and 2 read as empty
        // deadlines.
        QCOMPARE(QFileInfo(file()).size(), 3 * VehicleDeadlines::Size);
        QCOMPARE(DeadlineFile::Read(fleet(), 1).deadlines, VehicleDeadlines());
        // The blanks around the inspection date are trimmed on saving.
        QCOMPARE(DeadlineFile::Read(fleet(), 3).deadlines.Revisione, QStringLiteral("30/06/2026"));
        QCOMPARE(DeadlineFile::Read(fleet(), 3).deadlines.Note, d.Note);

        // Another workstation changes the insurance meanwhile.
        DeadlineEditorModel theirs(fleet(), 3);
        // theirs loads after mine wrote, so its own save compares with the entry as it now is.
        VehicleDeadlines changed = theirs.Load().deadlines;
        changed.Assicurazione = QStringLiteral("31/01/2026");
        QCOMPARE(theirs.Save(changed, [] { return false; }), DeadlineEditorModel::Outcome::Written);

        VehicleDeadlines mineNow = d;
        mineNow.Bollo = QStringLiteral("28/02/2026");
        int asked = 0;
        // The stored entry no longer matches what mine loaded, so the callback is asked once;
        // answering false writes nothing and reloads the stored entry into mine, their insurance
        // included, while Bollo stays unwritten.
        QCOMPARE(mine.Save(mineNow,
                           [&] {
                               ++asked;
                               return false;
                           }),
                 DeadlineEditorModel::Outcome::ReloadedAsNow);
        QCOMPARE(asked, 1);
        QCOMPARE(mine.Loaded().Assicurazione, QStringLiteral("31/01/2026"));
        QCOMPARE(DeadlineFile::Read(fleet(), 3).deadlines.Bollo, QString());

        // theirs last wrote the entry now stored, so its save goes through unasked.
        QCOMPARE(theirs.Save(d,
                             [&] {
                                 ++asked;
                                 return true;
                             }),
                 DeadlineEditorModel::Outcome::Written);
        QCOMPARE(asked, 1); // theirs loaded what it last wrote: nothing to ask
        // mine reloaded theirs' earlier change, but theirs has since written d, so mine is asked
        // again; answering true writes mineNow over it, insurance and Bollo included.
        QCOMPARE(mine.Save(mineNow,
                           [&] {
                               ++asked;
                               return true;
                           }),
                 DeadlineEditorModel::Outcome::Written);
        QCOMPARE(asked, 2);
        QCOMPARE(DeadlineFile::Read(fleet(), 3).deadlines.Assicurazione, QStringLiteral("31/12/2025"));
        QCOMPARE(DeadlineFile::Read(fleet(), 3).deadlines.Bollo, QStringLiteral("28/02/2026"));

        // Emptied deadlines are stored as an entry of zeros.
        QCOMPARE(mine.Save(VehicleDeadlines(), [] { return true; }), DeadlineEditorModel::Outcome::Written);
        // The third entry, at offset 2 × Size, is all zero bytes after saving empty deadlines.
        QCOMPARE(dir->bytes(DeadlineFile::FileName).mid(2 * VehicleDeadlines::Size),
                 QByteArray(VehicleDeadlines::Size, '\0'));
    }

    // The write holds the fleet archive's lock; it fails before writing
    // when the card is not in the archive, when another workstation keeps
    // the lock, or part-way, and the file is then as it was.
    void failedWritesLeaveTheFileAsItWas()
    {
        VehicleDeadlines d = Deadlines(QStringLiteral("31/12/2025"));
        // With no archive, and then with a card number past the archive's two cards, the store
        // throws IoError and no deadline file appears.
        QVERIFY_THROWS_EXCEPTION(IoError, DeadlineFile::StoreIfUnchanged(fleet(), 1, std::nullopt, d));
        QVERIFY(!QFile::exists(file()));
        makeFleet(2);
        QVERIFY_THROWS_EXCEPTION(IoError, DeadlineFile::StoreIfUnchanged(fleet(), 3, std::nullopt, d));
        QVERIFY(!QFile::exists(file()));
        // Card 1's entry gives the file its first contents, kept in before to compare after each
        // failure.
        store(1, d);
        const QByteArray before = dir->bytes(DeadlineFile::FileName);

        {
            ShortLockWait wait(std::chrono::milliseconds(300));
            // While another holder keeps the fleet's lock the store throws ArchiveBusy and touches
            // nothing.
            LockHeldElsewhere other(fleet());
            QVERIFY(other.holding());
            QVERIFY_THROWS_EXCEPTION(ArchiveBusy, DeadlineFile::StoreIfUnchanged(fleet(), 2, std::nullopt, d));
        }
        QCOMPARE(dir->bytes(DeadlineFile::FileName), before);

        // An injected write fault makes the store throw part-way; the file must still equal
        // before, with no part of the new entry in it.
        WriteFaults::FailWrite(1, 100);
        QVERIFY_THROWS_EXCEPTION(
            IoError, DeadlineFile::StoreIfUnchanged(fleet(), 1, std::nullopt, Deadlines(QStringLiteral("01/01/2026"))));
        QCOMPARE(dir->bytes(DeadlineFile::FileName), before);
    }

    // A fleet put in place of the old one while a save waited for the lock
    // (a restore from another workstation): the save takes the new fleet's
    // lock and checks its card against it, not against the fleet moved away.
    void aSaveThatWaitedFollowsAFleetReplacedMeanwhile()
    {
        makeFleet(2);
        // The first card alone, as bytes, forms the replacement fleet, which has no card 2.
        const QByteArray oneCard = dir->bytes(FleetArchive::FileName).left(VehicleRecord::Size);
        LockHeldElsewhere other(fleet(), 1500);
        QVERIFY(other.holding());
        bool refused = false;
        // The saver waits on the lock held elsewhere; refused is read only after join, so the
        // thread's write to it is seen.
        std::thread saver([&] {
            try {
                DeadlineFile::StoreIfUnchanged(fleet(), 2, std::nullopt, Deadlines(QStringLiteral("31/12/2025")));
            } catch (const IoError &) {
                refused = true;
            }
        });
        QThread::msleep(300);
        // While the saver waits, the fleet file is renamed aside and a one-card file is written
        // under its name.
        const bool moved = QFile::rename(fleet(), fleet() + QStringLiteral(".aside"));
        QFile replacement(fleet());
        const bool written = replacement.open(QIODevice::WriteOnly) && replacement.write(oneCard) == oneCard.size();
        replacement.close();
        // The thread is joined before any QVERIFY, since a failing QVERIFY returns from the
        // function and destroying a std::thread that is still joinable ends the program.
        saver.join();
        QVERIFY(moved && written);
        QVERIFY(other.released());
        // The save must look up card 2 in the new fleet and be refused, writing no deadline file.
        QVERIFY2(refused, "card 2 is not in the fleet put in place");
        QVERIFY(!QFile::exists(file()));
    }

    // A damaged entry reads as no deadlines and is counted; its neighbours
    // and an incomplete tail do not suffer.
    void damagedEntriesReadAsNone()
    {
        makeFleet(3);
        store(1, Deadlines(QStringLiteral("01/01/2025")));
        store(2, Deadlines(QStringLiteral("02/01/2025")));
        store(3, Deadlines(QStringLiteral("03/01/2025")));
        QByteArray bytes = dir->bytes(DeadlineFile::FileName);
        // Card k's entry begins at (k − 1) × Size, so byte Size + 1 is the second character of
        // card 2's insurance date, turning "02" into "92".
        bytes[VehicleDeadlines::Size + 1] = '9';       // card 2: 92/01/2025, check value no longer fits
        bytes[2 * VehicleDeadlines::Size + 358] = 'Z'; // card 3: its check value
        bytes[200] = 'x';                              // card 1: room of the note past its length, not significant
        // Four bytes after the last entry make an incomplete tail, which must neither harm card 3
        // nor count as an entry of its own.
        bytes += "tail";
        dir->write(DeadlineFile::FileName, bytes);

        // Card 1 still reads sound: the byte changed in it lies where the check does not look.
        QVERIFY(!DeadlineFile::Read(fleet(), 1).damaged);
        // The check value is the standard CRC-16 of what the fields hold.
        QCOMPARE(DeadlineChecksum(bytes.constData()),
                 qChecksum(QByteArray(bytes.constData(), 12) + QByteArray(5, '\0'))); // the insurance, six empty fields
        // The damaged entry reads as empty deadlines, not as the altered date.
        const DeadlineEntry second = DeadlineFile::Read(fleet(), 2);
        QVERIFY(second.damaged);
        QCOMPARE(second.deadlines, VehicleDeadlines());
        QVERIFY(DeadlineFile::Read(fleet(), 3).damaged);
        // Only card 1's insurance, 01/01/2025, counts as expired; the two damaged entries add to
        // damaged alone.
        const DeadlineCounts counts = CountDeadlines(fleet(), Today, 30);
        QCOMPARE(counts.expired, 1);
        QCOMPARE(counts.damaged, 2);

        // Saving over a damaged entry mends it.
        DeadlineEditorModel model(fleet(), 2);
        // The save is Written even with the callback answering false, and the damaged count falls
        // from 2 to 1.
        QVERIFY(model.Load().damaged);
        QCOMPARE(model.Save(Deadlines(QStringLiteral("02/01/2025")), [] { return false; }),
                 DeadlineEditorModel::Outcome::Written);
        QCOMPARE(CountDeadlines(fleet(), Today, 30).damaged, 1);
    }

    void checksRefuseDatesThatDoNotExist()
    {
        // A real leap day and a date with a leading blank pass: no refusal is returned.
        QVERIFY(!CheckDeadlinesForSave(
            Deadlines(QStringLiteral("29/02/2024"), QString(), QString(), QStringLiteral(" 01/01/2030"))));
        // The refusal names the field by its member name and carries the message to show.
        const auto refusal =
            CheckDeadlinesForSave(Deadlines(QStringLiteral("31/12/2025"), QStringLiteral("31/04/2026")));
        QVERIFY(refusal);
        QCOMPARE(refusal->field, QStringLiteral("Revisione"));
        QCOMPARE(
            refusal->message,
            QStringLiteral("Attenzione: la data della revisione 31/04/2026 non esiste.\n\r\n\rPer poter salvare le "
                           "scadenze è necessario indicare una data valida nel formato gg/mm/aaaa."));
        // A date without two-digit day and month is refused too, here under AltraData.
        QCOMPARE(CheckDeadlinesForSave(Deadlines({}, {}, {}, QStringLiteral("1/1/2026")))->field,
                 QStringLiteral("AltraData"));
    }

    // Expired before today, due from today to the notice's last day; the
    // list by date with its vehicles; the line leaves out zero parts.
    void remindersCountAndListTheDeadlinesDue()
    {
        QCOMPARE(CountDeadlines(fleet(), Today, 30).expired, 0); // no file: nothing, nothing created
        QVERIFY(!QFile::exists(file()));
        makeFleet(3);
        store(1,
              Deadlines(QStringLiteral("14/06/2025"), QStringLiteral("15/07/2025"), QStringLiteral("Estintore"),
                        QStringLiteral("16/07/2025")));
        VehicleDeadlines third = Deadlines(QStringLiteral("15/06/2025"));
        third.Tagliando = QStringLiteral("01/01/2020");
        third.Bollo = QStringLiteral("15/06/2025");
        store(3, third);

        // Worked count with a notice of 30 days, 15/06 to 15/07: expired are card 1's insurance
        // (14/06) and card 3's Tagliando (01/01/2020); due are card 1's inspection (15/07) and
        // card 3's insurance and Bollo (today); card 1's Estintore on 16/07 is one day past the
        // notice.
        const DeadlineCounts counts = CountDeadlines(fleet(), Today, 30);
        QCOMPARE(counts.expired, 2);
        QCOMPARE(counts.dueSoon, 3);
        QCOMPARE(ReminderText(counts, 30), QStringLiteral("Scadenze automezzi: 2 scadute, 3 entro 30 giorni."));
        // ReminderText takes expired, due and damaged in that order and leaves out a zero count.
        QCOMPARE(ReminderText({0, 4, 0}, 10), QStringLiteral("Scadenze automezzi: 4 entro 10 giorni."));
        // Damaged entries are told, never a quiet line.
        QCOMPARE(ReminderText({5, 0, 1}, 10),
                 QStringLiteral("Scadenze automezzi: 5 scadute, le scadenze di 1 automezzo non sono leggibili."));
        // The damaged count chooses automezzo or automezzi by its number.
        QCOMPARE(ReminderText({0, 0, 3}, 10),
                 QStringLiteral("Scadenze automezzi: le scadenze di 3 automezzi non sono leggibili."));
        // All zeros give an empty text, so there is nothing to show.
        QCOMPARE(ReminderText({0, 0, 0}, 10), QString());

        // Entries of cards the fleet no longer has (an older fleet archive
        // put back) are no vehicle's: not counted, not listed.
        const QByteArray wholeFleet = dir->bytes(QFileInfo(fleet()).fileName());
        // Cutting the fleet to two cards leaves card 3's entries outside it, so only card 1's two
        // count; the whole fleet is put back after.
        dir->write(QFileInfo(fleet()).fileName(), wholeFleet.left(2 * VehicleRecord::Size));
        const DeadlineCounts shrunk = CountDeadlines(fleet(), Today, 30);
        QCOMPARE(shrunk.expired, 1);
        QCOMPARE(shrunk.dueSoon, 1);
        QCOMPARE(DeadlinesDue(fleet(), Today, 30).due.size(), 2);
        dir->write(QFileInfo(fleet()).fileName(), wholeFleet);

        const DueDeadlines due = DeadlinesDue(fleet(), Today, 30);
        const QList<ListLine> lines = DueDeadlineLines(due);
        QStringList texts;
        QList<int> cards;
        QList<bool> alerts;
        for (const ListLine &line : lines) {
            texts << line.text;
            cards << line.cardNumber;
            alerts << line.alert;
        }
        // Lines go by date: 01/01/2020, 14/06, 15/06 twice for card 3, 15/07; only the two expired
        // ones are alerts.
        QCOMPARE(cards, (QList<int>{3, 1, 3, 3, 1}));
        QCOMPARE(alerts, (QList<bool>{true, true, false, false, false}));
        // Worked number: 01/01/2020 to 01/01/2025 is 1827 days, then 165 more to 15/06/2025, 1992
        // in all.
        QCOMPARE(texts.at(0),
                 QStringLiteral("01/01/2020  scaduta da 1992 giorni  Tagliando             Targa: AB003CD"
                                "       Fiat Panda 3                    Conducente 3"));
        QCOMPARE(texts.at(2).left(56), QStringLiteral("15/06/2025  oggi                    Assicurazione       "));
        QCOMPARE(texts.at(4).mid(12, 32),
                 QStringLiteral("tra 30 giorni           Revision")); // the other row falls due a day too late
        // Rows carry the same entry as six cells: date, status, deadline, make and model, plate,
        // driver; one day takes the singular giorno.
        QCOMPARE(DueDeadlineRows(due).at(1),
                 (QStringList{"14/06/2025", "scaduta da 1 giorno", "Assicurazione", "Fiat Panda 1", "AB001CD",
                              "Conducente 1"}));

        // A fleet archive marked read-only (a write-protected stick) is
        // still read for the list.
        QFile::setPermissions(fleet(), QFileDevice::ReadOwner | QFileDevice::ReadOther);
        {
            // The archive was made read-only just above; reading it under AsOrdinaryUser must
            // still give every line.
            AsOrdinaryUser user;
            QCOMPARE(DueDeadlineLines(DeadlinesDue(fleet(), Today, 30)).size(), lines.size());
        }
    }

    void expiredInsuranceOrInspectionMarksAnAvailableVehicle()
    {
        makeFleet(3);
        // Card 1 has insurance and inspection expired; card 2's insurance falls due today and only
        // its other deadline has passed; card 3 has only its inspection expired.
        store(1, Deadlines(QStringLiteral("14/06/2025"), QStringLiteral("10/06/2025")));
        store(2,
              Deadlines(QStringLiteral("15/06/2025"), QStringLiteral("01/01/2099"), QStringLiteral("Bollo"),
                        QStringLiteral("01/01/2000")));
        store(3, Deadlines(QString(), QStringLiteral("31/05/2025")));
        ListLines available = AvailableVehicles(fleet());
        // The return counts damaged entries met while marking; there are none here.
        const int damaged = MarkExpiredVehicles(available.lines, fleet(), Today);
        QCOMPARE(damaged, 0);
        QCOMPARE(available.lines.size(), 3);
        // The marks follow the plate's column, in sight whatever the notes after it.
        const auto marksAfterThePlate = [](const QString &line, const QString &marks) {
            // The marks start right after the plate's 12 columns: the label "  Targa: " takes 9,
            // so they sit 21 past its start, at the same place whatever the notes.
            return line.indexOf(QStringLiteral("  Targa: ")) + 9 + 12 == line.indexOf(marks);
        };
        QVERIFY2(marksAfterThePlate(available.lines.at(0).text,
                                    QStringLiteral("  ASSICURAZIONE SCADUTA  REVISIONE SCADUTA")),
                 qPrintable(available.lines.at(0).text));
        QVERIFY(available.lines.at(0).alert);
        // The lines sort by text, which puts Panda 1, 2 and 3 in card order.
        QCOMPARE(available.lines.at(1).cardNumber, 2); // due today, other deadline passed: not marked
        QVERIFY(!available.lines.at(1).alert);
        QVERIFY(!available.lines.at(1).text.contains(QStringLiteral("SCADUTA")));
        QVERIFY2(marksAfterThePlate(available.lines.at(2).text, QStringLiteral("  REVISIONE SCADUTA  ")),
                 qPrintable(available.lines.at(2).text));
        QVERIFY(available.lines.at(2).alert);
    }
};

QTEST_GUILESS_MAIN(TestVehicleDeadlines)
#include "tst_vehicledeadlines.moc"
