/*
 * Tests anonymisation of an ended year's archive. Personal values must leave the archive and its
 * history, while the card count and monthly transit counts stay. The history restarts as a new
 * chain, opened by an anonymisation entry that links to the old chain's last hash. A failure
 * partway through must leave both files as before, with no side files. Other cases check when a
 * year may be anonymised: only once it has ended and passed the months it must be kept, and the
 * core refuses otherwise.
 */
#include "varcanto_core.h"

#include "core/files/RecordFile.h"

#include "core/files/FileWrites.h"

#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// The fixed date for the clock, also the expected anonymisation date.
const QDate Today(2026, 12, 13);

// Builds card i of the given month. Day 1 + i % 28 and the month are zero-padded, so card(3, 2) is
// dated 03/03/2024 with plate "PL0002XY". Every other field holds a fixed value.
VisitRecord card(int month, int i)
{
    VisitRecord c;
    c.DataEnt = QStringLiteral("%1/%2/2024").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
    c.OraEnt = QStringLiteral("08:00");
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
    // Month 1 + i % 12 spreads the 600 cards at 50 per month. Cards are numbered from 1, so card 3
    // is card(3, 2).
    for (int i = 0; i < 600; ++i)
        archive.Append(card(1 + i % 12, i));
    // Only the plate differs, so card 3 gets one change entry and the history holds 601 entries.
    VisitRecord changed = card(3, 2);
    changed.Targa = QStringLiteral("CAMBIATA1");
    archive.Rewrite(3, changed);
    return path;
}

// "PL0" starts every plate here (numbers 0000 to 0599), so its absence shows that no plate is
// left.
const QList<QByteArray> PersonalValues = {"PL0", "ROSSINI", "VERDONE", "TESSERA77", "3331234567", "NOTAPRIVATA",
                                          "CAMBIATA1"};
} // namespace

class TestYearAnonymisation : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { WriteFaults::Clear(); }

    void personalDataGoesAndTheCountsStay()
    {
        TempProgramFolder dir;
        FixedClock clock(QDateTime(Today, QTime(10, 0)));
        const QString path = yearWithCards(dir);
        const auto monthlyBefore = CountMonthlyTransits(path, QStringLiteral("2024"));
        const QString oldLastHash = CardHistory::LastHash(path);
        QVERIFY(!YearAnonymisation::IsAnonymised(path));

        QList<int> progress;
        // The callback receives the number of cards done. It must be called more than once and end
        // at 600.
        QCOMPARE(AnonymiseYear(path, [&](int done, int) { progress << done; }), 600);
        QCOMPARE(progress.last(), 600);
        QVERIFY(progress.size() > 1);

        QCOMPARE(CardFile::Count(path, VisitRecord::Size), 600);
        // The monthly transit counts must be unchanged.
        QCOMPARE(CountMonthlyTransits(path, QStringLiteral("2024")), monthlyBefore);
        // Fields that name no person stay as they were.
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
        // 602 entries: the anonymisation entry plus all 601 entries of the old history.
        QCOMPARE(entries.size(), 602);
        QCOMPARE(entries[0].kind, QStringLiteral("anonimizzazione"));
        QCOMPARE(entries[0].cardNumber, 0);
        // The first change holds the card count and the second holds the old chain's last hash,
        // tying the new chain to the old one.
        QCOMPARE(entries[0].changes[0].after, QStringLiteral("600"));
        QCOMPARE(entries[0].changes[1].after, oldLastHash);
        // The last entry is card 3's plate change, with both values emptied.
        QCOMPARE(entries.last().changes, (QList<HistoryChange> {{"Targa", "", ""}}));
        // No file with either suffix may remain once the work is done.
        QVERIFY(!QDir(dir.folder()).entryList({"*.anonimizzazione", "*.prima"}).size());
    }

    void aFailurePartWayChangesNothing_data()
    {
        QTest::addColumn<int>("failingWrite");
        QTest::newRow("first block of the archive") << 1;
        QTest::newRow("a later block of the archive") << 2;
        // Each row picks which write fails, counted from 1. Writes 4 and 300 fall in the history,
        // as the row names say.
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
        // The failing write gets 100 bytes through, and the call must end in DiskFull.
        WriteFaults::FailWrite(failingWrite, 100, true);
        QVERIFY_THROWS_EXCEPTION(DiskFull, AnonymiseYear(path));
        QCOMPARE(dir.bytes("2024.vis"), archive);
        QCOMPARE(dir.bytes("2024.vis.storico"), history);
        // Only the archive and its history remain in the folder.
        QCOMPARE(QDir(dir.folder()).entryList(QDir::Files).size(), 2);
    }

    void onlyEndedYearsPastTheirPeriod_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("this year") << 2026 << 0 << "L'anno 2026 non è ancora concluso.";
        // With 0 months there is no limit once the year is over.
        QTest::newRow("ended, no limit") << 2025 << 0 << "";
        QTest::newRow("ended, still kept") << 2025 << 12 << "I dati personali dell'anno 2025 vanno conservati fino al 31/12/2026.";
        QTest::newRow("ended, period passed") << 2024 << 23 << "";
        // Kept for 24 months, 2024 is held until 31/12/2026, the date asked about, so that last
        // day is still refused. With 23 months the period ends on 30/11/2026 and the year may go.
        QTest::newRow("period ends today") << 2024 << 24 << "I dati personali dell'anno 2024 vanno conservati fino al 31/12/2026.";
    }
    void onlyEndedYearsPastTheirPeriod()
    {
        QFETCH(int, year);
        QFETCH(int, months);
        QFETCH(QString, refusal);
        // An empty string means the year may be anonymised. Otherwise the string is the message
        // shown.
        QCOMPARE(YearAnonymisation::RefusalFor(year, QDate(2026, 12, 31), months), refusal);
    }

    void aYearStillKeptIsRefusedByTheCore()
    {
        TempProgramFolder dir;
        // On 1 June 2024 the year 2024 has not ended, so the archive must be refused and left
        // unchanged.
        FixedClock clock(QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
        const QString path = dir.path("2024.vis");
        YearArchive::At(path).Append(card(1, 1));
        const QByteArray before = dir.bytes("2024.vis");
        QVERIFY_THROWS_EXCEPTION(IoError, AnonymiseYear(path));
        QCOMPARE(dir.bytes("2024.vis"), before);
        // A year with no archive is refused too, and no file is created for it.
        QVERIFY_THROWS_EXCEPTION(IoError, AnonymiseYear(dir.path("2019.vis")));
        QVERIFY(!QFile::exists(dir.path("2019.vis")));
    }
};

QTEST_GUILESS_MAIN(TestYearAnonymisation)
#include "tst_yearanonymisation.moc"
