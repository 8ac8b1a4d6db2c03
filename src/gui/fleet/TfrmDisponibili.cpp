/*
 * Lists the available vehicles. The constructor puts a CardList over the list, the find field and
 * the print button. Each non-spontaneous show reads the lines with a progress bar, marks the
 * vehicles with expired deadlines and tells at most one problem. A double-click passes the card
 * number to the caller's callback and closes. Each time the dialog finishes, the list is emptied.
 */
#include "gui/fleet/TfrmDisponibili.h"
#include "ui_TfrmDisponibili.h"

#include "core/fleet/DeadlineReminders.h"
#include "core/fleet/FleetLists.h"
#include "core/text/Clock.h"
#include "core/store/StoreErrors.h"
#include "gui/kit/CardList.h"
#include "gui/report/Report.h"
#include "gui/kit/Dialogs.h"
#include "gui/kit/WindowKit.h"

#include <QShowEvent>

TfrmDisponibili::TfrmDisponibili(QWidget *parent, const CardArchive<VehicleRecord> &archive, Chosen onChosen)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmDisponibili>())
    , m_archive(archive)
    , m_onChosen(std::move(onChosen))
{
    ui->setupUi(this);
    m_lines = new CardList(ui->lstRecords, ui->txtTrova, ui->btnTrova, ui->btnStampa, PrintListReport);
    m_lines->printTitle = [] { return AvailableVehiclesTitle; };
    // A double-clicked line reaches lstRecordsDblClick with its card number.
    m_lines->onOpen = [this](int cardNumber) { lstRecordsDblClick(cardNumber); };
    connect(ui->btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    // Emptied on every close, so a reopened dialog never shows stale lines before FormShow
    // reloads.
    connect(this, &QDialog::finished, m_lines, [this] { m_lines->Clear(); });
    AttachAccessibleNames(this, {{"lblRigo01", "txtTrova"}, {"lblRigo03", "lstRecords"}});
    MakeFixedWindow(this);
    CenterWindow(this);
}

TfrmDisponibili::~TfrmDisponibili() = default;

void TfrmDisponibili::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for reloads; a show the window system sends, such as a restore
    // from minimised, keeps the current lines.
    if (!event->spontaneous())
        FormShow();
}

// A failed read is told; the lines read until then stay.
void TfrmDisponibili::FormShow()
{
    m_lines->ResetFind();
    m_lines->Clear();
    ListLines lines;
    {
        // Scoped, so the feedback object lives only for the read.
        ScanFeedback feedback(ui->prgAvanzamento);
        lines = AvailableVehicles(m_archive.Path(), feedback.Progress());
    }
    // A vehicle whose insurance or inspection has expired keeps its line,
    // marked, so nobody takes it out unaware.
    int damagedDeadlines = 0;
    bool deadlinesRead = true;
    try {
        // Marks are applied to whatever lines were read, even after a failed read.
        damagedDeadlines = MarkExpiredVehicles(lines.lines, m_archive.Path(), CurrentDateTime().date());
    } catch (const IoError &) {
        deadlinesRead = false;
    }
    // Only lines.lines is moved out, so lines.failed is still valid for the test below.
    m_lines->SetLines(std::move(lines.lines));
    ui->txtTrova->setFocus();
    // At most one message, in this order: a failed list read, then unreadable deadlines, then the
    // count of damaged deadline records.
    if (lines.failed)
        Dialogs::Message(this, MessageKind::Error, ListReadFailedText);
    else if (!deadlinesRead)
        Dialogs::Message(this, MessageKind::Error, DeadlinesUnreadableText);
    else if (damagedDeadlines > 0)
        Dialogs::Message(this, MessageKind::Warning, DamagedDeadlinesText(damagedDeadlines));
}

// Exactly the vehicle of the double-clicked line is handed back; the list
// closes in any case.
void TfrmDisponibili::lstRecordsDblClick(int cardNumber)
{
    // A number of 0 or less passes nothing back, yet the list still closes.
    if (cardNumber > 0) {
        if (m_onChosen)
            m_onChosen(cardNumber);
    }
    accept();
}
