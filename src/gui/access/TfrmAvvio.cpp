/*
 * The start menu screen: the constructor gives every picture and text button an accessible name
 * and connects each click to its handler. FormShow runs each time the menu is shown: it hides the
 * fleet entries when no fleet screen is registered, then reads the deadline and backup reminder
 * lines again. Handlers either move to another screen through Navigator or run a dialog modally
 * and return here. The deadlines list passes the chosen card back through a callback into a local.
 * Only after that dialog is gone does the card go to m_openVehicle, the opener installed with
 * SetOpenVehicle.
 */
#include "gui/access/TfrmAvvio.h"
#include "ui_TfrmAvvio.h"

#include "core/backup/Backup.h"
#include "core/fleet/DeadlineReminders.h"
#include "core/fleet/FleetArchive.h"
#include "core/settings/Settings.h"
#include "core/store/Workstation.h"
#include "core/store/StoreErrors.h"
#include "gui/fleet/TfrmScadenzeFlotta.h"
#include "gui/kit/Dialogs.h"
#include "gui/help/Maker.h"
#include "gui/kit/Navigator.h"
#include "gui/kit/TMisc.h"
#include "gui/help/TfrmGuida.h"
#include "gui/help/TfrmInfo.h"
#include "gui/help/TfrmSplash.h"
#include "gui/backup/TfrmCopiaSicurezza.h"
#include "gui/settings/TfrmImpostazioni.h"
#include "gui/kit/WindowKit.h"

#include <QCloseEvent>

TfrmAvvio::TfrmAvvio(QWidget *parent)
    : ScreenWindow(parent)
    , ui(std::make_unique<Ui::TfrmAvvio>())
{
    ui->setupUi(this);
    const QString registerName = QStringLiteral("Ingressi e Uscite Veicoli");
    const QString fleetName = QStringLiteral("Parco Automezzi");
    // Each picture and its text button get the same name, so assistive tools read both as one
    // destination.
    AttachAccessibleNames(this, {},
                          {{"imgRegistro", registerName},
                           {"btnRegistro", registerName},
                           {"imgAutoparco", fleetName},
                           {"btnAutoparco", fleetName},
                           {"imgGuida", "Guida"},
                           {"imgInfo", "Informazioni"},
                           {"imgCopyright", "Riconoscimenti"},
                           {"imgSito", "Sito web"},
                           {"imgImpostazioni", "Impostazioni"},
                           {"imgCopiaSicurezza", "Copia di sicurezza"},
                           {"imgEsci", "Esci"}});

    // Each picture and its text button are connected to the same handler, so either click has the
    // same effect.
    connect(ui->imgRegistro, &ClickableLabel::clicked, this, &TfrmAvvio::imgRegistroClick);
    connect(ui->btnRegistro, &ClickableLabel::clicked, this, &TfrmAvvio::imgRegistroClick);
    connect(ui->imgAutoparco, &ClickableLabel::clicked, this, &TfrmAvvio::imgAutoparcoClick);
    connect(ui->btnAutoparco, &ClickableLabel::clicked, this, &TfrmAvvio::imgAutoparcoClick);
    connect(ui->imgCopyright, &ClickableLabel::clicked, this, &TfrmAvvio::imgCopyrightClick);
    connect(ui->imgInfo, &ClickableLabel::clicked, this, &TfrmAvvio::imgInfoClick);
    connect(ui->imgGuida, &ClickableLabel::clicked, this, &TfrmAvvio::imgGuidaClick);
    connect(ui->imgSito, &ClickableLabel::clicked, this, &TfrmAvvio::imgSitoClick);
    connect(ui->imgImpostazioni, &ClickableLabel::clicked, this, &TfrmAvvio::imgImpostazioniClick);
    connect(ui->imgEsci, &ClickableLabel::clicked, this, &TfrmAvvio::imgEsciClick);
    connect(ui->imgCopiaSicurezza, &ClickableLabel::clicked, this, &TfrmAvvio::imgCopiaSicurezzaClick);
    connect(ui->lblScadenze, &ClickableLabel::clicked, this, &TfrmAvvio::lblScadenzeClick);
    // The backup reminder line opens the backup window, like its picture.
    connect(ui->lblCopiaSicurezza, &ClickableLabel::clicked, this, &TfrmAvvio::imgCopiaSicurezzaClick);
}

TfrmAvvio::~TfrmAvvio() = default;

void TfrmAvvio::FormShow()
{
    // No fleet editor, no fleet pictures: nothing on the menu leads nowhere.
    const bool fleet = Navigator::Screen(ScreenId::Fleet) != nullptr;
    ui->imgAutoparco->setVisible(fleet);
    ui->btnAutoparco->setVisible(fleet);
    ShowDeadlineReminder();
    ShowBackupReminder();
}

namespace {
// The setting is read afresh on every call, so a value saved in the settings window counts at the
// menu's next show.
int noticeDays()
{
    return Settings::Value(Settings::DeadlineNoticeDays);
}
} // namespace

// The line under the pictures: the fleet's deadlines expired or falling due
// within the notice period, and entries that cannot be read, read again each
// time the menu is shown. A deadlines file that cannot be read at all says
// so (the window of the deadlines and the vehicle's own dialog tell why).
void TfrmAvvio::ShowDeadlineReminder()
{
    QString text;
    // Without a fleet screen the text stays empty and the line is hidden below, like the fleet
    // pictures.
    if (Navigator::Screen(ScreenId::Fleet)) {
        try {
            // The deadlines are counted against today's date from the program's clock and the
            // notice days. ReminderText turns the counts into the line, and an empty text hides
            // it.
            text = ReminderText(CountDeadlines(FleetArchive::At().Path(), CurrentDateTime().date(), noticeDays()),
                                noticeDays());
        } catch (const IoError &) {
            // Only IoError is caught here: the line then says the file cannot be read, instead of
            // giving counts.
            text = DeadlinesUnreadableReminder;
        }
    }
    ui->lblScadenze->setText(text);
    // The accessible name follows the text, so a screen reader reads the line as it is shown.
    ui->lblScadenze->setAccessibleName(text);
    ui->lblScadenze->setVisible(!text.isEmpty());
}

// The line of the backups: none yet, or the last one older than a week;
// read again each time the menu is shown and after the backup window.
void TfrmAvvio::ShowBackupReminder()
{
    const QString text = BackupReminderText(LastBackupTime(ProgramFolder()), CurrentDateTime().date());
    ui->lblCopiaSicurezza->setText(text);
    ui->lblCopiaSicurezza->setAccessibleName(text);
    ui->lblCopiaSicurezza->setVisible(!text.isEmpty());
}

void TfrmAvvio::lblScadenzeClick()
{
    // 0 means no card was chosen; only the list's callback sets it.
    int chosen = 0;
    {
        // The block destroys the list dialog before the vehicle's card is opened below.
        TfrmScadenzeFlotta list(this, FleetArchive::At(), CurrentDateTime().date(), noticeDays(),
                                [&chosen](int cardNumber) { chosen = cardNumber; });
        Dialogs::RunModal(&list);
    }
    // m_openVehicle is tested first because calling an empty std::function throws
    // std::bad_function_call.
    if (chosen > 0 && m_openVehicle)
        m_openVehicle(chosen);
}

void TfrmAvvio::closeEvent(QCloseEvent *event)
{
    // Qt does not close the menu itself; a close asked by the system ends the program, the same as
    // "Esci".
    event->ignore();
    EndApplication();
}

void TfrmAvvio::imgRegistroClick()
{
    Navigator::GoTo(this, ScreenId::YearMenu);
}

void TfrmAvvio::imgAutoparcoClick()
{
    Navigator::GoTo(this, ScreenId::Fleet);
}

void TfrmAvvio::imgCopyrightClick()
{
    // The credits picture shows this dialog modally; the dialog lives on the stack and is
    // destroyed when the handler returns.
    TfrmSplash dialog(this);
    Dialogs::RunModal(&dialog);
}

void TfrmAvvio::imgInfoClick()
{
    TfrmInfo dialog(this);
    Dialogs::RunModal(&dialog);
}

void TfrmAvvio::imgGuidaClick()
{
    ShowHelp(this, HelpStartMenu());
}

void TfrmAvvio::imgSitoClick()
{
    // MakerWebSite holds Latin-1 text, converted to a QString before it is opened.
    TMisc::Open(QString::fromLatin1(MakerWebSite));
}

void TfrmAvvio::imgImpostazioniClick()
{
    TfrmImpostazioni dialog(this);
    Dialogs::RunModal(&dialog);
}

void TfrmAvvio::imgCopiaSicurezzaClick()
{
    {
        // The block ends the backup dialog before the reminders are read again.
        TfrmCopiaSicurezza dialog(this, ProgramFolder());
        Dialogs::RunModal(&dialog);
    }
    // A restore brings back the copy's deadlines and settings too.
    ShowDeadlineReminder();
    ShowBackupReminder();
}

void TfrmAvvio::imgEsciClick()
{
    EndApplication();
}
