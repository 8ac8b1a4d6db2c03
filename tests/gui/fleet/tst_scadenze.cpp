// The deadlines of fleet vehicles through the real windows: the vehicle's
// dialog (typed and picked dates, the proposed inspection, the refusals),
// what survives a restart, two workstations on one vehicle, the start menu's
// line and the list it opens, and the marks on the available vehicles.
#include "core/fleet/DeadlineReminders.h"
#include "core/fleet/FleetArchive.h"
#include "core/settings/Settings.h"
#include "gui/Startup.h"
#include "gui/fleet/TfrmDisponibili.h"
#include "gui/fleet/TfrmFlotta.h"
#include "gui/fleet/TfrmScadenze.h"
#include "gui/fleet/TfrmScadenzeFlotta.h"
#include "gui/kit/Navigator.h"
#include "gui/kit/TfrmCalendario.h"

#include "PrintedPdf.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {
// The fixed moment every test runs at; relative cases are counted from it, so 14/06/2025 is
// yesterday and 15/07/2025 is exactly 30 days ahead.
const QDateTime Now(QDate(2025, 6, 15), QTime(9, 0));
// The message expected after a save that went through.
const QString Saved = QStringLiteral("Le scadenze del veicolo sono state salvate in archivio.");

// Builds an available vehicle whose fields follow from k; the plate pads k to three digits, so k=1
// gives "AB001CD" and k=3 gives "AB003CD". The registration date stays empty unless given.
VehicleRecord Vehicle(int k, const QString &registration = {})
{
    VehicleRecord v;
    v.Veicolo = QStringLiteral("Autovettura");
    v.Marca = QStringLiteral("Fiat");
    v.Modello = QStringLiteral("Panda %1").arg(k);
    v.Targa = QStringLiteral("AB%1CD").arg(k, 3, 10, QLatin1Char('0'));
    v.Conducente = QStringLiteral("Conducente %1").arg(k);
    v.Immatricolazione = registration;
    v.Disponibile = AvailableYes;
    return v;
}

// A deadline set where only the insurance date is filled; every other deadline keeps its default.
VehicleDeadlines Insurance(const QString &date)
{
    VehicleDeadlines d;
    d.Assicurazione = date;
    return d;
}

QLineEdit *edit(QWidget *window, const char *name)
{
    return control<QLineEdit>(window, name);
}

// A left click on the named child control of window.
void press(QWidget *window, const char *name)
{
    QTest::mouseClick(control<QWidget>(window, name), Qt::LeftButton);
}
} // namespace

// Drives the real fleet windows under a fixed clock; each test starts from a fresh program built
// in init and torn down in cleanup.
class TestScadenze : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWindows> program;
    // Created before the program and reset after it, so every window built in init sees Now as the
    // current time.
    std::unique_ptr<FixedClock> clock;
    // Points into windows owned by program, so it is cleared before program is reset and refetched
    // after any restart.
    TfrmFlotta *editor = nullptr;
    // Acts on the date picker when a deadlines dialog opens it.
    std::function<void(QDialog *)> picker;

    // The editor's record position label, for example "3" once card 3 is on screen.
    QString position() const { return control<QLabel>(editor, "lblPosizione")->text(); }
    void storeDeadlines(int card, const VehicleDeadlines &d)
    {
        // Writes deadlines straight into the deadline file beside the archive, as another
        // workstation would, passing std::nullopt as the expected prior state; the test fails if
        // the call returns a truthy value.
        QVERIFY(!DeadlineFile::StoreIfUnchanged(FleetArchive::Path(), card, std::nullopt, d));
    }
    // Opens the deadlines of the card on screen; act works on the dialog.
    void openDeadlines(const std::function<void(TfrmScadenze *)> &act)
    {
        // Set by the hook, so a press that opens no deadlines dialog fails the check below.
        bool opened = false;
        program->script.onModal = [&](QDialog *dialog) {
            if (auto *deadlines = qobject_cast<TfrmScadenze *>(dialog)) {
                opened = true;
                // Shown and exposed before act runs, so typed keys and focus checks reach a
                // visible window.
                deadlines->show();
                QVERIFY(QTest::qWaitForWindowExposed(deadlines));
                act(deadlines);
                deadlines->hide();
            } else if (qobject_cast<TfrmCalendario *>(dialog) && picker) {
                picker(dialog);
            }
        };
        press(editor, "cmdScadenze");
        // The hook captures opened and act by reference, so it is cleared before they go out of
        // scope and cannot catch a later modal.
        program->script.onModal = nullptr;
        QVERIFY(opened);
    }

private slots:
    // Italian setup done once, before any test runs.
    void initTestCase() { SetUpItalian(*qApp); }

    void init()
    {
        // The clock comes first so the windows made next read Now.
        clock = std::make_unique<FixedClock>(Now);
        program = std::make_unique<ProgramWindows>();
        editor = program->showFleet();
    }

    void cleanup()
    {
        editor = nullptr;
        program.reset();
        clock.reset();
    }

    // Typed and picked dates, the usual message for a date that does not
    // exist, the proposal accepted; all of it read back after a restart.
    void deadlinesSavedOnACardSurviveARestart()
    {
        // With no card on screen the deadlines button must show a message and open no dialog.
        bool shown = false;
        program->script.onModal = [&](QDialog *) { shown = true; };
        press(editor, "cmdScadenze");
        QVERIFY(!shown);
        QCOMPARE(program->script.lastMessage(), DeadlinesOfNewCardText);

        // A registration of 10/06/2021 with the clock at 15/06/2025 must lead the dialog to
        // propose 30/06/2025 for the inspection.
        FleetArchive::AppendCard(Vehicle(1, QStringLiteral("10/06/2021")));
        press(editor, "cmdPrimo");
        openDeadlines([&](TfrmScadenze *dialog) {
            QVERIFY(dialog->InspectionProposed());
            QCOMPARE(edit(dialog, "txtRevisione")->text(), QStringLiteral("30/06/2025"));
            QVERIFY(control<QLabel>(dialog, "lblRevisioneProposta")->isVisibleTo(dialog));
            QCOMPARE(control<QLabel>(dialog, "lblVeicolo")->text(), QStringLiteral("Fiat Panda 1 - Targa: AB001CD"));

            QTest::keyClicks(edit(dialog, "txtAssicurazione"), "31/12/2025");
            // 31/04/2026 does not exist because April has 30 days, so the save is refused, focus
            // goes back to the bollo field and no deadline file is written.
            QTest::keyClicks(edit(dialog, "txtBollo"), "31/04/2026");
            press(dialog, "btnSalva");
            QCOMPARE(program->script.lastMessage(),
                     QStringLiteral("Attenzione: la data del bollo 31/04/2026 non esiste.\n\r\n\rPer poter salvare le "
                                    "scadenze è necessario indicare una data valida nel formato gg/mm/aaaa."));
            // Polled rather than compared once, since the focus change can land only after the
            // event loop has run.
            QTRY_COMPARE(QApplication::focusWidget(), edit(dialog, "txtBollo"));
            QVERIFY(!QFile::exists(DeadlineFile::PathFor(FleetArchive::Path())));
            // Cleared so the next save is not refused again; the restart checks then expect an
            // empty bollo.
            edit(dialog, "txtBollo")->clear();

            // The date picker fills the service date.
            picker = [](QDialog *calendar) {
                // Picking 1 September 2025 must come back into the service field as "01/09/2025".
                control<QCalendarWidget>(calendar, "calAppuntamenti")->setSelectedDate(QDate(2025, 9, 1));
                press(calendar, "btnImportaData");
            };
            press(dialog, "cmdCalTagliando");
            QCOMPARE(edit(dialog, "txtTagliando")->text(), QStringLiteral("01/09/2025"));
            edit(dialog, "txtAltraDescrizione")->setText(QStringLiteral("Estintore"));
            edit(dialog, "txtAltraData")->setText(QStringLiteral("01/03/2026"));
            // Accepting the proposal here keeps the save from asking about it; the next test
            // covers the question itself.
            press(dialog, "btnAccettaRevisione");
            QVERIFY(!dialog->InspectionProposed());
            press(dialog, "btnSalva");
            QCOMPARE(program->script.lastMessage(), Saved);
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
        });

        // A restart: every window made again on the same program folder.
        DestroyWindows();
        // The old editor was destroyed with the windows, so the new one is fetched before anything
        // is pressed.
        CreateWindows();
        editor = program->showFleet();
        press(editor, "cmdPrimo");
        openDeadlines([&](TfrmScadenze *dialog) {
            QVERIFY(!dialog->InspectionProposed());
            QCOMPARE(edit(dialog, "txtAssicurazione")->text(), QStringLiteral("31/12/2025"));
            // The accepted proposal was stored as an ordinary deadline, so it reloads without
            // being proposed again.
            QCOMPARE(edit(dialog, "txtRevisione")->text(), QStringLiteral("30/06/2025"));
            QCOMPARE(edit(dialog, "txtBollo")->text(), QString());
            QCOMPARE(edit(dialog, "txtTagliando")->text(), QStringLiteral("01/09/2025"));
            QCOMPARE(edit(dialog, "txtAltraDescrizione")->text(), QStringLiteral("Estintore"));
            QCOMPARE(edit(dialog, "txtAltraData")->text(), QStringLiteral("01/03/2026"));
        });
    }

    // Salva or Chiudi with the proposal neither accepted nor changed asks
    // whether to accept it: Sì stores it with the rest of the screen; No
    // stores nothing of it (and Chiudi nothing at all).
    void anUnacceptedProposalIsAskedAbout_data()
    {
        // Four rows: each of the two buttons with each answer to the question.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("accept");
        QTest::newRow("Salva, No") << "btnSalva" << false;
        QTest::newRow("Salva, Sì") << "btnSalva" << true;
        QTest::newRow("Chiudi, No") << "btnChiudi" << false;
        QTest::newRow("Chiudi, Sì") << "btnChiudi" << true;
    }
    void anUnacceptedProposalIsAskedAbout()
    {
        QFETCH(QString, button);
        QFETCH(bool, accept);
        // A month/year registration with no day must still produce a proposal.
        FleetArchive::AppendCard(Vehicle(1, QStringLiteral("06/2021")));
        press(editor, "cmdPrimo");
        QString proposal;
        openDeadlines([&](TfrmScadenze *dialog) {
            QVERIFY(dialog->InspectionProposed());
            proposal = edit(dialog, "txtRevisione")->text();
            edit(dialog, "txtAssicurazione")->setText(QStringLiteral("31/12/2025"));
            // The answer is queued before the press, because the question is modal and takes its
            // reply from the queue.
            program->script.answers << (accept ? QMessageBox::Yes : QMessageBox::No);
            press(dialog, qPrintable(button));
            // Index 0 is the first message, so the question must come before anything the save
            // shows.
            QCOMPARE(program->script.messages.value(0).kind, MessageKind::Question);
            QCOMPARE(program->script.messages.value(0).text,
                     QStringLiteral("La data di revisione proposta %1 non è stata accettata.\n\r\n\r"
                                    "Accettarla come scadenza della revisione?")
                         .arg(proposal));
            // Only Chiudi answered No rejects the dialog; the other three rows end with Accepted.
            QCOMPARE(dialog->result(), int(accept || button == "btnSalva" ? QDialog::Accepted : QDialog::Rejected));
        });
        const VehicleDeadlines stored = DeadlineFile::Read(FleetArchive::Path(), 1).deadlines;
        // The proposal reaches the file only when accepted; with No the inspection stays empty.
        QCOMPARE(stored.Revisione, accept ? proposal : QString());
        // The typed insurance is stored by Salva with either answer and by Chiudi only with Sì;
        // Chiudi with No stores nothing.
        QCOMPARE(stored.Assicurazione, accept || button == "btnSalva" ? QStringLiteral("31/12/2025") : QString());
    }

    // Another workstation saves the same vehicle's deadlines while the
    // dialog is open: the save asks, as for cards; No shows theirs, Yes
    // writes over them.
    void twoWorkstationsOnOneVehicleGetTheOverwriteQuestion_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("keep theirs") << false;
        QTest::newRow("write mine") << true;
    }
    void twoWorkstationsOnOneVehicleGetTheOverwriteQuestion()
    {
        QFETCH(bool, overwrite);
        FleetArchive::AppendCard(Vehicle(1));
        storeDeadlines(1, Insurance(QStringLiteral("31/12/2025")));
        press(editor, "cmdPrimo");
        openDeadlines([&](TfrmScadenze *dialog) {
            QCOMPARE(edit(dialog, "txtAssicurazione")->text(), QStringLiteral("31/12/2025"));
            // The file changes under the open dialog, which still shows 31/12/2025.
            storeDeadlines(1, Insurance(QStringLiteral("31/01/2026"))); // the other workstation
            edit(dialog, "txtBollo")->setText(QStringLiteral("28/02/2026"));
            // Assigned rather than appended, so only this one answer is queued.
            program->script.answers = {overwrite ? QMessageBox::Yes : QMessageBox::No};
            press(dialog, "btnSalva");
            // Without overwrite the conflict question is the last message; with Yes one more
            // message follows it, so it is second to last.
            QCOMPARE(program->script.messages.value(program->script.messages.size() - (overwrite ? 2 : 1)).text,
                     CardChangedElsewhereText);
            if (!overwrite) {
                // No rejects the dialog and reloads it with the other workstation's data, dropping
                // the bollo typed here.
                QCOMPARE(dialog->result(), int(QDialog::Rejected));
                QCOMPARE(edit(dialog, "txtAssicurazione")->text(), QStringLiteral("31/01/2026"));
                QCOMPARE(edit(dialog, "txtBollo")->text(), QString());
            }
        });
        const VehicleDeadlines stored = DeadlineFile::Read(FleetArchive::Path(), 1).deadlines;
        // Yes writes the whole screen, insurance 31/12/2025 and bollo 28/02/2026, over the other
        // workstation's 31/01/2026.
        QCOMPARE(stored.Assicurazione, overwrite ? QStringLiteral("31/12/2025") : QStringLiteral("31/01/2026"));
        QCOMPARE(stored.Bollo, overwrite ? QStringLiteral("28/02/2026") : QString());
    }

    // The line counts what is expired and what falls due within the notice;
    // it opens the list, whose double-click opens the vehicle's card.
    void theStartMenuLineCountsAndOpensTheList()
    {
        QWidget *menu = Navigator::Screen(ScreenId::StartMenu);
        auto *line = control<QLabel>(menu, "lblScadenze");
        // Moving from the editor to the menu shows it; with no deadlines stored the line stays
        // hidden.
        HandOver(editor, menu);
        QVERIFY(!line->isVisible());

        for (int k = 1; k <= 3; ++k)
            FleetArchive::AppendCard(Vehicle(k));
        // With a 30-day notice from 15/06/2025, 14/06 is expired, 15/07 is due and 16/07 is
        // outside the notice.
        VehicleDeadlines first = Insurance(QStringLiteral("14/06/2025")); // expired yesterday
        first.Revisione = QStringLiteral("15/07/2025");                   // the notice's last day
        first.Bollo = QStringLiteral("16/07/2025");                       // one day beyond it
        storeDeadlines(1, first);
        // Due today counts as due within the notice, not as expired, which makes the two due
        // deadlines.
        storeDeadlines(3, Insurance(QStringLiteral("15/06/2025"))); // due today
        // Leaving and reshowing the menu makes it count the deadlines again.
        const auto backToMenu = [&] {
            HandOver(menu, editor);
            HandOver(editor, menu);
        };
        backToMenu();
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QStringLiteral("Scadenze automezzi: 1 scaduta, 2 entro 30 giorni."));
        // The notice comes from the settings, read again each time the menu shows.
        program->dir.write(Settings::FileName, "[Impostazioni]\nPreavvisoScadenzeGiorni=10\n");
        backToMenu();
        // With 10 days the 15/07 inspection falls outside the notice, leaving only today's
        // insurance as due.
        QCOMPARE(line->text(), QStringLiteral("Scadenze automezzi: 1 scaduta, 1 entro 10 giorni."));
        // Removing the settings file brings back the 30-day notice for the list checks that
        // follow.
        QFile::remove(program->dir.path(Settings::FileName));
        backToMenu();

        // Captures what the print button produces into scadenze.pdf in the program folder, so its
        // text can be searched.
        PrintedPdf printed(program->script, program->dir.path(QStringLiteral("scadenze.pdf")));
        QStringList texts;
        program->script.onModal = [&](QDialog *dialog) {
            auto *list = qobject_cast<TfrmScadenzeFlotta *>(dialog);
            QVERIFY(list);
            dialog->show();
            QCOMPARE(dialog->windowTitle(), QStringLiteral(" Scadenze automezzi"));
            auto *lines = control<QListView>(dialog, "lstRecords");
            texts = LinesOf(lines);
            // The expired line is drawn crimson; the line due today carries no foreground colour
            // at all.
            QCOMPARE(lines->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(),
                     QColor(QStringLiteral("crimson")));
            QVERIFY(!lines->model()->index(1, 0).data(Qt::ForegroundRole).isValid());
            press(dialog, "btnStampa");
            // Queues Yes then No for the questions the export asks.
            program->script.answers = {QMessageBox::Yes, QMessageBox::No};
            press(dialog, "btnEsporta");
            // The second line is card 3's insurance due today; double-clicking it must open that
            // card in the editor.
            DoubleClickLine(lines, 1);
            dialog->hide();
        };
        QTest::mouseClick(line, Qt::LeftButton);
        program->script.onModal = nullptr;

        // Three lines, ordered by date: 14/06, 15/06 and 15/07; the 16/07 bollo lies outside the
        // notice and is left out.
        QCOMPARE(texts.size(), 3);
        QVERIFY(texts.at(0).startsWith(QStringLiteral("14/06/2025  scaduta da 1 giorno")));
        QVERIFY(texts.at(1).startsWith(QStringLiteral("15/06/2025  oggi")));
        QVERIFY(texts.at(1).contains(QStringLiteral("Fiat Panda 3")));
        QVERIFY(texts.at(2).contains(QStringLiteral("Revisione")));
        QVERIFY(printed.text().contains(QStringLiteral("Scadenze automezzi")));
        QVERIFY(printed.text().contains(QStringLiteral("AB003CD")));
        // The export file is read from the program folder by its fixed name.
        const QByteArray sheet = program->dir.bytes(DeadlinesExportFileName);
        QVERIFY(sheet.contains("scaduta da 1 giorno"));
        QVERIFY(sheet.contains("AB001CD"));

        // The double-click on the second line opened card 3 in the editor.
        QVERIFY(editor->isVisible());
        QVERIFY(!menu->isVisible());
        // Card 3 is now on screen, and its plate confirms it is the right vehicle.
        QCOMPARE(position(), QStringLiteral("3"));
        QCOMPARE(edit(editor, "txtTarga")->text(), QStringLiteral("AB003CD"));
    }

    // An available vehicle with an expired insurance keeps its line, marked
    // and drawn in crimson; the others are as before.
    void anExpiredInsuranceMarksTheAvailableList()
    {
        FleetArchive::AppendCard(Vehicle(1));
        FleetArchive::AppendCard(Vehicle(2));
        // Only card 1's insurance is expired; card 2's falls due today and must not be marked.
        storeDeadlines(1, Insurance(QStringLiteral("14/06/2025")));
        storeDeadlines(2, Insurance(QStringLiteral("15/06/2025")));
        QStringList texts;
        QList<bool> crimson;
        program->script.onModal = [&](QDialog *dialog) {
            QVERIFY(qobject_cast<TfrmDisponibili *>(dialog));
            dialog->show();
            auto *lines = control<QListView>(dialog, "lstRecords");
            texts = LinesOf(lines);
            for (int r = 0; r < texts.size(); ++r)
                crimson << lines->model()->index(r, 0).data(Qt::ForegroundRole).isValid();
            dialog->hide();
        };
        press(editor, "cmdDisponibili");
        QCOMPARE(texts.size(), 2);
        QVERIFY(texts.at(0).contains(QStringLiteral("  ASSICURAZIONE SCADUTA  ")));
        QVERIFY(!texts.at(1).contains(QStringLiteral("SCADUTA")));
        // Only the first line, card 1, is coloured.
        QCOMPARE(crimson, (QList<bool>{true, false}));
    }
};

// Builds the application and runs every private slot, with init and cleanup around each test.
QTEST_MAIN(TestScadenze)
#include "tst_scadenze.moc"
