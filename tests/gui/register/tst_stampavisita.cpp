/*
 * Drives the visit-card print window from the register editor and checks what it prints by reading
 * a PDF back. Each test starts with a fixed clock and a fresh set of program windows showing the
 * 2026 register. press() installs a modal hook before clicking the editor's print button, so the
 * hook receives the TfrmStampaVisita dialog and clicks one of its buttons. The layout test checks
 * the report definition directly, without opening any window.
 */
#include "gui/register/TfrmRegistro.h"
#include "gui/register/TfrmStampaVisita.h"
#include "gui/report/Report.h"

#include "PrintedPdf.h"
#include "TestSupport.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

// Each slot runs between init and cleanup, so program, clock and editor are rebuilt for every
// test.
class TestStampaVisita : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWindows> program;
    // Frozen at 10/12/2026 09:30:15 in init; the entry date, entry time and print footer expected
    // below match it.
    std::unique_ptr<FixedClock> clock;
    // Raw pointer returned by showRegister; it is reassigned in every init and not cleared in
    // cleanup.
    TfrmRegistro *editor = nullptr;

    // Fills an editor line edit by object name with setText, without going through key events.
    void set(const char *name, const QString &text) { control<QLineEdit>(editor, name)->setText(text); }

    // Opens the print window from the editor and presses one of its buttons.
    void press(const char *button)
    {
        // Set by the hook, so the test fails if the button never opened a modal dialog.
        bool opened = false;
        // The hook must be installed before the click, because the click runs the modal dialog. It
        // checks the name and title, shows the dialog so the click reaches a visible widget, and
        // expects the pressed button to close it.
        program->script.onModal = [&](QDialog *dialog) {
            opened = true;
            QCOMPARE(dialog->objectName(), QStringLiteral("TfrmStampaVisita"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral(" Stampa scheda"));
            dialog->show();
            QTest::mouseClick(control(dialog, button), Qt::LeftButton);
            QVERIFY(!dialog->isVisible());
        };
        QTest::mouseClick(control(editor, "btnStampa"), Qt::LeftButton);
        QVERIFY(opened);
    }

private slots:
    void init()
    {
        program = std::make_unique<ProgramWindows>();
        // The fixed time 2026-12-10 09:30:15 makes 'Data ingresso: 10/12/2026', 'Ora ingresso:
        // 09:30' and the footer's '09:30:15' exact.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 10), QTime(9, 30, 15)));
        editor = program->showRegister("2026");
    }
    void cleanup()
    {
        // The clock is reset before program, the reverse of the order in which init created them.
        clock.reset();
        program.reset();
    }

    // A card not saved yet, exit still empty: two copies of what the editor shows.
    void printsTwoCopiesOfTheCardOnScreen()
    {
        set("txtOperatoreEnt", "  Guardia Uno ");
        set("txtVeicolo", "Iveco Daily");
        set("txtTarga", "AB123CD");
        set("txtConduttore", "Mario Rossi");
        set("txtTessere", "[T12] e [T13]");
        set("txtNote", "Inizio nota " + QString(180, 'x') + " FINE");
        // Created before the press; the test then expects exactly one print from it.
        PrintedPdf pdf(program->script, program->dir.path("scheda.pdf"));
        press("btnStampa");
        QCOMPARE(pdf.count(), 1);
        QCOMPARE(pdf.info("Pages"), QStringLiteral("1"));
        QVERIFY(pdf.info("Page size").startsWith("595 x 842")); // A4 portrait
        const QString text = pdf.text();
        QCOMPARE(text.count("SCHEDA RIEPILOGATIVA INGRESSO E USCITA VEICOLO"), 2);
        QVERIFY(text.indexOf("COPIA PER CONDUCENTE") < text.indexOf("COPIA PER AZIENDA"));
        // simplified() folds whitespace and line breaks, so each label and value is matched as one
        // piece, and each piece must appear once per copy. The operator's padding spaces are gone
        // in 'Guardia Uno', and the note is matched only by its start.
        for (const char *piece : {"Data ingresso: 10/12/2026", "Ora ingresso: 09:30", "Registrato da: Guardia Uno",
                                  "Marca e modello veicolo: Iveco Daily", "Targa: AB123CD", "Tessere: [T12] e [T13]",
                                  "Note: Inizio nota xxx"})
            QCOMPARE(text.simplified().count(piece), 2);
        // The exit date label is still printed on both copies even though the exit is empty.
        QCOMPARE(text.count("Data uscita:"), 2);
        QVERIFY(!text.contains("FINE")); // cut at the edge of its box, not wrapped
        QVERIFY(text.contains("Stampa eseguita in data 10/12/2026 alle ore 09:30:15"));
        QCOMPARE(control<QLabel>(editor, "lblPosizione")->text(), QString()); // nothing saved
    }

    // Annulla closes the window with no print; afterwards, a print dialog refused by onPrint
    // returning false leaves no PDF file.
    void cancelledOrAnnullaPrintsNothingAndCloses()
    {
        PrintedPdf pdf(program->script, program->dir.path("scheda.pdf"));
        press("btnAnnulla");
        QCOMPARE(pdf.count(), 0);
        program->script.onPrint = [](QPrinter *) { return false; }; // the print dialog cancelled
        press("btnStampa");
        // The file itself is checked, because a refused print dialog must not create it.
        QVERIFY(!QFile::exists(program->dir.path("scheda.pdf")));
    }

    void layoutNamesEveryMemoOfBothCopies()
    {
        // The layout is inspected without any window. Every name must be accepted by setText, and
        // QVERIFY2 reports any name that is not.
        ReportLayout layout = VisitCardLayout();
        QCOMPARE(layout.orientation(), QPageLayout::Portrait);
        for (const char *name :
             {"titArcataSup", "txtDataEnt_A", "txtOperatoreUsc_A", "txtDataEnt_B", "txtOperatoreUsc_B", "txtCalce"})
            QVERIFY2(layout.setText(name, "x"), name);
        // Reading txtCalce back shows that setText stored the value and did not just accept the
        // name.
        QCOMPARE(layout.text("txtCalce"), QStringLiteral("x"));
    }
};

QTEST_MAIN(TestStampaVisita)
#include "tst_stampavisita.moc"
