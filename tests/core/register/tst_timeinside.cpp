/*
 * Tests how long a vehicle has been inside. TimeInsideOf turns an entry date and time into a text
 * and an over-limit flag against a fixed Now. CollectVehiclesInside reads a year archive and keeps
 * the cards without an exit date. It appends the time inside to each line, highlights the lines
 * over the limit and counts them. VehiclesInsideSummary and SearchFoundText build the sentences
 * shown with the lists, including their singular forms.
 */
#include "core/register/TimeInside.h"
#include "core/register/VisitRecord.h"
#include "core/lists/ListRules.h"

#include "TestFolder.h"

#include <QTest>

namespace {
// The 40 seconds of Now are dropped: an entry at 09:30 gives "0 min", and one at 01:30 gives
// exactly "8 h".
const QDateTime Now(QDate(2026, 12, 10), QTime(9, 30, 40));
} // namespace

class TestTimeInside : public QObject
{
    Q_OBJECT

private slots:
    void timeSinceEntry_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("maxHours");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("over");
        // 08:45 to 09:30 is 45 minutes, under the 8-hour limit.
        QTest::newRow("minutes") << "10/12/2026"
                                 << "08:45" << 8 << "45 min" << false;
        QTest::newRow("just now") << "10/12/2026"
                                  << "09:30" << 8 << "0 min" << false;
        // 06:10 to 09:30 is 3 h 20 min. Whole hours, as in the next row, omit the minutes.
        QTest::newRow("hours and minutes") << "10/12/2026"
                                           << "06:10" << 8 << "3 h 20 min" << false;
        QTest::newRow("whole hours") << "10/12/2026"
                                     << "06:30" << 8 << "3 h" << false;
        QTest::newRow("h:nn") << "10/12/2026"
                              << "6:10" << 8 << "3 h 20 min" << false;
        // The limit is exceeded only when strictly passed: 8 h is not over, while 8 h 1 min is.
        QTest::newRow("exactly the limit") << "10/12/2026"
                                           << "01:30" << 8 << "8 h" << false;
        QTest::newRow("a minute over") << "10/12/2026"
                                       << "01:29" << 8 << "8 h 1 min" << true;
        // From 08/12 05:10 to 10/12 09:30 is 2 days 4 h 20 min. Once there are days, the minutes
        // are dropped, giving "2 g 4 h".
        QTest::newRow("days and hours") << "08/12/2026"
                                        << "05:10" << 8 << "2 g 4 h" << true;
        // A limit of 0 means no limit, so the flag is never set.
        QTest::newRow("no limit") << "08/12/2026"
                                  << "05:10" << 0 << "2 g 4 h" << false;
        QTest::newRow("since yesterday") << "09/12/2026"
                                         << "17:00" << 8 << "16 h 30 min" << true;
        // A time that cannot be read as h:nn or hh:nn leaves whole days from the dates alone:
        // 08/12 to 10/12 gives "2 g", which is still over 8 hours.
        QTest::newRow("time not hh:nn") << "08/12/2026"
                                        << "8.30" << 8 << "2 g" << true;
        // With no time and today's date the count is "0 g", which is not over the limit.
        QTest::newRow("no time, today") << "10/12/2026"
                                        << "" << 8 << "0 g" << false;
        QTest::newRow("hour out of range") << "09/12/2026"
                                           << "25:00" << 8 << "1 g" << true;
        // An entry later than Now, a future date or an unreadable date gives an empty text, never
        // over the limit.
        QTest::newRow("later today") << "10/12/2026"
                                     << "10:00" << 8 << "" << false;
        QTest::newRow("tomorrow") << "11/12/2026"
                                  << "" << 8 << "" << false;
        QTest::newRow("date not dd/mm/yyyy") << "1/12/2026"
                                             << "08:00" << 8 << "" << false;
    }
    void timeSinceEntry()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(int, maxHours);
        QFETCH(QString, text);
        QFETCH(bool, over);
        const TimeInside inside = TimeInsideOf(date, time, Now, maxHours);
        QCOMPARE(inside.text, text);
        QCOMPARE(inside.overLimit, over);
    }

    // Only cards without exit; every line ends with the time inside, those
    // over the limit are marked and highlighted; the order is the whole line's.
    void listOfTheVehiclesInside()
    {
        TempProgramFolder dir;
        // The cards have no phone, so each line's phone part is empty.
        auto card = [](const QString &vehicle, const QString &date, const QString &time, const QString &out = {}) {
            VisitRecord c;
            c.Veicolo = vehicle;
            c.Targa = "AA111AA";
            c.DataEnt = date;
            c.OraEnt = time;
            c.DataUsc = out;
            return c.toBytes();
        };
        // The Audi card has an exit date and is left out, leaving three. The Opel card entered
        // 09/12 08:00, which is 1 day 1 h 30 min before Now and shown as "1 g 1 h", over 8 hours.
        // The Fiat card has 30 min, and the Bmw card, entered tomorrow, has an empty time.
        dir.write("2026.vis",
                  card("Opel", "09/12/2026", "08:00") + card("Fiat", "10/12/2026", "09:00")
                      + card("Audi", "10/12/2026", "07:00", "10/12/2026") + card("Bmw", "11/12/2026", "08:00"));
        const VehiclesInside inside = CollectVehiclesInside(dir.path("2026.vis"), Now, 8);
        QCOMPARE(inside.inside, 3);
        QCOMPARE(inside.overLimit, 1);
        QCOMPARE(inside.lines.lines.size(), 3);
        // The Bmw line sorts first by its text. It is still counted inside even though its time is
        // empty.
        const ListLine &bmw = inside.lines.lines[0];
        QVERIFY2(bmw.text.endsWith("  Tel.   Dentro da: "), qPrintable(bmw.text));
        const ListLine &fiat = inside.lines.lines[1];
        // The Fiat card is the second stored card.
        QCOMPARE(fiat.cardNumber, 2);
        QVERIFY2(fiat.text.endsWith("  Dentro da: 30 min"), qPrintable(fiat.text));
        QVERIFY(!fiat.highlighted);
        const ListLine &opel = inside.lines.lines[2];
        QVERIFY2(opel.text.endsWith("  Dentro da: 1 g 1 h  OLTRE IL LIMITE"), qPrintable(opel.text));
        QVERIFY(opel.highlighted);
        QCOMPARE(VehiclesInsideSummary(inside, 8),
                 QStringLiteral("3 veicoli all'interno, 1 oltre il limite di 8 ore."));
        // Collected again with limit 0, nothing is over the limit, and the summary drops the limit
        // clause.
        QCOMPARE(VehiclesInsideSummary(CollectVehiclesInside(dir.path("2026.vis"), Now, 0), 0),
                 QStringLiteral("3 veicoli all'interno."));
        // One vehicle, one hour: read in the singular.
        VehiclesInside one;
        one.inside = 1;
        // The singular is used for one vehicle and for one hour, while a count of 0 takes the
        // plural, as SearchFoundText(0) shows.
        QCOMPARE(VehiclesInsideSummary(one, 1), QStringLiteral("1 veicolo all'interno, 0 oltre il limite di 1 ora."));
        QCOMPARE(VehiclesInsideSummary(one, 0), QStringLiteral("1 veicolo all'interno."));
        QCOMPARE(SearchFoundText(1), QStringLiteral("Il presente riepilogo contiene 1 scheda."));
        QCOMPARE(SearchFoundText(0), QStringLiteral("Il presente riepilogo contiene 0 schede."));
    }
};

QTEST_GUILESS_MAIN(TestTimeInside)
#include "tst_timeinside.moc"
