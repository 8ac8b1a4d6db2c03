// The statistics window driven as a user drives it: from the year menu, the
// year typed and Apri, the counts and both chart types on screen, the chart
// type kept between openings, the failures told, and the printed chart read
// back from PDF with the copies rules.
#include "gui/help/HelpTopics.h"
#include "gui/Startup.h"
#include "core/register/TransitStatistics.h"
#include "core/files/IoError.h"
#include "gui/report/Chart3D.h"
#include "gui/kit/Dialogs.h"
#include "gui/kit/Navigator.h"

#include "PdfReadBack.h"
#include "TestSupport.h"
#include "varcanto_core.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {
// The exact warning expected when Apri is pressed with a year that is not four digits.
const QString FourDigits = QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");
// Month labels in calendar order. counters() builds each counter name as 'mem' plus the month, and
// failed checks report the month name.
const QStringList MonthNames = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
// One colour per month, in month order. spreadOfMonthColours maps a pixel to a month by its index
// in this list, so pixels of any other colour are ignored.
const QList<QRgb> MonthColours = {0xFFFF0000, 0xFF0000FF, 0xFFFFE4C4, 0xFFFF00FF, 0xFFC0DCC0, 0xFFFFFF00,
                                  0xFF00FF00, 0xFFC0C0C0, 0xFFF0FBFF, 0xFF87CEEB, 0xFF800000, 0xFF008000};

// Builds one archive record with a fixed time, vehicle and plate; the exit date defaults to empty.
QByteArray card(const QString &entry, const QString &exit = {})
{
    VisitRecord c;
    c.DataEnt = entry;
    c.OraEnt = QStringLiteral("08:00");
    c.Veicolo = QStringLiteral("Iveco Daily");
    c.Targa = QStringLiteral("AB123CD");
    c.DataUsc = exit;
    // Returns the record as bytes, so year2021 can concatenate records into the content of a .vis
    // file.
    return c.toBytes();
}

// Month m (1-based) of 2021 has m + 2 cards, December 14; a card entered in
// another year and one with a shortened date are not counted.
QByteArray year2021()
{
    QByteArray bytes;
    for (int m = 1; m <= 12; ++m) {
        // i + 1 is the day, zero-padded to two digits, so month m has days 01 to m+2. December has
        // 14 cards, and day 01 has an exit date in 2022 yet is still expected among 2021's
        // December count.
        for (int i = 0; i < m + 2; ++i)
            bytes +=
                card(QStringLiteral("%1/%2/2021").arg(i + 1, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')),
                     m == 12 && i == 0 ? QStringLiteral("03/01/2022") : QString());
    }
    // '31/12/2020' exits in 2021 but entered in 2020, which shows the count goes by entry date;
    // '1/5/2021' is the shortened date.
    return bytes + card("31/12/2020", "02/01/2021") + card("1/5/2021");
}

// Where each colour of the months lies inside the chart's plot area.
struct ColourSpread {
    int pixels = 0;
    double sumX = 0;
    // Mean x of the month's pixels, or -1 when the month has no pixel, which lies left of any real
    // centre.
    double centreX() const { return pixels ? sumX / pixels : -1; }
};

QList<ColourSpread> spreadOfMonthColours(QWidget *chart)
{
    // The grab is converted to ARGB32 so that each scan line can be read as QRgb values compared
    // exactly with MonthColours.
    const QImage image = chart->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The plot rectangle is recomputed with LayOutChart over the widget's whole area, so only
    // pixels inside the plot area are counted.
    const QRectF plot =
        LayOutChart(QRectF(QPointF(0, 0), QSizeF(chart->size())), static_cast<ChartView *>(chart)->chart()).plot;
    // Plot coordinates are logical while the grab is in device pixels. Multiplying by the ratio
    // (for example 2 on a high-density screen) keeps the scan inside the plot.
    const qreal ratio = image.devicePixelRatio();
    QList<ColourSpread> spread(12);
    for (int y = int(plot.top() * ratio); y < int(plot.bottom() * ratio); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = int(plot.left() * ratio); x < int(plot.right() * ratio); ++x) {
            // indexOf gives -1 for any colour not in the list, so only exact month colours add to
            // a spread.
            const int month = int(MonthColours.indexOf(line[x]));
            if (month >= 0) {
                ++spread[month].pixels;
                spread[month].sumX += x;
            }
        }
    }
    return spread;
}
} // namespace

class TestStatistiche : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<ProgramWindows> program;

    // The statistics screen is fetched from Navigator on every call, never stored in the test.
    QWidget *stats() { return Navigator::Screen(ScreenId::Statistics); }
    QLineEdit *year() { return control<QLineEdit>(stats(), "txtAnno"); }
    void click(const char *name) { QTest::mouseClick(control(stats(), name), Qt::LeftButton); }

    // The way a user gets here: start menu, year menu, statistics "Apri".
    void openFromTheYearMenu()
    {
        QWidget *menu = Navigator::Screen(ScreenId::YearMenu);
        // The year menu is reached from the start menu through HandOver before its statistics
        // button is clicked.
        HandOver(Navigator::Screen(ScreenId::StartMenu), menu);
        QTest::mouseClick(control(menu, "btnApriRiepStats"), Qt::LeftButton);
        // Processes pending events so the screen change has finished before visibility is checked.
        QCoreApplication::processEvents();
        QVERIFY(stats()->isVisible());
        QVERIFY(!menu->isVisible());
        // Activated and waited for, so later key clicks and focus checks go to this window.
        stats()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(stats()));
    }

    void apri(const QString &typed)
    {
        // Cleared first so the typed text replaces the year already in the field instead of being
        // appended to it.
        year()->clear();
        QTest::keyClicks(year(), typed);
        click("btnApri");
    }

    QStringList counters()
    {
        QStringList texts;
        for (const QString &m : MonthNames)
            texts << control<QLabel>(stats(), qPrintable("mem" + m))->text();
        return texts;
    }

    bool chartShown()
    {
        // The chart counts as shown only when its container is visible and the year panel is
        // hidden.
        return control(stats(), "panContainer")->isVisible() && !control(stats(), "panAvvio")->isVisible();
    }

private slots:
    // Italian setup is done once for the whole run, before any test.
    void initTestCase() { SetUpItalian(*qApp); }

    void init()
    {
        // The clock's year 2021 matches the archive written below and the year expected in the
        // field on opening.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2021, 11, 5), QTime(9, 30)));
        program = std::make_unique<ProgramWindows>();
        // Every test starts from the same 2021 archive; no other year has an archive unless a test
        // creates one.
        program->dir.write("2021.vis", year2021());
        Navigator::Screen(ScreenId::StartMenu)->show();
        // Every test begins on the statistics screen reached through the menus.
        openFromTheYearMenu();
    }

    void cleanup()
    {
        // Released in the reverse order of creation in init.
        program.reset();
        clock.reset();
    }

    void opensOnTheYearPanel()
    {
        QCOMPARE(stats()->windowTitle(), QStringLiteral(" Varcanto - Statistiche transiti veicoli"));
        QCOMPARE(year()->text(), QStringLiteral("2021"));
        QCOMPARE(QApplication::focusWidget(), year());
        QVERIFY(control(stats(), "panAvvio")->isVisible());
        QVERIFY(!control(stats(), "panContainer")->isVisible());
        QCOMPARE(control<QLabel>(stats(), "panInfo")->text(),
                 QStringLiteral("Grafico statistico dei transiti mensili."));
    }

    void apriCountsTheYear()
    {
        // Return in the year field moves focus to btnApri instead of opening; a second Return, on
        // the button, opens the year.
        QTest::keyClick(year(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnApri"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(program->script.messages.isEmpty());
        QVERIFY(chartShown());
        // The counts 3 to 14 are m + 2 for each month of year2021(); the 2020 card and the
        // shortened-date card add nothing.
        QCOMPARE(counters(), QStringList({"3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}));
        QCOMPARE(control<QLabel>(stats(), "lblFile")->text(), program->dir.path("2021.vis"));
        QCOMPARE(control<QLabel>(stats(), "lblTitolo")->text(),
                 QStringLiteral("Rappresentazione grafica dei transiti registrati nell'anno 2021."));
    }

    // Both chart types draw every month in its own colour inside the plot:
    // bars left to right in month order and as tall as their counts, the pie
    // with slices as large as their counts all around its centre.
    void bothChartTypesShowTheTwelveMonths()
    {
        apri("2021");
        QWidget *chart = control(stats(), "ChartStats");
        // Waits for exposure so the grab contains the painted chart.
        QVERIFY(QTest::qWaitForWindowExposed(stats()));

        const QList<ColourSpread> bars = spreadOfMonthColours(chart);
        for (int m = 0; m < 12; ++m)
            QVERIFY2(bars[m].pixels > 0, qPrintable(MonthNames[m]));
        // Bars must run left to right in month order, and since each month has one more card than
        // the month before, each bar must have more pixels than the previous one.
        for (int m = 1; m < 12; ++m) {
            QVERIFY2(bars[m].centreX() > bars[m - 1].centreX(), qPrintable(MonthNames[m]));
            QVERIFY2(bars[m].pixels > bars[m - 1].pixels, qPrintable(MonthNames[m]));
        }

        click("btnTorta");
        const QList<ColourSpread> pie = spreadOfMonthColours(chart);
        // Slices around a centre cannot have rising centres for all twelve months, so at least one
        // decrease is expected; this tells the pie apart from the bars.
        bool leftToRight = true;
        for (int m = 0; m < 12; ++m) {
            QVERIFY2(pie[m].pixels > 0, qPrintable(MonthNames[m]));
            if (m > 0 && pie[m].centreX() < pie[m - 1].centreX())
                leftToRight = false;
        }
        QVERIFY(!leftToRight);
        // December's slice (14 cards) against January's (3).
        QVERIFY(pie[11].pixels > 3 * pie[0].pixels);

        click("btnBarre");
        // Switching back must redraw the bars identically: June's pixel count matches the first
        // bar chart.
        QCOMPARE(spreadOfMonthColours(chart)[5].pixels, bars[5].pixels);
    }

    // The pie chosen stays for the next opening in the same run; every
    // opening starts again from the year panel.
    void chartTypeIsKeptBetweenOpenings()
    {
        apri("2021");
        click("btnTorta");
        // Esci returns to the start menu; on reopening, the year panel shows again while the pie
        // choice remains.
        click("btnEsci");
        QVERIFY(Navigator::Screen(ScreenId::StartMenu)->isVisible());
        QVERIFY(!stats()->isVisible());

        openFromTheYearMenu();
        QVERIFY(!chartShown());
        // No points after reopening means the previous counts are not carried over; only the chart
        // kind is kept.
        QVERIFY(static_cast<ChartView *>(control(stats(), "ChartStats"))->chart().points.isEmpty());
        click("btnApri");
        QVERIFY(chartShown());
        QCOMPARE(static_cast<ChartView *>(control(stats(), "ChartStats"))->chart().kind, ChartKind::Pie);
    }

    void onlyFourDigitsOpen()
    {
        year()->clear();
        // The field accepts digits only, so the letter and the space are dropped and '2a0 2'
        // becomes '202'.
        QTest::keyClicks(year(), "2a0 2");
        QCOMPARE(year()->text(), QStringLiteral("202"));
        // Tab does not leave the field while the year is incomplete.
        QTest::keyClick(year(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), year());
        click("btnApri");
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Warning);
        QCOMPARE(program->script.messages[0].text, FourDigits);
        QCOMPARE(QApplication::focusWidget(), year());
        QVERIFY(!chartShown());
    }

    void yearWithoutArchiveShowsTwelveZeros()
    {
        // Precondition: 1999 has no archive. Opening it gives twelve zero counts and no message,
        // and the archive file exists afterwards.
        QVERIFY(!QFile::exists(program->dir.path("1999.vis")));
        apri("1999");
        QVERIFY(program->script.messages.isEmpty());
        QVERIFY(chartShown());
        QCOMPARE(counters(), QStringList(12, "0"));
        QVERIFY(QFile::exists(program->dir.path("1999.vis")));
    }

    // A count that cannot read the archive is told, and never shown as a
    // year without transits.
    void archiveThatCannotBeReadIsTold()
    {
        // A directory named 2019.vis sits where the archive would be, so the count cannot read it.
        QDir(program->dir.folder()).mkdir("2019.vis");
        apri("2019");
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Error);
        // A folder in the archive's place is named for what it is.
        QCOMPARE(program->script.messages[0].text, NotAFile(program->dir.path("2019.vis"), false).Text());
        QVERIFY(!chartShown());
    }

    void helpShowsTheStatisticsTopic()
    {
        QStringList titles;
        // Each help dialog must be parented to the statistics screen. Its title is collected and
        // the dialog is rejected so the test can go on.
        program->script.onModal = [&](QDialog *dialog) {
            QCOMPARE(dialog->parentWidget(), stats());
            titles << dialog->findChild<QLabel *>("lblTitolo")->text();
            dialog->reject();
        };
        // imgGuida is used on the year panel and cmdGuida after Apri; both must show the same
        // topic.
        click("imgGuida");
        apri("2021");
        click("cmdGuida");
        QCOMPARE(titles, QStringList({HelpStatistics().title, HelpStatistics().title}));
        QCOMPARE(HelpStatistics().title, QStringLiteral("Grafici statistici dei transiti dei veicoli."));
    }

    // The copies typed are proposed in the print dialog (one for an empty or
    // non-numeric answer, the maximum for an absurd one, with a message); the
    // copies confirmed there are the pages printed, each the whole chart on
    // a landscape page.
    void printing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("proposed");
        QTest::addColumn<int>("confirmed"); // 0: as proposed
        QTest::addColumn<bool>("capped");
        QTest::newRow("as proposed") << "1" << 1 << 0 << false;
        QTest::newRow("three") << "3" << 3 << 0 << false;
        // '2x' is not numeric, so 1 is proposed; the dialog then confirms 2, which sets the page
        // count.
        QTest::newRow("2x") << "2x" << 1 << 2 << false;
        QTest::newRow("empty") << "" << 1 << 0 << false;
        // Twenty digits overflow any int and 500 is over the cap; both propose MaxChartCopies and
        // add a message.
        QTest::newRow("twenty digits") << "99999999999999999999" << MaxChartCopies << 2 << true;
        QTest::newRow("five hundred") << "500" << MaxChartCopies << 1 << true;
    }
    void printing()
    {
        QFETCH(QString, typed);
        QFETCH(int, proposed);
        QFETCH(int, confirmed);
        QFETCH(bool, capped);
        apri("2021");
        click("btnTorta");
        const QString pdf = program->dir.path("grafico.pdf");
        // Stays -1 unless the print hook runs, so a dialog that never appeared fails the
        // comparison with proposed.
        int seen = -1;
        program->script.inputs = {typed};
        // The hook reads the proposed copies, sends the printer to a PDF file, and sets the
        // confirmed copies when that column is non-zero.
        program->script.onPrint = [&](QPrinter *printer) {
            seen = printer->copyCount();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            if (confirmed)
                printer->setCopyCount(confirmed);
            return true;
        };
        click("btnStampa");
        QCOMPARE(seen, proposed);
        // The first message is the question asked before printing; when copies are capped, a
        // second message names MaxChartCopies.
        QCOMPARE(program->script.messages.first().kind, MessageKind::Question);
        QCOMPARE(program->script.messages.first().text,
                 QStringLiteral("Si vuole stampare il presente grafico statistico?"));
        QCOMPARE(program->script.messages.size(), capped ? 2 : 1);
        if (capped)
            QVERIFY(program->script.messages[1].text.contains(QString::number(MaxChartCopies)));

        // One page per copy: the confirmed count if one was given, otherwise the proposed one.
        QCOMPARE(PdfInfoValue(pdf, "Pages").toInt(), confirmed ? confirmed : proposed);
        const QStringList size = PdfInfoValue(pdf, "Page size").split(' ');
        // The page size reads 'width x height ...', so a first field larger than the third means a
        // landscape page.
        QVERIFY2(size.size() > 3 && size[0].toDouble() > size[2].toDouble(), qPrintable(size.join(' ')));
        const QString text = PdfText(pdf);
        for (const QString &expected :
             {QStringLiteral("Statistiche mensili ingressi e uscite veicoli"),
              QStringLiteral("Le statistiche si basano sui transiti effettivamente "
                             "registrati per tutti i veicoli."),
              QStringLiteral("Numero transiti veicoli:"), QStringLiteral("Settembre"), QStringLiteral("14")})
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));
    }

    // No, a cancelled copies box or a cancelled print dialog print nothing.
    void printingCanBeDeclinedAtEachStep_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("copiesGiven");
        QTest::addColumn<bool>("dialogShown");
        QTest::newRow("no") << false << true << false;
        QTest::newRow("copies box cancelled") << true << false << false;
        QTest::newRow("print dialog cancelled") << true << true << true;
    }
    void printingCanBeDeclinedAtEachStep()
    {
        QFETCH(bool, yes);
        QFETCH(bool, copiesGiven);
        QFETCH(bool, dialogShown);
        apri("2021");
        // The question is answered Yes or No; the copies box gets '2', or gets no input, which is
        // the cancelled case.
        program->script.answers = {yes ? QMessageBox::Yes : QMessageBox::No};
        if (copiesGiven)
            program->script.inputs = {QStringLiteral("2")};
        bool shown = false;
        const QString pdf = program->dir.path("grafico.pdf");
        program->script.onPrint = [&](QPrinter *printer) {
            shown = true;
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return false;
        };
        click("btnStampa");
        QCOMPARE(shown, dialogShown);
        // The queued copies input is consumed only after Yes; after No it stays queued, and when
        // none was given the list is empty anyway.
        QCOMPARE(program->script.inputs.isEmpty(), copiesGiven ? yes : true);
        QVERIFY(!QFile::exists(pdf));
    }

    void statusHints()
    {
        apri("2021");
        // Hovering each control writes its hint into panInfo; the chart has no hint and clears the
        // text.
        QLabel *status = control<QLabel>(stats(), "panInfo");
        QTest::mouseMove(control(stats(), "btnStampa"));
        QCOMPARE(status->text(), QStringLiteral("Stampa il grafico corrente."));
        QTest::mouseMove(control(stats(), "ChartStats"));
        QCOMPARE(status->text(), QString());
        QTest::mouseMove(control(stats(), "cmdGuida"));
        QCOMPARE(status->text(), QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
    }
};

QTEST_MAIN(TestStatistiche)
#include "tst_statistiche.moc"
