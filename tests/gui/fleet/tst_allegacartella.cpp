// The attachments window opened from the vehicle card editor: the three
// slots, copying into the attachments folder, the overwrite question,
// opening and emptying a slot, and handing the slots back to the card.
#include "gui/Startup.h"
#include "gui/fleet/TfrmAllegaCartella.h"
#include "gui/fleet/TfrmFlotta.h"
#include "core/fleet/FleetArchive.h"
#include "core/fleet/VehicleRecord.h"
#include "gui/kit/Dialogs.h"
#include "core/files/FileWrites.h"

#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
// Qt tests for the attachments window, reached only through the fleet editor's cmdAllega command.
// A ProgramWindows is built in init and dropped in cleanup, and its script.onModal hook catches
// the modal window so each test body can act on it as a user. script.openFiles supplies what the
// file picker returns and script.answers the replies to questions. script.messages and
// script.shellOpens record what the window said or tried to open. Documents are copied into
// Documenti_Allegati under the program folder from a separate temporary folder. Slots reach the
// card only on Applica, and the archive file Flotta_Automezzi.pro only on the editor's Save.
const QString Overwrite = QStringLiteral(
    "Attenzione: nella cartella dei documenti allegati è presente un file con lo stesso nome.\r\n\r\nSi vuole "
    "sovrascrivere il file esistente?");
// Its blank line is written as \n\r\n\r, unlike the \r\n\r\n in Overwrite; comparison is exact, so
// the order must match the window's text.
const QString CopyFailed = QStringLiteral(
    "Attenzione: il sistema non permette di allegare il file.\n\r\n\rAccertarsi che il file sia leggibile, di "
    "possedere i privilegi di scrittura nella cartella dei documenti allegati e che un file con lo stesso nome non "
    "sia già aperto.");
} // namespace

class TestAllegaCartella : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramWindows> program;
    // Points into windows owned by program; it is cleared before program is reset so no test
    // touches it afterwards.
    TfrmFlotta *editor = nullptr;
    // As a member it lives for the whole run, so files written here by one test are still there in
    // later tests.
    QTemporaryDir docs; // the user's own documents, outside the program folder

    // A stored vehicle with these slots, loaded into the editor.
    void loadCardWithSlots(const VehicleAttachments &given)
    {
        VehicleRecord card;
        // Gives a non-empty value to the same four fields that the saving tests fill by hand
        // before Save.
        card.Veicolo = card.Marca = card.Modello = card.Targa = QStringLiteral("X");
        card.File01 = given.files[0];
        card.File02 = given.files[1];
        card.File03 = given.files[2];
        card.Desc01 = given.descriptions[0];
        card.Desc02 = given.descriptions[1];
        card.Desc03 = given.descriptions[2];
        // A failing QVERIFY in a helper returns only from the helper, so the calling test carries
        // on after a failed load.
        QVERIFY(editor->LoadCard(FleetArchive::AppendCard(card)));
    }
    const VehicleAttachments &cardSlots() const { return editor->Attachments(); }
    static QLineEdit *edit(QDialog *d, const QString &name) { return d->findChild<QLineEdit *>(name); }
    static QPushButton *button(QDialog *d, const QString &name) { return d->findChild<QPushButton *>(name); }
    static void click(QDialog *d, const QString &name)
    {
        QWidget *c = d->findChild<QWidget *>(name);
        QVERIFY2(c, qPrintable(name));
        QTest::mouseClick(c, Qt::LeftButton);
    }
    // Full path of a name inside the attachments folder of the program folder.
    QString attached(const QString &name) const { return program->dir.path("Documenti_Allegati/" + name); }
    // Writes the bytes into the user's temporary folder and returns the path; if the open fails,
    // the path is still returned with no file there.
    QString userFile(const QString &name, const QByteArray &bytes) const
    {
        QFile f(docs.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return f.fileName();
    }
    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        // A missing or unreadable file yields the marker "(missing)", which never equals any
        // contents the tests compare.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // Opens the window from the editor's command and acts on it as a user.
    void withDialog(const std::function<void(QDialog *)> &act)
    {
        bool opened = false;
        // Runs in place of the modal loop. It shows the dialog, runs the test's actions, and then
        // rejects the dialog if they left it open, so the click on cmdAllega can return.
        program->script.onModal = [&](QDialog *dialog) {
            opened = true;
            dialog->show();
            act(dialog);
            if (dialog->isVisible())
                dialog->reject();
        };
        QTest::mouseClick(editor->findChild<QWidget *>("cmdAllega"), Qt::LeftButton);
        // Fails the test if cmdAllega opened no modal dialog.
        QVERIFY(opened);
    }

private slots:
    void initTestCase() { SetUpItalian(*qApp); }

    void init()
    {
        program = std::make_unique<ProgramWindows>();
        // The editor pointer is taken from the new program windows, so it is valid only until
        // cleanup resets program.
        editor = program->showFleet();
    }

    void cleanup()
    {
        // Cleared first so the pointer never outlives the windows that program destroys on reset.
        editor = nullptr;
        program.reset();
    }

    void opensOnTheCardsSlots()
    {
        // The first list is the three file names and the second the three descriptions; slot three
        // has a description but no file.
        loadCardWithSlots({{"", "polizza.pdf", ""}, {"", "Polizza RCA", "solo descrizione"}});
        withDialog([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral(" Allega file"));
            QCOMPARE(edit(d, "txtFile01")->text(), QString());
            QCOMPARE(edit(d, "txtFile02")->text(), QStringLiteral("polizza.pdf"));
            QCOMPARE(edit(d, "txtDesc02")->text(), QStringLiteral("Polizza RCA"));
            QCOMPARE(edit(d, "txtDesc03")->text(), QStringLiteral("solo descrizione"));
            QVERIFY(edit(d, "txtFile01")->isReadOnly());
            // An Apri button is enabled only when its slot has a file name.
            QVERIFY(!button(d, "btnApri01")->isEnabled());
            QVERIFY(button(d, "btnApri02")->isEnabled());
            QVERIFY(!button(d, "btnApri03")->isEnabled());

            // Loading the card creates no folder, so the test makes it and puts the document there
            // before opening it.
            QVERIFY(QDir().mkpath(program->dir.path("Documenti_Allegati")));
            program->dir.write("Documenti_Allegati/polizza.pdf", "PDF");
            click(d, "btnApri02");
            // The shell is asked to open the full path inside the attachments folder, not the bare
            // slot name.
            QCOMPARE(program->script.shellOpens, QStringList{attached("polizza.pdf")});

            // The delete image empties the name only; the description stays.
            click(d, "imgCancella02");
            QCOMPARE(edit(d, "txtFile02")->text(), QString());
            QCOMPARE(edit(d, "txtDesc02")->text(), QStringLiteral("Polizza RCA"));
            QVERIFY(!button(d, "btnApri02")->isEnabled());
        });
        // Closed without confirming: the card keeps its slots.
        QCOMPARE(cardSlots().files[1], QStringLiteral("polizza.pdf"));
    }

    // Sfoglia copies the document at once (creating the folder); Applica
    // hands the slots back and the next Save stores them.
    void browseCopiesAndApplyReachesTheCard()
    {
        const QString source = userFile("libretto.pdf", "PDF libretto");
        program->script.openFiles = {source};
        withDialog([&](QDialog *d) {
            click(d, "btnSfoglia01");
            QCOMPARE(edit(d, "txtFile01")->text(), QStringLiteral("libretto.pdf"));
            QVERIFY(button(d, "btnApri01")->isEnabled());
            // The copy happens at the Sfoglia click itself, before Applica.
            QCOMPARE(bytesOf(attached("libretto.pdf")), QByteArray("PDF libretto"));
            edit(d, "txtDesc01")->setText("  Libretto di circolazione ");
            click(d, "btnApplica");
            QVERIFY(!d->isVisible());
        });
        QVERIFY(program->script.messages.isEmpty());
        // The dialog offers every file, a name without a dot included (on
        // Windows "*.*" matches that too).
        QCOMPARE(program->script.openFilters.size(), 1);
        const QString filter = program->script.openFilters[0];
        QVERIFY(filter.startsWith(QStringLiteral("Tutti i file (")));
#ifndef Q_OS_WIN
        // Takes the text after the first '(' and chops the last character (the closing bracket),
        // then checks that the remaining pattern matches a name with a dot and one without.
        const QString pattern = filter.mid(filter.indexOf('(') + 1).chopped(1);
        for (const char *name : {"libretto.pdf", "LIBRETTO"})
            QVERIFY2(QRegularExpression::fromWildcard(pattern).match(name).hasMatch(), qPrintable(filter));
#endif
        QCOMPARE(cardSlots().files[0], QStringLiteral("libretto.pdf"));
        // Applica trims the description: "  Libretto di circolazione " comes back as "Libretto di
        // circolazione".
        QCOMPARE(cardSlots().descriptions[0], QStringLiteral("Libretto di circolazione"));
        // The source is copied, not moved: the user's file keeps its bytes.
        QCOMPARE(bytesOf(source), QByteArray("PDF libretto"));
    }

    void annulAfterBrowseKeepsTheCopyOnly()
    {
        program->script.openFiles = {userFile("foto.jpg", "JPEG")};
        withDialog([&](QDialog *d) {
            click(d, "btnSfoglia03");
            click(d, "btnAnnulla");
        });
        // Annulla hands nothing back, yet the copy made at Sfoglia stays in the folder.
        QCOMPARE(cardSlots().files[2], QString());
        QCOMPARE(bytesOf(attached("foto.jpg")), QByteArray("JPEG"));
    }

    void cancelledFileDialogChangesNothing()
    {
        loadCardWithSlots({{"libretto.pdf", "", ""}, {}});
        withDialog([&](QDialog *d) {
            click(d, "btnSfoglia01"); // no file scripted: cancelled
            QCOMPARE(edit(d, "txtFile01")->text(), QStringLiteral("libretto.pdf"));
        });
        QVERIFY(program->script.messages.isEmpty());
        // With no file picked, even the attachments folder is not created.
        QVERIFY(!QFile::exists(program->dir.path("Documenti_Allegati")));
    }

    void sameNameAsksBeforeReplacing_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("No keeps the copy there") << false;
        QTest::newRow("Yes replaces it") << true;
    }

    void sameNameAsksBeforeReplacing()
    {
        QFETCH(bool, replace);
        QVERIFY(QDir().mkpath(program->dir.path("Documenti_Allegati")));
        program->dir.write("Documenti_Allegati/polizza.pdf", "vecchia");
        program->script.openFiles = {userFile("polizza.pdf", "nuova")};
        // The one scripted reply answers the overwrite question; Yes replaces and No keeps the old
        // bytes.
        program->script.answers = {replace ? QMessageBox::Yes : QMessageBox::No};
        withDialog([&](QDialog *d) {
            click(d, "btnSfoglia02");
            // The slot takes the name whichever reply is given.
            QCOMPARE(edit(d, "txtFile02")->text(), QStringLiteral("polizza.pdf"));
        });
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Question);
        QCOMPARE(program->script.messages[0].text, Overwrite);
        QCOMPARE(bytesOf(attached("polizza.pdf")), replace ? QByteArray("nuova") : QByteArray("vecchia"));
    }

    // A document chosen in the attachments folder itself is not copied onto
    // itself (which would destroy it) and nothing is asked.
    void choosingTheAttachedCopyOnlyNamesIt()
    {
        QVERIFY(QDir().mkpath(program->dir.path("Documenti_Allegati")));
        program->dir.write("Documenti_Allegati/polizza.pdf", "contenuto");
        // The picked source is the attached file itself, so the source and the destination paths
        // are the same.
        program->script.openFiles = {attached("polizza.pdf")};
        withDialog([&](QDialog *d) {
            click(d, "btnSfoglia01");
            QCOMPARE(edit(d, "txtFile01")->text(), QStringLiteral("polizza.pdf"));
        });
        QVERIFY(program->script.messages.isEmpty());
        QCOMPARE(bytesOf(attached("polizza.pdf")), QByteArray("contenuto"));
    }

    // A copy that fails is told, and the slot keeps the name it had; an
    // attached document of the same name stays whole.
    void failedCopyIsToldAndTheSlotKeepsItsName_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("folder not creatable") << "folder";
        QTest::newRow("source unreadable") << "source";
        QTest::newRow("source vanished") << "missing";
        QTest::newRow("destination not writable") << "destination";
    }

    void failedCopyIsToldAndTheSlotKeepsItsName()
    {
        QFETCH(QString, failure);
        QString source = userFile("polizza.pdf", "nuova");
        if (failure == "folder") {
            // A plain file at the folder's path stops the folder from being created.
            program->dir.write("Documenti_Allegati", "a file in the way");
        } else if (failure == "source") {
            // The file is left with write permission only, so it cannot be read.
            QVERIFY(QFile::setPermissions(source, QFileDevice::WriteOwner));
        } else if (failure == "missing") {
            // This path is never written, so the picked file does not exist.
            source = docs.filePath("sparito.pdf");
        } else {
            QVERIFY(QDir().mkpath(program->dir.path("Documenti_Allegati")));
            program->dir.write("Documenti_Allegati/polizza.pdf", "vecchia");
            // The folder keeps read and search rights but loses write, so the existing polizza.pdf
            // cannot be replaced or removed.
            QVERIFY(QFile::setPermissions(program->dir.path("Documenti_Allegati"),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        loadCardWithSlots({{"libretto.pdf", "", ""}, {}});
        program->script.openFiles = {source};
        {
            // The user scope covers only the dialog run and ends at the closing brace, before the
            // checks.
            AsOrdinaryUser user;
            withDialog([&](QDialog *d) {
                click(d, "btnSfoglia01");
                QCOMPARE(edit(d, "txtFile01")->text(), QStringLiteral("libretto.pdf"));
            });
        }
        // Only the last recorded message is checked, so messages raised before it do not decide
        // the row.
        QCOMPARE(program->script.messages.last().kind, MessageKind::Error);
        QCOMPARE(program->script.lastMessage(), CopyFailed);
        if (failure == "destination") {
            QCOMPARE(bytesOf(attached("polizza.pdf")), QByteArray("vecchia"));
            // Write permission is restored so the folder and its contents can be removed later.
            QFile::setPermissions(program->dir.path("Documenti_Allegati"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }

    // A name the card's field cannot hold exactly (letters outside its code
    // page, more characters than it holds) is never stored cut or with "?":
    // the document is copied under a name it holds, the user is told, and the
    // saved card names exactly the file in the folder. A name of its own
    // never replaces another document.
    void nameTheCardCannotHold_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("taken"); // a document already in the folder
        QTest::newRow("Cyrillic") << "документ.pdf"
                                  << "dokument.pdf" << QString();
        // With dokument.pdf already taken, the held name gets the suffix _2 instead of replacing
        // the other document.
        QTest::newRow("Cyrillic, name taken") << "документ.pdf"
                                              << "dokument_2.pdf"
                                              << "dokument.pdf";
        // A name with no usable letters falls back to "allegato" and keeps the extension.
        QTest::newRow("CJK") << "日本語.txt"
                             << "allegato.txt" << QString();
        // 251 letters plus ".txt" make 255 characters. The held name has 246 letters plus ".txt",
        // which is 250 and matches the limit stated in the message.
        QTest::newRow("255 characters") << QString(251, 'n') + ".txt" << QString(246, 'n') + ".txt" << QString();
    }

    void nameTheCardCannotHold()
    {
        QFETCH(QString, file);
        QFETCH(QString, held);
        QFETCH(QString, taken);
        if (!taken.isEmpty()) {
            QVERIFY(QDir().mkpath(program->dir.path("Documenti_Allegati")));
            program->dir.write("Documenti_Allegati/" + taken, "another document");
        }
        program->script.openFiles = {userFile(file, "the document")};
        withDialog([&](QDialog *d) {
            click(d, "btnSfoglia01");
            QCOMPARE(edit(d, "txtFile01")->text(), held);
            click(d, "btnApplica");
        });
        // Exactly one Information message is raised: the notice about the new name, and no
        // overwrite question.
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Information);
        QCOMPARE(program->script.messages[0].text,
                 QStringLiteral("Il nome del file \"%1\" contiene caratteri che la scheda non può conservare o supera "
                                "i 250 caratteri.\r\n\r\nIl documento è stato allegato con il nome \"%2\".")
                     .arg(file, held));
        QCOMPARE(bytesOf(attached(held)), QByteArray("the document"));
        if (!taken.isEmpty())
            QCOMPARE(bytesOf(attached(taken)), QByteArray("another document"));

        // The editor's required fields are filled so that Save writes the card.
        editor->findChild<QComboBox *>("txtVeicolo")->setEditText("Autovettura");
        for (const char *name : {"txtMarca", "txtModello", "txtTarga"})
            editor->findChild<QLineEdit *>(name)->setText("X");
        QTest::mouseClick(editor->findChild<QWidget *>("cmdSalva"), Qt::LeftButton);
        // The archive is read back from disk so the stored name is compared, not the editor's
        // copy.
        const VehicleRecord card = VehicleRecord::fromBytes(program->dir.bytes("Flotta_Automezzi.pro"));
        QCOMPARE(card.File01, held);
        // The stored name must lead to a real file in the folder.
        QVERIFY(QFileInfo(attached(card.File01)).isFile());
    }

    // Only ordinary files are attached: a pipe (which nobody may ever write
    // to), a device, a folder are refused at once with a message.
    void specialFilesAreRefused()
    {
        // The temporary folder itself is the folder case; a named pipe and a device are added on
        // Unix.
        QStringList special{docs.path()};
#ifdef Q_OS_UNIX
        const QString fifo = docs.filePath("coda");
        // Creates a named pipe with owner-only rights; it must succeed or the pipe case would not
        // be tested.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        special << fifo << "/dev/zero";
#endif
        loadCardWithSlots({{"libretto.pdf", "", ""}, {}});
        for (const QString &source : special) {
            // Messages are cleared for each source so every pick is counted on its own.
            program->script.messages.clear();
            program->script.openFiles = {source};
            withDialog([&](QDialog *d) {
                click(d, "btnSfoglia01");
                QCOMPARE(edit(d, "txtFile01")->text(), QStringLiteral("libretto.pdf"));
            });
            QCOMPARE(program->script.messages.size(), 1);
            QCOMPARE(program->script.messages[0].kind, MessageKind::Warning);
            QCOMPARE(program->script.messages[0].text,
                     QStringLiteral("Attenzione: \"%1\" non è un documento ma una cartella o un file speciale del "
                                    "sistema (una periferica, una coda di comunicazione) e non può essere allegato."
                                    "\r\n\r\nScegliere un documento, un'immagine o un altro file ordinario.")
                         .arg(QFileInfo(source).fileName()));
        }
        // None of the refused sources left anything in the attachments folder.
        QVERIFY(QDir(program->dir.path("Documenti_Allegati")).isEmpty());
    }

    // "Apri" on a document no longer in the folder says so, and opens nothing.
    void openingAMissingDocumentSaysSo()
    {
        // Slot three names a file that was never put in the folder.
        loadCardWithSlots({{"", "", "sparito.pdf"}, {}});
        withDialog([&](QDialog *d) { click(d, "btnApri03"); });
        QCOMPARE(program->script.messages.size(), 1);
        QCOMPARE(program->script.messages[0].kind, MessageKind::Warning);
        QCOMPARE(program->script.messages[0].text,
                 QStringLiteral("Attenzione: il documento \"sparito.pdf\" non si trova nella cartella dei documenti "
                                "allegati: potrebbe essere stato spostato o cancellato.\r\n\r\nPer allegarlo di nuovo "
                                "premere \"Sfoglia...\"."));
        // Nothing is handed to the shell when the file is missing.
        QVERIFY(program->script.shellOpens.isEmpty());
    }

    // A full disk is named as such; the slot keeps its name.
    void copyOnAFullDiskSaysSo()
    {
        program->script.openFiles = {userFile("polizza.pdf", "nuova")};
        withDialog([&](QDialog *d) {
            // The forced write failure is armed only around the Sfoglia click and cleared right
            // after, so the rest of the run writes normally.
            WriteFaults::FailWrite(1, 0, true);
            click(d, "btnSfoglia01");
            WriteFaults::Clear();
            // The slot keeps the empty name it had before the failed copy.
            QCOMPARE(edit(d, "txtFile01")->text(), QString());
        });
        QCOMPARE(program->script.lastMessage(),
                 QStringLiteral("Attenzione: spazio su disco esaurito. Il documento non è stato allegato.\n\r\n\r"
                                "Liberare spazio sul disco che ospita la cartella del programma e riprovare."));
        // A failed copy leaves no partial file behind.
        QVERIFY(!QFile::exists(attached("polizza.pdf")));
    }

    // Enter in a slot's edit moves the focus on and presses no button: no file
    // dialog opens and no slot changes.
    void enterInAnEditPressesNoButton()
    {
        loadCardWithSlots({{"libretto.pdf", "", ""}, {}});
        program->script.openFiles = {userFile("altro.pdf", "PDF")};
        withDialog([&](QDialog *d) {
            d->activateWindow();
            edit(d, "txtDesc01")->setFocus();
            QTest::keyClick(edit(d, "txtDesc01"), Qt::Key_Return);
            // Return in a description edit moves focus to the next slot's file edit, and Enter in
            // that edit moves on to its description.
            QCOMPARE(d->focusWidget(), edit(d, "txtFile02"));
            QTest::keyClick(edit(d, "txtFile02"), Qt::Key_Enter);
            QCOMPARE(d->focusWidget(), edit(d, "txtDesc02"));
            QCOMPARE(edit(d, "txtFile01")->text(), QStringLiteral("libretto.pdf"));
            QVERIFY(d->isVisible());
        });
        // The scripted list still holds its one entry, showing the file picker was never opened.
        QCOMPARE(program->script.openFiles.size(), 1);
        QVERIFY(!QFile::exists(attached("altro.pdf")));
    }

    // Confirmed slots reach the archive with the next Save only.
    void savedCardHoldsTheSlots()
    {
        program->script.openFiles = {userFile("foto.jpg", "JPEG")};
        withDialog([&](QDialog *d) {
            click(d, "btnSfoglia03");
            edit(d, "txtDesc01")->setText("descrizione senza file");
            click(d, "btnApplica");
        });
        // Applica alone writes no archive; the file appears only after Save.
        QVERIFY(!QFile::exists(program->dir.path("Flotta_Automezzi.pro")));
        editor->findChild<QComboBox *>("txtVeicolo")->setEditText("Autovettura");
        for (const char *name : {"txtMarca", "txtModello", "txtTarga"})
            editor->findChild<QLineEdit *>(name)->setText("X");
        QTest::mouseClick(editor->findChild<QWidget *>("cmdSalva"), Qt::LeftButton);
        const VehicleRecord card = VehicleRecord::fromBytes(program->dir.bytes("Flotta_Automezzi.pro"));
        // A slot with a description and no file is stored that way: an empty name with its text
        // kept.
        QCOMPARE(card.File01, QString());
        QCOMPARE(card.File03, QStringLiteral("foto.jpg"));
        QCOMPARE(card.Desc01, QStringLiteral("descrizione senza file"));
    }
};

QTEST_MAIN(TestAllegaCartella)
#include "tst_allegacartella.moc"
