/*
 * These tests cover the date picker that a date field of the 2021 register card editor opens. Each
 * test starts with a fixed clock at 23:59 on 5 March 2021 and fresh program windows, so "today" is
 * the same in every run. Most tests set the script's onModal hook, press a key on a date field to
 * open the picker, and act on the picker inside the hook. Afterwards they check which field took
 * the date. The clock is created before the windows, so anything those windows read at startup
 * already sees the fixed time.
 */
#include "gui/kit/Dialogs.h"
#include "gui/kit/Navigator.h"
#include "gui/Startup.h"
#include "gui/kit/TfrmCalendario.h"
#include "gui/register/TfrmRegistro.h"

#include "TestSupport.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

class TestCalendario : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWindows> program;
    // Pins the current time, so the picker's default day is 05/03/2021 in every run.
    std::unique_ptr<FixedClock> clock;
    TfrmRegistro *editor = nullptr;

    // Looks up a line edit of the editor by object name, so the editor must already be shown.
    QLineEdit *field(const char *name) const { return editor->findChild<QLineEdit *>(name); }

private slots:
    void initTestCase() { SetUpItalian(*qApp); }

    void init()
    {
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2021, 3, 5), QTime(23, 59)));
        program = std::make_unique<ProgramWindows>();
        editor = program->showRegister("2021");
        QVERIFY(editor->isVisible());
    }

    void cleanup()
    {
        // The pointer is cleared before the windows it points into are destroyed, so no test can
        // reach a deleted editor.
        editor = nullptr;
        clock.reset();
        program.reset();
    }

    void opensOnTodayCentredOnTheEditor()
    {
        // Built directly rather than through a date field, so no script hook runs and the dialog
        // can be inspected as it stands.
        TfrmCalendario picker(editor, {});
        QCOMPARE(picker.windowTitle(), QStringLiteral(" Importazione data"));
        QCOMPARE(picker.findChild<QLabel *>("lblCampo001")->text(), QStringLiteral("Importare una data:"));
        QCOMPARE(picker.findChild<QPushButton *>("btnImportaData")->text(), QStringLiteral("Importa"));
        QCOMPARE(picker.findChild<QPushButton *>("btnAnnulla")->text(), QStringLiteral("Annulla"));
        auto *calendar = picker.findChild<QCalendarWidget *>("calAppuntamenti");
        QCOMPARE(calendar->selectedDate(), QDate(2021, 3, 5));
        QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
        QCOMPARE(calendar->locale().language(), QLocale::Italian);
        QVERIFY(!(picker.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
        QCOMPARE(picker.minimumSize(), picker.maximumSize());

        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        // Allows up to 2 pixels between the two centres, measured as x plus y, to absorb the
        // rounding of odd sizes.
        const QPoint offset = picker.frameGeometry().center() - editor->frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    // The picker opened from a date field of the card hands the day back to
    // that field only.
    void importa_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QDate>("pick");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("exit");
        // Untouched calendar: today, 05/03/2021, replaces entry and exit stays empty. Day picked:
        // 09/01/2021 fills exit, and entry keeps 28/02/2021. Annulla: both fields stay as set.
        QTest::newRow("entry, calendar untouched") << "txtDataEnt" << QDate() << "btnImportaData"
                                                   << "05/03/2021"
                                                   << "";
        QTest::newRow("exit, day picked") << "txtDataUsc" << QDate(2021, 1, 9) << "btnImportaData"
                                          << "28/02/2021"
                                          << "09/01/2021";
        QTest::newRow("Annulla") << "txtDataUsc" << QDate(2021, 1, 9) << "btnAnnulla"
                                 << "28/02/2021"
                                 << "";
    }

    void importa()
    {
        QFETCH(QString, from);
        QFETCH(QDate, pick);
        QFETCH(QString, button);
        QFETCH(QString, entry);
        QFETCH(QString, exit);
        // Known starting values, so a date written into the wrong field, or into both, shows up.
        field("txtDataEnt")->setText("28/02/2021");
        field("txtDataUsc")->clear();
        bool closed = false;
        program->script.onModal = [&](QDialog *picker) {
            if (pick.isValid())
                picker->findChild<QCalendarWidget *>("calAppuntamenti")->setSelectedDate(pick);
            picker->show();
            QVERIFY(QTest::qWaitForWindowExposed(picker));
            QTest::mouseClick(picker->findChild<QPushButton *>(button), Qt::LeftButton);
            // Visibility is captured inside the hook, while the picker surely still exists.
            closed = !picker->isVisible();
        };
        field(qPrintable(from))->setFocus();
        // The key opens the picker instead of being typed. Because the entry value must equal
        // "28/02/2021" with no "a" added, the comparisons also prove that the key was swallowed.
        QTest::keyClick(field(qPrintable(from)), Qt::Key_A);
        QVERIFY(closed);
        QCOMPARE(field("txtDataEnt")->text(), entry);
        QCOMPARE(field("txtDataUsc")->text(), exit);
        QCOMPARE(program->script.messages.size(), 0);
    }

    // Opened from the exit date as the operator does: a key on the field.
    void enterOrDoubleClickOnADayImportsIt_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("Enter") << false;
        QTest::newRow("double-click") << true;
    }
    void enterOrDoubleClickOnADayImportsIt()
    {
        QFETCH(bool, doubleClick);
        bool closed = false;
        program->script.onModal = [&](QDialog *dialog) {
            dialog->show();
            auto *calendar = dialog->findChild<QCalendarWidget *>("calAppuntamenti");
            calendar->setSelectedDate(QDate(2021, 2, 14));
            // The calendar's day grid is its item view. The test relies on the view's current
            // index following the selected date.
            auto *view = calendar->findChild<QAbstractItemView *>();
            if (doubleClick) {
                const QModelIndex day = view->currentIndex();
                const QPoint at = view->visualRect(day).center();
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            } else {
                view->setFocus();
                QTest::keyClick(view, Qt::Key_Return);
            }
            // The picker must also be Accepted, so a close that rejects it would not count as an
            // import.
            closed = !dialog->isVisible() && dialog->result() == QDialog::Accepted;
        };
        field("txtDataUsc")->setFocus();
        QTest::keyClick(field("txtDataUsc"), Qt::Key_A);
        QVERIFY(closed);
        // 14 February 2021, set inside the hook, is written as dd/MM/yyyy.
        QCOMPARE(field("txtDataUsc")->text(), QStringLiteral("14/02/2021"));
    }
};

QTEST_MAIN(TestCalendario)
#include "tst_calendario.moc"
