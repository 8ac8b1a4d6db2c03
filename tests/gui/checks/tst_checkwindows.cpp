// The fiscal code and VAT number windows: what they say for each kind of
// text, when they stay open, and how typing is normalised or filtered.
#include "gui/checks/TfrmCodFisc.h"
#include "gui/checks/TfrmPartitaIva.h"
#include "gui/kit/Dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Table-driven Qt tests for the TfrmCodFisc and TfrmPartitaIva windows, run while ScriptedDialogs
// records each message the window raises. Each data row puts a code in with SetCode or SetNumber
// and presses btnControlla through check(). It then compares the single recorded message, its
// kind, and whether the window stayed open. The typing tests send key events straight to the field
// to pin down filtering, case changes, the length limit and the Return-to-button focus move. The
// expected texts are compared exactly, so any wording change in the windows must be copied here,
// line breaks included.
const QString CodeLength =
    QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici.");
const QString CodeValid = QStringLiteral("Il codice fiscale digitato è VALIDO.");
const QString CodeWrong = QStringLiteral("Attenzione: il codice fiscale digitato è ERRATO.");
const QString VatLength = QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici.");
// The blank line inside the text is written as two CRLF pairs; QCOMPARE is exact, so plain LF
// breaks would not match.
const QString VatWrong = QStringLiteral(
    "Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\nNon è quindi possibile fornire "
    "informazioni relative all'Ufficio IVA che lo ha rilasciato.");
// Builds the success text around an office name, appending the name as given and then a full stop.
QString VatValid(const QString &office)
{
    return QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nE' stato rilasciato dall'Ufficio "
                          "IVA del Comune di ")
        + office + QLatin1Char('.');
}

// Returns the named QLineEdit child, or null if no child has that name; callers dereference it
// directly. The template keyword is required because findChild is a member template called on a
// dependent type.
template <class Window> QLineEdit *entry(Window &window, const char *name)
{
    return window.template findChild<QLineEdit *>(QLatin1String(name));
}
} // namespace

// Registers MessageKind with the meta-type system so it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(MessageKind)

class TestCheckWindows : public QObject
{
    Q_OBJECT

    // Shows the window, presses Controlla and tells whether it stayed open.
    template <class Window> bool check(Window &window)
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        QTest::mouseClick(window.template findChild<QPushButton *>("btnControlla"), Qt::LeftButton);
        // Visibility after the click is the result: the rows that expect the window to stay open
        // are exactly the length-warning rows.
        return window.isVisible();
    }

private slots:
    // Loads the compiled assets resource once, before any window is built, so resources the
    // windows use are available.
    void initTestCase() { Q_INIT_RESOURCE(assets); }

    void fiscalCode_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("message");
        QTest::addColumn<MessageKind>("kind");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("valid") << "RSSMRA85T10A562S" << CodeValid << MessageKind::Information << false;
        // Lower-case input must pass as valid, so the check compares letters without regard to
        // case.
        QTest::newRow("handed in lower case") << "rssmra85t10a562s" << CodeValid << MessageKind::Information << false;
        QTest::newRow("wrong last letter") << "RSSMRA85T10A562T" << CodeWrong << MessageKind::Warning << false;
        // The blank still counts toward the 16 characters, so this row gets past the length test
        // and fails at the check itself.
        QTest::newRow("blank inside") << "RSSMRA 5T10A562S" << CodeWrong << MessageKind::Warning << false;
        QTest::newRow("empty") << "" << CodeLength << MessageKind::Warning << true;
        QTest::newRow("15 characters") << "RSSMRA85T10A562" << CodeLength << MessageKind::Warning << true;
        // SetCode does not cut the text at the field's limit of 16: the field must read back all
        // 18 characters, and the length warning follows.
        QTest::newRow("longer handed in, shown whole")
            << "RSSMRA85T10A562SXX" << CodeLength << MessageKind::Warning << true;
        // Not trimmed before the length test.
        QTest::newRow("trailing blank handed in") << "RSSMRA85T10A562S " << CodeLength << MessageKind::Warning << true;
    }

    void fiscalCode()
    {
        QFETCH(QString, given);
        QFETCH(QString, message);
        QFETCH(MessageKind, kind);
        QFETCH(bool, staysOpen);
        ScriptedDialogs script;
        TfrmCodFisc window;
        QCOMPARE(window.windowTitle(), QStringLiteral(" Controllo codice fiscale"));
        // The text must go in unchanged, lower case included; the field's text is compared with
        // the input right after.
        window.SetCode(given);
        QCOMPARE(entry(window, "txtCodFisc")->text(), given);
        QCOMPARE(check(window), staysOpen);
        // Each press produces exactly one message, whatever the outcome.
        QCOMPARE(script.messages.size(), 1);
        QCOMPARE(script.messages[0].text, message);
        QCOMPARE(script.messages[0].kind, kind);
        // After a length warning, focus goes back to the field so the user can correct the code.
        if (staysOpen)
            QCOMPARE(QApplication::focusWidget(), entry(window, "txtCodFisc"));
    }

    void fiscalCodeTyping()
    {
        ScriptedDialogs script;
        TfrmCodFisc window;
        window.show();
        // An active window, not just an exposed one, is needed because the test checks keyboard
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QLineEdit *field = entry(window, "txtCodFisc");
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(field->maxLength(), 16);
        // A blank typed at the end vanishes at once; between two characters it stays.
        QTest::keyClicks(field, "rss mra ");
        // Trace: "rss" is upper-cased; the blank after it is at the end, so it vanishes; "mra"
        // follows; the final blank vanishes too, leaving "RSSMRA".
        QCOMPARE(field->text(), QStringLiteral("RSSMRA"));
        // Three Left presses put the cursor between "RSS" and "MRA", so the space lands between
        // two characters and is kept.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(field, Qt::Key_Left);
        QTest::keyClick(field, Qt::Key_Space);
        QCOMPARE(field->text(), QStringLiteral("RSS MRA"));
        // Return in the field only moves focus to btnControlla; it does not press it, so no
        // message is recorded and the window stays open.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.findChild<QWidget *>("btnControlla"));
        QVERIFY(script.messages.isEmpty());
        QVERIFY(window.isVisible());
    }

    void vatNumber_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("message");
        QTest::addColumn<MessageKind>("kind");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("valid, Milano 1") << "00743110157" << VatValid("Milano 1") << MessageKind::Information << false;
        QTest::newRow("eleven zeros, no office") << "00000000000" << VatValid("") << MessageKind::Information << false;
        // The row names give the office code carried in the eighth to tenth digits. Codes 101 and
        // 120 both expect Bologna 2 while 121 expects Napoli 2, which pins down where the office
        // changes.
        QTest::newRow("office 101") << "00000001016" << VatValid("Bologna 2") << MessageKind::Information << false;
        QTest::newRow("office 120") << "00000001206" << VatValid("Bologna 2") << MessageKind::Information << false;
        QTest::newRow("office 121") << "00000001214" << VatValid("Napoli 2") << MessageKind::Information << false;
        // This row differs from the valid Milano 1 row only in the last digit.
        QTest::newRow("wrong check digit") << "00743110158" << VatWrong << MessageKind::Warning << false;
        // A pasted letter does not go through the typing filter. With 11 characters it passes the
        // length test and is reported as a wrong number, not a wrong length.
        QTest::newRow("pasted letter among 11") << "0074311015A" << VatWrong << MessageKind::Warning << false;
        QTest::newRow("empty") << "" << VatLength << MessageKind::Warning << true;
        QTest::newRow("10 digits") << "0074311015" << VatLength << MessageKind::Warning << true;
        // SetNumber does not cut at the limit of 11, so all twelve digits reach the length test.
        QTest::newRow("12 digits handed in") << "007431101570" << VatLength << MessageKind::Warning << true;
    }

    void vatNumber()
    {
        QFETCH(QString, given);
        QFETCH(QString, message);
        QFETCH(MessageKind, kind);
        QFETCH(bool, staysOpen);
        ScriptedDialogs script;
        TfrmPartitaIva window;
        QCOMPARE(window.windowTitle(), QStringLiteral(" Controllo partita IVA"));
        window.SetNumber(given);
        QCOMPARE(entry(window, "txtPartitaIva")->text(), given);
        QCOMPARE(check(window), staysOpen);
        QCOMPARE(script.messages.size(), 1);
        QCOMPARE(script.messages[0].text, message);
        QCOMPARE(script.messages[0].kind, kind);
        if (staysOpen)
            QCOMPARE(QApplication::focusWidget(), entry(window, "txtPartitaIva"));
    }

    void vatNumberTyping()
    {
        ScriptedDialogs script;
        TfrmPartitaIva window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QLineEdit *field = entry(window, "txtPartitaIva");
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(field->maxLength(), 11);
        QTest::keyClicks(field, "0a 07-4.3");
        // Only digits survive typing: from "0a 07-4.3" the letter, blank, dash and dot are
        // dropped, leaving "00743".
        QCOMPARE(field->text(), QStringLiteral("00743"));
        QTest::keyClick(field, Qt::Key_Left);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Right);
        QTest::keyClick(field, Qt::Key_Delete);
        // Trace: Left puts the cursor between 4 and 3, Backspace removes the 4, Right moves to the
        // end, and Delete at the end removes nothing, giving "0073".
        QCOMPARE(field->text(), QStringLiteral("0073"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.findChild<QWidget *>("btnControlla"));
        QVERIFY(script.messages.isEmpty());
    }
};

QTEST_MAIN(TestCheckWindows)
#include "tst_checkwindows.moc"
