// The vehicle card editor driven through the real window: new card, save
// checks, append and rewrite, duplicate, arrows, availability mark, field
// rules, and the identifier check it opens.
#include "gui/Startup.h"
#include "core/files/IoError.h"
#include "gui/help/TfrmGuida.h"
#include "gui/checks/TfrmCodFisc.h"
#include "gui/checks/TfrmPartitaIva.h"
#include "core/fleet/FleetArchive.h"
#include "gui/fleet/TfrmFlotta.h"
#include "core/fleet/VehicleRecord.h"
#include "gui/kit/Dialogs.h"
#include "gui/kit/Navigator.h"

#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {
// Texts of the information messages for an empty archive, a card appended, and a card rewritten.
const QString EmptyArchive = QStringLiteral("L'archivio non contiene nessuna scheda.");
const QString Inserted = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString Rewritten = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");

// A vehicle as another workstation would have stored it.
VehicleRecord Vehicle(int k, const QString &available = QStringLiteral("No"))
{
    // File01 and Desc03 are filled so tests can see attachments arrive with a loaded card and go
    // with a new or duplicated one.
    VehicleRecord v;
    v.Veicolo = QStringLiteral("Autocarro");
    v.Marca = QStringLiteral("Iveco");
    v.Modello = QStringLiteral("Daily %1").arg(k);
    v.Targa = QStringLiteral("AB00%1CD").arg(k);
    v.Disponibile = available;
    v.File01 = QStringLiteral("libretto%1.pdf").arg(k);
    v.Desc03 = QStringLiteral("foto %1").arg(k);
    return v;
}

// k starts at 1, so card k has model "Daily k" and plate AB00kCD; Fleet(0) is empty.
QByteArray Fleet(int cards)
{
    QByteArray bytes;
    for (int k = 1; k <= cards; ++k)
        bytes += Vehicle(k).toBytes();
    return bytes;
}
} // namespace

class TestFlotta : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWindows> program;
    TfrmFlotta *editor = nullptr;

    // Each helper finds a child by object name and yields null when none matches.
    QWidget *control(const QString &name) const { return editor->findChild<QWidget *>(name); }
    QLineEdit *field(const QString &name) const { return editor->findChild<QLineEdit *>(name); }
    QComboBox *combo(const QString &name) const { return editor->findChild<QComboBox *>(name); }
    QLabel *label(const QString &name) const { return editor->findChild<QLabel *>(name); }
    QCheckBox *available() const { return editor->findChild<QCheckBox *>("chkDisponibile"); }
    QString position() const { return label("lblPosizione")->text(); }
    QByteArray archive() const { return program->dir.bytes("Flotta_Automezzi.pro"); }
    // Number is 1-based: the slice starts at (number-1)×Size, so stored(2) reads the second
    // record.
    VehicleRecord stored(int number) const
    {
        return VehicleRecord::fromBytes(archive().mid((number - 1) * VehicleRecord::Size, VehicleRecord::Size));
    }
    // QVERIFY2 names the missing control, so a wrong name fails with that name instead of clicking
    // null.
    void click(const QString &name)
    {
        QWidget *c = control(name);
        QVERIFY2(c, qPrintable(name));
        QTest::mouseClick(c, Qt::LeftButton);
    }
    // Fills the four fields Save requires; the type is a free-text combo, so its edit text is set.
    void fillMandatory()
    {
        combo("txtVeicolo")->setEditText("Autovettura");
        field("txtMarca")->setText("Fiat");
        field("txtModello")->setText("Panda");
        field("txtTarga")->setText("AB123CD");
    }

private slots:
    void initTestCase() { SetUpItalian(*qApp); }

    void init()
    {
        program = std::make_unique<ProgramWindows>();
        editor = program->showFleet();
        QVERIFY(editor->isVisible());
    }

    void cleanup()
    {
        editor = nullptr;
        program.reset();
    }

    void opensOnANewCard()
    {
        QCOMPARE(editor->windowTitle(), QStringLiteral(" Varcanto - Parco Automezzi"));
        // Each record field has a txt control except attachments (File*, Desc*), edited in their
        // own window, and Disponibile, shown as the checkbox. Each control's maxLength, or that of
        // a combo's line edit, equals the field's capacity.
        for (const auto &f : VehicleFields) {
            QWidget *c = control(QStringLiteral("txt") + QLatin1String(f.name));
            if (QLatin1String(f.name).startsWith(QLatin1String("File"))
                || QLatin1String(f.name).startsWith(QLatin1String("Desc"))
                || QLatin1String(f.name) == QLatin1String("Disponibile")) {
                QVERIFY(!c);
                continue;
            }
            QVERIFY2(c, f.name);
            const QLineEdit *line = qobject_cast<QLineEdit *>(c);
            QCOMPARE(line ? line->maxLength() : qobject_cast<QComboBox *>(c)->lineEdit()->maxLength(), f.capacity);
        }
        QCOMPARE(combo("txtVeicolo")->count(), 19);
        QCOMPARE(combo("txtAlimentazione")->itemText(2), QStringLiteral("Elettricità"));
        QCOMPARE(combo("txtStato")->itemText(5), QStringLiteral("Da rottamare"));
        // The print commands are shown, not hidden.
        for (const char *name : {"cmdAnteprima", "cmdStampa", "cmdPDF"})
            QVERIFY2(!control(name)->isHidden(), name);

        // Whatever the hidden screen held, coming back starts a new card.
        combo("txtVeicolo")->setCurrentIndex(3);
        // The screen gets edits, then card 1 with its attachments (the new card's changes
        // dropped), then the archive is removed. Handing the screen to the start menu and back
        // must clear it all without writing the archive back.
        field("txtNote")->setText("vecchio");
        available()->setChecked(true);
        program->dir.write("Flotta_Automezzi.pro", Fleet(1));
        program->script.answers << QMessageBox::No; // the edits of the new card are dropped
        click("cmdPrimo");
        // Proves an attachment is loaded, so the later empty check shows it was cleared.
        QCOMPARE(editor->Attachments().files[0], QStringLiteral("libretto1.pdf"));
        QVERIFY(QFile::remove(program->dir.path("Flotta_Automezzi.pro")));
        HandOver(editor, Navigator::Screen(ScreenId::StartMenu));
        HandOver(Navigator::Screen(ScreenId::StartMenu), editor);
        QCOMPARE(combo("txtVeicolo")->currentIndex(), -1);
        QCOMPARE(combo("txtVeicolo")->currentText(), QString());
        QCOMPARE(field("txtNote")->text(), QString());
        QVERIFY(!available()->isChecked());
        QCOMPARE(editor->Attachments().files, (std::array<QString, 3>{}));
        QCOMPARE(editor->Attachments().descriptions, (std::array<QString, 3>{}));
        QCOMPARE(position(), QString());
        QTRY_COMPARE(QApplication::focusWidget(), control("txtVeicolo"));
        // Coming back did not recreate the archive.
        QVERIFY(!QFile::exists(program->dir.path("Flotta_Automezzi.pro")));
    }

    void saveChecks_data()
    {
        QTest::addColumn<QString>("veicolo");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QString>("modello");
        QTest::addColumn<QString>("targa");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Shared start of every save warning.
        const QString head = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ");
        QTest::newRow("all empty") << ""
                                   << ""
                                   << ""
                                   << "" << head + "il tipo di veicolo."
                                   << "txtVeicolo";
        // Blanks count as empty, and checks run in the order type, make, model, plate: with type
        // and make both blank, only the type is reported.
        QTest::newRow("type blanks, make blanks") << "  "
                                                  << "  "
                                                  << "Panda"
                                                  << "AB1" << head + "il tipo di veicolo."
                                                  << "txtVeicolo";
        QTest::newRow("make blanks") << "Autovettura"
                                     << "   "
                                     << "Panda"
                                     << "AB1" << head + "la marca del veicolo."
                                     << "txtMarca";
        QTest::newRow("model") << "Autovettura"
                               << "Fiat"
                               << ""
                               << "AB1" << head + "il modello del veicolo."
                               << "txtModello";
        QTest::newRow("plate") << "Autovettura"
                               << "Fiat"
                               << "Panda"
                               << "" << head + "la targa del veicolo."
                               << "txtTarga";
    }

    void saveChecks()
    {
        QFETCH(QString, veicolo);
        QFETCH(QString, marca);
        QFETCH(QString, modello);
        QFETCH(QString, targa);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        combo("txtVeicolo")->setEditText(veicolo);
        field("txtMarca")->setText(marca);
        field("txtModello")->setText(modello);
        field("txtTarga")->setText(targa);
        // One warning, focus on the first missing field, and no archive created.
        click("cmdSalva");
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Warning);
        QCOMPARE(program->script.messages[0].text, message);
        QTRY_COMPARE(QApplication::focusWidget(), control(focus));
        QVERIFY(!QFile::exists(program->dir.path("Flotta_Automezzi.pro")));
    }

    // The first save creates the archive and appends; the second rewrites the
    // same card. Values are stored trimmed, the mark as "Sì"/"No".
    void saveAppendsThenRewrites()
    {
        // Blanks and a tab around make and notes test the trimming on save.
        fillMandatory();
        field("txtMarca")->setText("  Fiat ");
        field("txtNote")->setText("\tnota ");
        field("txtLitro")->setText("15");
        // The attachments window hands a slot back to the card on screen.
        program->script.onModal = [](QDialog *dialog) {
            // Stands in for the user of the attachments window: File02 is typed with blanks and
            // applied to the card; the stored value comes back trimmed.
            dialog->findChild<QLineEdit *>("txtFile02")->setText(" polizza.pdf ");
            QTest::mouseClick(dialog->findChild<QWidget *>("btnApplica"), Qt::LeftButton);
        };
        click("cmdAllega");
        available()->setChecked(true);
        click("cmdSalva");
        // The first save informs "inserted", shows position 1, and the archive is exactly one
        // record.
        QCOMPARE(program->script.lastMessage(), Inserted);
        QCOMPARE(program->script.messages.last().kind, MessageKind::Information);
        QCOMPARE(position(), QStringLiteral("1"));
        QCOMPARE(archive().size(), VehicleRecord::Size);
        const VehicleRecord card = stored(1);
        QCOMPARE(card.Marca, QStringLiteral("Fiat"));
        QCOMPARE(card.Note, QStringLiteral("nota"));
        QCOMPARE(card.Litro, QStringLiteral("15"));
        QCOMPARE(card.File02, QStringLiteral("polizza.pdf"));
        // The same three bytes at a fixed offset are checked after each save. The second save
        // changes them while the size stays one record, so the card was rewritten, not appended.
        QCOMPARE(archive().mid(1875, 3), QByteArray("\x02\x53\xEC"));

        available()->setChecked(false);
        click("cmdSalva");
        QCOMPARE(program->script.lastMessage(), Rewritten);
        QCOMPARE(position(), QStringLiteral("1"));
        QCOMPARE(archive().size(), VehicleRecord::Size);
        QCOMPARE(archive().mid(1875, 3), QByteArray("\x02No"));
    }

    void loadingShowsTheStoredCard_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        // A stored "Sì" ticks and "No" clears; any other value, empty included, leaves the tick as
        // it was before loading.
        QTest::newRow("Sì ticks") << QStringLiteral("Sì") << false << true;
        QTest::newRow("No clears") << "No" << true << false;
        QTest::newRow("other keeps ticked") << "X" << true << true;
        QTest::newRow("empty keeps cleared") << "" << false << false;
    }

    void loadingShowsTheStoredCard()
    {
        QFETCH(QString, stored);
        QFETCH(bool, before);
        QFETCH(bool, after);
        VehicleRecord v = Vehicle(1, stored);
        v.Recapito = QStringLiteral("  333 123 ");
        // Card 2 is built with k 1, so its model and attachments are those of Vehicle(1).
        program->dir.write("Flotta_Automezzi.pro", Fleet(1) + v.toBytes());
        available()->setChecked(before);
        // A ticked new card counts as a change, so one question comes only when before is true.
        program->script.answers << QMessageBox::No; // a ticked new card is a change, dropped
        click("cmdUltimo");
        QCOMPARE(program->script.messages.size(), before ? 1 : 0);
        QCOMPARE(position(), QStringLiteral("2"));
        QCOMPARE(combo("txtVeicolo")->currentText(), QStringLiteral("Autocarro"));
        // Index -1: the stored type is shown as edit text, not as a chosen item.
        QCOMPARE(combo("txtVeicolo")->currentIndex(), -1);
        // Loading trims: "  333 123 " shows as "333 123".
        QCOMPARE(field("txtRecapito")->text(), QStringLiteral("333 123"));
        QCOMPARE(available()->isChecked(), after);
        // files[0] is File01 and descriptions[2] Desc03 of the loaded card; files[1] is empty
        // since File02 was never set.
        QCOMPARE(editor->Attachments().files[0], QStringLiteral("libretto1.pdf"));
        QCOMPARE(editor->Attachments().descriptions[2], QStringLiteral("foto 1"));
        QCOMPARE(editor->Attachments().files[1], QString());
    }

    void arrows_data()
    {
        QTest::addColumn<int>("cards");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("arrow");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("emptyMessage");
        // Columns: cards in the archive when the arrow is clicked; the number of the card on
        // screen, empty for a new card; the arrow; the position expected afterwards; and whether
        // the empty-archive message comes. Note "previous on card 1, empty archive": the position
        // stays 1 with no message.
        QTest::newRow("first, empty archive") << 0 << ""
                                              << "cmdPrimo"
                                              << "" << true;
        QTest::newRow("last, empty archive") << 0 << ""
                                             << "cmdUltimo"
                                             << "" << true;
        // Card 5 is on screen but the archive is empty: the position empties and the message
        // comes, while the edit stays.
        QTest::newRow("next, empty archive, number emptied") << 0 << "5"
                                                             << "cmdAvanti"
                                                             << "" << true;
        QTest::newRow("previous, empty archive") << 0 << ""
                                                 << "cmdIndietro"
                                                 << "" << true;
        QTest::newRow("previous on card 1, empty archive") << 0 << "1"
                                                           << "cmdIndietro"
                                                           << "1" << false;
        QTest::newRow("first") << 3 << "2"
                               << "cmdPrimo"
                               << "1" << false;
        QTest::newRow("last") << 3 << ""
                              << "cmdUltimo"
                              << "3" << false;
        // From a new card, both Avanti and Indietro load card 1.
        QTest::newRow("next from a new card") << 3 << ""
                                              << "cmdAvanti"
                                              << "1" << false;
        QTest::newRow("previous from a new card") << 3 << ""
                                                  << "cmdIndietro"
                                                  << "1" << false;
        QTest::newRow("next") << 3 << "2"
                              << "cmdAvanti"
                              << "3" << false;
        // On the last card Avanti loads nothing: no question, the edit stays.
        QTest::newRow("next on the last") << 3 << "3"
                                          << "cmdAvanti"
                                          << "3" << false;
        QTest::newRow("previous on card 1") << 3 << "1"
                                            << "cmdIndietro"
                                            << "1" << false;
        QTest::newRow("previous on card 2") << 3 << "2"
                                            << "cmdIndietro"
                                            << "1" << false;
        QTest::newRow("previous on card 3") << 3 << "3"
                                            << "cmdIndietro"
                                            << "2" << false;
    }

    void arrows()
    {
        QFETCH(int, cards);
        QFETCH(QString, shown);
        QFETCH(QString, arrow);
        QFETCH(QString, expected);
        QFETCH(bool, emptyMessage);
        // Card `shown` is on screen (read while the archive held it), edited.
        if (!shown.isEmpty()) {
            // The archive first holds max(cards, shown) cards so the shown card can load; for
            // shown 5 and cards 0, five cards, then none.
            program->dir.write("Flotta_Automezzi.pro", Fleet(std::max(cards, shown.toInt())));
            QVERIFY(editor->LoadCard(shown.toInt()));
        }
        program->dir.write("Flotta_Automezzi.pro", Fleet(cards));
        // Makes the card differ from the stored one, so a reload shows and a question is due.
        field("txtModello")->setText("sullo schermo");
        // The edits are dropped when asked (asked only when a card is shown).
        program->script.answers << QMessageBox::No;
        // A No answer is queued in every row, whether a question comes or not.
        click(arrow);
        // The question comes exactly when a different card loads; it is removed so the remaining
        // count reflects only the empty-archive message.
        const bool asked =
            !program->script.messages.isEmpty() && program->script.messages[0].text == UnsavedChangesText;
        QCOMPARE(asked, expected != shown && !expected.isEmpty());
        if (asked)
            program->script.messages.removeFirst();
        QCOMPARE(position(), expected);
        QCOMPARE(program->script.messages.size(), emptyMessage ? 1 : 0);
        if (emptyMessage)
            QCOMPARE(program->script.lastMessage(), EmptyArchive);
        // The edit stays unless a card loads; expected "2" shows "Daily 2".
        const bool loaded = expected != shown && !expected.isEmpty();
        QCOMPARE(field("txtModello")->text(),
                 loaded ? QStringLiteral("Daily %1").arg(expected) : QStringLiteral("sullo schermo"));
    }

    void unsavedChangesAreAskedAbout_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("answer");
        // Answers are kept as int and cast back to a standard button when queued.
        QTest::newRow("Nuovo, Sì saves") << "cmdNuovo" << int(QMessageBox::Yes);
        QTest::newRow("arrow, No drops") << "cmdPrimo" << int(QMessageBox::No);
        QTest::newRow("title-bar close, Annulla stays") << "close" << int(QMessageBox::Cancel);
        QTest::newRow("title-bar close, No drops") << "close" << int(QMessageBox::No);
    }

    // A stored vehicle edited (its availability mark), then replaced: Sì
    // saves it first, No drops the change, Annulla keeps it on screen.
    void unsavedChangesAreAskedAbout()
    {
        QFETCH(QString, action);
        QFETCH(int, answer);
        program->dir.write("Flotta_Automezzi.pro", Fleet(2));
        // Loading the last card raises no question: the new card on screen is unchanged.
        click("cmdUltimo");
        QVERIFY(program->script.messages.isEmpty());
        // The tick is the edit; card 2 is stored with "No".
        available()->setChecked(true);
        program->script.answers << QMessageBox::StandardButton(answer);
        if (action == "close")
            editor->close();
        else
            click(action);
        QCOMPARE(program->script.messages.value(0).text, UnsavedChangesText);
        QCOMPARE(program->script.messages.value(0).kind, MessageKind::Question);
        // Only Sì writes "Sì"; either way the archive stays two records, a rewrite in place.
        QCOMPARE(stored(2).Disponibile, answer == QMessageBox::Yes ? QStringLiteral("Sì") : QStringLiteral("No"));
        QCOMPARE(archive().size(), 2 * VehicleRecord::Size);
        // After Nuovo or an arrow the editor stays; a title-bar close hides it unless answered
        // Annulla.
        QCOMPARE(editor->isVisible(), action != "close" || answer == QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel) {
            QCOMPARE(position(), QStringLiteral("2"));
            QVERIFY(available()->isChecked());
        } else if (action != "close") {
            // Nuovo after saving shows a new card; Primo after No shows card 1.
            QCOMPARE(position(), action == "cmdPrimo" ? QStringLiteral("1") : QString());
        }
    }

    void duplicate()
    {
        fillMandatory();
        // A new card not yet in the archive cannot be duplicated: a warning, nothing written.
        click("cmdDuplica");
        QCOMPARE(program->script.lastMessage(),
                 QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che questa è "
                                "stata inserita in archivio."));
        QCOMPARE(program->script.messages.last().kind, MessageKind::Warning);
        QVERIFY(!QFile::exists(program->dir.path("Flotta_Automezzi.pro")));

        program->dir.write("Flotta_Automezzi.pro", Fleet(2));
        program->script.answers << QMessageBox::No; // the new card typed above is dropped
        // Card 1 is loaded (the typed new card dropped) and its colour edited.
        click("cmdPrimo");
        field("txtColore")->setText("Bianco");
        click("cmdDuplica");
        QCOMPARE(program->script.lastMessage(),
                 QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\rAl "
                                "termine premere Salva per inserire la scheda in archivio."));
        // Duplicating turns the card into a new one: no position, attachments cleared, other
        // fields including the edited colour kept, focus on the type.
        QCOMPARE(position(), QString());
        QCOMPARE(editor->Attachments().files[0], QString());
        QCOMPARE(editor->Attachments().descriptions[2], QString());
        QCOMPARE(field("txtModello")->text(), QStringLiteral("Daily 1"));
        QTRY_COMPARE(QApplication::focusWidget(), control("txtVeicolo"));
        click("cmdSalva");
        // The save appends card 3: card 1 without File01 and Desc03, colour Bianco. Card 1 in the
        // archive is untouched, since the edit went to the copy.
        QCOMPARE(position(), QStringLiteral("3"));
        VehicleRecord expected = Vehicle(1);
        expected.File01.clear();
        expected.Desc03.clear();
        expected.Colore = QStringLiteral("Bianco");
        QCOMPARE(stored(3).toBytes(), expected.toBytes());
        QCOMPARE(stored(1).toBytes(), Vehicle(1).toBytes());
    }

    // Two workstations load vehicle 2; the other one marks it available and
    // saves first. The save here asks before writing anything: Sì overwrites
    // the other's changes, No loads the card as it is now. Either way the
    // next save of this card goes through without a question.
    void archiveFailureLeavesTheCardOnScreen_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("action");
        // Saves and arrows fail alike in both editors (tests/ui/tst_cardeditors);
        // the duplicate is the fleet's own.
        for (const char *action : {"cmdDuplica"}) {
            // Only the duplicate is run, once with a directory at the archive path and once with a
            // read-only archive.
            QTest::addRow("folder in the way, %s", action) << true << action;
            QTest::addRow("read-only archive, %s", action) << false << action;
        }
    }

    void archiveFailureLeavesTheCardOnScreen()
    {
        QFETCH(bool, folder);
        QFETCH(QString, action);
        // Card 1 is loaded first so the duplicate is allowed, then the archive is removed before
        // the failing file is put in its place.
        if (action == "cmdDuplica") {
            program->dir.write("Flotta_Automezzi.pro", Fleet(1));
            QVERIFY(editor->LoadCard(1));
            QVERIFY(QFile::remove(program->dir.path("Flotta_Automezzi.pro")));
        }
        if (folder) {
            QVERIFY(QDir().mkdir(program->dir.path("Flotta_Automezzi.pro")));
        } else {
            program->dir.write("Flotta_Automezzi.pro", Fleet(1));
            // Only the owner's read permission is left.
            QVERIFY(QFile::setPermissions(program->dir.path("Flotta_Automezzi.pro"), QFileDevice::ReadOwner));
        }
        fillMandatory();
        {
            AsOrdinaryUser user;
            // The click runs while the AsOrdinaryUser object is alive.
            click(action);
        }
        // One error: the NotAFile text for the directory, ArchiveErrorText for the read-only file.
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Error);
        QCOMPARE(program->script.messages[0].text,
                 folder ? NotAFile(program->dir.path("Flotta_Automezzi.pro"), false).Text() : ArchiveErrorText);
        // The position is empty, the typed model stays, and the read-only archive keeps its bytes.
        QCOMPARE(position(), QString());
        QCOMPARE(field("txtModello")->text(), QStringLiteral("Panda"));
        if (!folder)
            QCOMPARE(archive(), Fleet(1));
    }

    void fieldRules()
    {
        // The editor is activated so focus and typed keys reach its fields.
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        QLineEdit *plate = field("txtTarga");
        plate->setFocus();
        // The plate is uppercased as typed, and the trailing blank is dropped.
        QTest::keyClicks(plate, "ab1 ");
        QCOMPARE(plate->text(), QStringLiteral("AB1"));
        QVERIFY(control("effTarga")->isVisible());

        QLineEdit *code = field("txtCodFisc");
        code->setFocus();
        // In the code the leading blank is dropped and letters are uppercased.
        QTest::keyClicks(code, " rss");
        QCOMPARE(code->text(), QStringLiteral("RSS"));

        // Km al litro: digits only while typing; leaving it turns anything
        // else typed into 0, and keeps an empty field empty. A value as
        // loaded (an older card may hold "12,5") stays when tabbed through.
        QLineEdit *litro = field("txtLitro");
        // "1a2,5 " gives "125": the letter, the comma and the blank are each refused as typed.
        litro->setFocus();
        QTest::keyClicks(litro, "1a2,5 ");
        QCOMPARE(litro->text(), QStringLiteral("125"));
        QTest::keyClick(litro, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), control("txtUso"));
        QCOMPARE(litro->text(), QStringLiteral("125"));
        // A value set by setText is not modified, so leaving keeps "12,5"; once marked modified,
        // leaving turns it into "0".
        litro->setText("12,5");
        litro->setFocus();
        field("txtNote")->setFocus();
        QCOMPARE(litro->text(), QStringLiteral("12,5"));
        litro->setModified(true); // as a paste or an input method would leave it
        litro->setFocus();
        field("txtNote")->setFocus();
        QCOMPARE(litro->text(), QStringLiteral("0"));
        // A cleared field is left empty when focus moves on.
        litro->clear();
        litro->setFocus();
        field("txtNote")->setFocus();
        QCOMPARE(litro->text(), QString());

        // Enter runs through the card and from the notes back to the first.
        QTest::keyClick(field("txtNote"), Qt::Key_Return);
        // The eff indicator follows focus: shown on the type, hidden on the notes just left.
        QCOMPARE(QApplication::focusWidget(), control("txtVeicolo"));
        QVERIFY(control("effVeicolo")->isVisible());
        QVERIFY(!control("effNote")->isVisible());
        QTest::keyClick(control("txtVeicolo"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), control("txtMarca"));
        field("txtRecapito")->setFocus();
        // Enter on Recapito moves to the notes.
        QTest::keyClick(field("txtRecapito"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), control("txtNote"));

        // Entering a suggestion list resets its choice but keeps the text.
        combo("txtStato")->setCurrentIndex(2);
        combo("txtStato")->setFocus();
        // Only the choice is reset; the shown text stays "Discreto".
        QCOMPARE(combo("txtStato")->currentIndex(), -1);
        QCOMPARE(combo("txtStato")->currentText(), QStringLiteral("Discreto"));
    }

    void codeCheckOpensTheRightWindow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("vat");
        QTest::addColumn<QString>("handed");
        // Digits only after trimming open the VAT window with the trimmed text, whatever their
        // count (three digits too). Any letter or inner blank opens the fiscal code window with
        // the text as typed, as does an empty field.
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("eleven digits") << " 00743110157 " << true << "00743110157";
        QTest::newRow("three digits") << "123" << true << "123";
        QTest::newRow("a letter") << "RSSMRA85T10A562S" << false << "RSSMRA85T10A562S";
        QTest::newRow("digits and a blank") << "0074 3110157" << false << "0074 3110157";
    }

    void codeCheckOpensTheRightWindow()
    {
        QFETCH(QString, text);
        QFETCH(bool, vat);
        QFETCH(QString, handed);
        field("txtCodFisc")->setText(text);
        QString opened, shown;
        program->script.onModal = [&](QDialog *dialog) {
            opened = QString::fromLatin1(dialog->metaObject()->className());
            // The entry looked up depends on the window expected; "(none)" marks a window without
            // it.
            const auto *entry = dialog->findChild<QLineEdit *>(vat ? "txtPartitaIva" : "txtCodFisc");
            shown = entry ? entry->text() : QStringLiteral("(none)");
            dialog->reject();
        };
        click("btnCodFisc");
        QCOMPARE(opened, QLatin1String(vat ? "TfrmPartitaIva" : "TfrmCodFisc"));
        QCOMPARE(shown, handed);
        // Rejecting the window leaves the field as typed, blanks included.
        QCOMPARE(field("txtCodFisc")->text(), text);
    }

    void helpHintsAndClose()
    {
        QString title;
        program->script.onModal = [&](QDialog *dialog) {
            // The help window's title is recorded, then the window is rejected.
            title = dialog->findChild<QLabel *>("lblTitolo")->text();
            dialog->reject();
        };
        click("cmdGuida");
        QCOMPARE(title, QStringLiteral("Applicazione Parco Automezzi."));

        auto *panInfo = label("panInfo");
        QTest::mouseMove(control("cmdDuplica"));
        QTRY_COMPARE(panInfo->text(),
                     QStringLiteral("Prepara la schermata per la registrazione di una nuova scheda duplicando i dati "
                                    "correnti."));
        QTest::mouseMove(control("chkDisponibile"));
        QTRY_COMPARE(panInfo->text(),
                     QStringLiteral("Spunta questa casella per annotare che il veicolo è attualmente disponibile."));
        // txtMarca sets no hint: after a short wait the checkbox hint still shows. Moving onto
        // lblPosizione clears it.
        QTest::mouseMove(control("txtMarca"));
        QTest::qWait(20);
        QCOMPARE(panInfo->text(),
                 QStringLiteral("Spunta questa casella per annotare che il veicolo è attualmente disponibile."));
        QTest::mouseMove(control("lblPosizione"));
        QTRY_COMPARE(panInfo->text(), QString());

        // Esci hides the editor and shows the start menu. After the editor is handed back, a
        // title-bar close does the same.
        click("cmdEsci");
        QVERIFY(Navigator::Screen(ScreenId::StartMenu)->isVisible());
        QVERIFY(!editor->isVisible());
        HandOver(Navigator::Screen(ScreenId::StartMenu), editor);
        editor->close();
        QVERIFY(Navigator::Screen(ScreenId::StartMenu)->isVisible());
        QVERIFY(!editor->isVisible());
    }
};

QTEST_MAIN(TestFlotta)
#include "tst_flotta.moc"
