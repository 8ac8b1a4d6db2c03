/*
 * Drives the register card screen on top of CardEditor<VisitRecord>. The editor holds the archive,
 * the loaded card and the navigation; this window maps cards to and from the fields through the
 * VisitFields table and supplies the hooks the editor calls. On a save, the editor reads the
 * fields and refuses the card when the year archive or the card check objects. It also refreshes
 * an untouched proposed entry moment and asks about an entry date in another year. Leaving the
 * plate field warns about flagged plates and, on a new card, recalls a returning vehicle. The
 * search, the daily lists, printing, export and the flagged-plate windows run modally, and chosen
 * cards come back through LoadCard.
 */
#include "gui/register/TfrmRegistro.h"
#include "ui_TfrmRegistro.h"

#include "gui/kit/Dialogs.h"
#include "core/register/RegisterCard.h"
#include "gui/register/TfrmEntratiOggi.h"
#include "gui/register/TfrmNonUsciti.h"
#include "gui/register/TfrmTrovaVisite.h"
#include "gui/register/TfrmStampaVisita.h"
#include "gui/register/TfrmExpVisite.h"
#include "gui/register/TfrmTargheSegnalate.h"
#include "gui/register/TfrmUscitiOggi.h"
#include "gui/kit/Navigator.h"
#include "gui/kit/TfrmCalendario.h"
#include "gui/help/TfrmGuida.h"
#include "core/fleet/FleetArchive.h"
#include "gui/fleet/TfrmTrovaFlotta.h"
#include "core/register/VisitRecord.h"
#include "gui/kit/WindowKit.h"
#include "core/register/YearArchive.h"
#include "core/register/FlaggedPlates.h"
#include "core/register/PlateRecall.h"
#include "core/register/PlateRules.h"

#include <QCloseEvent>
#include <QShowEvent>

TfrmRegistro::TfrmRegistro(QWidget *parent)
    : ScreenWindow(parent)
    , ui(std::make_unique<Ui::TfrmRegistro>())
    , m_editor(this, [this](const VisitRecord &card) { ShowCard(card); })
{
    ui->setupUi(this);
    m_editor.SetPosition(ui->lblPosizione);
    // The first hook reads the card from the fields. The second returns a refusal, or nothing when
    // the save may go ahead: it checks first that the year archive still takes cards, and only
    // then checks the card itself.
    m_editor.SetOnScreen([this] { return RecordFromControls(this, VisitFields); },
                         [this](const VisitRecord &card) {
                             if (std::optional<SaveRefusal> refusal = CheckYearTakesCards(ArchivePath()))
                                 return refusal;
                             return CheckCardForSave(card);
                         });
    // RefreshProposedEntry runs first, then the year check. The check passes without asking for a
    // stored card whose entry date is unchanged; for example, a stored "01/02/2024" and a field
    // holding " 01/02/2024 " match once trimmed.
    m_editor.SetBeforeSave([this] { RefreshProposedEntry(); },
                           [this](const VisitRecord &card) {
                               // A stored card keeping its entry date was asked about when saved.
                               const std::optional<VisitRecord> &stored = m_editor.model.Loaded();
                               if (m_editor.model.CardNumber() && stored && stored->DataEnt == Trim(card.DataEnt))
                                   return true;
                               // An empty question means there is nothing to ask about the entry
                               // date; otherwise the user's answer decides.
                               const QString question = OtherYearQuestion(card.DataEnt, ArchivePath());
                               return question.isEmpty() || Dialogs::Ask(this, question);
                           });
    setStyleSheet(QStringLiteral(
        "#TfrmRegistro { background: #EEF2F6; }"
        "#shpTitolo { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1F3A5F, stop:1 #24607A); }"
        "#intTitolo { color: white; font-size: 20pt; font-weight: bold; }"
        "QGroupBox#panIngresso, QGroupBox#panVeicolo, QGroupBox#panUscita {"
        " background: white; border: 1px solid #A9B8C9; border-radius: 6px; margin-top: 14px;"
        " font-weight: bold; color: #1F3A5F; }"
        "QGroupBox#panIngresso::title, QGroupBox#panVeicolo::title, QGroupBox#panUscita::title {"
        " subcontrol-origin: margin; left: 12px; padding: 0 6px; }"
        "#panNavigazione { background: white; border: 1px solid #A9B8C9; border-radius: 6px; }"
        "#shpInfo { background: #1F3A5F; }"
        "#panInfo { color: white; }"));
    // The length limits come from the same VisitFields table that reads and shows the cards.
    SetFieldMaxLengths(this, VisitFields);

    // Enter moves along these pairs. txtNote leads to txtDataUsc, and the exit operator leads back
    // to txtDataEnt; txtDataEnt, txtDataUsc and the plate chain's start are reached from the
    // listed fields.
    AttachEnterOrder(this,
                     {{"txtOraEnt", "txtOperatoreEnt"},
                      {"txtOperatoreEnt", "txtVeicolo"},
                      {"txtVeicolo", "txtTarga"},
                      {"txtTarga", "txtConduttore"},
                      {"txtConduttore", "txtPersone"},
                      {"txtPersone", "txtMerce"},
                      {"txtMerce", "txtFoglio"},
                      {"txtFoglio", "txtTessere"},
                      {"txtTessere", "txtLuogo"},
                      {"txtLuogo", "txtTelCel"},
                      {"txtTelCel", "txtNote"},
                      {"txtNote", "txtDataUsc"},
                      {"txtOraUsc", "txtOperatoreUsc"},
                      {"txtOperatoreUsc", "txtDataEnt"}});
    QStringList roles;
    // The roles are the VisitFields names in table order.
    for (const auto &field : VisitFields)
        roles << QString::fromLatin1(field.name);
    AttachHighlights(this, roles);
    AttachPlateUpperCase(ui->txtTarga);
    // A key on a date field opens the date picker for that field.
    for (QLineEdit *date : {ui->txtDataEnt, ui->txtDataUsc}) {
        AttachDatePickerField(date, [this, date] {
            TfrmCalendario picker(this, [date](const QString &picked) { date->setText(picked); });
            Dialogs::RunModal(&picker);
        });
    }

    const QString dateHint = QStringLiteral("Inserisci data corrente.");
    const QString timeHint = QStringLiteral("Inserisci ora corrente.");
    const QString pickerHint =
        QStringLiteral("Fai clic su questo campo e premi un tasto qualsiasi per importare una data dal calendario.");
    // Each field's label and edit names are built from its VisitFields name; for example, Targa
    // gives lblTarga and txtTarga.
    NamePairs labels;
    for (const auto &field : VisitFields)
        labels.append(
            {QLatin1String("lbl") + QLatin1String(field.name), QLatin1String("txt") + QLatin1String(field.name)});
    AttachAccessibleNames(this, labels);
    // Each listed control gets its Italian hint text, shown through panInfo.
    AttachStatusHints(this, ui->panInfo,
                      {{"btnNuovo", "Prepara la schermata per la registrazione di una nuova scheda."},
                       {"btnSalva", "Salva la scheda corrente in archivio."},
                       {"btnTrova", "Trova una scheda in archivio."},
                       {"btnNonUsciti", "Visualizza l'elenco dei veicoli non ancora usciti."},
                       {"btnEntratiOggi", "Visualizza l'elenco dei veicoli entrati oggi."},
                       {"btnUscitiOggi", "Visualizza l'elenco dei veicoli usciti oggi."},
                       {"btnStampa", "Stampa la scheda corrente."},
                       {"btnExcel", "Esporta le schede in archivio in un file di Microsoft Excel."},
                       {"btnTargheSegnalate", "Gestisce l'elenco delle targhe segnalate."},
                       {"btnStorico", "Visualizza lo storico delle modifiche della scheda corrente."},
                       {"btnGuida", "Visualizza la guida in linea."},
                       {"btnEsci", "Esci da questa schermata di lavoro."},
                       {"cmdPrimo", "Visualizza la prima scheda in archivio."},
                       {"cmdIndietro", "Visualizza la scheda precedente in archivio."},
                       {"cmdAvanti", "Visualizza la scheda successiva in archivio."},
                       {"cmdUltimo", "Visualizza l'ultima scheda in archivio."},
                       {"impDataEnt", dateHint},
                       {"impDataUsc", dateHint},
                       {"impOraEnt", timeHint},
                       {"impOraUscita", timeHint},
                       {"impVeicolo", "Importa i dati dal Parco Automezzi."},
                       {"txtDataEnt", pickerHint},
                       {"txtDataUsc", pickerHint}},
                      {"shpTitolo", "intTitolo", "icoRegistro", "panIngresso", "panVeicolo", "panUscita", "panComandi",
                       "panNavigazione", "shpInfo", "panInfo"});

    connect(ui->btnNuovo, &QPushButton::clicked, this, &TfrmRegistro::btnNuovoClick);
    connect(ui->btnSalva, &QPushButton::clicked, this, &TfrmRegistro::btnSalvaClick);
    connect(ui->btnGuida, &QPushButton::clicked, this, &TfrmRegistro::btnGuidaClick);
    connect(ui->btnTrova, &QPushButton::clicked, this, &TfrmRegistro::btnTrovaClick);
    connect(ui->btnNonUsciti, &QPushButton::clicked, this, &TfrmRegistro::btnNonUscitiClick);
    connect(ui->btnEntratiOggi, &QPushButton::clicked, this, &TfrmRegistro::btnEntratiOggiClick);
    connect(ui->btnUscitiOggi, &QPushButton::clicked, this, &TfrmRegistro::btnUscitiOggiClick);
    connect(ui->btnStampa, &QPushButton::clicked, this, &TfrmRegistro::btnStampaClick);
    connect(ui->btnExcel, &QPushButton::clicked, this, &TfrmRegistro::btnExcelClick);
    connect(ui->btnEsci, &QPushButton::clicked, this, &TfrmRegistro::btnEsciClick);
    connect(ui->btnTargheSegnalate, &QPushButton::clicked, this, &TfrmRegistro::btnTargheSegnalateClick);
    connect(ui->btnStorico, &QPushButton::clicked, this, &TfrmRegistro::btnStoricoClick);
    const std::pair<ClickableLabel *, Arrow> arrows[] = {{ui->cmdPrimo, Arrow::First},
                                                         {ui->cmdIndietro, Arrow::Previous},
                                                         {ui->cmdAvanti, Arrow::Next},
                                                         {ui->cmdUltimo, Arrow::Last}};
    for (const auto &[label, arrow] : arrows)
        connect(label, &ClickableLabel::clicked, this, [this, arrow = arrow] { m_editor.MoveTo(arrow, true); });
    // The import labels stamp today's date or the current time into their field and replace any
    // text already there.
    connect(ui->impDataEnt, &ClickableLabel::clicked, this, [this] { ui->txtDataEnt->setText(TodayText()); });
    connect(ui->impDataUsc, &ClickableLabel::clicked, this, [this] { ui->txtDataUsc->setText(TodayText()); });
    connect(ui->impOraEnt, &ClickableLabel::clicked, this, [this] { ui->txtOraEnt->setText(NowTimeText()); });
    connect(ui->impOraUscita, &ClickableLabel::clicked, this, [this] { ui->txtOraUsc->setText(NowTimeText()); });
    connect(ui->impVeicolo, &ClickableLabel::clicked, this, &TfrmRegistro::impVeicoloClick);
    // editingFinished fires on Enter and when the focus leaves, so both routes reach the plate
    // lookup.
    connect(ui->txtTarga, &QLineEdit::editingFinished, this, &TfrmRegistro::txtTargaExit);
}

TfrmRegistro::~TfrmRegistro()
{
    // Destroyed while the plate has the focus, the field would report
    // leaving it to a window already half gone.
    disconnect(ui->txtTarga, nullptr, this, nullptr);
}

void TfrmRegistro::OpenYear(const QString &year)
{
    // The editor then works on this year's archive for every later load, save and list.
    m_editor.model.SetArchive(YearArchive::Of(year));
    // The caption ends with the trimmed year.
    setWindowTitle(QStringLiteral(" Varcanto - Ingresso e Uscite Veicoli anno ") + Trim(year));
}

QString TfrmRegistro::ArchivePath() const
{
    return m_editor.model.ArchivePath();
}

bool TfrmRegistro::LoadCard(int cardNumber)
{
    return m_editor.Open(cardNumber);
}

void TfrmRegistro::ShowCard(const VisitRecord &card)
{
    ShowRecord(this, card, VisitFields);
    // The shown card's plate counts as looked up, so leaving the plate field unchanged asks
    // nothing.
    m_plateLookedUp = NormalizedPlate(card.Targa);
}

void TfrmRegistro::txtTargaExit()
{
    const QString plate = Trim(ui->txtTarga->text());
    const QString normalized = NormalizedPlate(plate);
    // The lookup is skipped when the plate is empty once normalized, or when its normalized form
    // matches the plate already looked up.
    if (normalized.isEmpty() || normalized == m_plateLookedUp)
        return;
    // The plate is recorded before any dialog, so an editing-finished signal that fires again
    // while a warning is open finds the plate already handled.
    m_plateLookedUp = normalized;
    WarnFlaggedPlate(plate);
    // Only a new card, one with no card number, recalls data; a stored card only gets the
    // flagged-plate check.
    if (!m_editor.model.CardNumber())
        RecallByPlate(plate);
}

// A vehicle still inside is offered for its exit; else the data of its
// latest card, or of the company vehicle, fill what is still empty.
void TfrmRegistro::RecallByPlate(const QString &plate)
{
    PlateRecall recall;
    try {
        recall = RecallPlate(ArchivePath(), plate);
    } catch (const IoError &) {
        return; // nothing to recall; a save tells what is wrong with the archive
    }
    // The order matters: a vehicle still inside comes before its latest card, and the latest card
    // comes before the fleet record.
    if (recall.stillInside) {
        const RecalledCard &inside = *recall.stillInside;
        const QString question =
            QStringLiteral(
                "Il veicolo targato %1 risulta ancora all'interno: scheda n. %2, entrata il %3 alle %4.\n\r\n\r"
                "Si desidera richiamare la scheda per registrarne l'uscita?")
                .arg(plate, QString::number(inside.cardNumber), inside.card.DataEnt, inside.card.OraEnt);
        if (!Dialogs::Ask(this, question))
            return;
        // The answer already said to leave the new card: no further question.
        if (!m_editor.Load(inside.cardNumber))
            return;
        // The exit date and time are filled only when empty, so an exit already on the stored card
        // is kept.
        if (Trim(ui->txtDataUsc->text()).isEmpty())
            ui->txtDataUsc->setText(TodayText());
        if (Trim(ui->txtOraUsc->text()).isEmpty())
            ui->txtOraUsc->setText(NowTimeText());
        // The focus goes to the exit operator, the exit field the operator still has to type.
        ui->txtOperatoreUsc->setFocus();
        return;
    }
    if (recall.latest) {
        // Only the empty fields take the recalled values; panInfo names the card number and entry
        // date they came from.
        FillEmptyFields(recall.latest->card);
        ui->panInfo->setText(QStringLiteral("Dati richiamati dalla scheda n. %1 del %2.")
                                 .arg(QString::number(recall.latest->cardNumber), recall.latest->card.DataEnt));
        return;
    }
    // As a last resort, a fleet vehicle with this plate is converted by VehicleAsVisit. When no
    // vehicle matches, nothing is shown.
    if (const std::optional<VehicleRecord> vehicle = FleetVehicleWithPlate(FleetArchive::At().Path(), plate)) {
        FillEmptyFields(VehicleAsVisit(*vehicle));
        ui->panInfo->setText(QStringLiteral("Dati richiamati dal Parco Automezzi."));
    }
}

void TfrmRegistro::WarnFlaggedPlate(const QString &plate)
{
    // A list that cannot be read, or has no line that can, checks nothing:
    // the operator is told rather than left to think the plate is clear.
    std::optional<FlaggedPlate> flagged;
    try {
        const FlaggedPlates::List list = FlaggedPlates::Read();
        // A list with no readable plate but some unreadable lines counts as a read failure. An
        // empty list with no unreadable lines warns of nothing.
        if (list.plates.isEmpty() && !list.unreadable.isEmpty())
            throw IoError(QStringLiteral("no readable line in the flagged plates"));
        flagged = FlaggedPlates::Find(list.plates, plate);
    } catch (const IoError &) {
        Dialogs::Message(this, MessageKind::Warning, FlaggedPlates::UnreadableAtGateText);
        return;
    }
    // The message shows the reason stored with the flagged plate.
    if (flagged)
        Dialogs::Message(this, MessageKind::Warning,
                         QStringLiteral("Attenzione: la targa %1 è tra le targhe segnalate.\n\r\n\rMotivo: %2")
                             .arg(plate, flagged->reason));
}

void TfrmRegistro::FillEmptyFields(const VisitRecord &source)
{
    // FilledFrom merges the source into the card read from the fields. Only the controls still
    // blank on screen receive the merged value, and a blank merged value never overwrites
    // anything.
    const VisitRecord filled = FilledFrom(RecordFromControls(this, VisitFields), source);
    for (const auto &field : VisitFields) {
        QWidget *control = FieldControl(this, field.name);
        if (control && Trim(ControlText(control)).isEmpty() && !(filled.*(field.member)).isEmpty())
            SetControlText(control, filled.*(field.member));
    }
}

void TfrmRegistro::closeEvent(QCloseEvent *event)
{
    // When the editor refuses to be replaced, the window stays open. Otherwise it always goes to
    // the start menu, not back to the year menu.
    event->ignore();
    if (m_editor.MayReplace())
        Navigator::GoTo(this, ScreenId::StartMenu);
}

void TfrmRegistro::FormShow()
{
    // Each showing starts from a blank card.
    NewCard();
}

void TfrmRegistro::btnNuovoClick()
{
    if (m_editor.MayReplace())
        NewCard();
}

// A blank card dated now, ready for the operator's name.
void TfrmRegistro::NewCard()
{
    // Every VisitFields control is cleared, and then the entry date and time are proposed.
    // m_proposedEntry stores them exactly as the fields hold them, for RefreshProposedEntry to
    // compare.
    for (const auto &field : VisitFields)
        SetControlText(FieldControl(this, field.name), QString());
    ui->txtDataEnt->setText(TodayText());
    ui->txtOraEnt->setText(NowTimeText());
    m_proposedEntry = {ui->txtDataEnt->text(), ui->txtOraEnt->text()};
    m_plateLookedUp.clear();
    m_editor.New();
    ui->txtOperatoreEnt->setFocus();
}

void TfrmRegistro::RefreshProposedEntry()
{
    // The refresh happens only for a new card whose entry fields still hold the proposal exactly.
    // For example, proposed at 10:15 and saved untouched at 10:42, the card gets 10:42; if the
    // operator typed 10:20, that time stays.
    if (m_editor.model.CardNumber() || ui->txtDataEnt->text() != m_proposedEntry.first
        || ui->txtOraEnt->text() != m_proposedEntry.second)
        return;
    ui->txtDataEnt->setText(TodayText());
    ui->txtOraEnt->setText(NowTimeText());
    // The new proposal is stored, so a later save of a card still untouched refreshes it again.
    m_proposedEntry = {ui->txtDataEnt->text(), ui->txtOraEnt->text()};
}

void TfrmRegistro::btnSalvaClick()
{
    m_editor.SaveOnScreen();
}

void TfrmRegistro::btnGuidaClick()
{
    ShowHelp(this, HelpRegister());
}

// The search and the daily lists hand back a double-clicked card, loaded here.
void TfrmRegistro::btnTrovaClick()
{
    // A card chosen in the search goes through LoadCard, which may ask about unsaved changes
    // first.
    TfrmTrovaVisite search(this, m_editor.model.Archive(), [this](int cardNumber) { LoadCard(cardNumber); });
    Dialogs::RunModal(&search);
}

void TfrmRegistro::btnNonUscitiClick()
{
    TfrmNonUsciti list(this, m_editor.model.Archive(), [this](int cardNumber) { LoadCard(cardNumber); });
    Dialogs::RunModal(&list);
}

void TfrmRegistro::btnEntratiOggiClick()
{
    TfrmEntratiOggi list(this, m_editor.model.Archive(), [this](int cardNumber) { LoadCard(cardNumber); });
    Dialogs::RunModal(&list);
}

void TfrmRegistro::btnUscitiOggiClick()
{
    TfrmUscitiOggi list(this, m_editor.model.Archive(), [this](int cardNumber) { LoadCard(cardNumber); });
    Dialogs::RunModal(&list);
}

// The red arrow pulls a vehicle of the company fleet into the card through
// the fleet search.
void TfrmRegistro::impVeicoloClick()
{
    // The fleet search passes a number and a vehicle; only the vehicle is used.
    TfrmTrovaFlotta search(this, FleetArchive::At(),
                           [this](int, const VehicleRecord &vehicle) { ImportVehicle(vehicle); });
    Dialogs::RunModal(&search);
}

void TfrmRegistro::ImportVehicle(const VehicleRecord &vehicle)
{
    // Four fields are overwritten whatever they held, unlike FillEmptyFields. setText does not
    // emit editingFinished, so the flagged-plate check waits until the plate field is left.
    const VisitRecord imported = VehicleAsVisit(vehicle);
    ui->txtVeicolo->setText(imported.Veicolo);
    ui->txtTarga->setText(imported.Targa);
    ui->txtConduttore->setText(imported.Conduttore);
    ui->txtTelCel->setText(imported.TelCel);
}

// The card as the fields show it, saved or not.
void TfrmRegistro::btnStampaClick()
{
    TfrmStampaVisita print(this);
    // The print window gets the fields as they read now, not the stored card.
    print.SetCard(RecordFromControls(this, VisitFields));
    Dialogs::RunModal(&print);
}

void TfrmRegistro::btnExcelClick()
{
    TfrmExpVisite exportWindow(this, m_editor.model.Archive());
    Dialogs::RunModal(&exportWindow);
}

void TfrmRegistro::btnTargheSegnalateClick()
{
    TfrmTargheSegnalate window(this);
    Dialogs::RunModal(&window);
}

void TfrmRegistro::btnStoricoClick()
{
    m_editor.ShowHistory();
}

void TfrmRegistro::btnEsciClick()
{
    close();
}
