/*
 * Lists the fleet deadlines that are expired or due. The constructor hands the list widgets to a
 * CardList, which does find and print. Each non-spontaneous show runs FormShow, which reads the
 * deadlines into m_due. The list lines and the spreadsheet export both come from m_due, and a
 * double-click passes the card number to onChosen and closes the dialog.
 */
#include "gui/fleet/TfrmScadenzeFlotta.h"
#include "ui_TfrmScadenzeFlotta.h"

#include "core/store/StoreErrors.h"
#include "gui/kit/CardList.h"
#include "gui/report/Report.h"
#include "gui/help/TfrmGuida.h"
#include "gui/kit/Dialogs.h"
#include "gui/kit/SpreadsheetDialogue.h"
#include "gui/kit/WindowKit.h"

#include <QShowEvent>

TfrmScadenzeFlotta::TfrmScadenzeFlotta(QWidget *parent, const CardArchive<VehicleRecord> &archive, const QDate &today,
                                       int noticeDays, Chosen onChosen)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmScadenzeFlotta>())
    , m_archive(archive)
    , m_today(today)
    , m_noticeDays(noticeDays)
    , m_onChosen(std::move(onChosen))
{
    ui->setupUi(this);
    m_lines = new CardList(ui->lstRecords, ui->txtTrova, ui->btnTrova, ui->btnStampa, PrintListReport);
    m_lines->printTitle = [] { return DeadlinesTitle; };
    m_lines->onOpen = [this](int cardNumber) { lstRecordsDblClick(cardNumber); };
    connect(ui->btnEsporta, &QPushButton::clicked, this, &TfrmScadenzeFlotta::btnEsportaClick);
    connect(ui->btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnGuida, &QPushButton::clicked, this, [this] { ShowHelp(this, HelpDeadlines()); });
    AttachAccessibleNames(this, {{"lblRigo01", "txtTrova"}, {"lblRigo03", "lstRecords"}});
    MakeFixedWindow(this);
    CenterWindow(this);
}

TfrmScadenzeFlotta::~TfrmScadenzeFlotta() = default;

void TfrmScadenzeFlotta::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimized
    // window, so the list is not read again then.
    if (!event->spontaneous())
        FormShow();
}

void TfrmScadenzeFlotta::FormShow()
{
    // The find is reset before reading, so an earlier search does not carry over to the new lines.
    m_lines->ResetFind();
    try {
        m_due = DeadlinesDue(m_archive.Path(), m_today, m_noticeDays);
    } catch (const IoError &) {
        // m_due is cleared so that a later export writes no stale rows from an earlier read.
        m_due = {};
        m_lines->Clear();
        Dialogs::Message(this, MessageKind::Error, ListReadFailedText);
        return;
    }
    m_lines->SetLines(DueDeadlineLines(m_due));
    ui->txtTrova->setFocus();
    // Damaged entries are only counted. The readable ones are still listed, and the warning comes
    // after them.
    if (m_due.damaged > 0)
        Dialogs::Message(this, MessageKind::Warning, DamagedDeadlinesText(m_due.damaged));
}

void TfrmScadenzeFlotta::btnEsportaClick()
{
    const QList<QStringList> rows = DueDeadlineRows(m_due);
    RunSpreadsheetExport(this, DeadlinesExportFileName, DeadlinesSheetName, DueDeadlineColumns(),
                         SpreadsheetTextRows(rows), ui->prgAvanzamento);
}

// The list closes and the vehicle of the line is handed back.
void TfrmScadenzeFlotta::lstRecordsDblClick(int cardNumber)
{
    // A line with no card number (zero or less), or no callback, still closes the list.
    if (cardNumber > 0 && m_onChosen)
        m_onChosen(cardNumber);
    accept();
}
