// The year menu between the start menu and the register: the proposed year,
// the four-character rule, the digits-only year field and where closing leads.
#include "core/register/YearAnonymisation.h"
#include "core/register/YearArchive.h"
#include "core/settings/Settings.h"
#include "gui/kit/Dialogs.h"
#include "gui/help/HelpTopics.h"
#include "gui/kit/Navigator.h"
#include "gui/Startup.h"
#include "gui/access/TfrmAvvio.h"
#include "gui/register/TfrmMenuRegistro.h"
#include "gui/register/TfrmRegistro.h"

#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

namespace {
// The warning expected whenever the year is refused for not having four digits.
const QString FourDigits = QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");

// A fixed moment inside the given year. It is handed to FixedClock so the year the menu proposes
// is known to the test.
QDateTime at(int year)
{
    return QDateTime(QDate(year, 3, 5), QTime(10, 15));
}
} // namespace

class TestYearMenu : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWindows> program;
    // Kept for the whole test so every read of the clock sees the same moment.
    // everyShowingStartsAfresh swaps it to move the year.
    std::unique_ptr<FixedClock> clock;

    // Looked up through Navigator on each call. qobject_cast gives null if the screen registered
    // there is of another type.
    TfrmMenuRegistro *menu() { return qobject_cast<TfrmMenuRegistro *>(Navigator::Screen(ScreenId::YearMenu)); }
    QLineEdit *year() { return control<QLineEdit>(menu(), "txtAnnoFatture"); }

    // The start menu's register picture does this.
    void openMenu()
    {
        // Hands over from the start menu, as the register picture does, so the menu is shown the
        // same way a user reaches it.
        HandOver(Navigator::Screen(ScreenId::StartMenu), menu());
        // Let the hidden screens give up the activation first.
        QCoreApplication::processEvents();
        // The menu is activated and waited for, so the focus checks that follow see the year field
        // focused rather than a stale widget.
        menu()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(menu()));
    }

    void apri() { QTest::mouseClick(control<QPushButton>(menu(), "btnApriFatture"), Qt::LeftButton); }

private slots:
    void initTestCase() { SetUpItalian(*qApp); }

    void init()
    {
        // The clock is in place before the windows are built and the menu shown, so the menu
        // proposes 2021.
        clock = std::make_unique<FixedClock>(at(2021));
        program = std::make_unique<ProgramWindows>();
        Navigator::Screen(ScreenId::StartMenu)->show();
        openMenu();
    }

    void cleanup()
    {
        clock.reset();
        program.reset();
    }

    // "Dati personali" lists the years; only an ended year whose keeping
    // period has passed is anonymised, after a question naming it.
    void personalDataOfOldYears()
    {
        // Keeping period of 12 months, with the clock in March 2021. 2019 ended and its period ran
        // out at the end of 2020, so it may be anonymised. 2020 must be kept through the end of
        // 2021, and 2021 has not ended.
        Settings::Store({{QString::fromLatin1(Settings::PersonalDataMonths), 12}});
        // One card per year, with the plate TG plus the year, so the byte checks at the end can
        // look for it in each file.
        for (const int y : {2019, 2020, 2021}) {
            VisitRecord card;
            card.DataEnt = QStringLiteral("10/01/%1").arg(y);
            card.Targa = QStringLiteral("TG%1").arg(y);
            YearArchive::At(program->dir.path(QStringLiteral("%1.vis").arg(y))).Append(card);
        }
        QStringList rows;
        // The warning, then the question, answered Sì (Enter would say No).
        program->script.answers = {QMessageBox::Ok, QMessageBox::Yes};
        program->script.onModal = [&](QDialog *dialog) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            auto *grid = control<QTableWidget>(dialog, "grdAnni");
            const auto readRows = [&] {
                rows.clear();
                for (int r = 0; r < grid->rowCount(); ++r)
                    rows << grid->item(r, 0)->text() + '|' + grid->item(r, 1)->text() + '|' + grid->item(r, 2)->text();
            };
            // The first reading is overwritten by the second at the end, so the comparison below
            // sees the grid after both attempts.
            readRows();
            // Row 1 (2020) is tried first and refused with a warning. Row 0 (2019) then raises the
            // question and is anonymised.
            grid->selectRow(1);
            QTest::mouseClick(control<QPushButton>(dialog, "btnAnonimizza"), Qt::LeftButton);
            grid->selectRow(0);
            QTest::mouseClick(control<QPushButton>(dialog, "btnAnonimizza"), Qt::LeftButton);
            readRows();
        };
        QTest::mouseClick(control<QPushButton>(menu(), "btnDatiPersonali"), Qt::LeftButton);
        // Each row is year, number of cards and state, joined by '|'.
        QCOMPARE(rows,
                 (QStringList{"2019|1|Anonimizzati il 05/03/2021",
                              "2020|1|Presenti: I dati personali dell'anno 2020 vanno conservati fino al 31/12/2021.",
                              "2021|1|Presenti: L'anno 2021 non è ancora concluso."}));
        const QList<ShownMessage> &shown = program->script.messages;
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].text, "Attenzione: I dati personali dell'anno 2020 vanno conservati fino al 31/12/2021.");
        QCOMPARE(shown[1].kind, MessageKind::Question);
        QVERIFY(shown[1].text.startsWith("Anonimizzare l'anno 2019 (1 scheda)?"));
        // No is the default button, so Enter alone never anonymises.
        QCOMPARE(shown[1].defaultButton, QMessageBox::No);
        QCOMPARE(shown[2].text, "I dati personali dell'anno 2019 sono stati cancellati da 1 scheda.");
        // The plate is gone from the 2019 file but still in the 2020 file, so only the confirmed
        // year was touched.
        QVERIFY(!program->dir.bytes("2019.vis").contains("TG2019"));
        QVERIFY(program->dir.bytes("2020.vis").contains("TG2020"));
    }

    void proposesTheCurrentYear()
    {
        // The title begins with a space, and the comparison is exact.
        QCOMPARE(menu()->windowTitle(), QStringLiteral(" Varcanto - Ingressi e Uscite Veicoli"));
        QCOMPARE(year()->text(), QStringLiteral("2021"));
        QCOMPARE(QApplication::focusWidget(), year());
        QVERIFY(!Navigator::Screen(ScreenId::StartMenu)->isVisible());
    }

    // Whatever happened the time before, every showing proposes the year of
    // the clock and leads back to the start menu by default.
    void everyShowingStartsAfresh()
    {
        // An unusual year is used once to open the register. The screen then goes back to the
        // start menu, the clock moves to 2022 and the menu is opened again.
        year()->setText(QStringLiteral("1999"));
        apri();
        QVERIFY(Navigator::Screen(ScreenId::Register)->isVisible());
        HandOver(Navigator::Screen(ScreenId::Register), Navigator::Screen(ScreenId::StartMenu));

        // The old clock is destroyed before the new one is made, so only one is alive at a time.
        clock.reset();
        clock = std::make_unique<FixedClock>(at(2022));
        openMenu();
        // The proposal follows the new clock, not the 1999 typed before, and closing still leads
        // to the start menu rather than the register just used.
        QCOMPARE(year()->text(), QStringLiteral("2022"));
        QCOMPARE(QApplication::focusWidget(), year());
        menu()->close();
        QVERIFY(Navigator::Screen(ScreenId::StartMenu)->isVisible());
        QVERIFY(!Navigator::Screen(ScreenId::Register)->isVisible());
    }

    void refusedYear_data()
    {
        // Both rows must give the same four-digit warning.
        QTest::addColumn<QString>("typed");
        QTest::newRow("three digits") << "202";
        QTest::newRow("empty") << "";
    }
    void refusedYear()
    {
        QFETCH(QString, typed);
        year()->clear();
        QTest::keyClicks(year(), typed);
        // Focus is moved to the button before the click, so the check below shows that the refusal
        // itself puts focus back in the year field.
        control<QPushButton>(menu(), "btnApriFatture")->setFocus();
        apri();
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Warning);
        QCOMPARE(program->script.messages[0].text, FourDigits);
        QCOMPARE(QApplication::focusWidget(), year());
        QVERIFY(menu()->isVisible());
        QVERIFY(!Navigator::Screen(ScreenId::Register)->isVisible());

        // The title-bar close after a refusal leads to the start menu.
        menu()->close();
        QVERIFY(Navigator::Screen(ScreenId::StartMenu)->isVisible());
        QVERIFY(!menu()->isVisible());
        QVERIFY(!Navigator::Screen(ScreenId::Register)->isVisible());
    }

    // Only ASCII digits get in and at most four of them. "a1 9x-9.9" becomes "1999", and a fifth
    // digit is dropped without any message.
    void onlyDigitsReachTheYear()
    {
        year()->clear();
        QTest::keyClicks(year(), "a1 9x-9.9");
        QCOMPARE(year()->text(), QStringLiteral("1999"));
        QTest::keyClick(year(), '5'); // a fifth digit
        QCOMPARE(year()->text(), QStringLiteral("1999"));
        // Editing trace: two Left presses put the cursor after "19". Backspace removes the 9
        // before it, leaving "199" with the cursor after the 1. Delete removes the 9 after it,
        // giving "19". Right moves to the end, and "87" then gives "1987".
        QTest::keyClick(year(), Qt::Key_Left);
        QTest::keyClick(year(), Qt::Key_Left);
        QTest::keyClick(year(), Qt::Key_Backspace);
        QTest::keyClick(year(), Qt::Key_Delete);
        QCOMPARE(year()->text(), QStringLiteral("19"));
        QTest::keyClick(year(), Qt::Key_Right);
        QTest::keyClicks(year(), "87");
        QCOMPARE(year()->text(), QStringLiteral("1987"));
        QVERIFY(program->script.messages.isEmpty());
    }

    // A pasted text that is not all digits never gets in, so "Apri" never
    // names a file outside the program folder.
    void pastedTextKeepsTheYearDigitsOnly_data()
    {
        // A relative path, a letter among digits and full-width digits are all refused as a whole,
        // so a digit check that accepts any Unicode digit would fail the last row.
        QTest::addColumn<QString>("pasted");
        QTest::newRow("path") << "../x";
        QTest::newRow("letter") << "20a6";
        QTest::newRow("full-width digits") << QString::fromUtf8("２０２６");
    }
    void pastedTextKeepsTheYearDigitsOnly()
    {
        QFETCH(QString, pasted);
        year()->clear();
        QApplication::clipboard()->setText(pasted);
        // The whole paste is rejected rather than filtered, so the field stays empty and Apri
        // gives the four-digit warning.
        year()->paste();
        QCOMPARE(year()->text(), QString());
        apri();
        QCOMPARE(program->script.lastMessage(), FourDigits);
        // Neither the parent folder nor the program folder may gain a file, so a refused paste
        // never creates an archive.
        QDir folder(program->dir.folder());
        folder.cdUp();
        QVERIFY(!folder.exists("x.vis"));
        QCOMPARE(QDir(program->dir.folder()).entryList(QDir::Files), QStringList());
    }

    // "Apri" points the register card editor at the year's archive and hands
    // over to it, by mouse or by Enter twice from the year field.
    void apriOpensTheRegister_data()
    {
        // An empty typed value keeps the proposed year, 2021.
        QTest::addColumn<QString>("typed"); // empty: the proposed year as it is
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("proposed year, mouse") << "" << false;
        QTest::newRow("1999, keyboard") << "1999" << true;
    }
    void apriOpensTheRegister()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byKeyboard);
        if (!typed.isEmpty()) {
            year()->clear();
            QTest::keyClicks(year(), typed);
        }
        const QString chosen = typed.isEmpty() ? QStringLiteral("2021") : typed;
        // From the keyboard, Enter in the year field moves focus to Apri and a second Enter
        // presses it.
        if (byKeyboard) {
            QTest::keyClick(year(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnApriFatture"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else {
            apri();
        }
        QVERIFY(program->script.messages.isEmpty());
        TfrmRegistro *registro = qobject_cast<TfrmRegistro *>(Navigator::Screen(ScreenId::Register));
        QVERIFY(registro->isVisible());
        QVERIFY(!menu()->isVisible());
        QVERIFY(!Navigator::Screen(ScreenId::StartMenu)->isVisible());
        QCOMPARE(registro->windowTitle(), " Varcanto - Ingresso e Uscite Veicoli anno " + chosen);
        // The register is pointed at the chosen year followed by ".vis" in the program folder.
        QCOMPARE(registro->ArchivePath(), program->dir.path(chosen + ".vis"));
    }

    // A year far from today (before 1990, after next year) is asked about:
    // No keeps the menu, Sì opens it all the same. 1990 and next year open
    // at once.
    void unexpectedYearIsAsked_data()
    {
        // With the clock in 2021, next year is 2022. So 2023 and 2226 are beyond it and 1989 is
        // before 1990, and those are asked about, while the edges 1990 and 2022 open at once.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("answer");
        QTest::newRow("2226, No") << "2226" << true << int(QMessageBox::No);
        QTest::newRow("1989, Sì") << "1989" << true << int(QMessageBox::Yes);
        QTest::newRow("2023, No") << "2023" << true << int(QMessageBox::No);
        QTest::newRow("1990") << "1990" << false << 0;
        QTest::newRow("2022") << "2022" << false << 0;
    }
    void unexpectedYearIsAsked()
    {
        QFETCH(QString, typed);
        QFETCH(bool, asked);
        QFETCH(int, answer);
        // Ctrl+A selects the proposed year, so typing replaces it.
        year()->setFocus();
        // Ctrl+A selects the proposed year, so the typed text replaces it instead of being
        // appended.
        QTest::keyClick(year(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(year(), typed);
        QCOMPARE(year()->text(), typed);
        // An answer is queued only when a question is expected. An unexpected question would
        // otherwise consume nothing and show up in the message count.
        if (asked)
            program->script.answers << QMessageBox::StandardButton(answer);
        apri();
        // The register opens when nothing was asked or when the answer was Yes. Otherwise the menu
        // stays, with focus back in the year.
        const bool opened = !asked || answer == QMessageBox::Yes;
        if (asked) {
            QCOMPARE(program->script.messages.size(), 1);
            QCOMPARE(program->script.messages[0].kind, MessageKind::Question);
            QCOMPARE(program->script.lastMessage(),
                     QStringLiteral("L'anno %1 non è tra quelli attesi.\n\r\n\r"
                                    "Aprire comunque il registro?")
                         .arg(typed));
        } else {
            QVERIFY(program->script.messages.isEmpty());
        }
        QCOMPARE(menu()->isVisible(), !opened);
        QCOMPARE(Navigator::Screen(ScreenId::Register)->isVisible(), opened);
        if (!opened)
            QCOMPARE(QApplication::focusWidget(), year());
    }

    // Statistics: "Apri" leads to the statistics window whatever the year
    // field holds; in a program without that window there is no dead button.
    void statistics()
    {
        auto *open = control<QPushButton>(menu(), "btnApriRiepStats");
        QVERIFY(open->isVisible());
        QVERIFY(control(menu(), "intAnnoRiepStats")->isVisible());
        // "12" would be refused by Apri, yet the statistics button ignores the year field and
        // still opens its window without a message.
        year()->setText(QStringLiteral("12"));
        QTest::mouseClick(open, Qt::LeftButton);
        QWidget *statistics = Navigator::Screen(ScreenId::Statistics);
        QVERIFY(program->script.messages.isEmpty());
        QVERIFY(statistics->isVisible());
        QVERIFY(!menu()->isVisible());

        HandOver(statistics, Navigator::Screen(ScreenId::StartMenu));
        // Registering nullptr removes the statistics screen, so the reopened menu hides its button
        // and field. The original screen is registered again afterwards, leaving the registry as
        // it was.
        Navigator::Add(ScreenId::Statistics, nullptr);
        openMenu();
        QVERIFY(open->isHidden());
        QVERIFY(control(menu(), "intAnnoRiepStats")->isHidden());
        Navigator::Add(ScreenId::Statistics, statistics);
    }

    void helpShowsTheRegisterTopic()
    {
        QString title;
        QWidget *owner = nullptr;
        // The hook records the help window's parent and title and closes it, so the test checks
        // that the help belongs to the menu and shows the register topic.
        program->script.onModal = [&](QDialog *dialog) {
            owner = dialog->parentWidget();
            title = dialog->findChild<QLabel *>("lblTitolo")->text();
            dialog->reject();
        };
        QTest::mouseClick(control(menu(), "imgGuida"), Qt::LeftButton);
        QCOMPARE(title, HelpRegister().title);
        QCOMPARE(owner, menu());
        QVERIFY(menu()->isVisible());
    }

    void exitPictureLeadsToTheStartMenu()
    {
        // The exit picture leads back to the start menu and hides the year menu.
        QTest::mouseClick(control(menu(), "imgEsci"), Qt::LeftButton);
        QVERIFY(Navigator::Screen(ScreenId::StartMenu)->isVisible());
        QVERIFY(!menu()->isVisible());
    }
};

// QTEST_MAIN runs every private slot, with init and cleanup around each, and the .moc include
// provides the Q_OBJECT code for this class.
QTEST_MAIN(TestYearMenu)
#include "tst_yearmenu.moc"
