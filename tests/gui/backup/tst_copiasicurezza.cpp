// The backup window, driven as a user would from the start menu: a copy
// made where the user chooses, a copy put back once confirmed, a damaged
// copy refused; and the start menu's line about the last copy.
#include "core/backup/Backup.h"
#include "core/files/FileWrites.h"
#include "gui/Startup.h"
#include "gui/backup/TfrmCopiaSicurezza.h"
#include "gui/kit/Navigator.h"

#include "TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// The fixed time every test starts from. The copy folder name, for example "_2026-03-15_1030", and
// the dates on the menu line come from it.
const QDateTime Now(QDate(2026, 3, 15), QTime(10, 30));
// 2732 bytes. Together with the 24 bytes of Store the copy holds 2756 bytes, reported as "2,7 KB".
const QByteArray Cards(1366 * 2, 'c');
// Written as unins000.dll. The restore question describes the data in words and must not name this
// file.
const QByteArray Store("[Accesso]\r\nValore=00FF\r\n");
} // namespace

// Means "no copy made". It is far below any real daysAgo value, because -4 is a real row: a copy
// dated after today.
constexpr int NoCopy = -1000;

class TestCopiaSicurezza : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWindows> program;
    // Pins the current time. Tests reset it before making another FixedClock, so only one pins the
    // time at once.
    std::unique_ptr<FixedClock> clock;
    // Each copy's temporary folder lives until cleanup, so copies made during a test remain
    // available for restoring.
    std::vector<std::unique_ptr<QTemporaryDir>> sticks;

    QWidget *menu() const { return Navigator::Screen(ScreenId::StartMenu); }

    // Opens the window from the start menu's icon and acts on it as a user.
    void withWindow(const std::function<void(QDialog *)> &act)
    {
        bool opened = false;
        program->script.onModal = [&](QDialog *dialog) {
            QVERIFY(qobject_cast<TfrmCopiaSicurezza *>(dialog));
            opened = true;
            dialog->show();
            act(dialog);
            dialog->reject();
        };
        HandOver(nullptr, menu());
        QTest::mouseClick(control(menu(), "imgCopiaSicurezza"), Qt::LeftButton);
        QVERIFY(opened);
    }

    QString outcome(QDialog *dialog) const { return control<QLabel>(dialog, "lblEsito")->text(); }

    // A copy of the program folder as it is now, on a stick of its own.
    QString copyOfTheFolder()
    {
        // Each call makes a new temporary folder and returns the path CreateBackup reports, which
        // restore tests give to the folder picker.
        sticks.push_back(std::make_unique<QTemporaryDir>());
        return CreateBackup(program->dir.folder(), sticks.back()->path());
    }

private slots:
    void initTestCase() { SetUpItalian(*qApp); }
    void init()
    {
        program = std::make_unique<ProgramWindows>();
        // Every test starts at Now with two program files: 2026.vis and unins000.dll.
        clock = std::make_unique<FixedClock>(Now);
        program->dir.write("2026.vis", Cards);
        program->dir.write("unins000.dll", Store);
    }
    void cleanup()
    {
        // The clock is released before the program windows and the copies are torn down.
        clock.reset();
        program.reset();
        sticks.clear();
    }

    void everythingAUserActsOnHasAnAccessibleName()
    {
        QCOMPARE(QAccessible::queryAccessibleInterface(control(menu(), "imgCopiaSicurezza"))->text(QAccessible::Name),
                 QStringLiteral("Copia di sicurezza"));
        withWindow([](QDialog *dialog) {
            const QList<QPair<QWidget *, QString>> named = {
                {dialog, " Copia di sicurezza"},
                {control(dialog, "btnCreaCopia"), "Crea copia"},
                {control(dialog, "btnRipristina"), "Ripristina copia"},
                {control(dialog, "pbrAvanzamento"), "Avanzamento"},
                {control(dialog, "btnGuida"), "Guida"},
                {control(dialog, "btnChiudi"), "Chiudi"},
            };
            // Each pair's accessible name is checked against its expected text. The dialog's own
            // caption starts with a space.
            for (const auto &[widget, name] : named)
                QCOMPARE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name), name);
        });
    }

    // The user picks a stick: the copy lands there, the window says how
    // many files and bytes, and the start menu no longer asks for one.
    void createMakesACopyWhereTheUserChooses()
    {
        QTemporaryDir stick;
        HandOver(nullptr, menu());
        QCOMPARE(control<QLabel>(menu(), "lblCopiaSicurezza")->text(), QStringLiteral("Nessuna copia di sicurezza."));
        QVERIFY(control(menu(), "lblCopiaSicurezza")->isVisible());
        // The scripted answer to the folder picker, used when the window asks where to put the
        // copy.
        program->script.chosenFolders = {stick.path()};
        withWindow([&](QDialog *dialog) {
            QTest::mouseClick(control(dialog, "btnCreaCopia"), Qt::LeftButton);
            // 2026.vis (2732 bytes) plus unins000.dll (24 bytes) make 2 files and 2756 bytes.
            QCOMPARE(outcome(dialog), QStringLiteral("Copia completata: 2 file, 2,7 KB."));
            QCOMPARE(control<QLabel>(dialog, "lblCartella")->text(),
                     QDir::toNativeSeparators(stick.path() + "/Varcanto_copia_2026-03-15_1030"));
            auto *bar = control<QProgressBar>(dialog, "pbrAvanzamento");
            QCOMPARE(bar->value(), bar->maximum());
        });
        // A successful copy shows no message box. Its result is given only in the window.
        QVERIFY(program->script.messages.isEmpty());
        QCOMPARE(VerifyBackup(stick.path() + "/Varcanto_copia_2026-03-15_1030").files,
                 QStringList({"2026.vis", "unins000.dll"}));
        // A copy made just now hides the menu line, the same as the three-days-ago row.
        QVERIFY(!control(menu(), "lblCopiaSicurezza")->isVisible());
    }

    void createFailureIsToldAndLeavesNothing()
    {
        QTemporaryDir stick;
        // A subfolder that does not exist makes the copy fail.
        program->script.chosenFolders = {stick.path() + "/non_esiste"};
        withWindow([&](QDialog *dialog) {
            QTest::mouseClick(control(dialog, "btnCreaCopia"), Qt::LeftButton);
            QCOMPARE(outcome(dialog), QStringLiteral("La copia di sicurezza non è stata creata."));
        });
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Error);
        QVERIFY(program->script.lastMessage().startsWith("Attenzione: non è stato possibile creare la copia"));
        // A failed copy must leave no files or folders, hidden ones included, in the chosen
        // folder.
        QVERIFY(QDir(stick.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    // A failure says where its cause lies: a full stick names the stick,
    // a document that cannot be read names the document, not the stick.
    void createFailureNamesItsCause_data()
    {
        QTest::addColumn<bool>("fullStick");
        QTest::newRow("full stick") << true;
        QTest::newRow("unreadable document") << false;
    }
    void createFailureNamesItsCause()
    {
        QFETCH(bool, fullStick);
        QTemporaryDir stick;
        // Adds a document in a subfolder so the unreadable-file row has a file to fail on.
        QDir(program->dir.folder()).mkdir("Documenti_Allegati");
        program->dir.write("Documenti_Allegati/libretto.pdf", "%PDF");
        const QString document = program->dir.path("Documenti_Allegati/libretto.pdf");
        if (fullStick)
            WriteFaults::FailWrite(1, 0, true);
        else
            QFile::setPermissions(document, QFileDevice::Permissions());
        program->script.chosenFolders = {stick.path()};
        // Open to an ordinary user, as a workstation's folders are.
        const auto all = QFileDevice::Permissions(0x7777);
        QFile::setPermissions(stick.path(), all);
        // Group and other users cannot write to the program folder, but can read and enter it.
        QFile::setPermissions(program->dir.folder(), all & ~(QFileDevice::WriteOther | QFileDevice::WriteGroup));
        {
            // On Unix, root ignores file permissions, so the unreadable document only fails while
            // the window runs under this scope.
            AsOrdinaryUser user;
            withWindow([&](QDialog *dialog) {
                QTest::mouseClick(control(dialog, "btnCreaCopia"), Qt::LeftButton);
                QCOMPARE(outcome(dialog), QStringLiteral("La copia di sicurezza non è stata creata."));
            });
        }
        // The write fault is cleared and owner access is given back, so later tests and the
        // temporary folders' removal are not affected.
        WriteFaults::Clear();
        QFile::setPermissions(document, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(program->script.messages.size(), 1);
        const QString told = program->script.lastMessage();
        if (fullStick) {
            QVERIFY2(told.startsWith("Attenzione: spazio su disco esaurito nella cartella "
                                     + QDir::toNativeSeparators(stick.path()) + "."),
                     qPrintable(told));
        } else {
            QVERIFY2(told.startsWith("Attenzione: il file Documenti_Allegati/libretto.pdf della cartella del programma "
                                     "non si può leggere."),
                     qPrintable(told));
            // Blames the document only: the stick's path must not appear in the message.
            QVERIFY(!told.contains(stick.path()));
        }
        // Nothing may be left on the stick after either failure.
        QVERIFY(QDir(stick.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    // Asked with the data it replaces, in words, the copy's date and where
    // the data go: Sì puts the copy in place, in the very folder the question
    // named (one of that name already there: the next); No changes nothing.
    void restoreAsksThenPutsTheCopyInPlace_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("asideTaken");
        QTest::newRow("confirmed") << true << false;
        QTest::newRow("declined") << false << false;
        QTest::newRow("confirmed, folder name taken") << true << true;
    }
    void restoreAsksThenPutsTheCopyInPlace()
    {
        QFETCH(bool, confirmed);
        QFETCH(bool, asideTaken);
        const QString copy = copyOfTheFolder();
        // After the copy is made, 2026.vis changes and 2027.vis appears. Restoring must put the
        // first back and move the second aside.
        program->dir.write("2026.vis", QByteArray(1366 * 3, 'n'));
        program->dir.write("2027.vis", QByteArray(1366, 'y'));
        // The folder for the replaced data is named from Now. If that name is taken, "_2" is
        // added.
        const QString asideName = QStringLiteral("Varcanto_prima_del_ripristino_2026-03-15_1030")
            + (asideTaken ? QStringLiteral("_2") : QString());
        if (asideTaken)
            QVERIFY(QDir(program->dir.folder()).mkdir("Varcanto_prima_del_ripristino_2026-03-15_1030"));
        program->script.chosenFolders = {copy};
        // The scripted answer to the confirmation question.
        program->script.answers = {confirmed ? QMessageBox::Yes : QMessageBox::No};
        withWindow([&](QDialog *dialog) {
            QTest::mouseClick(control(dialog, "btnRipristina"), Qt::LeftButton);
            QCOMPARE(outcome(dialog),
                     confirmed ? QStringLiteral("Ripristino completato: 2 file.\nI dati sostituiti "
                                                "sono stati spostati nella cartella %1 "
                                                "della cartella del programma.")
                                     .arg(asideName)
                               : QStringLiteral("Ripristino annullato: i dati del programma non "
                                                "sono cambiati."));
        });
        // value(0) gives an empty ShownMessage if no question was asked, so the checks below fail
        // without indexing past the end.
        const ShownMessage question = program->script.messages.value(0);
        QCOMPARE(question.kind, MessageKind::Question);
        QVERIFY2(question.text.startsWith(QStringLiteral("Ripristinare la copia di sicurezza del 15/03/2026 alle 10:30 "
                                                         "(2 file, ")),
                 qPrintable(question.text));
        // The question lists the data being replaced, both year registers and the password, and
        // names the aside folder it will use.
        for (const QString &told : {QStringLiteral("registro ingressi e uscite veicoli 2026\n"
                                                   "registro ingressi e uscite veicoli 2027\npassword di accesso"),
                                    QStringLiteral("cartella %1 della").arg(asideName)})
            QVERIFY2(question.text.contains(told), qPrintable(question.text));
        QVERIFY2(!question.text.contains(QStringLiteral("unins000.dll")), qPrintable(question.text));
        const QString aside = program->dir.path(asideName + "/");
        if (confirmed) {
            QCOMPARE(program->dir.bytes("2026.vis"), Cards);
            // 2027.vis is not in the copy, so it leaves the program folder and is found in the
            // aside folder.
            QVERIFY(!QFile::exists(program->dir.path("2027.vis")));
            QCOMPARE(program->dir.bytes(asideName + "/2027.vis"), QByteArray(1366, 'y'));
            // The question and then an information message.
            QCOMPARE(program->script.messages.size(), 2);
            QCOMPARE(program->script.messages[1].kind, MessageKind::Information);
        } else {
            QCOMPARE(program->dir.bytes("2026.vis"), QByteArray(1366 * 3, 'n'));
            // When declined, no aside folder is made.
            QVERIFY(!QFile::exists(aside));
            QCOMPARE(program->script.messages.size(), 1);
        }
    }

    // A copy with one byte changed is refused, naming the file, before any
    // question; nothing changes.
    void damagedCopyIsRefused()
    {
        const QString copy = copyOfTheFolder();
        QFile archive(copy + "/2026.vis");
        QVERIFY(archive.open(QIODevice::ReadWrite));
        // One byte at offset 1000 of the copy's 2026.vis is changed after the copy was made.
        archive.seek(1000);
        archive.putChar('X');
        archive.close();
        // The current 2026.vis is given different contents, so any restore would show in the check
        // at 505.
        program->dir.write("2026.vis", "after");
        program->script.chosenFolders = {copy};
        withWindow([&](QDialog *dialog) {
            QTest::mouseClick(control(dialog, "btnRipristina"), Qt::LeftButton);
            QCOMPARE(outcome(dialog), QStringLiteral("La copia non è stata ripristinata."));
        });
        // Only the error is shown, with no question, so the copy is refused before the user is
        // asked.
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Error);
        QVERIFY2(program->script.lastMessage().contains("il file 2026.vis"), qPrintable(program->script.lastMessage()));
        QCOMPARE(program->dir.bytes("2026.vis"), QByteArray("after"));
    }

    // Read again each time the menu is shown (NoCopy: none was made).
    void startMenuTellsOfTheLastCopy_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << NoCopy << "Nessuna copia di sicurezza.";
        QTest::newRow("ten days ago") << 10 << "Ultima copia di sicurezza: 05/03/2026, 10 giorni fa.";
        QTest::newRow("three days ago") << 3 << "";
        // Made while the clock was set days ahead: the line does not go quiet.
        QTest::newRow("dated after today") << -4
                                           << "Ultima copia di sicurezza: 19/03/2026, una data successiva a oggi: "
                                              "controllare la data del computer e fare una nuova copia.";
    }
    void startMenuTellsOfTheLastCopy()
    {
        QFETCH(int, daysAgo);
        QFETCH(QString, line);
        // The menu is shown and hidden once, so the next HandOver is a new showing that reads the
        // last copy again.
        HandOver(nullptr, menu());
        menu()->hide();
        if (daysAgo != NoCopy) {
            // The Now clock is dropped, and the copy is made while the time is pinned daysAgo days
            // before Now. For -4 that is four days after Now.
            clock.reset();
            FixedClock then(Now.addDays(-daysAgo));
            copyOfTheFolder();
        }
        // Back at Now before the menu is shown, so the line measures the copy's age from Now.
        clock = std::make_unique<FixedClock>(Now);
        HandOver(nullptr, menu());
        auto *label = control<QLabel>(menu(), "lblCopiaSicurezza");
        QCOMPARE(label->text(), line);
        // The line shows only when it has text. The three-days-ago row has no text, so it is
        // hidden.
        QCOMPARE(label->isVisible(), !line.isEmpty());
        // The accessible name follows the label's text, including an empty one.
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), line);
    }
};

QTEST_MAIN(TestCopiaSicurezza)
#include "tst_copiasicurezza.moc"
