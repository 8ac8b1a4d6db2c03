/*
 * Exercises the vehicle-register editor window through Qt Test: saving cards, checking them,
 * browsing with the arrows, asking about unsaved edits, keyboard order, status hints and the date
 * pickers. Before each test, init pins a fixed clock at 05/03/2021 07:45:30, builds a fresh
 * ProgramWindows and shows the 2021 register; cleanup tears both down, so no window, clock or
 * archive carries over between tests. Tests reach controls by object name and click them with
 * QTest. They read results from widget texts, from the messages recorded in program->script and
 * from the archive's bytes in program->dir. The script's answers list and onModal hook supply the
 * operator's replies to questions and modal dialogs. Each stored card takes 1366 bytes, so archive
 * contents are checked by size, by offset and by whole-card comparison with Card.
 */
#include "gui/kit/Dialogs.h"
#include "gui/kit/Navigator.h"
#include "gui/Startup.h"
#include "gui/access/TfrmAvvio.h"
#include "gui/kit/TfrmCalendario.h"
#include "gui/kit/WindowKit.h"
#include "gui/register/TfrmRegistro.h"
#include "core/register/RegisterCard.h"
#include "core/register/YearAnonymisation.h"
#include "core/register/YearArchive.h"
#include "core/register/VisitRecord.h"
#include "core/fleet/FleetArchive.h"
#include "core/files/FileWrites.h"

#include "TestSupport.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {
// Information text expected when an arrow finds the archive holding no card.
const QString EmptyArchive = QStringLiteral("L'archivio non contiene nessuna scheda.");
// Information text expected after a card that was not yet stored is appended to the archive.
const QString Inserted = QStringLiteral("La scheda corrente è stata inserita in archivio.");
// Information text expected after a card already in the archive is saved again in place.
const QString Rewritten = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");

// Builds the field object names as "txt" plus each VisitFields name, in VisitFields order. The
// tests rely on that order: the first two names are the entry date and entry time (skipped with
// mid(2)), and the list opens the Tab order checked in enterAndTabOrders.
QStringList FieldNames()
{
    QStringList names;
    for (const auto &f : VisitFields)
        names << QStringLiteral("txt") + QLatin1String(f.name);
    return names;
}

// A card as another window or workstation would have stored it.
QByteArray Card(int k)
{
    // k is written after a fixed leading 0, so only 1 to 9 give well-formed values. For example,
    // k=2 gives 02/02/2021, 08:02, "Auto 2" and "TG002", which arrows() rebuilds from the shown
    // card number.
    VisitRecord card;
    card.DataEnt = QStringLiteral("0%1/02/2021").arg(k);
    card.OraEnt = QStringLiteral("08:0%1").arg(k);
    card.Veicolo = QStringLiteral("Auto %1").arg(k);
    card.Targa = QStringLiteral("TG00%1").arg(k);
    return card.toBytes();
}
} // namespace

// Fixture: the program's windows, the pinned clock and the register window under test. All are
// rebuilt for every test function and every data row.
class TestRegistro : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWindows> program;
    // Held by pointer so a test can move "now" mid-test through setPinnedClock; the proposed date
    // and time of a new card and the import buttons follow it.
    std::unique_ptr<FixedClock> clock;
    // Taken from program, not owned. cleanup nulls it before destroying program, and tests that
    // open another year simply point it at that year's window.
    TfrmRegistro *editor = nullptr;

    // findChild returns null for an unknown name, and callers use the result directly. Unlike
    // click, these helpers do not check the name first.
    QLineEdit *field(const QString &name) const { return editor->findChild<QLineEdit *>(name); }
    QLabel *label(const QString &name) const { return editor->findChild<QLabel *>(name); }
    // Card number label: empty while the screen holds a card not yet stored, otherwise the card's
    // position in the archive counted from 1.
    QString position() const { return label("lblPosizione")->text(); }
    // Only the 2021 archive. Tests on other years read their file through program->dir directly.
    QByteArray archive() const { return program->dir.bytes("2021.vis"); }

    void click(const QString &name)
    {
        QWidget *control = editor->findChild<QWidget *>(name);
        // QVERIFY2 returns from this helper only. The failure is recorded, but the calling test
        // goes on running.
        QVERIFY2(control, qPrintable(name));
        QTest::mouseClick(control, Qt::LeftButton);
    }
    void activate()
    {
        // Focus checks and keyboard tests need the editor to be the active window. Both the wait
        // and the retrying compare give the window manager time to settle.
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        QTRY_COMPARE(QApplication::activeWindow(), editor);
    }
    void setPinnedClock(const QDateTime &now)
    {
        // The old clock is destroyed before the new one is built, so at most one FixedClock exists
        // at any moment.
        clock.reset();
        clock = std::make_unique<FixedClock>(now);
    }
    // A card the save checks accept, put there as the program would.
    void fillValidCard()
    {
        // The entry date matches the pinned clock's date in 2021, so a save in the 2021 register
        // raises no other-year question. The register of another year does ask
        // (entryDateOfAnotherYearIsAsked).
        field("txtDataEnt")->setText("05/03/2021");
        field("txtOraEnt")->setText("07:45");
        field("txtVeicolo")->setText("Fiat Ducato");
        field("txtTarga")->setText("AB123CD");
    }

private slots:
    void initTestCase() { SetUpItalian(*qApp); }

    void init()
    {
        // 05/03/2021 07:45:30 produces the "05/03/2021" and "07:45" proposals seen throughout, and
        // the "20210305_074530" suffix in looseTailIsKeptAndTold.
        setPinnedClock(QDateTime(QDate(2021, 3, 5), QTime(7, 45, 30)));
        program = std::make_unique<ProgramWindows>();
        editor = program->showRegister("2021");
        QVERIFY(editor->isVisible());
    }

    void cleanup()
    {
        // Reverse order of construction: drop the borrowed window pointer, then the clock, then
        // the program that owns the windows and the archive folder.
        editor = nullptr;
        clock.reset();
        program.reset();
    }

    void opensOnANewCardDatedNow()
    {
        // A freshly built window with no year opened has the generic title. OpenYear trims the
        // padded " 2021 " and gives the title with the year and the archive path inside
        // program->dir.
        QCOMPARE(TfrmRegistro().windowTitle(), QStringLiteral(" Varcanto - Ingressi e Uscite Veicoli"));
        editor->OpenYear(" 2021 ");
        QCOMPARE(editor->windowTitle(), QStringLiteral(" Varcanto - Ingresso e Uscite Veicoli anno 2021"));
        QCOMPARE(editor->ArchivePath(), program->dir.path("2021.vis"));

        // Whatever the hidden screen held, coming back starts a new card.
        for (const QString &name : FieldNames())
            field(name)->setText("vecchio");
        // Stale field texts and a forged card number 7 show that hiding and showing the screen
        // discards them rather than showing them again.
        label("lblPosizione")->setText("7");
        // The clock moves before the screen comes back, so the new card is dated 01/12/2021 at
        // 09:05: seconds are dropped from the proposed time.
        setPinnedClock(QDateTime(QDate(2021, 12, 1), QTime(9, 5, 59)));
        // Hands the screen to the start menu and back, the way the program's own navigation does.
        HandOver(editor, Navigator::Screen(ScreenId::StartMenu));
        HandOver(Navigator::Screen(ScreenId::StartMenu), editor);
        activate();
        QCOMPARE(field("txtDataEnt")->text(), QStringLiteral("01/12/2021"));
        QCOMPARE(field("txtOraEnt")->text(), QStringLiteral("09:05"));
        // mid(2) skips the entry date and time, which hold the proposal. Every other field must be
        // empty.
        for (const QString &name : FieldNames().mid(2))
            QCOMPARE(field(name)->text(), QString());
        QCOMPARE(position(), QString());
        // Focus lands on the first field after the proposed date and time, ready for the operator.
        QCOMPARE(QApplication::focusWidget(), field("txtOperatoreEnt"));
        // Each line edit accepts no more characters than its field's stored capacity in
        // VisitFields.
        for (const auto &f : VisitFields)
            QCOMPARE(field(QStringLiteral("txt") + QLatin1String(f.name))->maxLength(), f.capacity);
    }

    // One row per refused save. Each row gives the six texts typed, whether the message is a
    // warning (missing field) or plain (impossible date, unpaired exit), its exact text, and the
    // field that gets focus afterwards.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("dataEnt");
        QTest::addColumn<QString>("oraEnt");
        QTest::addColumn<QString>("veicolo");
        QTest::addColumn<QString>("targa");
        QTest::addColumn<QString>("dataUsc");
        QTest::addColumn<QString>("oraUsc");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString validHint = QStringLiteral(
            " non esiste.\n\r\n\rPer poter salvare la scheda è necessario indicare una data valida nel formato "
            "gg/mm/aaaa.");
        const QString bothHint = QStringLiteral(
            "\n\r\n\rPer poter salvare la scheda è necessario o compilare o lasciare in bianco entrambi i campi di "
            "testo.");
        // Both the entry date and the plate are missing, but only the date is reported. Checks
        // stop at the first failure, taken in field order.
        QTest::newRow("entry date and plate missing: only the date is told")
            << ""
            << "07:45"
            << "Panda"
            << ""
            << ""
            << "" << true << "Attenzione: per salvare la scheda è necessario indicare la data d'ingresso."
            << "txtDataEnt";
        // April has 30 days, so the date fails validation; the message quotes the text as typed.
        // No warning icon is used.
        QTest::newRow("entry date that does not exist")
            << "31/04/2021"
            << ""
            << ""
            << ""
            << ""
            << "" << false << "Attenzione: la data d'ingresso 31/04/2021" + validHint << "txtDataEnt";
        // An entry time of blanks counts as missing, so texts are judged after trimming.
        QTest::newRow("entry time of blanks")
            << "05/03/2021"
            << "   "
            << "Panda"
            << "AB1"
            << ""
            << "" << true << "Attenzione: per salvare la scheda è necessario indicare l'ora d'ingresso."
            << "txtOraEnt";
        // "8.30" passes the time check here and in the next rows, so a dot separator is accepted.
        QTest::newRow("no make and model")
            << "05/03/2021"
            << "8.30"
            << ""
            << ""
            << ""
            << "" << true
            << "Attenzione: per salvare la scheda è necessario indicare la marca e il modello del veicolo."
            << "txtVeicolo";
        QTest::newRow("no plate") << "05/03/2021"
                                  << "8.30"
                                  << "Panda"
                                  << ""
                                  << ""
                                  << "" << true
                                  << "Attenzione: per salvare la scheda è necessario indicare la targa del veicolo."
                                  << "txtTarga";
        // 2021 is not a leap year, so 29 February does not exist.
        QTest::newRow("exit date that does not exist")
            << "05/03/2021"
            << "8.30"
            << "Panda"
            << "AB1"
            << "29/02/2021"
            << "" << false << "Attenzione: la data d'uscita 29/02/2021" + validHint << "txtDataUsc";
        // An exit time without an exit date is refused; focus goes to the exit date in both
        // pairing cases.
        QTest::newRow("exit time without exit date")
            << "05/03/2021"
            << "8.30"
            << "Panda"
            << "AB1"
            << ""
            << "10:00" << false << "Attenzione: è stata indicata l'ora d'uscita ma non la data." + bothHint
            << "txtDataUsc";
        // An exit time of one blank counts as missing, as the entry time of blanks above does.
        QTest::newRow("exit date without exit time")
            << "05/03/2021"
            << "8.30"
            << "Panda"
            << "AB1"
            << "06/03/2021"
            << " " << false << "Attenzione: è stata indicata la data d'uscita ma non l'ora." + bothHint << "txtDataUsc";
    }

    // Types one data row into the six fields and presses Salva. Exactly one message must appear,
    // with the row's kind and text.
    void saveChecks()
    {
        QFETCH(QString, dataEnt);
        QFETCH(QString, oraEnt);
        QFETCH(QString, veicolo);
        QFETCH(QString, targa);
        QFETCH(QString, dataUsc);
        QFETCH(QString, oraUsc);
        QFETCH(bool, warning);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        activate();
        field("txtDataEnt")->setText(dataEnt);
        field("txtOraEnt")->setText(oraEnt);
        field("txtVeicolo")->setText(veicolo);
        field("txtTarga")->setText(targa);
        field("txtDataUsc")->setText(dataUsc);
        field("txtOraUsc")->setText(oraUsc);
        click("btnSalva");
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].kind, warning ? MessageKind::Warning : MessageKind::Plain);
        QCOMPARE(program->script.messages[0].text, message);
        QCOMPARE(QApplication::focusWidget(), field(focus));
        // Refused: nothing reaches the archive, nothing on screen changes.
        QVERIFY(!QFile::exists(program->dir.path("2021.vis")));
        QCOMPARE(position(), QString());
        // The time texts stay exactly as typed, blanks included. A refusal neither trims nor
        // reformats what is on screen.
        QCOMPARE(field("txtOraEnt")->text(), oraEnt);
        QCOMPARE(field("txtOraUsc")->text(), oraUsc);
    }

    // Types a card the way an operator would, saves it as card 1, completes its exit and saves it
    // again in place, then saves a new card after another workstation has appended one.
    void savesANewCardThenRewritesItInPlace()
    {
        activate();
        // The proposed entry time is cleared and retyped, so the save keeps "8.30" rather than the
        // pinned moment (see proposedEntryTakesTheMomentOfTheSave).
        field("txtOraEnt")->clear();
        field("txtOraEnt")->setFocus();
        QTest::keyClicks(field("txtOraEnt"), "8.30");
        field("txtOperatoreEnt")->setFocus();
        QTest::keyClicks(field("txtOperatoreEnt"), "  Rossi ");
        field("txtVeicolo")->setFocus();
        QTest::keyClicks(field("txtVeicolo"), "Fiat Ducato");
        field("txtTarga")->setFocus();
        // The plate field turns typed letters to upper case and drops blanks as they are typed, so
        // "ab12 cd " shows as "AB12CD".
        QTest::keyClicks(field("txtTarga"), "ab12 cd ");
        // è is sent as key text with no key code, so the plate keeps a non-ASCII letter; the check
        // just below shows it is not upper-cased.
        QTest::sendKeyEvent(QTest::Click, field("txtTarga"), Qt::Key_unknown, QStringLiteral("è"), Qt::NoModifier);
        QCOMPARE(field("txtTarga")->text(), QStringLiteral("AB12CDè"));

        click("btnSalva");
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Information);
        QCOMPARE(program->script.messages[0].text, Inserted);
        QCOMPARE(position(), QStringLiteral("1"));
        // Each field is stored as a length byte followed by its text, in a slot of fixed size. The
        // entry date takes bytes 0 to 10 (1 + 10). The entry time takes bytes 11 to 16, using 1 +
        // 4 bytes. The operator starts at 17 and is stored trimmed: "  Rossi " becomes 5 bytes.
        // The plate at 119 holds è as the single byte 0xE8, its Latin-1 code.
        QByteArray bytes = archive();
        QCOMPARE(bytes.size(), 1366);
        QCOMPARE(bytes.mid(0, 11),
                 QByteArray("\x0A"
                            "05/03/2021"));
        QCOMPARE(bytes.mid(11, 5),
                 QByteArray("\x04"
                            "8.30"));
        QCOMPARE(bytes.mid(17, 6),
                 QByteArray("\x05"
                            "Rossi"));
        QCOMPARE(bytes.mid(119, 8),
                 QByteArray("\x07"
                            "AB12CD\xE8"));
        QCOMPARE(bytes.at(1298), '\0');
        // The screen keeps the texts as typed.
        QCOMPARE(field("txtOperatoreEnt")->text(), QStringLiteral("  Rossi "));

        // The vehicle leaves: the same card is completed and saved again.
        click("impDataUsc");
        click("impOraUscita");
        field("txtOperatoreUsc")->setText("Bianchi");
        click("btnSalva");
        QCOMPARE(program->script.messages.size(), 2);
        QCOMPARE(program->script.messages[1].kind, MessageKind::Information);
        QCOMPARE(program->script.messages[1].text, Rewritten);
        QCOMPARE(position(), QStringLiteral("1"));
        bytes = archive();
        // The size is unchanged: the second save rewrote card 1 where it stood instead of
        // appending a copy.
        QCOMPARE(bytes.size(), 1366);
        const VisitRecord stored = VisitRecord::fromBytes(bytes);
        QCOMPARE(stored.DataUsc, QStringLiteral("05/03/2021"));
        QCOMPARE(stored.OraUsc, QStringLiteral("07:45"));
        QCOMPARE(stored.OperatoreUsc, QStringLiteral("Bianchi"));
        QCOMPARE(stored.Targa, QStringLiteral("AB12CDè"));

        // Meanwhile another workstation stores a card; the next new card here
        // takes the number free at the moment of saving.
        {
            // The file is opened in append mode and closed at the end of the block, before the
            // editor saves, just as a separate program would leave it.
            QFile shared(program->dir.path("2021.vis"));
            QVERIFY(shared.open(QIODevice::Append));
            shared.write(Card(2));
        }
        // Card 1 was just saved, so Nuovo asks nothing and gives a fresh card.
        click("btnNuovo");
        fillValidCard();
        click("btnSalva");
        QCOMPARE(program->script.lastMessage(), Inserted);
        // The archive held two cards when Salva ran, so the new card becomes number 3, not the 2
        // that would follow this window's last save.
        QCOMPARE(position(), QStringLiteral("3"));
        const QByteArray after = archive();
        QCOMPARE(after.size(), 3 * 1366);
        // Card 1 as rewritten and the other workstation's card 2 are left byte for byte as they
        // were; the new card is appended after them.
        QCOMPARE(after.left(1366), bytes);
        QCOMPARE(after.mid(1366, 1366), Card(2));
        QCOMPARE(VisitRecord::fromBytes(after.mid(2 * 1366)).Veicolo, QStringLiteral("Fiat Ducato"));
    }

    // A new card's proposed entry date and time become the moment of the
    // save when left as they were; a time the operator typed stays.
    void proposedEntryTakesTheMomentOfTheSave_data()
    {
        QTest::addColumn<QString>("typedTime");
        QTest::addColumn<QString>("storedDate");
        QTest::addColumn<QString>("storedTime");
        // Two cases. Left as proposed, the proposal made at 23:59 on 05/03 is replaced at save
        // time by 06/03/2021 00:02, seconds dropped. With a typed 23:50, both the typed time and
        // the proposed date 05/03/2021 are kept.
        QTest::newRow("left as proposed") << QString() << "06/03/2021"
                                          << "00:02";
        QTest::newRow("typed by the operator") << "23:50"
                                               << "05/03/2021"
                                               << "23:50";
    }
    void proposedEntryTakesTheMomentOfTheSave()
    {
        QFETCH(QString, typedTime);
        QFETCH(QString, storedDate);
        QFETCH(QString, storedTime);
        // Nuovo runs at 23:59:40, so the card it proposes is dated the evening before the save.
        setPinnedClock(QDateTime(QDate(2021, 3, 5), QTime(23, 59, 40)));
        click("btnNuovo");
        if (!typedTime.isEmpty())
            field("txtOraEnt")->setText(typedTime);
        field("txtVeicolo")->setText("Fiat Ducato");
        field("txtTarga")->setText("AB123CD");
        // The clock crosses midnight between the proposal and the save.
        setPinnedClock(QDateTime(QDate(2021, 3, 6), QTime(0, 2, 5)));
        click("btnSalva");
        QCOMPARE(program->script.lastMessage(), Inserted);
        const VisitRecord stored = VisitRecord::fromBytes(archive());
        QCOMPARE(stored.DataEnt, storedDate);
        QCOMPARE(stored.OraEnt, storedTime);
        // The screen shows the time actually stored, not the one proposed earlier.
        QCOMPARE(field("txtOraEnt")->text(), storedTime);
    }

    // The register of 2020 open while the clock says 2021: a card dated 2021
    // is asked about; No writes nothing, Sì saves it there all the same.
    void entryDateOfAnotherYearIsAsked()
    {
        // The 2020 register is opened while the clock says 2021, so fillValidCard's 05/03/2021
        // falls outside the open year.
        editor = program->showRegister("2020");
        fillValidCard();
        // The queued No answers the other-year question; the save stops before anything is
        // written.
        program->script.answers << QMessageBox::No;
        click("btnSalva");
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Question);
        QCOMPARE(program->script.messages[0].text,
                 QStringLiteral("Attenzione: la data di ingresso 05/03/2021 non è dell'anno 2020 dell'archivio "
                                "aperto.\n\r\n\rSalvare comunque?"));
        // No bytes in the 2020 archive and no card number on screen: the refused save left no
        // trace.
        QVERIFY(program->dir.bytes("2020.vis").isEmpty());
        QCOMPARE(position(), QString());

        // With no answer queued, the question is asked again and the save goes ahead: three
        // messages, the second question plus Inserted.
        click("btnSalva");
        QCOMPARE(program->script.messages.size(), 3);
        QCOMPARE(program->script.lastMessage(), Inserted);
        QCOMPARE(VisitRecord::fromBytes(program->dir.bytes("2020.vis")).DataEnt, QStringLiteral("05/03/2021"));
        // Saved again with the same date (its exit, say): asked once is enough.
        field("txtNote")->setText("uscito");
        // Only Rewritten is added. A card already stored with that date is not asked about again.
        click("btnSalva");
        QCOMPARE(program->script.messages.size(), 4);
        QCOMPARE(program->script.lastMessage(), Rewritten);
        // Dated within the year: nothing to ask.
        click("btnNuovo");
        fillValidCard();
        // 31/12/2020 lies within the open year, so the new card is saved with no question.
        field("txtDataEnt")->setText("31/12/2020");
        click("btnSalva");
        QCOMPARE(program->script.messages.size(), 5);
        QCOMPARE(program->script.lastMessage(), Inserted);
    }

    // Once its personal data were blanked, a year takes no new card and no
    // change to a stored one.
    void anonymisedYearRefusesCards()
    {
        // Builds a one-card 2019 archive and anonymises it. Snapshots of the archive and of its
        // ".storico" file afterwards are used below to prove that later saves write to neither.
        VisitRecord old;
        old.DataEnt = QStringLiteral("10/10/2019");
        old.OraEnt = QStringLiteral("10:00");
        old.Veicolo = QStringLiteral("Fiat Panda");
        old.Targa = QStringLiteral("XY987ZW");
        program->dir.write("2019.vis", old.toBytes());
        QCOMPARE(AnonymiseYear(program->dir.path("2019.vis")), 1);
        const QByteArray anonymised = program->dir.bytes("2019.vis");
        const QByteArray history = program->dir.bytes("2019.vis.storico");
        const QString refusal = QStringLiteral(
            "Attenzione: l'anno 2019 è stato anonimizzato: non si possono aggiungere o modificare schede.");

        // Opens the 2019 register. Even a date inside 2019 is refused, with a warning, and the
        // card stays unsaved.
        editor = program->showRegister("2019");
        fillValidCard();
        field("txtDataEnt")->setText("11/10/2019");
        click("btnSalva");
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Warning);
        QCOMPARE(program->script.messages[0].text, refusal);
        QCOMPARE(position(), QString());

        // Loading card 1 over the edited new card asks about unsaved changes, and this No drops
        // them so LoadCard can go on.
        program->script.answers << QMessageBox::No; // the new card's changes are dropped
        QVERIFY(editor->LoadCard(1));
        field("txtTarga")->setText("XY987ZW");
        field("txtNote")->setText("aggiunta");
        click("btnSalva");
        // Editing a stored card of the anonymised year is refused with the same warning, and both
        // files stay byte for byte as snapshotted.
        QCOMPARE(program->script.lastMessage(), refusal);
        QCOMPARE(program->dir.bytes("2019.vis"), anonymised);
        QCOMPARE(program->dir.bytes("2019.vis.storico"), history);
    }

    // One row per arrow and starting point. The columns give the number of cards in the archive,
    // the card number shown beforehand (empty for a new card), the arrow pressed, the expected
    // number and vehicle afterwards, and whether the empty-archive message appears. kept means the
    // edited "in corso" text stays, so no card was loaded.
    void arrows_data()
    {
        QTest::addColumn<int>("cards");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("arrow");
        QTest::addColumn<QString>("expectedPosition");
        QTest::addColumn<QString>("expectedVeicolo");
        QTest::addColumn<bool>("emptyMessage");
        const QString kept = QStringLiteral("in corso");
        // An archive with no card (missing until the arrow creates it).
        QTest::newRow("empty, first") << 0 << ""
                                      << "cmdPrimo"
                                      << "" << kept << true;
        QTest::newRow("empty, last") << 0 << ""
                                     << "cmdUltimo"
                                     << "" << kept << true;
        // Card 2 was on screen but the archive now holds nothing: Avanti clears the number, keeps
        // the edits and reports the empty archive.
        QTest::newRow("empty, next empties the number") << 0 << "2"
                                                        << "cmdAvanti"
                                                        << "" << kept << true;
        QTest::newRow("empty, previous") << 0 << ""
                                         << "cmdIndietro"
                                         << "" << kept << true;
        // Already on card 1, Indietro does nothing, not even report the empty archive.
        QTest::newRow("empty, previous on card 1") << 0 << "1"
                                                   << "cmdIndietro"
                                                   << "1" << kept << false;
        // A new card on screen.
        QTest::newRow("new, first") << 3 << ""
                                    << "cmdPrimo"
                                    << "1"
                                    << "Auto 1" << false;
        QTest::newRow("new, last") << 3 << ""
                                   << "cmdUltimo"
                                   << "3"
                                   << "Auto 3" << false;
        // From a new card, both Avanti and Indietro go to card 1.
        QTest::newRow("new, next") << 3 << ""
                                   << "cmdAvanti"
                                   << "1"
                                   << "Auto 1" << false;
        QTest::newRow("new, previous") << 3 << ""
                                       << "cmdIndietro"
                                       << "1"
                                       << "Auto 1" << false;
        // A stored card on screen.
        QTest::newRow("card 2, first") << 3 << "2"
                                       << "cmdPrimo"
                                       << "1"
                                       << "Auto 1" << false;
        QTest::newRow("card 2, last") << 3 << "2"
                                      << "cmdUltimo"
                                      << "3"
                                      << "Auto 3" << false;
        // The padded " 2 " behaves as "2", since arrows() trims it before use.
        QTest::newRow("card 2, next") << 3 << " 2 "
                                      << "cmdAvanti"
                                      << "3"
                                      << "Auto 3" << false;
        QTest::newRow("card 2, previous") << 3 << "2"
                                          << "cmdIndietro"
                                          << "1"
                                          << "Auto 1" << false;
        QTest::newRow("last card, next does nothing") << 3 << "3"
                                                      << "cmdAvanti"
                                                      << "3" << kept << false;
        QTest::newRow("card 1, previous does nothing") << 3 << "1"
                                                       << "cmdIndietro"
                                                       << "1" << kept << false;
    }

    // Sets up the row's screen and archive, edits the vehicle and plate, presses the arrow, then
    // checks the question, the card shown, the messages and that the archive is unchanged.
    void arrows()
    {
        QFETCH(int, cards);
        QFETCH(QString, shown);
        QFETCH(QString, arrow);
        QFETCH(QString, expectedPosition);
        QFETCH(QString, expectedVeicolo);
        QFETCH(bool, emptyMessage);
        // Card `shown` is on screen (read while the archive held it), edited.
        if (!shown.trimmed().isEmpty()) {
            QByteArray before;
            for (int k = 1; k <= std::max(cards, shown.trimmed().toInt()); ++k)
                before += Card(k);
            program->dir.write("2021.vis", before);
            QVERIFY(editor->LoadCard(shown.trimmed().toInt()));
            QVERIFY(QFile::remove(program->dir.path("2021.vis")));
        }
        QByteArray stored;
        for (int k = 1; k <= cards; ++k)
            stored += Card(k);
        // With no cards the archive stays missing, which is the row's "empty" case.
        if (cards > 0)
            program->dir.write("2021.vis", stored);
        field("txtVeicolo")->setText("in corso");
        field("txtTarga")->setText("in corso");

        // The edits are dropped when asked (asked only when a card is shown).
        program->script.answers << QMessageBox::No;
        click(arrow);
        // The question is identified by its text as the first message, then removed so the
        // remaining messages can be counted by the row.
        const bool asked =
            !program->script.messages.isEmpty() && program->script.messages[0].text == UnsavedChangesText;
        // The question comes exactly in the rows where a stored card replaces the screen. When
        // nothing is loaded, the edits stay and nothing is asked.
        QCOMPARE(asked, expectedVeicolo.startsWith("Auto"));
        if (asked)
            program->script.messages.removeFirst();
        QCOMPARE(position(), expectedPosition);
        QCOMPARE(field("txtVeicolo")->text(), expectedVeicolo);
        if (expectedVeicolo.startsWith("Auto")) {
            // A loaded card's texts are rebuilt from its number, as Card wrote them; Card sets no
            // exit, so the exit time is empty.
            const QString k = expectedPosition;
            QCOMPARE(field("txtTarga")->text(), "TG00" + k);
            QCOMPARE(field("txtDataEnt")->text(), "0" + k + "/02/2021");
            QCOMPARE(field("txtOraUsc")->text(), QString());
        }
        if (emptyMessage) {
            QCOMPARE(program->script.messages.size(), 1);
            QCOMPARE(program->script.messages[0].kind, MessageKind::Information);
            QCOMPARE(program->script.messages[0].text, EmptyArchive);
        } else {
            QCOMPARE(program->script.messages.size(), 0);
        }
        // Browsing never writes; a missing archive now exists, empty.
        QVERIFY(QFile::exists(program->dir.path("2021.vis")));
        QCOMPARE(archive(), stored);
    }

    // One row per action that replaces the screen, with the answer given to the question and the
    // card number expected afterwards.
    void unsavedChangesAreAskedAbout_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("after"); // the card number shown once the action went on
        QTest::newRow("Nuovo, Sì saves") << "btnNuovo" << int(QMessageBox::Yes) << "";
        QTest::newRow("Nuovo, No drops") << "btnNuovo" << int(QMessageBox::No) << "";
        QTest::newRow("Nuovo, Annulla stays") << "btnNuovo" << int(QMessageBox::Cancel) << "";
        // Primo from card 2 leads to card 1.
        QTest::newRow("arrow, Sì saves") << "cmdPrimo" << int(QMessageBox::Yes) << "1";
        // Non usciti opens a list dialog; onModal double-clicks its first line, which opens card
        // 1.
        QTest::newRow("list, No drops") << "btnNonUsciti" << int(QMessageBox::No) << "1";
        QTest::newRow("list, Annulla stays") << "btnNonUsciti" << int(QMessageBox::Cancel) << "1";
        QTest::newRow("Esci, Sì saves") << "btnEsci" << int(QMessageBox::Yes) << "";
        QTest::newRow("Esci, Annulla stays") << "btnEsci" << int(QMessageBox::Cancel) << "";
    }

    // A stored card edited, then replaced: Sì saves it first, No drops the
    // edits, Annulla leaves the card on screen as it was.
    void unsavedChangesAreAskedAbout()
    {
        QFETCH(QString, action);
        QFETCH(int, answer);
        QFETCH(QString, after);
        program->dir.write("2021.vis", Card(1) + Card(2));
        activate();
        // Moving from the initial new card to card 2 asks nothing, because that card had no
        // change.
        click("cmdUltimo");
        QCOMPARE(position(), QStringLiteral("2"));
        QVERIFY(program->script.messages.isEmpty()); // the new card had no change
        field("txtNote")->setText("nota");
        program->script.answers << QMessageBox::StandardButton(answer);
        // Applies to any modal dialog the action opens. Only the list actions open one here.
        program->script.onModal = [](QDialog *dialog) {
            dialog->show();
            DoubleClickLine(control<QListView>(dialog, "lstRecords"), 0);
        };
        click(action);
        // value(0) gives a default message when the list is empty, so a missing question fails the
        // comparison instead of indexing out of range.
        QCOMPARE(program->script.messages.value(0).kind, MessageKind::Question);
        QCOMPARE(program->script.messages.value(0).text,
                 QStringLiteral(
                     "La scheda sullo schermo contiene modifiche non salvate.\n\r\n\rSalvarle prima di continuare?"));
        // Card 2 starts at offset 1366. Its note is stored only when the answer was Sì, and the
        // archive size shows the save rewrote card 2 in place.
        const VisitRecord stored = VisitRecord::fromBytes(archive().mid(1366));
        QCOMPARE(stored.Note, answer == QMessageBox::Yes ? QStringLiteral("nota") : QString());
        QCOMPARE(archive().size(), 2 * 1366);
        // Annulla cancels the action: card 2 and the unsaved note stay on screen.
        if (answer == QMessageBox::Cancel) {
            QCOMPARE(position(), QStringLiteral("2"));
            QCOMPARE(field("txtNote")->text(), QStringLiteral("nota"));
            QVERIFY(editor->isVisible());
            return;
        }
        // Esci goes on after Sì, and the editor is hidden.
        if (action == "btnEsci") {
            QVERIFY(!editor->isVisible());
            return;
        }
        QCOMPARE(position(), after);
        // The card now shown has no note, whether the edit was saved or dropped.
        QCOMPARE(field("txtNote")->text(), QString());
    }

    // Sì with a card the checks refuse: told, and the card stays. A new card
    // with only its proposed entry date and time has nothing to ask about.
    void refusedSaveKeepsTheCard()
    {
        activate();
        // At 18:00 Nuovo proposes an entry at 18:00. A card holding only that proposal raises no
        // question.
        setPinnedClock(QDateTime(QDate(2021, 3, 6), QTime(18, 0)));
        click("btnNuovo");
        QVERIFY(program->script.messages.isEmpty());
        QCOMPARE(field("txtOraEnt")->text(), QStringLiteral("18:00"));
        field("txtVeicolo")->setText("Fiat Ducato");
        // Sì tries to save a card with no plate; the check refuses it and the card stays on
        // screen.
        program->script.answers << QMessageBox::Yes;
        click("btnNuovo");
        QCOMPARE(program->script.messages.size(), 2);
        // The second message must equal what CheckCardForSave says about the screen's current
        // contents, so the expected text follows the check's own wording.
        QCOMPARE(program->script.messages[1].text, CheckCardForSave(RecordFromControls(editor, VisitFields))->message);
        QCOMPARE(field("txtVeicolo")->text(), QStringLiteral("Fiat Ducato"));
        QVERIFY(archive().isEmpty());
    }

    // Return and Enter move through the fields in a fixed order without saving; Tab goes through
    // the fields in VisitFields order and then the buttons.
    void enterAndTabOrders()
    {
        activate();
        // Pressing Return in each field moves to the next name in this list. From the note field
        // it jumps to the exit date.
        const QStringList enterFromOraEnt = {"txtOperatoreEnt", "txtVeicolo", "txtTarga",  "txtConduttore",
                                             "txtPersone",      "txtMerce",   "txtFoglio", "txtTessere",
                                             "txtLuogo",        "txtTelCel",  "txtNote",   "txtDataUsc"};
        field("txtOraEnt")->setFocus();
        for (const QString &next : enterFromOraEnt) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
        // The keypad Enter behaves as Return. From the exit time it goes to the exit operator,
        // then wraps to the entry date.
        field("txtOraUsc")->setFocus();
        for (const char *next : {"txtOperatoreUsc", "txtDataEnt"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString(next));
        }
        // No message appeared, so Enter never triggers a save or a check.
        QCOMPARE(program->script.messages.size(), 0);

        // The Tab order: all fields in VisitFields order, then the buttons from Nuovo to Esci.
        const QStringList tabOrder =
            FieldNames() + QStringList{"btnNuovo",           "btnSalva",      "btnTrova",  "btnNonUsciti",
                                       "btnEntratiOggi",     "btnUscitiOggi", "btnStampa", "btnExcel",
                                       "btnTargheSegnalate", "btnStorico",    "btnGuida",  "btnEsci"};
        field("txtDataEnt")->setFocus();
        for (const QString &next : tabOrder.mid(1)) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
    }

    // Each field has a highlight frame named "eff" plus the field name without "txt". Only the
    // focused field's frame is visible, and it encloses that field.
    void highlightShowsOnlyOnTheFocusedField()
    {
        activate();
        const QStringList names = FieldNames();
        for (const QString &focused : names) {
            field(focused)->setFocus();
            for (const QString &name : names) {
                auto *eff = editor->findChild<QFrame *>("eff" + name.mid(3));
                QVERIFY2(eff, qPrintable(name));
                QCOMPARE(eff->isVisible(), name == focused);
            }
            auto *eff = editor->findChild<QFrame *>("eff" + focused.mid(3));
            QVERIFY(eff->geometry().contains(field(focused)->geometry()));
        }
    }

    // Hovering a control shows its hint in panInfo. A control with no hint leaves the previous
    // text: the vehicle field keeps the starting text, the plate keeps Salva's hint. The entries
    // with an empty hint clear the line.
    void statusHints()
    {
        auto *panInfo = label("panInfo");
        QCOMPARE(panInfo->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
        const QString picker = QStringLiteral(
            "Fai clic su questo campo e premi un tasto qualsiasi per importare una data dal calendario.");
        const QList<QPair<QString, QString>> walk = {
            {"txtVeicolo", "Pronto per archiviare una nuova scheda..."}, // no hint: left alone
            {"btnNuovo", "Prepara la schermata per la registrazione di una nuova scheda."},
            {"btnSalva", "Salva la scheda corrente in archivio."},
            {"txtTarga", "Salva la scheda corrente in archivio."},
            {"btnTrova", "Trova una scheda in archivio."},
            {"btnNonUsciti", "Visualizza l'elenco dei veicoli non ancora usciti."},
            {"btnEntratiOggi", "Visualizza l'elenco dei veicoli entrati oggi."},
            {"btnUscitiOggi", "Visualizza l'elenco dei veicoli usciti oggi."},
            {"btnStampa", "Stampa la scheda corrente."},
            {"btnExcel", "Esporta le schede in archivio in un file di Microsoft Excel."},
            {"btnGuida", "Visualizza la guida in linea."},
            {"btnEsci", "Esci da questa schermata di lavoro."},
            {"cmdPrimo", "Visualizza la prima scheda in archivio."},
            {"cmdIndietro", "Visualizza la scheda precedente in archivio."},
            {"cmdAvanti", "Visualizza la scheda successiva in archivio."},
            {"cmdUltimo", "Visualizza l'ultima scheda in archivio."},
            {"impDataEnt", "Inserisci data corrente."},
            {"impOraEnt", "Inserisci ora corrente."},
            {"txtDataUsc", picker},
            {"shpInfo", ""},
            {"impOraUscita", "Inserisci ora corrente."},
            {"impDataUsc", "Inserisci data corrente."},
            {"txtDataEnt", picker},
            {"panVeicolo", ""},
        };
        for (const auto &[name, expected] : walk) {
            QWidget *control = editor->findChild<QWidget *>(name);
            QVERIFY2(control && control->isVisible(), qPrintable(name));
            // Group boxes are probed on their frame, away from the fields.
            const QPoint at = name.startsWith("pan") ? QPoint(4, control->height() - 4) : control->rect().center();
            QTest::mouseMove(control, at);
            QVERIFY2(panInfo->text() == expected, qPrintable(name + ": " + panInfo->text()));
        }
        // Moving onto the entry time and then near the bottom of the window leaves the status line
        // empty.
        QTest::mouseMove(field("txtOraEnt"));
        QTest::mouseMove(editor, QPoint(editor->width() / 2, editor->height() - 50));
        QCOMPARE(panInfo->text(), QString());
        // Coming back to the screen does not bring the design text back.
        HandOver(editor, Navigator::Screen(ScreenId::StartMenu));
        HandOver(Navigator::Screen(ScreenId::StartMenu), editor);
        QCOMPARE(panInfo->text(), QString());
    }

    // A read-only archive (a read-only share, an archive marked read-only)
    // is consulted as any other: the arrows show its cards; only a save is
    // refused (above).
    void readOnlyArchiveIsConsulted()
    {
        // Every write permission on the archive is removed before browsing.
        program->dir.write("2021.vis", Card(1) + Card(2));
        QVERIFY(QFile::setPermissions(program->dir.path("2021.vis"),
                                      QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // The object lives to the end of the test, so the clicks below run under it.
        AsOrdinaryUser user;
        click("cmdUltimo");
        QCOMPARE(position(), QStringLiteral("2"));
        QCOMPARE(field("txtTarga")->text(), QStringLiteral("TG002"));
        click("cmdIndietro");
        QCOMPARE(position(), QStringLiteral("1"));
        // No message at all: browsing a read-only archive neither warns nor asks.
        QCOMPARE(program->script.messages.size(), 0);
    }

    // While a save waits for another workstation's lock, the window goes on
    // painting (and so answering the accessibility bus), shows a wait cursor
    // and says why in its status line; then the save ends as usual and the
    // status line says what it said before.
    void saveWaitingForTheLockKeepsTheWindowAlive()
    {
        // One card already stored, so the saved card will become number 2.
        program->dir.write("2021.vis", Card(1));
        fillValidCard();
        auto *status = label("panInfo");
        const QString before = status->text();
        // The lock is taken before Salva, so the save has to wait for it.
        LockHeldElsewhere other(program->dir.path("2021.vis"), 1500);
        QVERIFY(other.holding());

        // Filled by the timer while the save waits, then checked after Salva returns.
        struct Seen {
            QString status;
            int cursor = -1;
            int paints = 0;
        } seen;
        // Counts paint events reaching the status label; returning false lets every event through.
        struct PaintCounter : QObject {
            int *paints;
            explicit PaintCounter(int *p)
                : paints(p)
            {
            }
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint)
                    ++*paints;
                return false;
            }
        } counter(&seen.paints);
        status->installEventFilter(&counter);
        // The 300 ms single shot can only fire if the save keeps the event loop running while it
        // waits. It records the status text and the override cursor, zeroes the paint count, and
        // asks for a repaint. Any count above zero then proves painting went on after that moment.
        QTimer::singleShot(300, editor, [&] {
            seen.status = status->text();
            if (const QCursor *cursor = QApplication::overrideCursor())
                seen.cursor = cursor->shape();
            seen.paints = 0;
            status->update();
        });
        click("btnSalva");
        // The filter is removed before counter leaves scope, since the label outlives it.
        status->removeEventFilter(&counter);

        QCOMPARE(seen.status, QStringLiteral("Archivio in uso da un'altra postazione: attendere..."));
        QCOMPARE(seen.cursor, int(Qt::WaitCursor));
        QVERIFY(seen.paints > 0);
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].text, Inserted);
        // The save completes normally once the lock is free: one Inserted message and card number
        // 2.
        QCOMPARE(position(), QStringLiteral("2"));
        // The status text and the cursor are restored after the wait.
        QCOMPARE(status->text(), before);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // A save cut short by an older copy of the program left 700 bytes after
    // the last whole card: they are kept in a file of their own and the
    // operator is told once; the card goes at the first whole position.
    void looseTailIsKeptAndTold()
    {
        // The archive holds two whole cards followed by the first 700 bytes of a third.
        const QByteArray tail = Card(3).left(700);
        program->dir.write("2021.vis", Card(1) + Card(2) + tail);
        fillValidCard();
        click("btnSalva");
        QCOMPARE(program->script.messages.size(), 2);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Warning);
        // The warning names the tail's size and the file it went to. That file's suffix comes from
        // the pinned clock, 05/03/2021 07:45:30.
        QCOMPARE(
            program->script.messages[0].text,
            QStringLiteral("Attenzione: l'archivio \"2021.vis\" terminava con 700 byte che non formano una scheda "
                           "intera (un salvataggio interrotto o una copia danneggiata).\r\n\r\nQuei byte sono stati "
                           "conservati nel file \"2021.vis.coda_20210305_074530\", accanto all'archivio, e la "
                           "scheda è stata salvata dopo l'ultima scheda intera."));
        QCOMPARE(program->script.messages[1].text, Inserted);
        QCOMPARE(position(), QStringLiteral("3"));
        // The tail is kept byte for byte in its own file, and the archive is cut back to whole
        // cards before the new card is written as number 3.
        QCOMPARE(program->dir.bytes("2021.vis.coda_20210305_074530"), tail);
        QCOMPARE(archive().size(), 3 * 1366);
        QCOMPARE(archive().left(2 * 1366), Card(1) + Card(2));

        // The second save adds only its Inserted message and becomes card 4: the warning is given
        // once.
        click("btnNuovo");
        fillValidCard();
        click("btnSalva");
        QCOMPARE(program->script.messages.size(), 3);
        QCOMPARE(position(), QStringLiteral("4"));
    }

    // Every field is one line: line breaks and tabs pasted into a field are
    // stored as blanks.
    void fieldsAreStoredOnOneLine()
    {
        // A note pasted with line feeds, a tab and a CR LF pair, and a driver name with a tab,
        // must each be stored with blanks instead.
        fillValidCard();
        QApplication::clipboard()->setText(QStringLiteral("prima riga\nseconda\triga\r\nterza"));
        field("txtNote")->setFocus();
        QTest::keyClick(field("txtNote"), Qt::Key_V, Qt::ControlModifier);
        field("txtConduttore")->setText(QStringLiteral("Rossi\tMario"));
        click("btnSalva");
        QCOMPARE(program->script.lastMessage(), Inserted);
        // Reads card 1 through YearArchive rather than VisitRecord, covering the same stored bytes
        // by another path.
        const VisitRecord stored = YearArchive::At(program->dir.path("2021.vis")).Read(1);
        QCOMPARE(stored.Note, QStringLiteral("prima riga seconda riga terza"));
        QCOMPARE(stored.Conduttore, QStringLiteral("Rossi Mario"));
    }

    // Each date field is tested while the other date field serves as the one that must not change.
    void dateFieldsOpenThePicker_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("other");
        QTest::newRow("entry date") << "txtDataEnt"
                                    << "txtDataUsc";
        QTest::newRow("exit date") << "txtDataUsc"
                                   << "txtDataEnt";
    }

    // Date fields are read-only and centred. Backspace and Delete clear them; any other key opens
    // the calendar picker.
    void dateFieldsOpenThePicker()
    {
        QFETCH(QString, name);
        QFETCH(QString, other);
        activate();
        QLineEdit *date = field(name);
        QVERIFY(date->isReadOnly());
        QCOMPARE(date->alignment(), Qt::AlignCenter);
        int opened = 0;
        // Counts each picker opened, checks it is a TfrmCalendario parented to the editor, and
        // closes it unanswered.
        program->script.onModal = [&](QDialog *dialog) {
            QVERIFY(qobject_cast<TfrmCalendario *>(dialog));
            QCOMPARE(dialog->parentWidget(), editor);
            ++opened;
            dialog->reject();
        };
        date->setText("01/01/2021");
        date->setFocus();
        // Backspace, and then Delete on refilled text, clear the field without opening the picker.
        QTest::keyClick(date, Qt::Key_Backspace);
        QCOMPARE(date->text(), QString());
        date->setText("01/01/2021");
        QTest::keyClick(date, Qt::Key_Delete);
        QCOMPARE(date->text(), QString());
        QCOMPARE(opened, 0);

        // A letter and Return each open the picker. Rejecting it leaves the field empty, so opened
        // reaches 2.
        QTest::keyClick(date, Qt::Key_A);
        QCOMPARE(date->text(), QString());
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(opened, 2);

        // The day picked in the calendar lands in this field only.
        const QString otherBefore = field(other)->text();
        // The second hook selects 9 January 2021 and presses the import button, which fills only
        // the field that opened the picker.
        program->script.onModal = [](QDialog *dialog) {
            dialog->findChild<QCalendarWidget *>("calAppuntamenti")->setSelectedDate(QDate(2021, 1, 9));
            QTest::mouseClick(dialog->findChild<QPushButton *>("btnImportaData"), Qt::LeftButton);
        };
        QTest::keyClick(date, Qt::Key_5);
        QCOMPARE(date->text(), QStringLiteral("09/01/2021"));
        QCOMPARE(field(other)->text(), otherBefore);
        QCOMPARE(program->script.messages.size(), 0);
    }

    // Each import button writes the pinned clock's date, or its time without seconds, into its own
    // field.
    void importButtonsWriteNow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("entry date") << "impDataEnt"
                                    << "txtDataEnt"
                                    << "05/03/2021";
        QTest::newRow("entry time") << "impOraEnt"
                                    << "txtOraEnt"
                                    << "07:45";
        QTest::newRow("exit date") << "impDataUsc"
                                   << "txtDataUsc"
                                   << "05/03/2021";
        QTest::newRow("exit time") << "impOraUscita"
                                   << "txtOraUsc"
                                   << "07:45";
    }

    // The field is forged to 31/12/2020 and the number to 4. The button overwrites only the field:
    // the number stays and no archive is written.
    void importButtonsWriteNow()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        field(name)->setText("31/12/2020");
        label("lblPosizione")->setText("4");
        click(button);
        QCOMPARE(field(name)->text(), expected);
        QCOMPARE(position(), QStringLiteral("4"));
        QVERIFY(!QFile::exists(program->dir.path("2021.vis")));
    }

    // Guida opens a modal help dialog parented to the editor, titled with the register topic.
    void guidaOpensTheRegisterTopic()
    {
        QString title;
        program->script.onModal = [&](QDialog *dialog) {
            QCOMPARE(dialog->parentWidget(), editor);
            title = dialog->findChild<QLabel *>("lblTitolo")->text();
            dialog->reject();
        };
        click("btnGuida");
        QCOMPARE(title, QStringLiteral("Applicazione Ingressi e Uscite Veicoli."));
    }

    void closingGoesBackToTheStartMenu_data()
    {
        QTest::addColumn<bool>("titleBar");
        QTest::newRow("Esci") << false;
        QTest::newRow("title-bar close") << true;
    }

    // Esci and the title-bar close both return to the start menu. close() reports the window as
    // not closed, yet it is hidden, and the navigator still holds it as the register screen.
    void closingGoesBackToTheStartMenu()
    {
        QFETCH(bool, titleBar);
        if (titleBar)
            QVERIFY(!editor->close());
        else
            click("btnEsci");
        QVERIFY(Navigator::Screen(ScreenId::StartMenu)->isVisible());
        QVERIFY(!editor->isVisible());
        QCOMPARE(Navigator::Screen(ScreenId::Register), editor);
    }
};

QTEST_MAIN(TestRegistro)
#include "tst_registro.moc"
