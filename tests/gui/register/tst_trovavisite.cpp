/*
 * Tests the visit search window, both opened from the register editor and built directly on an
 * archive. init writes a four-card archive for the year and shows the register on it. search()
 * installs a modal hook on the program's scripted dialogs and then clicks the editor's find
 * button. When the search window opens, the hook fills the criteria, presses Cerca, runs the
 * test's checks and closes the window if they left it open. The cases cover listing every card,
 * combined criteria, picking a line by double click, an empty result, an unreadable archive, Enter
 * navigation and a pick callback.
 */
#include "gui/register/TfrmRegistro.h"
#include "gui/register/TfrmTrovaVisite.h"
#include "gui/kit/CardList.h"
#include "core/register/VisitRecord.h"

#include "PrintedPdf.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {
// Builds one card with a fixed entry time and driver. The exit time is set only when an exit date
// is given, so an empty out leaves both exit fields empty.
VisitRecord Card(const QString &vehicle, const QString &plate, const QString &in, const QString &out)
{
    VisitRecord c;
    c.DataEnt = in;
    c.OraEnt = QStringLiteral("08:15");
    c.Veicolo = vehicle;
    c.Targa = plate;
    c.Conduttore = QStringLiteral("Mario Rossi");
    c.DataUsc = out;
    c.OraUsc = out.isEmpty() ? QString() : QStringLiteral("17:40");
    return c;
}

// Serialised cards are concatenated in order, so a card's number is its position: 1 to 4. Cards 2
// and 4 are byte-identical, so a search finding both lists two equal lines, and only the line's
// position tells which card it stands for.
QByteArray Archive()
{
    return Card("Iveco Daily", "AA111AA", "10/12/2026", {}).toBytes()           // 1
        + Card("Fiat Ducato", "BB222BB", "09/12/2026", "10/12/2026").toBytes()  // 2
        + Card("Ford Transit", "CC333CC", "01/05/2026", "01/05/2026").toBytes() // 3
        + Card("Fiat Ducato", "BB222BB", "09/12/2026", "10/12/2026").toBytes(); // 4, the same line as 2
}
} // namespace

class TestTrovaVisite : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWindows> program;
    // Set anew by init before every test to the register window shown on the year's archive.
    TfrmRegistro *editor = nullptr;

    // Opens the search from the editor, types the criteria (field -> text),
    // presses Cerca, then hands the window to act.
    void search(const QList<QPair<QString, QString>> &criteria, const std::function<void(QDialog *)> &act)
    {
        // Records that the hook ran. Without it, a find button that opened nothing would skip
        // every check in act and still pass.
        bool opened = false;
        // The hook must be in place before the click, because the window is shown modally from
        // inside that click. The references it captures stay valid because the modal run ends
        // before search returns.
        program->script.onModal = [&](QDialog *dialog) {
            opened = true;
            dialog->show();
            // A failing QVERIFY returns only from this lambda: the rest of the hook is skipped,
            // but the test is still marked failed.
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            // Each pair names a field by its suffix, so "Veicolo" fills the line edit txtVeicolo.
            for (const auto &[field, text] : criteria)
                control<QLineEdit>(dialog, qPrintable("txt" + field))->setText(text);
            QTest::mouseClick(control(dialog, "btnCerca"), Qt::LeftButton);
            act(dialog);
            // Closes the window only if act did not already close it, for instance by a double
            // click, so the modal run always ends.
            if (dialog->isVisible())
                dialog->reject();
        };
        QTest::mouseClick(control(editor, "btnTrova"), Qt::LeftButton);
        QVERIFY(opened);
    }

private slots:
    // Every test gets a fresh program folder holding the four-card archive and the register opened
    // on it.
    void init()
    {
        program = std::make_unique<ProgramWindows>();
        program->dir.write("2026.vis", Archive());
        editor = program->showRegister("2026");
    }
    void cleanup() { program.reset(); }

    // With no criterion, the results panel replaces the start panel and all four cards are listed.
    // The count label reads 0 here, while two matches under criteria make it 2, and focus lands in
    // txtTrova.
    void noCriterionListsEveryCard()
    {
        search({}, [](QDialog *dialog) {
            QVERIFY(control(dialog, "panContainer")->isVisible());
            QVERIFY(!control(dialog, "panAvvio")->isVisible());
            QCOMPARE(LinesOf(control<QListView>(dialog, "lstRecords")).size(), 4);
            QCOMPARE(control<QLabel>(dialog, "lblTrovate")->text(),
                     QStringLiteral("Il presente riepilogo contiene 4 schede."));
            QCOMPARE(control<QLabel>(dialog, "lblConta")->text(), QStringLiteral("0"));
            QCOMPARE(QApplication::focusWidget(), control(dialog, "txtTrova"));
        });
    }

    // Criteria are combined. "FIAT" matches only cards 2 and 4 whatever the case, and "12/2026" is
    // part of their exit date but not of card 3's, while card 1 has no exit. The blank Note
    // criterion must be ignored, or no card would match.
    void criteriaJoinedAndDoubleClickLoadsThatLinesCard()
    {
        search({{"Veicolo", "FIAT"}, {"DataUsc", "12/2026"}, {"Note", "  "}}, [](QDialog *dialog) {
            auto *list = control<QListView>(dialog, "lstRecords");
            const QStringList lines = LinesOf(list);
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines.at(0), lines.at(1));
            // The vehicle text is padded to a fixed width before "Targa:", so the columns line up.
            QVERIFY(lines.at(0).startsWith("Fiat Ducato                   Targa: BB222BB       Entrata: 09/12/2026"));
            QCOMPARE(control<QLabel>(dialog, "lblConta")->text(), QStringLiteral("2"));
            // Row 1 is the second of the two equal lines, that is card 4. The editor then showing
            // position 4 rather than 2 proves the pick follows the line, not the first equal card.
            const QPoint at = list->visualRect(list->model()->index(1, 0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            QVERIFY(!dialog->isVisible());
        });
        QCOMPARE(control<QLabel>(editor, "lblPosizione")->text(), QStringLiteral("4"));
        QCOMPARE(control<QLineEdit>(editor, "txtVeicolo")->text(), QStringLiteral("Fiat Ducato"));
    }

    void nothingFoundShowsAnEmptyListAndPrintsItsTitle()
    {
        // Printing is captured into a PDF in the program folder before the search runs, so
        // btnStampa writes there.
        PrintedPdf pdf(program->script, program->dir.path("ricerca.pdf"));
        // No plate contains "ZZ", yet the printout of the empty list must still carry its title.
        search({{"Targa", "ZZ"}}, [](QDialog *dialog) {
            QVERIFY(control(dialog, "panContainer")->isVisible());
            QCOMPARE(control<QLabel>(dialog, "lblTrovate")->text(),
                     QStringLiteral("Il presente riepilogo contiene 0 schede."));
            QTest::mouseClick(control(dialog, "btnStampa"), Qt::LeftButton);
        });
        QVERIFY(pdf.text().contains("Riepilogo ingressi e uscite veicoli"));
    }

    void unreadableArchiveKeepsTheCriteria()
    {
        // A directory with the archive's name makes reading fail. The window then stays on the
        // criteria panel with the waiting label, keeps the typed plate, and exactly one plain
        // message with the archive error text is shown.
        QFile::remove(program->dir.path("2026.vis"));
        QDir(program->dir.folder()).mkdir("2026.vis");
        search({{"Targa", "AA"}}, [](QDialog *dialog) {
            QVERIFY(control(dialog, "panAvvio")->isVisible());
            QVERIFY(control(dialog, "lblAttendere")->isVisible());
            QCOMPARE(control<QLineEdit>(dialog, "txtTarga")->text(), QStringLiteral("AA"));
        });
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages.last().kind, MessageKind::Plain);
        QCOMPARE(program->script.lastMessage(), ArchiveErrorText);
    }

    void enterMovesThroughTheCriteriaWithTheirHighlight()
    {
        // Built directly with an empty callback, the window opens with the first criterion
        // focused.
        TfrmTrovaVisite window(editor, YearArchive::At(program->dir.path("2026.vis")), {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(QApplication::focusWidget(), control(&window, "txtDataEnt"));
        // The progress of a long search shows on the criteria panel, the one on screen meanwhile.
        QCOMPARE(control(&window, "prgAvanzamento")->parentWidget(), control(&window, "panAvvio"));
        QStringList visited;
        // Ten Enter presses visit the ten criteria in order, and the tenth, pressed in txtNote,
        // wraps focus back to txtDataEnt.
        for (int i = 0; i < 10; ++i) {
            QWidget *focused = QApplication::focusWidget();
            // mid(3) drops the "txt" prefix, so the highlight checked for txtDataEnt is
            // effDataEnt.
            QVERIFY(control(&window, qPrintable("eff" + focused->objectName().mid(3)))->isVisible());
            visited << focused->objectName();
            QTest::keyClick(focused, Qt::Key_Return);
        }
        QCOMPARE(visited,
                 (QStringList{"txtDataEnt", "txtDataUsc", "txtVeicolo", "txtTarga", "txtConduttore", "txtFoglio",
                              "txtPersone", "txtMerce", "txtLuogo", "txtNote"}));
        QCOMPARE(QApplication::focusWidget(), control(&window, "txtDataEnt"));
    }

    // The search reads the archive it is given and hands the card of the
    // double-clicked line to its opener's callback alone: no window is
    // written into.
    void pickHandsTheCardToTheCallback()
    {
        // A second archive, for another year, holds different cards than the register's, which
        // shows the window searches the archive it was given.
        program->dir.write("2025.vis",
                           Card("Ford Transit", "CC333CC", "01/05/2025", {}).toBytes()
                               + Card("Iveco Daily", "AA111AA", "02/05/2025", {}).toBytes());
        QList<int> chosen;
        TfrmTrovaVisite window(editor, YearArchive::At(program->dir.path("2025.vis")),
                               [&](int card) { chosen << card; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(control(&window, "btnCerca"), Qt::LeftButton);
        auto *list = control<QListView>(&window, "lstRecords");
        QCOMPARE(LinesOf(list).size(), 2);
        DoubleClickLine(list, 1);
        QVERIFY(!window.isVisible());
        QCOMPARE(chosen, QList<int>{2});
        // The editor's position label stays empty: the callback alone received the pick and
        // nothing was loaded into the editor.
        QCOMPARE(control<QLabel>(editor, "lblPosizione")->text(), QString());
    }
};

// QTEST_MAIN runs every private slot with init and cleanup around each. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTrovaVisite)
#include "tst_trovavisite.moc"
