/*
 * A dialog listing the change history of one archive card. Each non-spontaneous show reads the
 * card's entries afresh, fills the CardList, and shows a warning label when the history reports an
 * altered entry. Find and print work through the CardList, which prints under a title carrying the
 * card number.
 */
#include "gui/history/TfrmStorico.h"
#include "ui_TfrmStorico.h"

#include "core/history/CardHistory.h"
#include "core/store/StoreErrors.h"
#include "gui/kit/CardList.h"
#include "gui/report/Report.h"
#include "gui/kit/Dialogs.h"
#include "gui/kit/WindowKit.h"

#include <QShowEvent>

TfrmStorico::TfrmStorico(QWidget *parent, const QString &archivePath, int cardNumber)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmStorico>())
    , m_archivePath(archivePath)
    , m_cardNumber(cardNumber)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral(" Storico della scheda n. %1").arg(cardNumber));
    m_lines = new CardList(ui->lstRecords, ui->txtTrova, ui->btnTrova, ui->btnStampa, PrintListReport);
    m_lines->printTitle = [this] { return QStringLiteral("Storico della scheda n. %1").arg(m_cardNumber); };
    connect(ui->btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    AttachAccessibleNames(this, {{"lblRigo01", "txtTrova"}, {"lblRigo03", "lstRecords"}});
    MakeFixedWindow(this);
    CenterWindow(this);
}

TfrmStorico::~TfrmStorico() = default;

void TfrmStorico::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window.
    // Only a show made by the program rereads the history, so a restore does not reset the search
    // or reload the list.
    if (!event->spontaneous())
        FormShow();
}

void TfrmStorico::FormShow()
{
    m_lines->ResetFind();
    ui->lblAlterato->hide();
    CardHistory::CardEntries history;
    try {
        history = CardHistory::EntriesOfCard(m_archivePath, m_cardNumber);
    } catch (const IoError &e) {
        // On a read failure the list is emptied, so no lines from an earlier showing stay on
        // screen beside the error.
        m_lines->Clear();
        Dialogs::ArchiveError(this, &e);
        return;
    }
    // firstAltered is greater than zero only when an altered entry was found; otherwise the label
    // stays hidden as set above.
    if (history.firstAltered > 0) {
        ui->lblAlterato->setText(CardHistory::AlteredText(history.firstAltered));
        ui->lblAlterato->setAccessibleName(ui->lblAlterato->text());
        ui->lblAlterato->show();
    }
    m_lines->SetLines(CardHistory::Lines(history.entries, m_cardNumber));
    ui->txtTrova->setFocus();
}
