/*
 * Drives the register editor's three daily lists (entered today, left today, not yet left) through
 * the real windows, against an archive written into the test folder. The clock is fixed at
 * 10/12/2026 09:30. init builds a fresh ProgramWindows, clock and archive before each test, and
 * cleanup destroys them, so no state carries from one test to the next. Each test clicks an editor
 * button. The scripted modal hook then hands the shown list to a lambda, which checks the lines,
 * their order, focus, find, double-click loading, the summary and printing.
 */
#include "gui/register/TfrmRegistro.h"
#include "core/register/VisitRecord.h"
#include "gui/kit/CardList.h"
#include "core/settings/Settings.h"

#include "PrintedPdf.h"
#include "TestSupport.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {
// Matches the date the clock is fixed to in init, so cards carrying it count as entered or left
// today.
const QString Today = QStringLiteral("10/12/2026");

// Every card enters at 08:15 with the same driver, so vehicle, plate and the two dates are what
// set the lists apart.
VisitRecord Card(const QString &vehicle, const QString &plate, const QString &in, const QString &out)
{
    VisitRecord c;
    c.DataEnt = in;
    c.OraEnt = QStringLiteral("08:15");
    c.Veicolo = vehicle;
    c.Targa = plate;
    c.Conduttore = QStringLiteral("Mario Rossi");
    c.DataUsc = out;
    // An empty exit date leaves the exit time empty too, so such a card has no exit at all and
    // counts as still inside.
    c.OraUsc = out.isEmpty() ? QString() : QStringLiteral("17:40");
    return c;
}

// The numbers in the trailing comments are the 1-based archive positions that the editor later
// shows in lblPosizione.
QByteArray DayArchive()
{
    // Card 1 is in the entered list and the not-left list; cards 2 and 4 are in the left list
    // only; card 3 is in the entered and left lists. So the entered list holds 3 and 1 sorted by
    // vehicle, and the left list holds 2, 4 and 3.
    return Card("Iveco Daily", "AA111AA", Today, {}).toBytes()           // 1
        + Card("Fiat Ducato", "BB222BB", "09/12/2026", Today).toBytes()  // 2
        + Card("Ford Transit", "CC333CC", Today, Today).toBytes()        // 3
        + Card("Fiat Ducato", "BB222BB", "09/12/2026", Today).toBytes(); // 4, the same line as 2
}
} // namespace

class TestDailyLists : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWindows> program;
    // Kept for the whole test and reset before program in cleanup.
    std::unique_ptr<FixedClock> clock;
    // Reassigned by init before every test; it points into the windows held by program.
    TfrmRegistro *editor = nullptr;

    // Opens a list from the editor's button and hands the shown list to act.
    void openList(const char *button, const std::function<void(QDialog *)> &act)
    {
        // Proves the button actually raised a modal; otherwise a button that shows nothing would
        // pass, because act would simply never run.
        bool opened = false;
        // Installed before the click because the list is shown from inside the click. Capturing by
        // reference is sound because the hook runs before openList returns.
        program->script.onModal = [&](QDialog *dialog) {
            opened = true;
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            act(dialog);
            // Closes a list that act left open, so no dialog outlives the callback.
            if (dialog->isVisible())
                dialog->reject();
        };
        QTest::mouseClick(control(editor, button), Qt::LeftButton);
        QVERIFY(opened);
    }

private slots:
    // Order matters: the archive is written before showRegister, so the editor opens on the four
    // cards of DayArchive.
    void init()
    {
        program = std::make_unique<ProgramWindows>();
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        program->dir.write("2026.vis", DayArchive());
        editor = program->showRegister("2026");
    }
    void cleanup()
    {
        clock.reset();
        program.reset();
    }

    // Each row gives the editor button, the list's object name, its title (with its leading space)
    // and the expected start of each line in order. For example, the left list starts with Fiat
    // Ducato twice, then Ford Transit.
    void eachListShowsItsCardsSorted_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("starts");
        QTest::newRow("entered today") << "btnEntratiOggi"
                                       << "TfrmEntratiOggi"
                                       << " Veicoli entrati oggi" << QStringList{"Ford Transit", "Iveco Daily"};
        QTest::newRow("left today") << "btnUscitiOggi"
                                    << "TfrmUscitiOggi"
                                    << " Veicoli usciti oggi"
                                    << QStringList{"Fiat Ducato", "Fiat Ducato", "Ford Transit"};
        QTest::newRow("not yet left") << "btnNonUsciti"
                                      << "TfrmNonUsciti"
                                      << " Veicoli non ancora usciti" << QStringList{"Iveco Daily"};
    }
    // Checks only the start of each line, because the rest carries dates and times.
    void eachListShowsItsCardsSorted()
    {
        QFETCH(QString, button);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QStringList, starts);
        openList(qPrintable(button), [&](QDialog *dialog) {
            QCOMPARE(dialog->objectName(), window);
            QCOMPARE(dialog->windowTitle(), caption);
            auto *list = control<QListView>(dialog, "lstRecords");
            const QStringList lines = LinesOf(list);
            // Line counts are compared first, so an extra or missing line fails instead of being
            // skipped by the loop.
            QCOMPARE(lines.size(), starts.size());
            for (int i = 0; i < lines.size(); ++i)
                QVERIFY2(lines.at(i).startsWith(starts.at(i)), qPrintable(lines.at(i)));
            // The find box holds focus as soon as the list is shown.
            QCOMPARE(QApplication::focusWidget(), control(dialog, "txtTrova"));
        });
    }

    // Two transits of the same vehicle read the same: each line opens its own
    // card. A double-click below the last line opens the selected line, and
    // with none selected closes the list, loading nothing.
    void doubleClickLoadsExactlyTheCardOfTheLine_data()
    {
        QTest::addColumn<int>("row");        // the line selected (-1: none)
        QTest::addColumn<bool>("onTheLine"); // else below the last line
        QTest::addColumn<QString>("card");
        // Rows index the left-today list, which is sorted as cards 2, 4, 3. So row 0 loads
        // position 2, row 1 loads position 4 and row 2 loads position 3.
        QTest::newRow("first of two equal lines") << 0 << true << "2";
        QTest::newRow("second of two equal lines") << 1 << true << "4";
        QTest::newRow("another line") << 2 << true << "3";
        QTest::newRow("below the lines, one selected") << 2 << false << "3";
        QTest::newRow("below the lines, none selected") << -1 << false << "";
    }
    void doubleClickLoadsExactlyTheCardOfTheLine()
    {
        QFETCH(int, row);
        QFETCH(bool, onTheLine);
        QFETCH(QString, card);
        openList("btnUscitiOggi", [&](QDialog *dialog) {
            auto *list = control<QListView>(dialog, "lstRecords");
            if (onTheLine) {
                DoubleClickLine(list, row);
            } else {
                // Clears any selection first, so only the click in the following step decides what
                // is selected.
                list->selectionModel()->clear();
                if (row >= 0)
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                      list->visualRect(list->model()->index(row, 0)).center());
                // 5 pixels above the viewport bottom; the next line verifies that this point lies
                // under no line with only three lines shown.
                const QPoint below(20, list->viewport()->height() - 5);
                QVERIFY(!list->indexAt(below).isValid());
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
            }
            // Both paths close the list as accepted, even with nothing selected; the difference
            // shows only in what the editor loaded.
            QVERIFY(!dialog->isVisible());
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
        });
        QCOMPARE(control<QLabel>(editor, "lblPosizione")->text(), card);
        // With nothing loaded, the editor fields are not checked.
        if (card.isEmpty())
            return;
        // Cards 2 and 4 share plate BB222BB, so only lblPosizione tells the two equal lines apart.
        QCOMPARE(control<QLineEdit>(editor, "txtTarga")->text(), QString(card == "3" ? "CC333CC" : "BB222BB"));
        QCOMPARE(control<QLineEdit>(editor, "txtDataUsc")->text(), Today);
    }

    // The gate's round: the vehicle still inside is brought back, its exit
    // added and saved in place; it is no longer listed as inside.
    // Each vehicle inside with its time inside; one since yesterday is over
    // the limit of the settings (8 hours unless set), marked and drawn in
    // crimson bold; with the limit off nothing is over it.
    void vehiclesInsideShowTheirTimeAgainstTheLimit()
    {
        // Adds a fifth card, entered yesterday and never left. Its time inside runs from 09/12
        // 08:15 to 10/12 09:30, which is 1 day 1 h 15 min, shown as "1 g 1 h" without minutes.
        // Card 1 runs from 08:15 to 09:30, which is 1 h 15 min.
        program->dir.write("2026.vis", DayArchive() + Card("Lancia Ypsilon", "DD444DD", "09/12/2026", {}).toBytes());
        openList("btnNonUsciti", [&](QDialog *dialog) {
            QCOMPARE(control<QLabel>(dialog, "lblRiepilogo")->text(),
                     QStringLiteral("2 veicoli all'interno, 1 oltre il limite di 8 ore."));
            auto *list = control<QListView>(dialog, "lstRecords");
            const QStringList lines = LinesOf(list);
            QCOMPARE(lines.size(), 2);
            QVERIFY2(lines[0].startsWith("Iveco Daily") && lines[0].endsWith("  Dentro da: 1 h 15 min"),
                     qPrintable(lines[0]));
            QVERIFY2(lines[1].endsWith("  Dentro da: 1 g 1 h  OLTRE IL LIMITE"), qPrintable(lines[1]));
            const QModelIndex over = list->model()->index(1, 0);
            QCOMPARE(over.data(Qt::ForegroundRole).value<QColor>(), QColor("crimson"));
            QVERIFY(over.data(Qt::FontRole).value<QFont>().bold());
            // A line under the limit has no foreground colour set at all, not merely a default
            // one.
            QVERIFY(!list->model()->index(0, 0).data(Qt::ForegroundRole).isValid());
        });
        // Storing 0 for the limit turns it off, so the summary loses its clause about lines over
        // the limit.
        Settings::Store({{QString::fromLatin1(Settings::MaxHoursInside), 0}});
        openList("btnNonUsciti", [&](QDialog *dialog) {
            QCOMPARE(control<QLabel>(dialog, "lblRiepilogo")->text(), QStringLiteral("2 veicoli all'interno."));
            QVERIFY(!LinesOf(control<QListView>(dialog, "lstRecords")).join("").contains("OLTRE"));
        });
        // The other lists have no summary.
        openList("btnEntratiOggi", [&](QDialog *dialog) { QVERIFY(!control(dialog, "lblRiepilogo")->isVisible()); });
    }

    // Double-clicks the only not-left line (card 1), adds an exit and saves. The archive stays
    // four records long and the first record now has its exit date, so the card was rewritten at
    // its position, not appended. The not-left list is then empty.
    void cardCompletedFromTheListIsRewrittenInPlace()
    {
        openList("btnNonUsciti",
                 [&](QDialog *dialog) { DoubleClickLine(control<QListView>(dialog, "lstRecords"), 0); });
        QCOMPARE(control<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("1"));
        control<QLineEdit>(editor, "txtDataUsc")->setText(Today);
        control<QLineEdit>(editor, "txtOraUsc")->setText("11:00");
        QTest::mouseClick(control(editor, "btnSalva"), Qt::LeftButton);
        QCOMPARE(program->dir.bytes("2026.vis").size(), 4 * VisitRecord::Size);
        QCOMPARE(VisitRecord::fromBytes(program->dir.bytes("2026.vis").left(VisitRecord::Size)).DataUsc, Today);
        openList("btnNonUsciti",
                 [&](QDialog *dialog) { QCOMPARE(LinesOf(control<QListView>(dialog, "lstRecords")), QStringList()); });
    }

    // Lowercase "bb222" matches plate BB222BB, so find ignores case and matches part of a line.
    // Return moves focus to btnTrova without changing the text.
    void findStepsThroughTheLinesAndEnterLeadsToTrova()
    {
        openList("btnUscitiOggi", [&](QDialog *dialog) {
            auto *list = control<QListView>(dialog, "lstRecords");
            auto *find = control<QLineEdit>(dialog, "txtTrova");
            find->setFocus();
            QTest::keyClicks(find, "bb222");
            QTest::keyClick(find, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), control(dialog, "btnTrova"));
            QCOMPARE(find->text(), QStringLiteral("bb222"));
            QList<int> rows;
            for (int i = 0; i < 3; ++i) {
                QTest::mouseClick(control(dialog, "btnTrova"), Qt::LeftButton);
                rows << list->currentIndex().row();
            }
            // Three presses step over the two matches, at rows 0 and 1, and wrap back to row 0;
            // row 2 (card 3) never matches.
            QCOMPARE(rows, (QList<int>{0, 1, 0}));
            find->setText("nessuno");
            QTest::mouseClick(control(dialog, "btnTrova"), Qt::LeftButton);
            // A text with no match leaves the current line as it was, and the message count
            // checked after the list closes shows that nothing was said.
            QCOMPARE(list->currentIndex().row(), 0);
        });
        QCOMPARE(program->script.messages.size(), 0);
    }

    void emptyListFindsNothingAndPrintsTitleAndFooter()
    {
        // Replaces the archive with one card from January, so the entered-today list is empty
        // while the file still has content.
        program->dir.write("2026.vis", Card("Fiat Panda", "ZZ999ZZ", "01/01/2026", "01/01/2026").toBytes());
        // Set up before the list opens, so printing from inside the list lands in lista.pdf.
        PrintedPdf pdf(program->script, program->dir.path("lista.pdf"));
        openList("btnEntratiOggi", [&](QDialog *dialog) {
            QCOMPARE(LinesOf(control<QListView>(dialog, "lstRecords")), QStringList());
            QTest::mouseClick(control(dialog, "btnTrova"), Qt::LeftButton);
            QCOMPARE(program->script.lastMessage(),
                     QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
            QCOMPARE(program->script.messages.last().kind, MessageKind::Plain);
            QTest::mouseClick(control(dialog, "btnStampa"), Qt::LeftButton);
            QVERIFY(dialog->isVisible()); // printing leaves the list open
        });
        const QString text = pdf.text();
        // The title and the footer both carry today's date even with no lines.
        QVERIFY(text.contains("Veicoli entrati in data 10/12/2026"));
        QVERIFY(text.contains("Stampa eseguita in data 10/12/2026"));
        QVERIFY(!text.contains("Fiat Panda"));
    }

    // 120 cards entered on 01/12 and never left, named with three-digit padding from Veicolo 000
    // to Veicolo 119, so the text checks cannot match a prefix of another name.
    void longListPrintsOnAsManyPagesAsItNeeds()
    {
        QByteArray archive;
        for (int i = 0; i < 120; ++i)
            archive += Card(QStringLiteral("Veicolo %1").arg(i, 3, 10, QLatin1Char('0')), "AB123CD", "01/12/2026", {})
                           .toBytes();
        program->dir.write("2026.vis", archive);
        PrintedPdf pdf(program->script, program->dir.path("lista.pdf"));
        openList("btnNonUsciti",
                 [&](QDialog *dialog) { QTest::mouseClick(control(dialog, "btnStampa"), Qt::LeftButton); });
        QCOMPARE(pdf.count(), 1);
        QVERIFY(pdf.info("Pages").toInt() >= 3);
        // 842 x 595 points is A4 in landscape.
        QVERIFY2(pdf.info("Page size").startsWith("842 x 595"), qPrintable(pdf.info("Page size"))); // A4 landscape
        const QString text = pdf.text();
        QCOMPARE(text.count("Veicoli non ancora usciti"), 1); // the title on the first page only
        // One footer only, and it comes after the last line, so it is printed at the end and not
        // on each page.
        QCOMPARE(text.count("Stampa eseguita in data"), 1);
        for (const char *line : {"Veicolo 000", "Veicolo 059", "Veicolo 119"})
            QVERIFY2(text.contains(line), line);
        QVERIFY(text.indexOf("Veicolo 119") < text.indexOf("Stampa eseguita"));
        QVERIFY(text.simplified().contains("Veicolo 007 Targa: AB123CD Entrata: 01/12/2026 Ora: 08:15"));
        // Each card has been inside from 01/12 08:15 to 10/12 09:30, which is 9 days 1 h 15 min,
        // shown as "9 g 1 h" and over the 8-hour limit. On failure, the start of the text is
        // printed.
        QVERIFY2(text.simplified().contains("Tel. Dentro da: 9 g 1 h OLTRE IL LIMITE"), qPrintable(text.left(3000)));
    }

    void unreadableArchiveIsTold()
    {
        QFile::remove(program->dir.path("2026.vis"));
        // A folder under the archive's name exists but cannot be read as a file, so the list is
        // empty and ListReadFailedText is shown.
        QDir(program->dir.folder()).mkdir("2026.vis");
        openList("btnNonUsciti",
                 [&](QDialog *dialog) { QCOMPARE(LinesOf(control<QListView>(dialog, "lstRecords")), QStringList()); });
        QCOMPARE(program->script.lastMessage(), ListReadFailedText);
    }

    void missingArchiveIsCreatedEmpty()
    {
        QFile::remove(program->dir.path("2026.vis"));
        openList("btnNonUsciti",
                 [&](QDialog *dialog) { QCOMPARE(LinesOf(control<QListView>(dialog, "lstRecords")), QStringList()); });
        // A missing archive is created, and no message is shown for it.
        QVERIFY(QFile::exists(program->dir.path("2026.vis")));
        QCOMPARE(program->script.messages.size(), 0);
    }
};

// QTEST_MAIN supplies main; the class is declared in this .cpp, so its Q_OBJECT code comes from
// the generated .moc included below.
QTEST_MAIN(TestDailyLists)
#include "tst_dailylists.moc"
