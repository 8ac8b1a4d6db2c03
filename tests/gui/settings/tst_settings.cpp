// The settings shared by every workstation: the file read back from any
// state, a store that keeps what others changed, and the window opened from
// the start menu's gear.
#include "core/settings/Settings.h"
#include "core/files/FileLock.h"
#include "core/files/FileWrites.h"
#include "gui/Startup.h"
#include "gui/kit/Navigator.h"

#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <memory>
#include <sys/stat.h>

class TestSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWindows> program;

    // Reads the maximum hours inside through Settings::Value, and is compared after each window
    // has closed.
    int maxHours() const { return Settings::Value(Settings::MaxHoursInside); }
    // Opens the window from the start menu and acts on it as a user.
    void withWindow(const std::function<void(QDialog *)> &act)
    {
        // Records that the modal hook ran, so a gear that opened no window fails instead of
        // skipping act.
        bool opened = false;
        program->script.onModal = [&](QDialog *dialog) {
            opened = true;
            dialog->show();
            act(dialog);
        };
        QWidget *menu = Navigator::Screen(ScreenId::StartMenu);
        // Shows the start menu with no previous screen, so its gear picture can be clicked.
        HandOver(nullptr, menu);
        QTest::mouseClick(control(menu, "imgImpostazioni"), Qt::LeftButton);
        QVERIFY(opened);
    }

private slots:
    void initTestCase() { SetUpItalian(*qApp); }
    void init() { program = std::make_unique<ProgramWindows>(); }
    void cleanup() { program.reset(); }

    void readFromAnyState_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("expected");
        // The missing file, a non-number, a negative value, another section and garbage all give
        // the default 8. 0 is accepted, and both CRLF and LF line endings are read.
        QTest::newRow("missing file") << QByteArray() << 8;
        QTest::newRow("stored") << QByteArray("[Impostazioni]\r\nPermanenzaMassimaOre=12\r\n") << 12;
        QTest::newRow("no limit") << QByteArray("[Impostazioni]\nPermanenzaMassimaOre=0\n") << 0;
        QTest::newRow("not a number") << QByteArray("[Impostazioni]\nPermanenzaMassimaOre=otto\n") << 8;
        QTest::newRow("out of range") << QByteArray("[Impostazioni]\nPermanenzaMassimaOre=-3\n") << 8;
        QTest::newRow("other section") << QByteArray("[Altro]\nPermanenzaMassimaOre=5\n") << 8;
        // The length is given because the data contains a NUL byte, which would otherwise end the
        // literal at the first zero.
        QTest::newRow("garbage") << QByteArray("\x00\xff\x01[[=\n", 7) << 8;
    }
    void readFromAnyState()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, expected);
        // A null row writes no file, which is the missing-file case.
        if (!file.isNull())
            program->dir.write(Settings::FileName, file);
        QCOMPARE(maxHours(), expected);
    }

    void windowStoresWhatTheUserChanged()
    {
        // Another workstation's line that the window does not know stays.
        program->dir.write(Settings::FileName, "[Impostazioni]\r\nAltraPostazione=4\r\n");
        withWindow([](QDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral(" Impostazioni"));
            auto *hours = control<QSpinBox>(dialog, "txtPermanenzaMassimaOre");
            QCOMPARE(hours->value(), 8);
            QCOMPARE(control<QLabel>(dialog, "lblPermanenzaMassimaOre")->text(),
                     QStringLiteral("Permanenza massima all'interno (ore, 0 = nessun limite):"));
            // The label's buddy is the spin box, so the label's shortcut focuses it.
            QCOMPARE(control<QLabel>(dialog, "lblPermanenzaMassimaOre")->buddy(), hours);
            hours->setValue(10);
            QTest::mouseClick(control(dialog, "btnSalva"), Qt::LeftButton);
            QVERIFY(!dialog->isVisible());
        });
        QCOMPARE(maxHours(), 10);
        QVERIFY(program->dir.bytes(Settings::FileName).contains("AltraPostazione=4"));
        QVERIFY(program->script.messages.isEmpty());
    }

    // Saved without a change, the window leaves a value another workstation
    // stored meanwhile as it is.
    void unchangedRowsKeepAnotherWorkstationsValue()
    {
        withWindow([this](QDialog *dialog) {
            // The file is rewritten while the window is open. Saving without a change then leaves
            // 3, not the 8 the window showed.
            program->dir.write(Settings::FileName, "[Impostazioni]\nPermanenzaMassimaOre=3\n");
            QTest::mouseClick(control(dialog, "btnSalva"), Qt::LeftButton);
        });
        QCOMPARE(maxHours(), 3);
    }

    void unwritableFolderIsTold()
    {
        // The folder is made read-and-search only for the owner, so the save cannot create files
        // in it.
        QVERIFY(QFile::setPermissions(program->dir.folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        {
            AsOrdinaryUser user;
            withWindow([](QDialog *dialog) {
                control<QSpinBox>(dialog, "txtPermanenzaMassimaOre")->setValue(2);
                QTest::mouseClick(control(dialog, "btnSalva"), Qt::LeftButton);
                // A failed save keeps the window open, shows exactly one Error message and leaves
                // the stored value at the default 8.
                QVERIFY(dialog->isVisible());
                dialog->reject();
            });
        }
        // Write permission is restored, so the temporary folder can be emptied afterwards.
        QFile::setPermissions(program->dir.folder(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Error);
        QVERIFY(program->script.lastMessage().startsWith("Attenzione: non è stato possibile salvare le impostazioni."));
        QCOMPARE(maxHours(), 8);
    }

    // A save that cannot be made names its cause: another workstation
    // holding the settings, a full disk. Nothing is written either way.
    void aFailedSaveNamesItsCause_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("told");
        QTest::newRow("held by another workstation")
            << "lock"
            << "Attenzione: il file delle impostazioni è in uso da un'altra postazione di lavoro";
        QTest::newRow("disk full") << "full"
                                   << "Attenzione: spazio su disco esaurito. Le impostazioni non sono state salvate.";
    }
    void aFailedSaveNamesItsCause()
    {
        QFETCH(QString, cause);
        QFETCH(QString, told);
        program->dir.write(Settings::FileName, "[Impostazioni]\r\nPermanenzaMassimaOre=3\r\n");
        std::unique_ptr<LockHeldElsewhere> held;
        // A short lock wait makes the held lock fail quickly. It is set back to -1 after the
        // window closes.
        SetLockWait(std::chrono::milliseconds(200));
        if (cause == "lock")
            held = std::make_unique<LockHeldElsewhere>(Settings::LockPath());
        else
            WriteFaults::FailWrite(1, 4, true);
        withWindow([](QDialog *dialog) {
            control<QSpinBox>(dialog, "txtPermanenzaMassimaOre")->setValue(2);
            QTest::mouseClick(control(dialog, "btnSalva"), Qt::LeftButton);
            QVERIFY(dialog->isVisible());
            dialog->reject();
        });
        // The fault, the wait and the held lock are undone before the checks, so a failing check
        // cannot leave them in place for later tests.
        WriteFaults::Clear();
        SetLockWait(std::chrono::milliseconds(-1));
        held.reset();
        QVERIFY2(program->script.lastMessage().startsWith(told), qPrintable(program->script.lastMessage()));
        // Either way the file still holds 3, so nothing was written.
        QCOMPARE(maxHours(), 3);
    }

    // A named pipe in the file's place: the window opens at once with the
    // defaults and says why.
    void aFileThatIsNoFileIsTold()
    {
        // A named pipe opened for reading blocks until a writer appears, so the window opening at
        // once with the default 8 shows it is detected before being read.
        QCOMPARE(::mkfifo(QFile::encodeName(program->dir.path(Settings::FileName)).constData(), 0600), 0);
        withWindow([](QDialog *dialog) { dialog->reject(); });
        QVERIFY2(program->script.lastMessage().contains("non è un file ordinario"),
                 qPrintable(program->script.lastMessage()));
        QCOMPARE(maxHours(), 8);
    }
};

// QTEST_MAIN runs each private slot between init and cleanup, and the .moc include is needed for
// the Q_OBJECT class declared here.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
