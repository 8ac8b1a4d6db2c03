/*
 * Tests the flagged-plates feature from the register editor. The window adds and removes entries
 * in the shared Targhe_Segnalate.txt file, the editor warns when a typed plate resembles a flagged
 * one, and it warns when the list cannot be read. Each test gets a clock fixed at 05/03/2021
 * 07:45, fresh program windows and the 2021 register editor, activated so that focus changes reach
 * it. Modal dialogs are driven inside script.onModal, while messages and answers pass through
 * script.
 */
#include "core/register/FlaggedPlates.h"
#include "core/register/VisitRecord.h"
#include "gui/register/TfrmRegistro.h"

#include "TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <sys/stat.h>
#include <memory>

class TestTargheSegnalate : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<ProgramWindows> program;
    TfrmRegistro *editor = nullptr;

    // Reads the grid as 'plate|reason|date' strings, one per model row, from columns 0 to 2.
    QStringList platesShown(QDialog *dialog)
    {
        auto *grid = control<QTableView>(dialog, "grdTarghe");
        QStringList plates;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            plates << grid->model()->index(row, 0).data().toString() + QLatin1Char('|')
                    + grid->model()->index(row, 1).data().toString() + QLatin1Char('|')
                    + grid->model()->index(row, 2).data().toString();
        return plates;
    }

private slots:
    void init()
    {
        // The fixed date supplies the '05/03/2021' stamped on the plate added in the window.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2021, 3, 5), QTime(7, 45)));
        program = std::make_unique<ProgramWindows>();
        editor = program->showRegister("2021");
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
    }
    void cleanup()
    {
        // Cleared before program is reset, so no pointer into the destroyed windows remains.
        editor = nullptr;
        program.reset();
        clock.reset();
    }

    // Opened from the editor's button: the list of the shared file, a plate
    // added (with what another workstation added meanwhile), one removed.
    void windowAddsAndRemoves()
    {
        // Plate, reason and date separated by tabs, with CRLF line ends, the same format checked
        // at the end.
        program->dir.write("Targhe_Segnalate.txt", "XY999\tFurto\t01/01/2021\r\n");
        bool opened = false;
        program->script.onModal = [&](QDialog *dialog) {
            opened = true;
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QCOMPARE(dialog->windowTitle(), QStringLiteral(" Targhe segnalate"));
            QCOMPARE(QAccessible::queryAccessibleInterface(control(dialog, "txtTarga"))->text(QAccessible::Name),
                     QStringLiteral("Targa:"));
            QCOMPARE(platesShown(dialog), QStringList{"XY999|Furto|01/01/2021"});

            // Adding with an empty plate only warns.
            QTest::mouseClick(control(dialog, "btnAggiungi"), Qt::LeftButton);
            QCOMPARE(program->script.lastMessage(), QStringLiteral("Attenzione: immettere la targa da segnalare."));

            // Written directly to the list while the window is open; the grid shows it after the
            // next add, so adding rereads the file.
            FlaggedPlates::Add({"ZZ111", "Altra postazione", "04/03/2021"});
            // 'ab12o' appears upper-cased as 'AB12O', and the plate field is emptied after the
            // add.
            QTest::keyClicks(control(dialog, "txtTarga"), "ab12o");
            QTest::keyClicks(control(dialog, "txtMotivo"), "Accesso vietato");
            QTest::mouseClick(control(dialog, "btnAggiungi"), Qt::LeftButton);
            QCOMPARE(platesShown(dialog),
                     (QStringList{"XY999|Furto|01/01/2021", "ZZ111|Altra postazione|04/03/2021",
                                  "AB12O|Accesso vietato|05/03/2021"}));
            QCOMPARE(control<QLineEdit>(dialog, "txtTarga")->text(), QString());

            auto *grid = control<QTableView>(dialog, "grdTarghe");
            // Removing with no row selected only warns.
            QTest::mouseClick(control(dialog, "btnRimuovi"), Qt::LeftButton);
            QCOMPARE(program->script.lastMessage(),
                     QStringLiteral("Attenzione: selezionare nell'elenco la targa da rimuovere."));
            grid->selectRow(0);
            // Yes is queued before the click to answer the removal question; row 0 is XY999.
            program->script.answers << QMessageBox::Yes;
            QTest::mouseClick(control(dialog, "btnRimuovi"), Qt::LeftButton);
            QCOMPARE(program->script.lastMessage(),
                     QStringLiteral("Rimuovere la targa XY999 dall'elenco delle targhe segnalate?"));
            QCOMPARE(platesShown(dialog).size(), 2);
            dialog->reject();
        };
        QTest::mouseClick(control(editor, "btnTargheSegnalate"), Qt::LeftButton);
        QVERIFY(opened);
        // The file after the window closes: XY999 is gone, and the other two entries are kept in
        // order.
        QCOMPARE(program->dir.bytes("Targhe_Segnalate.txt"),
                 QByteArray("ZZ111\tAltra postazione\t04/03/2021\r\nAB12O\tAccesso vietato\t05/03/2021\r\n"));
    }

    // A flagged look-alike is told before the recall's question, and the
    // card is still saved.
    void flaggedPlateWarnsBeforeAnythingElse()
    {
        // 'AB12O' is flagged while the archive holds an 'AB120' card with no exit date; the typed
        // 'ab120' differs from the flagged plate only by letter O against digit zero.
        program->dir.write("Targhe_Segnalate.txt", "AB12O\tAccesso vietato\t01/03/2021\r\n");
        VisitRecord inside;
        inside.DataEnt = "04/03/2021";
        inside.OraEnt = "16:10";
        inside.Targa = "AB120";
        program->dir.write("2021.vis", inside.toBytes());
        // Ok dismisses the warning, and No declines the question that follows it.
        program->script.answers << QMessageBox::Ok << QMessageBox::No;
        auto *plate = control<QLineEdit>(editor, "txtTarga");
        plate->setFocus();
        QTest::keyClicks(plate, "ab120");
        // Moving focus away from the plate field is what runs the checks.
        control(editor, "txtConduttore")->setFocus();
        QCOMPARE(program->script.messages.size(), 2);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Warning);
        QCOMPARE(
            program->script.messages[0].text,
            QStringLiteral("Attenzione: la targa AB120 è tra le targhe segnalate.\n\r\n\rMotivo: Accesso vietato"));
        QCOMPARE(program->script.messages[1].kind, MessageKind::Question);

        control<QLineEdit>(editor, "txtVeicolo")->setText("Fiat Panda");
        QTest::mouseClick(control(editor, "btnSalva"), Qt::LeftButton);
        QCOMPARE(program->script.lastMessage(), QStringLiteral("La scheda corrente è stata inserita in archivio."));
        // The archive size is checked to confirm that the card was written despite the warning.
        QCOMPARE(program->dir.bytes("2021.vis").size(), 2 * 1366);
    }

    // A list that cannot be read (a named pipe in its place, a file of no
    // text) checks nothing: the operator is told, and the card saves.
    void anUnreadableListIsToldAtTheGate_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("named pipe") << "fifo";
        QTest::newRow("no readable line") << "garbage";
    }
    void anUnreadableListIsToldAtTheGate()
    {
        QFETCH(QString, list);
        // mkfifo creates a named pipe at the list's path; the test fails if it cannot be created.
        if (list == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(program->dir.path("Targhe_Segnalate.txt")).constData(), 0600), 0);
        else
            program->dir.write("Targhe_Segnalate.txt", QByteArray("\x01\x02\x03\r\n\x7f\x00\x05\r\n", 10));
        auto *plate = control<QLineEdit>(editor, "txtTarga");
        plate->setFocus();
        QTest::keyClicks(plate, "ab120");
        control(editor, "txtConduttore")->setFocus();
        // Only the unreadable-list warning is shown, with no further message.
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Warning);
        QCOMPARE(program->script.messages[0].text,
                 QStringLiteral("Attenzione: l'elenco delle targhe segnalate non è leggibile: la targa non è stata "
                                "controllata."));
    }
};

QTEST_MAIN(TestTargheSegnalate)
#include "tst_targhesegnalate.moc"
