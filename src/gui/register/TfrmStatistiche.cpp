/*
 * Counts a chosen year's vehicle transits per month and shows them as a three-dimensional bar or
 * pie chart, with one counter label per month and a spoken summary of the same numbers. FormShow
 * resets the window to the year panel. btnApriClick checks the year, finds the year's archive,
 * counts under a progress window, fills the counters and chart points, and only then swaps to the
 * chart panel. The bar and pie buttons change only how the chart is drawn. Printing asks, takes a
 * copy count, opens the print dialog and hands the chart to PrintChart. Closing is turned into
 * navigation to the start menu.
 */
#include "gui/register/TfrmStatistiche.h"
#include "ui_TfrmStatistiche.h"

#include "gui/help/HelpTopics.h"
#include "gui/help/TfrmGuida.h"
#include "core/register/TransitStatistics.h"
#include "core/register/YearArchive.h"
#include "core/text/Clock.h"
#include "core/store/StoreErrors.h"
#include "core/text/TextRules.h"
#include "gui/report/Chart3D.h"
#include "gui/kit/Dialogs.h"
#include "gui/kit/Navigator.h"
#include "gui/kit/ScanProgressWindow.h"
#include "gui/kit/WindowKit.h"

#include <QCloseEvent>
#include <QIcon>
#include <QPrinter>

namespace {
// Shown when IsYearText rejects the field's text.
const QString FourDigits = QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");
const QString AskPrint = QStringLiteral("Si vuole stampare il presente grafico statistico?");
// QString::arg fills every %1 here, so both places read MaxChartCopies.
const QString CopiesCapped =
    QStringLiteral("Attenzione: è possibile stampare al massimo %1 copie del grafico per volta.\n\r\n\r"
                   "Il numero di copie proposto è %1; è possibile cambiarlo nella finestra di stampa.");
const QString PrintFailed = QStringLiteral("Attenzione: non è stato possibile stampare il grafico.\n\r\n\r"
                                           "Verificare che la stampante scelta sia disponibile e riprovare.");

// label is Latin-1 text used both as the chart label and in the spoken summary; color is ARGB with
// full alpha.
struct Month {
    const char *label;
    QRgb color;
};

// The twelve points of the series, January first.
constexpr Month Months[12] = {
    {"Gennaio", 0xFFFF0000},   {"Febbraio", 0xFF0000FF}, {"Marzo", 0xFFFFE4C4},    {"Aprile", 0xFFFF00FF},
    {"Maggio", 0xFFC0DCC0},    {"Giugno", 0xFFFFFF00},   {"Luglio", 0xFF00FF00},   {"Agosto", 0xFFC0C0C0},
    {"Settembre", 0xFFF0FBFF}, {"Ottobre", 0xFF87CEEB},  {"Novembre", 0xFF800000}, {"Dicembre", 0xFF008000},
};

// Fixes the title, foot, legend title and starting bar kind; the points stay empty until
// btnApriClick sets them, and setPoints and setKind later change only those two parts.
ChartData designChart()
{
    ChartData chart;
    chart.title = {QStringLiteral("Statistiche mensili ingressi e uscite veicoli"), QStringLiteral("Verdana"), 20, true,
                   QColor::fromRgba(0xFFD04498)};
    chart.foot = {
        QStringLiteral("Le statistiche si basano sui transiti effettivamente registrati per tutti i veicoli."),
        QStringLiteral("Verdana"), 11, true, QColor::fromRgba(0xFF7294F9)};
    chart.legendTitle = QStringLiteral("Numero transiti veicoli:");
    chart.kind = ChartKind::Bars;
    return chart;
}
} // namespace

TfrmStatistiche::TfrmStatistiche(QWidget *parent)
    : ScreenWindow(parent)
    , ui(std::make_unique<Ui::TfrmStatistiche>())
{
    ui->setupUi(this);
    // A picture that only decorates: a plain label, not a button for screen readers.
    ui->icoStatistiche->setPixmap(
        QIcon(QStringLiteral(":/img/statistics.svg")).pixmap(QSize(150, 150), devicePixelRatioF()));
    // Four characters matches the four-digit rule checked in btnApriClick.
    ui->txtAnno->setMaxLength(4);
    // Only digits reach the year: not even Tab leaves the field; Enter goes to Apri.
    AttachDigitsOnly(ui->txtAnno, ui->btnApri, false);
    // Set once here, so the title, foot and legend survive every later year and chart kind.
    ui->ChartStats->setChart(designChart());

    AttachStatusHints(this, ui->panInfo,
                      {{"btnBarre",
                        "Visualizza le statistiche degli ingressi e uscite veicoli sotto forma di grafico a barre "
                        "tridimensionali."},
                       {"btnTorta",
                        "Visualizza le statistiche degli ingressi e uscite veicoli sotto forma di grafico a torta "
                        "tridimensionale."},
                       {"btnStampa", "Stampa il grafico corrente."},
                       {"btnEsci", "Esci da questo ambiente di lavoro."},
                       {"cmdGuida", "Visualizza la pagina della guida sensibile al contesto."}},
                      {"panContainer", "bkgBianco", "shpInfo", "panInfo", "ChartStats"});
    AttachAccessibleNames(this, {{"lblApri", "txtAnno"}}, {{"imgGuida", "Guida"}, {"imgEsci", "Esci"}});
    // The accessible name reuses the title text set by designChart.
    ui->ChartStats->setAccessibleName(ui->ChartStats->chart().title.text);

    connect(ui->btnApri, &QPushButton::clicked, this, &TfrmStatistiche::btnApriClick);
    connect(ui->btnBarre, &QPushButton::clicked, this, &TfrmStatistiche::btnBarreClick);
    connect(ui->btnTorta, &QPushButton::clicked, this, &TfrmStatistiche::btnTortaClick);
    connect(ui->btnStampa, &QPushButton::clicked, this, &TfrmStatistiche::btnStampaClick);
    // The Esci button and the Esci image both end in close(), which closeEvent turns into
    // navigation.
    connect(ui->btnEsci, &QPushButton::clicked, this, &TfrmStatistiche::imgEsciClick);
    connect(ui->imgEsci, &ClickableLabel::clicked, this, &TfrmStatistiche::imgEsciClick);
    connect(ui->imgGuida, &ClickableLabel::clicked, this, &TfrmStatistiche::imgGuidaClick);
    connect(ui->cmdGuida, &ClickableLabel::clicked, this, &TfrmStatistiche::imgGuidaClick);
    // The chart panel stays hidden until a year has been counted.
    ui->panContainer->hide();
}

TfrmStatistiche::~TfrmStatistiche() = default;

// Every showing starts from the year panel with the current year; the chart
// type chosen last is kept.
void TfrmStatistiche::FormShow()
{
    // Field width 4, base 10, padded with '0', so a year below 1000 still fills four digits and
    // passes the year check.
    ui->txtAnno->setText(QStringLiteral("%1").arg(CurrentDateTime().date().year(), 4, 10, QLatin1Char('0')));
    // Clears the previous year's points and spoken text so they are neither drawn nor read before
    // Apri.
    ui->ChartStats->setPoints({});
    ui->ChartStats->setAccessibleDescription(QString());
    ui->panContainer->hide();
    ui->panAvvio->show();
    ui->txtAnno->setFocus(Qt::OtherFocusReason);
}

void TfrmStatistiche::closeEvent(QCloseEvent *event)
{
    // The close is refused; the window is left by navigating to the start menu instead.
    event->ignore();
    Navigator::GoTo(this, ScreenId::StartMenu);
}

void TfrmStatistiche::btnApriClick()
{
    // The field takes nothing but digits by any route; a year of other than
    // four digits never names an archive.
    if (!IsYearText(ui->txtAnno->text())) {
        Dialogs::Message(this, MessageKind::Warning, FourDigits);
        ui->txtAnno->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The trimmed text is the one year string used for the archive, the heading and the progress
    // text.
    const QString year = Trim(ui->txtAnno->text());
    // The path is read back from lblFile for the count, so the path shown is always the path
    // counted.
    ui->lblFile->setText(YearArchive::Of(year).Path());
    ui->lblTitolo->setText(QStringLiteral("Rappresentazione grafica dei transiti registrati nell'anno ") + year
                           + QLatin1Char('.'));
    QLabel *counters[12] = {ui->memGennaio,   ui->memFebbraio, ui->memMarzo,    ui->memAprile,
                            ui->memMaggio,    ui->memGiugno,   ui->memLuglio,   ui->memAgosto,
                            ui->memSettembre, ui->memOttobre,  ui->memNovembre, ui->memDicembre};
    // Zeroed before counting, so the labels never keep another year's numbers.
    for (QLabel *counter : counters)
        counter->setText(QStringLiteral("0"));

    std::array<int, 12> counts{};
    try {
        // The progress window is scoped to the try, so it ends whether the count returns or
        // throws.
        ScanProgressWindow feedback(this, QStringLiteral("Conteggio dei transiti dell'anno %1 in corso...").arg(year));
        counts = CountMonthlyTransits(ui->lblFile->text(), year, feedback.progress());
    } catch (const IoError &e) {
        // The year panel stays: a failed count is never shown as a year
        // without transits.
        Dialogs::ArchiveError(this, &e);
        // Returning here leaves the earlier points and the hidden chart panel untouched.
        return;
    }

    QList<ChartPoint> points;
    QStringList spoken;
    // Index m ties counters[m], counts[m] and Months[m], so all three must stay in January-first
    // order.
    for (int m = 0; m < 12; ++m) {
        counters[m]->setText(QString::number(counts[m]));
        points.append({QString::fromLatin1(Months[m].label), double(counts[m]), QColor::fromRgba(Months[m].color)});
        // Builds entries such as "Gennaio 5", joined below into "Gennaio 5, Febbraio 0, …".
        spoken << QStringLiteral("%1 %2").arg(QString::fromLatin1(Months[m].label)).arg(counts[m]);
    }
    ui->ChartStats->setPoints(points);
    ui->ChartStats->setAccessibleDescription(spoken.join(QStringLiteral(", ")));
    ui->panAvvio->hide();
    ui->panContainer->show();
    // Focus goes to Stampa, the usual next step once the chart is shown.
    ui->btnStampa->setFocus(Qt::OtherFocusReason);
}

void TfrmStatistiche::btnBarreClick()
{
    // Only the kind changes; the points stay, so switching never recounts.
    ui->ChartStats->setKind(ChartKind::Bars);
}

void TfrmStatistiche::btnTortaClick()
{
    ui->ChartStats->setKind(ChartKind::Pie);
}

void TfrmStatistiche::btnStampaClick()
{
    if (!Dialogs::Ask(this, AskPrint))
        return;
    const std::optional<QString> typed =
        Dialogs::Input(this, QStringLiteral("Numero copie da stampare"), QStringLiteral("Copie:"), QStringLiteral("1"));
    // An empty optional means the copies dialog was cancelled, and nothing is printed.
    if (!typed)
        return;
    // When capped is set, the user is told the maximum before the print dialog opens with
    // answer.copies proposed.
    const CopiesAnswer answer = CopiesFromAnswer(*typed);
    if (answer.capped)
        Dialogs::Message(this, MessageKind::Warning, CopiesCapped.arg(MaxChartCopies));

    QPrinter printer(QPrinter::HighResolution);
    // Landscape is what the print dialog offers first.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setCopyCount(answer.copies);
    if (!Dialogs::Print(this, &printer))
        return;
    // Each copy chosen in the print dialog is a page of its own; the driver
    // is asked for one copy, so it does not multiply them again.
    const int copies = std::clamp(printer.copyCount(), 1, MaxChartCopies);
    // The printer is asked for one copy, and the number chosen is clamped to 1..MaxChartCopies
    // beforehand, so a larger count becomes MaxChartCopies.
    printer.setCopyCount(1);
    // Landscape is forced again whatever orientation was picked in the dialog.
    printer.setPageOrientation(QPageLayout::Landscape);
    // PrintChart returns false if painting cannot start, a new page fails or the job cannot be
    // finished.
    if (!PrintChart(printer, ui->ChartStats->chart(), copies))
        Dialogs::Message(this, MessageKind::Error, PrintFailed);
}

void TfrmStatistiche::imgGuidaClick()
{
    ShowHelp(this, HelpStatistics());
}

void TfrmStatistiche::imgEsciClick()
{
    close();
}
