/*
 * The backup dialog either creates a copy of the program folder in a chosen folder, or checks a
 * chosen copy and restores it into the program folder. Both paths go through Run. Run locks the
 * buttons, shows the wait cursor, calls the core function with a progress callback, and turns the
 * data layer's exceptions into one message. Restoring takes three steps: the copy is checked
 * whole, the user is asked with a text that names the aside folder, and only then is the copy
 * restored. m_lastFolder is where the next folder chooser starts.
 */
#include "gui/backup/TfrmCopiaSicurezza.h"
#include "ui_TfrmCopiaSicurezza.h"

#include "core/text/Clock.h"
#include "core/store/StoreErrors.h"
#include "gui/help/HelpTopics.h"
#include "gui/help/TfrmGuida.h"
#include "gui/kit/Dialogs.h"
#include "gui/kit/WindowKit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {
const QString CreateCaption = QStringLiteral("Scegliere la cartella in cui creare la copia di sicurezza");
const QString RestoreCaption = QStringLiteral("Scegliere la cartella della copia di sicurezza da ripristinare");
const QString CreateFailedText =
    QStringLiteral("Attenzione: non è stato possibile creare la copia di sicurezza nella cartella scelta; non è stata "
                   "lasciata alcuna copia incompleta.\n\nAccertarsi che la cartella esista, che si possa scrivere "
                   "(una chiavetta USB non protetta dalla scrittura, una cartella di rete raggiungibile) e riprovare.");
const QString CreateBusyText =
    QStringLiteral("Attenzione: un archivio è in uso da un'altra postazione di lavoro e la copia di sicurezza non è "
                   "stata creata.\n\nAttendere qualche istante e riprovare.");
const QString ReadFailedText = QStringLiteral(
    "Attenzione: non è stato possibile leggere la copia di sicurezza scelta.\n\nLa copia non può essere ripristinata.");
const QString RestoreFailedText = QStringLiteral(
    "Attenzione: non è stato possibile ripristinare la copia di sicurezza; i dati del programma non sono "
    "cambiati.\n\nAccertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
const QString RestoreBusyText = QStringLiteral(
    "Attenzione: un archivio è in uso da un'altra postazione di lavoro; la copia di sicurezza non è stata "
    "ripristinata e i dati del programma non sono cambiati.\n\nAttendere qualche istante e riprovare.");
const QString RestoreNotSavedText =
    QStringLiteral("La copia non è stata ripristinata e i dati del programma non sono cambiati.");
} // namespace

TfrmCopiaSicurezza::TfrmCopiaSicurezza(QWidget *parent, QString programFolder)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmCopiaSicurezza>())
    , m_programFolder(std::move(programFolder))
    , m_lastFolder(QDir::homePath())
{
    ui->setupUi(this);
    AttachAccessibleNames(this, {});
    ui->pbrAvanzamento->setAccessibleName(QStringLiteral("Avanzamento"));
    connect(ui->btnCreaCopia, &QPushButton::clicked, this, &TfrmCopiaSicurezza::btnCreaCopiaClick);
    connect(ui->btnRipristina, &QPushButton::clicked, this, &TfrmCopiaSicurezza::btnRipristinaClick);
    connect(ui->btnGuida, &QPushButton::clicked, this, [this] { ShowHelp(this, HelpBackup()); });
    connect(ui->btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    MakeFixedWindow(this);
    CenterWindow(this, parent);
}

TfrmCopiaSicurezza::~TfrmCopiaSicurezza() = default;

BackupProgress TfrmCopiaSicurezza::Progress()
{
    return [this](qint64 done, qint64 total) {
        // done is scaled to the bar's maximum in 64 bits before dividing: 50 of 200 with a maximum
        // of 100 gives 25. max(total, 1) keeps a total of 0 from dividing by zero.
        ui->pbrAvanzamento->setValue(int(done * ui->pbrAvanzamento->maximum() / std::max<qint64>(total, 1)));
        // Repaint, but let no click or key start another action.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

void TfrmCopiaSicurezza::SetWorking(bool working)
{
    ui->btnCreaCopia->setEnabled(!working);
    ui->btnRipristina->setEnabled(!working);
    // Chiudi is locked too, so the dialog cannot be left while work is running.
    ui->btnChiudi->setEnabled(!working);
    if (working) {
        ui->pbrAvanzamento->setValue(0);
        // The outcome of any previous action is wiped before the new one starts.
        ShowOutcome(QString());
        // The override cursor is pushed here and popped in the else branch; Run calls
        // SetWorking(true) and then SetWorking(false) once each.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void TfrmCopiaSicurezza::ShowOutcome(const QString &text, const QString &folder)
{
    ui->lblEsito->setText(text);
    ui->lblEsito->setAccessibleName(text);
    // The folder is shown with the platform's own separators.
    const QString shown = QDir::toNativeSeparators(folder);
    ui->lblCartella->setText(shown);
    ui->lblCartella->setAccessibleName(shown);
}

// An empty failure text means success. The damaged-copy and uncopiable-file errors build their
// texts from the exception, and the other kinds take the caller's texts, given in the order
// diskFull, busy, other, outcome.
bool TfrmCopiaSicurezza::Run(const std::function<void()> &work, const Failures &failures)
{
    SetWorking(true);
    QString failure;
    try {
        work();
    } catch (const DamagedBackup &e) {
        failure = DamagedBackupText(e);
    } catch (const UncopiableFile &e) {
        failure = UncopiableFileText(e);
    } catch (const DiskFull &) {
        failure = failures.diskFull;
    } catch (const ArchiveBusy &) {
        failure = failures.busy;
    } catch (const IoError &) {
        failure = failures.other;
    }
    // Work ends before any message, so the buttons and cursor are back to normal while the message
    // box is up.
    SetWorking(false);
    if (failure.isEmpty())
        return true;
    // The outcome line tells what did not happen; the message box tells why.
    ShowOutcome(failures.outcome);
    Dialogs::Message(this, MessageKind::Error, failure);
    return false;
}

void TfrmCopiaSicurezza::btnCreaCopiaClick()
{
    const QString destination = Dialogs::ChooseFolder(this, CreateCaption, m_lastFolder);
    // An empty folder means the chooser was cancelled.
    if (destination.isEmpty())
        return;
    // The folder is remembered even if the backup then fails.
    m_lastFolder = destination;
    QString made;
    const QString notMade = QStringLiteral("La copia di sicurezza non è stata creata.");
    if (!Run([&] { made = CreateBackup(m_programFolder, destination, Progress()); },
             {BackupDiskFullText(destination), CreateBusyText, CreateFailedText, notMade}))
        return;
    QString done;
    // Listing the new copy can fail after the copy is made; a shorter text is then shown and the
    // copy stays.
    try {
        done = BackupDoneText(ListBackup(made));
    } catch (const IoError &) {
        done = QStringLiteral("Copia completata.");
    }
    ShowOutcome(done, made);
}

void TfrmCopiaSicurezza::btnRipristinaClick()
{
    const QString copy = Dialogs::ChooseFolder(this, RestoreCaption, m_lastFolder);
    if (copy.isEmpty())
        return;
    // The parent of the chosen copy is remembered: choosing /backups/copy1 makes the next chooser
    // start at /backups.
    m_lastFolder = QFileInfo(copy).absolutePath();
    const QString notRestored = QStringLiteral("La copia non è stata ripristinata.");
    // The copy is checked whole before the user is asked anything.
    BackupContents contents;
    // Checking only reads, so every kind of failure gets the same reading text.
    if (!Run([&] { contents = VerifyBackup(copy, Progress()); },
             {ReadFailedText, ReadFailedText, ReadFailedText, notRestored}))
        return;
    // The folder named in the question is the one the restore makes.
    const QString asideName = RestoreAsideName(m_programFolder, CurrentDateTime());
    const QString question =
        RestoreQuestionText(BackupDataFiles(m_programFolder), contents, asideName, BackupMadeAt(copy));
    // A declined question leaves the program folder untouched.
    if (!Dialogs::Ask(this, question)) {
        ShowOutcome(QStringLiteral("Ripristino annullato: i dati del programma non sono cambiati."));
        return;
    }
    QString aside;
    if (!Run([&] { aside = RestoreBackup(copy, m_programFolder, Progress(), asideName); },
             {DiskFullText(RestoreNotSavedText), RestoreBusyText, RestoreFailedText, notRestored}))
        return;
    // The count comes from the files the check found in the copy.
    QString told = QStringLiteral("Ripristino completato: %1 file.").arg(contents.files.size());
    // Only a non-empty aside path adds the sentence, which names that folder by its last
    // component.
    if (!aside.isEmpty())
        told +=
            QStringLiteral("\nI dati sostituiti sono stati spostati nella cartella %1 della cartella del programma.")
                .arg(QFileInfo(aside).fileName());
    ShowOutcome(told, aside);
    Dialogs::Message(this, MessageKind::Information, told);
}
