/*
 * Runs the year menu: a four-digit year field that opens the register on that year's archive, a
 * button to the statistics that is shown only when that screen exists, and the personal-data
 * dialog. Each button records in m_next the screen that comes next and then calls close().
 * closeEvent never lets the window close; it hands control to m_next through the Navigator and
 * falls back to the start menu. FormShow puts the current year back in the field and resets m_next
 * every time the menu appears.
 */
#include "gui/register/TfrmMenuRegistro.h"
#include "ui_TfrmMenuRegistro.h"

#include "gui/register/TfrmDatiPersonali.h"
#include "core/register/YearArchive.h"

#include "gui/kit/Dialogs.h"
#include "core/store/Workstation.h"
#include "gui/help/HelpTopics.h"
#include "gui/kit/Navigator.h"
#include "core/text/TextRules.h"
#include "gui/help/TfrmGuida.h"
#include "gui/kit/WindowKit.h"

#include <QCloseEvent>
#include <QShowEvent>

namespace {
// Shown when the year text fails IsYearText, before any archive is asked about.
const QString FourDigits = QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");
} // namespace

TfrmMenuRegistro::TfrmMenuRegistro(QWidget *parent)
    : ScreenWindow(parent)
    , ui(std::make_unique<Ui::TfrmMenuRegistro>())
{
    ui->setupUi(this);
    AttachAccessibleNames(this, {{"titAnnoFatture", "txtAnnoFatture"}}, {{"imgGuida", "Guida"}, {"imgEsci", "Esci"}});
    // The field cannot hold more than four characters.
    ui->txtAnnoFatture->setMaxLength(4);
    AttachDigitsOnly(ui->txtAnnoFatture, ui->btnApriFatture);

    connect(ui->btnApriFatture, &QPushButton::clicked, this, &TfrmMenuRegistro::btnApriFattureClick);
    connect(ui->btnApriRiepStats, &QPushButton::clicked, this, &TfrmMenuRegistro::btnApriRiepStatsClick);
    connect(ui->btnDatiPersonali, &QPushButton::clicked, this, &TfrmMenuRegistro::btnDatiPersonaliClick);
    connect(ui->imgGuida, &ClickableLabel::clicked, this, &TfrmMenuRegistro::imgGuidaClick);
    connect(ui->imgEsci, &ClickableLabel::clicked, this, &TfrmMenuRegistro::imgEsciClick);
}

TfrmMenuRegistro::~TfrmMenuRegistro() = default;

// The menu is never destroyed: closing hides it and shows the screen chosen
// last (the start menu unless the register or the statistics were).
void TfrmMenuRegistro::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window alive, and GoTo does the switch. If going to m_next
    // fails, the start menu is tried instead.
    event->ignore();
    if (!Navigator::GoTo(this, m_next))
        Navigator::GoTo(this, ScreenId::StartMenu);
}

void TfrmMenuRegistro::FormShow()
{
    // The current year is padded to four digits with zeros, so the field opens on a year that can
    // be opened at once; in 2024 it shows "2024".
    ui->txtAnnoFatture->setText(QStringLiteral("%1").arg(CurrentDateTime().date().year(), 4, 10, QLatin1Char('0')));
    // This is reset on every show, so a screen chosen on an earlier visit does not carry over into
    // this one.
    m_next = ScreenId::StartMenu;
    // No dead button while the statistics window is not there.
    const bool statistics = Navigator::Screen(ScreenId::Statistics) != nullptr;
    ui->shpRiepStats->setVisible(statistics);
    ui->intAnnoRiepStats->setVisible(statistics);
    ui->btnApriRiepStats->setVisible(statistics);
    ui->txtAnnoFatture->setFocus(Qt::OtherFocusReason);
}

void TfrmMenuRegistro::btnApriFattureClick()
{
    // The field takes nothing but digits by any route; a year of other than
    // four digits never names an archive.
    const QString year = ui->txtAnnoFatture->text();
    if (!IsYearText(year)) {
        Dialogs::Message(this, MessageKind::Warning, FourDigits);
        ui->txtAnnoFatture->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A non-empty question means the year looks unexpected for today's date. Declining leaves the
    // menu open with the focus back on the year.
    const QString unexpected = YearArchive::UnexpectedYearQuestion(year, CurrentDateTime().date());
    if (!unexpected.isEmpty() && !Dialogs::Ask(this, unexpected)) {
        ui->txtAnnoFatture->setFocus(Qt::OtherFocusReason);
        return;
    }
    // If SetOpenYear was never called, nothing opens an archive here, but the register screen is
    // still chosen.
    if (m_openYear)
        m_openYear(year);
    // This must be set before close(), because closeEvent reads m_next to pick the screen.
    m_next = ScreenId::Register;
    close();
}

void TfrmMenuRegistro::btnApriRiepStatsClick()
{
    m_next = ScreenId::Statistics;
    close();
}

void TfrmMenuRegistro::btnDatiPersonaliClick()
{
    // The dialog lives on the stack only for the RunModal call and works on the program folder.
    TfrmDatiPersonali window(this, ProgramFolder());
    Dialogs::RunModal(&window);
}

void TfrmMenuRegistro::imgGuidaClick()
{
    ShowHelp(this, HelpRegister());
}

void TfrmMenuRegistro::imgEsciClick()
{
    close();
}
