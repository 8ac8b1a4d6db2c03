// The login and the change of password, driven through the real windows with
// the password store in a temporary program folder.
#include "core/access/Crypt.h"
#include "gui/kit/Dialogs.h"
#include "gui/help/HelpTopics.h"
#include "core/access/PasswordStore.h"
#include "core/files/FileWrites.h"
#include "gui/kit/Navigator.h"
#include "gui/Startup.h"
#include "gui/access/TfrmAvvio.h"
#include "gui/access/TfrmCambiaPassword.h"
#include "gui/access/TfrmPassword.h"

#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {
// The exact texts each recorded message is compared with, word for word.
const QString WrongPassword = QStringLiteral("Attenzione: password errata.");
const QString DamagedStore = QStringLiteral("Attenzione: il file della password è mancante o danneggiato. "
                                            "Ripristinarlo da una copia di sicurezza o rivolgersi all'amministratore.");
const QString WrongOld = QStringLiteral("Attenzione: vecchia password errata.");
const QString NotConfirmed = QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. "
                                            "E' necessario reinserire entrambi i valori.");
const QString NotStorable = QStringLiteral(
    "Attenzione: la nuova password non può superare i 255 caratteri né contenere caratteri non supportati, "
    "come il simbolo €. E' necessario reinserire entrambi i valori.");
const QString ChangeError =
    QStringLiteral("Attenzione: si è verificato un errore durante la procedura di modifica della password. "
                   "Si consiglia di reinstallare il software.");
const QString Changed = QStringLiteral("Modifica della password completata con successo.");

// The euro sign is used below as a character the password store cannot hold, per NotStorable.
const QString Euro = QStringLiteral("€");

// The password of the store shipped with the program.
QString first()
{
    // Read as Latin-1, so each byte of FirstAccessPassword becomes one character.
    return QString::fromLatin1(FirstAccessPassword);
}

// Types text as keys: ASCII through keyClicks, anything else one character at a time.
void type(QLineEdit *field, const QString &text)
{
    // Characters below 0x80 go through keyClick with their Latin-1 letter. Any other character is
    // sent as a key event with no key code and the character as its text.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(field, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void storePassword(const QString &plain)
{
    // Writes the encoded value straight into the store without the change window, giving each test
    // a known password.
    PasswordStore::WriteValue(CryptEncode(plain));
}

QString storedPassword()
{
    // A value that fails to decode reads as "<damaged>", so a comparison with any expected
    // password fails visibly.
    return CryptDecode(PasswordStore::ReadValue()).value_or(QStringLiteral("<damaged>"));
}
} // namespace

// init builds a fresh ProgramWindows for every test and cleanup destroys it. No password change or
// window state therefore carries over between tests.
class TestLogin : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWindows> program;

    // The windows are looked up through Navigator on each call rather than kept, since program is
    // rebuilt for every test.
    TfrmPassword *login() { return qobject_cast<TfrmPassword *>(Navigator::Screen(ScreenId::Login)); }
    TfrmCambiaPassword *change()
    {
        return qobject_cast<TfrmCambiaPassword *>(Navigator::Screen(ScreenId::ChangePassword));
    }
    QLineEdit *txtPassword() { return control<QLineEdit>(login(), "txtPassword"); }

    void activate(QWidget *window)
    {
        // Let the hidden screens give up the activation first.
        QCoreApplication::processEvents();
        // Events are processed first so the hidden screens let go of activation; the wait then
        // confirms the window really became active before keys are sent.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    // What the user does at the login: clear, type, then Enter or OK.
    void tryLogin(const QString &text, bool byEnter = false)
    {
        // Clearing first makes each attempt exactly the typed text, whatever a refused attempt
        // left.
        txtPassword()->clear();
        type(txtPassword(), text);
        if (byEnter)
            QTest::keyClick(txtPassword(), Qt::Key_Return);
        else
            QTest::mouseClick(control<QPushButton>(login(), "cmdOK"), Qt::LeftButton);
    }

    void openChange()
    {
        QTest::mouseClick(control<QPushButton>(login(), "btnCambiaPassword"), Qt::LeftButton);
        QVERIFY(change()->isVisible());
        QVERIFY(!login()->isVisible());
        activate(change());
    }

    void fillChange(const QString &old, const QString &fresh, const QString &confirm)
    {
        type(control<QLineEdit>(change(), "txtPasswordOld"), old);
        type(control<QLineEdit>(change(), "txtPasswordNew"), fresh);
        type(control<QLineEdit>(change(), "txtConferma"), confirm);
    }

private slots:
    void initTestCase() { SetUpItalian(*qApp); }

    // Every test starts with the first-access password stored and the login shown and active. A
    // password changed by one test is never seen by the next.
    void init()
    {
        program = std::make_unique<ProgramWindows>();
        storePassword(first());
        login()->show();
        activate(login());
    }

    void cleanup() { program.reset(); }

    void startsWithOKDisabledAndTheFieldFocused()
    {
        QVERIFY(!control<QPushButton>(login(), "cmdOK")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), txtPassword());
        QCOMPARE(txtPassword()->echoMode(), QLineEdit::Password);
        QVERIFY(control<QWidget>(login(), "effPassword")->isVisible());
    }

    void firstAccessPassword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<bool>("opens");
        const QString p = first();
        // The match ignores case and blanks around the text: lower case with blanks on both sides
        // opens, while a blank inside is refused.
        QTest::newRow("lower case, blanks around, OK") << "  " + p.toLower() + "  " << false << true;
        QTest::newRow("mixed case, Enter") << p.left(3).toLower() + p.mid(3) << true << true;
        QTest::newRow("capitals") << p << false << true;
        QTest::newRow("blank inside") << p.left(3) + " " + p.mid(3) << false << false;
        QTest::newRow("blank inside, Enter") << p.left(3) + " " + p.mid(3) << true << false;
        // chopped(1) drops the last letter, and the next row adds an X; both are refused.
        QTest::newRow("one letter short") << p.chopped(1) << false << false;
        QTest::newRow("one letter more") << p + "X" << true << false;
    }
    void firstAccessPassword()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(bool, opens);
        tryLogin(typed, byEnter);
        QCOMPARE(Navigator::Screen(ScreenId::StartMenu)->isVisible(), opens);
        QCOMPARE(login()->isVisible(), !opens);
        if (opens) {
            QVERIFY(program->script.messages.isEmpty());
            return;
        }
        // A refused attempt shows one plain message, empties the field and keeps the focus in it.
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Plain);
        QCOMPARE(program->script.messages[0].text, WrongPassword);
        QCOMPARE(txtPassword()->text(), QString());
        QCOMPARE(QApplication::focusWidget(), txtPassword());
        // The next attempt works as soon as something is typed again.
        auto *ok = control<QPushButton>(login(), "cmdOK");
        // OK is disabled because the field was emptied; typing again enables it and the right
        // password then opens.
        QVERIFY(!ok->isEnabled());
        tryLogin(first().toLower());
        QVERIFY(Navigator::Screen(ScreenId::StartMenu)->isVisible());
    }

    void onlyBlanksNeverCheck()
    {
        auto *ok = control<QPushButton>(login(), "cmdOK");
        // Blanks alone keep OK disabled, and both Return and keypad Enter do nothing: no message,
        // and the field keeps its blanks.
        QTest::keyClicks(txtPassword(), "   ");
        QVERIFY(!ok->isEnabled());
        QTest::keyClick(txtPassword(), Qt::Key_Return);
        QTest::keyClick(txtPassword(), Qt::Key_Enter);
        QCOMPARE(txtPassword()->text(), QStringLiteral("   "));
        QVERIFY(program->script.messages.isEmpty());
        QVERIFY(login()->isVisible());
        // OK follows the trimmed text at every keystroke: one letter enables it, and Backspace
        // back to blanks disables it again.
        QTest::keyClick(txtPassword(), 'a');
        QVERIFY(ok->isEnabled());
        QTest::keyClick(txtPassword(), Qt::Key_Backspace);
        QVERIFY(!ok->isEnabled());
    }

    // A missing, empty, garbage, incomplete or unreadable store: both windows
    // say the store is damaged (never that the password is wrong), nobody
    // gets in and the store stays as it was.
    void storeProblems_data()
    {
        // A null QByteArray means no file is written; QByteArray("") is not null and writes an
        // empty file.
        QTest::addColumn<QByteArray>("store"); // null: no file at all
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("no store") << QByteArray() << false;
        QTest::newRow("empty file") << QByteArray("") << false;
        QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16) << false;
        // A value line with no section header above it is also a damaged store.
        QTest::newRow("no section") << ("Valore=" + CryptEncode(first()).toLatin1() + "\r\n") << false;
        QTest::newRow("empty value") << QByteArray("[Accesso]\r\nValore=\r\n") << false;
        QTest::newRow("not hexadecimal") << QByteArray("[Accesso]\r\nValore=5G21\r\n") << false;
        // For the unreadable row the content is wrapped into a well-formed section and value, so
        // the file's permissions are the only problem.
        QTest::newRow("unreadable file") << CryptEncode(first()).toLatin1() << true;
    }
    void storeProblems()
    {
        QFETCH(QByteArray, store);
        QFETCH(bool, unreadable);
        QFile::remove(PasswordStore::Path());
        if (!store.isNull())
            program->dir.write(PasswordStore::FileName, unreadable ? "[Accesso]\r\nValore=" + store + "\r\n" : store);
        if (unreadable)
            QFile::setPermissions(PasswordStore::Path(), QFileDevice::WriteOwner);
        // Taken after the setup, so the final check compares with what this test wrote.
        const QByteArray before = program->dir.bytes(PasswordStore::FileName);

        {
            AsOrdinaryUser user;
            // The attempt runs inside the scope of an AsOrdinaryUser, which ends at the closing
            // brace before the checks.
            tryLogin(first());
        }
        // lastMessage is compared, and not a count, because both windows are driven here and must
        // each name the damaged store.
        QCOMPARE(program->script.lastMessage(), DamagedStore);
        QCOMPARE(program->script.messages.last().kind, MessageKind::Plain);
        QVERIFY(login()->isVisible());
        QVERIFY(!Navigator::Screen(ScreenId::StartMenu)->isVisible());

        openChange();
        fillChange(first(), "NUOVA", "NUOVA");
        {
            AsOrdinaryUser user;
            QTest::mouseClick(control<QPushButton>(change(), "cmdOK"), Qt::LeftButton);
        }
        QCOMPARE(program->script.lastMessage(), DamagedStore);
        QCOMPARE(program->script.messages.last().kind, MessageKind::Plain);
        QVERIFY(change()->isVisible());
        // The refused change leaves the store byte for byte as written above.
        QCOMPARE(program->dir.bytes(PasswordStore::FileName), before);
    }

    void changeCompleted_data()
    {
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("accepted");
        // The new password is trimmed and capitalised when stored: " nuova1 " becomes "NUOVA1",
        // and any case with blanks around is then accepted.
        QTest::newRow("letters and digits") << " nuova1 "
                                            << "NUOVA1" << QStringList{"nuova1", " NuOvA1 "};
        QTest::newRow("same as the old one") << "varcanto"
                                             << "VARCANTO" << QStringList{"varcanto"};
        // Only a-z are capitalised: an accented letter is typed as it was set.
        QTest::newRow("accented letter") << "città"
                                         << "CITTà" << QStringList{"città", "CITTà"};
        // 255 characters is the longest accepted; the refused table tries 256.
        QTest::newRow("255 characters") << QString(255, QLatin1Char('k')) << QString(255, QLatin1Char('K'))
                                        << QStringList{QString(255, QLatin1Char('k'))};
    }
    void changeCompleted()
    {
        QFETCH(QString, fresh);
        QFETCH(QString, stored);
        QFETCH(QStringList, accepted);
        openChange();
        // The old password is typed in lower case and still matches, the same as at the login.
        fillChange(first().toLower(), fresh, fresh);
        QTest::mouseClick(control<QPushButton>(change(), "cmdOK"), Qt::LeftButton);

        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Plain);
        QCOMPARE(program->script.messages[0].text, Changed);
        QCOMPARE(storedPassword(), stored);
        QVERIFY(!change()->isVisible());
        QVERIFY(login()->isVisible());
        QCOMPARE(txtPassword()->text(), QString());
        QCOMPARE(control<QLabel>(login(), "lblMemory")->text(), QString());
        activate(login());
        QCOMPARE(QApplication::focusWidget(), txtPassword());

        // When the new password differs from the first-access one, the old one must now be
        // refused. The "same as the old one" row skips this, since that password still opens.
        if (stored != first()) {
            tryLogin(first());
            QCOMPARE(program->script.lastMessage(), WrongPassword);
        }
        for (const QString &typed : accepted) {
            // Before each accepted text the start menu is hidden and the login shown again, so
            // every text has to open the start menu on its own.
            Navigator::Screen(ScreenId::StartMenu)->hide();
            login()->show();
            tryLogin(typed);
            QVERIFY2(Navigator::Screen(ScreenId::StartMenu)->isVisible(), qPrintable(typed));
        }
    }

    // The checks run in order and stop at the first that fails; the store
    // stays as it was.
    void changeRefused_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString p = first();
        // Both the old and the new password are wrong, but only WrongOld is shown, because the
        // checks stop at the first failure.
        QTest::newRow("wrong old, new not confirmed either") << "sbagliata"
                                                             << "uno"
                                                             << "due" << WrongOld << "txtPasswordOld";
        QTest::newRow("old with a blank inside") << p.left(2) + " " + p.mid(2) << "uno"
                                                 << "uno" << WrongOld << "txtPasswordOld";
        // The confirmation must match as typed, case included, even though the stored password is
        // capitalised.
        QTest::newRow("confirmation differs in case") << p << "nuova"
                                                      << "NUOVA" << NotConfirmed << "txtPasswordNew";
        QTest::newRow("256 characters") << p << QString(256, QLatin1Char('x')) << QString(256, QLatin1Char('x'))
                                        << NotStorable << "txtPasswordNew";
        // The length is fine here; the euro sign alone makes the password unstorable.
        QTest::newRow("character the cipher cannot hold")
            << p << "costo" + Euro << "costo" + Euro << NotStorable << "txtPasswordNew";
    }
    void changeRefused()
    {
        QFETCH(QString, old);
        QFETCH(QString, fresh);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        const QByteArray before = program->dir.bytes(PasswordStore::FileName);
        openChange();
        fillChange(old, fresh, confirm);
        QTest::mouseClick(control<QPushButton>(change(), "cmdOK"), Qt::LeftButton);

        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Plain);
        QCOMPARE(program->script.messages[0].text, message);
        QCOMPARE(program->dir.bytes(PasswordStore::FileName), before);
        QVERIFY(change()->isVisible());
        // The focus goes to the field the failing check was about.
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // The old password is emptied alone; a refused new password takes its confirmation along.
        const bool oldRefused = focus == QLatin1String("txtPasswordOld");
        QCOMPARE(control<QLineEdit>(change(), "txtPasswordOld")->text(), oldRefused ? QString() : old);
        QCOMPARE(control<QLineEdit>(change(), "txtPasswordNew")->text(), oldRefused ? fresh : QString());
        QCOMPARE(control<QLineEdit>(change(), "txtConferma")->text(), oldRefused ? confirm : QString());
        // OK is disabled again because at least one field was emptied.
        QVERIFY(!control<QPushButton>(change(), "cmdOK")->isEnabled());
    }

    void readOnlyStoreKeepsTheOldPassword()
    {
        // The store is made read-only for everyone, so the change cannot write it.
        QFile::setPermissions(PasswordStore::Path(),
                              QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        const QByteArray before = program->dir.bytes(PasswordStore::FileName);
        openChange();
        fillChange(first(), "nuova", "nuova");
        {
            AsOrdinaryUser user;
            QTest::mouseClick(control<QPushButton>(change(), "cmdOK"), Qt::LeftButton);
        }
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Plain);
        QCOMPARE(program->script.messages[0].text, ChangeError);
        QVERIFY(change()->isVisible());
        QCOMPARE(program->dir.bytes(PasswordStore::FileName), before);

        // After leaving the change window, the old password still opens the program.
        QTest::mouseClick(control<QPushButton>(change(), "cmdEsci"), Qt::LeftButton);
        {
            AsOrdinaryUser user;
            tryLogin(first());
        }
        QVERIFY(Navigator::Screen(ScreenId::StartMenu)->isVisible());
    }

    // A full disk is named as such, and the old password stays in force.
    void fullDiskKeepsTheOldPassword()
    {
        const QByteArray before = program->dir.bytes(PasswordStore::FileName);
        openChange();
        fillChange(first(), "nuova", "nuova");
        // The fault is armed just before the click and cleared right after, so it hits only the
        // write the change makes.
        WriteFaults::FailFlush(1, true);
        QTest::mouseClick(control<QPushButton>(change(), "cmdOK"), Qt::LeftButton);
        WriteFaults::Clear();
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].text,
                 QStringLiteral("Attenzione: spazio su disco esaurito. La nuova password non è stata salvata: resta "
                                "valida quella precedente.\n\r\n\rLiberare spazio sul disco che ospita la cartella "
                                "del programma e riprovare."));
        QVERIFY(change()->isVisible());
        // Nothing of the new password reaches the store.
        QCOMPARE(program->dir.bytes(PasswordStore::FileName), before);
    }

    // Enter walks the three fields in a ring and never changes the password;
    // OK waits for all three.
    void enterCyclesTheFields()
    {
        openChange();
        auto *ok = control<QPushButton>(change(), "cmdOK");
        // The list ends with txtPasswordOld again, so ring[i + 1] at i = 2 names the wrap back to
        // the first field.
        const QStringList ring{"txtPasswordOld", "txtPasswordNew", "txtConferma", "txtPasswordOld"};
        QCOMPARE(QApplication::focusWidget()->objectName(), ring[0]);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!ok->isEnabled());
            // The third field gets only a blank, which trims to empty, so OK is still disabled
            // after the loop.
            QTest::keyClicks(QApplication::focusWidget(), i == 2 ? " " : "abc");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget()->objectName(), ring[i + 1]);
        }
        QVERIFY(!ok->isEnabled()); // the confirmation holds only a blank
        QTest::keyClicks(control<QLineEdit>(change(), "txtConferma"), "abc");
        QVERIFY(ok->isEnabled());
        // Even with OK enabled, Enter in the confirmation only moves the focus on: no message, and
        // the store keeps the first password.
        QTest::keyClick(control<QLineEdit>(change(), "txtConferma"), Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget()->objectName(), ring[0]);
        QVERIFY(program->script.messages.isEmpty());
        QCOMPARE(storedPassword(), first());
        QVERIFY(control<QWidget>(change(), "effPasswordOld")->isVisible());
        QVERIFY(!control<QWidget>(change(), "effConferma")->isVisible());
    }

    void closeReturnsToAnEmptyLogin()
    {
        // Text typed at the login before opening the change window is gone when the login comes
        // back.
        type(txtPassword(), "abc");
        openChange();
        fillChange(first(), "nuova", "nuova");
        QTest::mouseClick(control<QPushButton>(change(), "cmdEsci"), Qt::LeftButton);
        QVERIFY(!change()->isVisible());
        QVERIFY(login()->isVisible());
        QCOMPARE(txtPassword()->text(), QString());
        activate(login());
        QCOMPARE(QApplication::focusWidget(), txtPassword());
        QCOMPARE(storedPassword(), first());
        QVERIFY(program->script.messages.isEmpty());

        // A system close request behaves like "Chiudi", and every opening starts empty.
        openChange();
        // Fields filled at the previous opening are all empty at this one.
        for (const char *name : {"txtPasswordOld", "txtPasswordNew", "txtConferma"})
            QCOMPARE(control<QLineEdit>(change(), name)->text(), QString());
        type(control<QLineEdit>(change(), "txtPasswordOld"), "x");
        // close() stands in for the system close request and must return to the login as "Chiudi"
        // does.
        change()->close();
        QVERIFY(login()->isVisible());
        QVERIFY(!change()->isVisible());
    }

    void esciEndsTheProgram()
    {
        // cmdEsci on the login ends the program, unlike cmdEsci on the change window, which
        // returns to the login.
        QTest::mouseClick(control<QPushButton>(login(), "cmdEsci"), Qt::LeftButton);
        QVERIFY(ApplicationEnded());
        QVERIFY(!login()->isVisible());
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
