/*
 * Register list dialog. Each time the program shows it, the archive is scanned afresh for the
 * chosen list, and the lines go to a CardList that handles find, print and opening a line. Only
 * the not-left list also fills the summary label, from the hours limit read at that moment.
 * Opening a line passes its card number to the callback and closes the dialog.
 */
#include "gui/register/DailyListWindow.h"
#include "ui_DailyListWindow.h"

#include "core/register/TimeInside.h"
#include "core/settings/Settings.h"
#include "core/text/Clock.h"
#include "core/text/TextRules.h"
#include "gui/kit/CardList.h"
#include "gui/report/Report.h"
#include "gui/kit/Dialogs.h"
#include "gui/kit/WindowKit.h"

#include <QShowEvent>

DailyListWindow::DailyListWindow(RegisterList list, const QString &name, const QString &caption, QWidget *parent,
                                 const CardArchive<VisitRecord> &archive, Chosen onChosen)
    : QDialog(parent)
    , m_list(list)
    , m_archive(archive)
    , m_onChosen(std::move(onChosen))
    , ui(std::make_unique<Ui::DailyListWindow>())
{
    ui->setupUi(this);
    setObjectName(name);
    setWindowTitle(caption);
    ui->lblRiepilogo->setVisible(list == RegisterList::NotLeft);
    m_lines = new CardList(ui->lstRecords, ui->txtTrova, ui->btnTrova, ui->btnStampa, PrintListReport);
    // The title is built when printing, with the date of that moment.
    m_lines->printTitle = [this] { return RegisterListTitle(m_list, TodayText()); };
    m_lines->onOpen = [this](int cardNumber) { lstRecordsDblClick(cardNumber); };
    connect(ui->btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    AttachAccessibleNames(this, {{"lblRigo01", "txtTrova"}, {"lblRigo03", "lstRecords"}});
    MakeFixedWindow(this);
    CenterWindow(this);
}

DailyListWindow::~DailyListWindow() = default;

void DailyListWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore, and do not rescan.
    if (!event->spontaneous())
        FormShow();
}

// The cards of the archive that the list shows, sorted once.
void DailyListWindow::FormShow()
{
    m_lines->ResetFind();
    m_lines->Clear();
    ListLines lines;
    {
        // The progress feedback lives only for the scan, so it is over before the lines are set or
        // any error message opens.
        ScanFeedback feedback(ui->prgAvanzamento);
        if (m_list == RegisterList::NotLeft) {
            // Each vehicle with its time inside, against the limit in force now.
            const int maxHours = Settings::Value(Settings::MaxHoursInside);
            VehiclesInside inside =
                CollectVehiclesInside(m_archive.Path(), CurrentDateTime(), maxHours, feedback.Progress());
            ui->lblRiepilogo->setText(VehiclesInsideSummary(inside, maxHours));
            lines = std::move(inside.lines);
        } else {
            lines = CollectRegisterList(m_archive.Path(), m_list, TodayText(), feedback.Progress());
        }
    }
    m_lines->SetLines(std::move(lines.lines));
    ui->txtTrova->setFocus();
    // The lines read before a failure are still shown, and the message comes after them.
    if (lines.failed)
        Dialogs::Message(this, MessageKind::Error, ListReadFailedText);
}

// The card of the double-clicked line is handed back; the list closes in
// any case.
void DailyListWindow::lstRecordsDblClick(int cardNumber)
{
    // A number of 0 or less hands nothing back, and the dialog is accepted all the same.
    if (cardNumber > 0 && m_onChosen)
        m_onChosen(cardNumber);
    accept();
}
