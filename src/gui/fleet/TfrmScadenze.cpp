/*
 * Edits the stored deadlines of one vehicle card. The constructor wires fields, date pickers and
 * buttons; Load reads the entry through m_model and ShowDeadlines fills the fields; btnSalvaClick
 * checks what is on screen and writes it back through the same model. An empty inspection date
 * gets a computed proposal, and m_proposed, changed only through SetProposed, keeps the italic
 * font, the hint and the accept button in step with it. DeadlinesOnScreen leaves the inspection
 * date out while the proposal stands, so both closing and saving first ask whether to accept it.
 */
#include "gui/fleet/TfrmScadenze.h"
#include "ui_TfrmScadenze.h"

#include "core/text/Clock.h"
#include "core/store/StoreErrors.h"
#include "core/text/TextRules.h"
#include "gui/help/TfrmGuida.h"
#include "gui/kit/Dialogs.h"
#include "gui/kit/TfrmCalendario.h"
#include "gui/kit/WindowKit.h"

#include <QPushButton>

// Kept outside the unnamed namespace so that the extern declaration in the header links to it and
// other windows can show it.
const QString DeadlinesOfNewCardText = QStringLiteral(
    "Attenzione: le scadenze di un veicolo possono essere gestite soltanto dopo che la sua scheda è stata inserita "
    "in archivio.\n\r\n\rPremere Salva per inserire la scheda, poi di nuovo Scadenze.");

namespace {
// Shown by Load only after the fields are filled, when the model marks the entry as damaged.
const QString DamagedEntryText = QStringLiteral(
    "Attenzione: le scadenze memorizzate per questo veicolo sono danneggiate e non possono essere lette.\n\r\n\r"
    "Il veicolo viene mostrato senza scadenze: indicarle di nuovo e premere Salva.");
const QString SavedText = QStringLiteral("Le scadenze del veicolo sono state salvate in archivio.");
} // namespace

// The model is bound to the archive path and card number, but nothing is read until Load.
// m_vehicle is a member value, so the dialog keeps its own copy of the card for the proposal.
TfrmScadenze::TfrmScadenze(QWidget *parent, const CardArchive<VehicleRecord> &archive, int cardNumber,
                           const VehicleRecord &vehicle)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmScadenze>())
    , m_model(archive.Path(), cardNumber)
    , m_vehicle(vehicle)
{
    ui->setupUi(this);
    // Each part is trimmed; for example Marca "ACME ", Modello " T1" and Targa "AB123CD" give
    // "ACME T1 - Targa: AB123CD".
    ui->lblVeicolo->setText(
        QStringLiteral("%1 %2 - Targa: %3").arg(Trim(vehicle.Marca), Trim(vehicle.Modello), Trim(vehicle.Targa)));
    // txtAltraData has no label of its own, because lblAltraScadenza is paired with the
    // description, so its accessible name is set here directly.
    ui->txtAltraData->setAccessibleName(QStringLiteral("Data dell'altra scadenza"));
    AttachAccessibleNames(this,
                          {{"lblAssicurazione", "txtAssicurazione"},
                           {"lblRevisione", "txtRevisione"},
                           {"lblBollo", "txtBollo"},
                           {"lblTagliando", "txtTagliando"},
                           {"lblAltraScadenza", "txtAltraDescrizione"},
                           {"lblNote", "txtNote"}},
                          {{"cmdCalAssicurazione", "Scegli la data dell'assicurazione"},
                           {"cmdCalRevisione", "Scegli la data della revisione"},
                           {"cmdCalBollo", "Scegli la data del bollo"},
                           {"cmdCalTagliando", "Scegli la data del tagliando"},
                           {"cmdCalAltraData", "Scegli la data dell'altra scadenza"},
                           {"btnAccettaRevisione", "Accetta la data di revisione proposta"}});
    // Each pair names a field and the widget that follows it; the chain ends on btnSalva.
    AttachEnterOrder(this,
                     {{"txtAssicurazione", "txtRevisione"},
                      {"txtRevisione", "txtBollo"},
                      {"txtBollo", "txtTagliando"},
                      {"txtTagliando", "txtAltraDescrizione"},
                      {"txtAltraDescrizione", "txtAltraData"},
                      {"txtAltraData", "txtNote"},
                      {"txtNote", "btnSalva"}});

    // Each calendar button is paired with the field it fills.
    const std::pair<QPushButton *, QLineEdit *> pickers[] = {{ui->cmdCalAssicurazione, ui->txtAssicurazione},
                                                             {ui->cmdCalRevisione, ui->txtRevisione},
                                                             {ui->cmdCalBollo, ui->txtBollo},
                                                             {ui->cmdCalTagliando, ui->txtTagliando},
                                                             {ui->cmdCalAltraData, ui->txtAltraData}};
    // The init-capture field = field copies the pointer, because structured bindings cannot be
    // captured directly before C++20.
    for (const auto &[button, field] : pickers)
        connect(button, &QPushButton::clicked, this, [this, field = field] { PickDate(field); });
    // A date typed over the proposal is the user's own.
    connect(ui->txtRevisione, &QLineEdit::textEdited, this, [this] { SetProposed(false); });
    connect(ui->btnAccettaRevisione, &QPushButton::clicked, this, &TfrmScadenze::btnAccettaRevisioneClick);
    connect(ui->btnSalva, &QPushButton::clicked, this, &TfrmScadenze::btnSalvaClick);
    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmScadenze::reject);
    connect(ui->btnGuida, &QPushButton::clicked, this, [this] { ShowHelp(this, HelpDeadlines()); });
    // The window's size is fixed once: the proposal's hint (two lines) and
    // its button keep their room while hidden, so they show whole.
    for (QWidget *proposal :
         {static_cast<QWidget *>(ui->lblRevisioneProposta), static_cast<QWidget *>(ui->btnAccettaRevisione)}) {
        QSizePolicy policy = proposal->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        proposal->setSizePolicy(policy);
    }
    // Starts with no proposal: the hint and button are hidden and the inspection font is upright
    // until ShowDeadlines decides.
    SetProposed(false);
    MakeFixedWindow(this);
    CenterWindow(this);
}

TfrmScadenze::~TfrmScadenze() = default;

// Each failure of m_model.Load arrives as an IoError. It is reported against the parent, because
// this dialog is not shown when false comes back.
bool TfrmScadenze::Load()
{
    try {
        const DeadlineEntry entry = m_model.Load();
        ShowDeadlines(entry.deadlines);
        if (entry.damaged)
            Dialogs::Message(this, MessageKind::Warning, DamagedEntryText);
        return true;
    } catch (const IoError &e) {
        Dialogs::ArchiveError(parentWidget(), &e);
        return false;
    }
}

// Filling the fields with setText does not emit textEdited, so putting the proposal into
// txtRevisione here does not trip the connection that clears it.
void TfrmScadenze::ShowDeadlines(const VehicleDeadlines &deadlines)
{
    ui->txtAssicurazione->setText(deadlines.Assicurazione);
    ui->txtRevisione->setText(deadlines.Revisione);
    ui->txtBollo->setText(deadlines.Bollo);
    ui->txtTagliando->setText(deadlines.Tagliando);
    ui->txtAltraDescrizione->setText(deadlines.AltraDescrizione);
    ui->txtAltraData->setText(deadlines.AltraData);
    ui->txtNote->setText(deadlines.Note);
    // The proposal state is reset first, so a reload that now carries a stored inspection date
    // drops any earlier proposal.
    SetProposed(false);
    if (deadlines.Revisione.isEmpty()) {
        // The due date comes from the vehicle type, weight, use and registration date, measured
        // against today. When it is invalid, the field stays empty and nothing is proposed.
        const QDate due = NextInspectionDue(m_vehicle.Veicolo, m_vehicle.Peso, m_vehicle.Uso,
                                            RegistrationDate(m_vehicle.Immatricolazione), CurrentDateTime().date());
        if (due.isValid()) {
            ui->txtRevisione->setText(DateText(due));
            SetProposed(true);
        }
    }
}

// Every field is trimmed, so a field holding only spaces counts as empty.
VehicleDeadlines TfrmScadenze::DeadlinesOnScreen() const
{
    VehicleDeadlines d;
    d.Assicurazione = Trim(ui->txtAssicurazione->text());
    // A proposal the user has not accepted is not a deadline yet.
    d.Revisione = m_proposed ? QString() : Trim(ui->txtRevisione->text());
    d.Bollo = Trim(ui->txtBollo->text());
    d.Tagliando = Trim(ui->txtTagliando->text());
    d.AltraDescrizione = Trim(ui->txtAltraDescrizione->text());
    d.AltraData = Trim(ui->txtAltraData->text());
    d.Note = Trim(ui->txtNote->text());
    return d;
}

// The single place where m_proposed changes; the hint, the accept button and the italic font
// always follow it.
void TfrmScadenze::SetProposed(bool proposed)
{
    m_proposed = proposed;
    ui->lblRevisioneProposta->setVisible(proposed);
    ui->btnAccettaRevisione->setVisible(proposed);
    QFont font = ui->txtRevisione->font();
    font.setItalic(proposed);
    ui->txtRevisione->setFont(font);
}

// Only the inspection field ends a proposal when a date is picked. Focus returns to the field
// whether or not a date was chosen.
void TfrmScadenze::PickDate(QLineEdit *field)
{
    TfrmCalendario picker(this, [this, field](const QString &date) {
        field->setText(date);
        if (field == ui->txtRevisione)
            SetProposed(false);
    });
    Dialogs::RunModal(&picker);
    field->setFocus();
}

// Only the mark is cleared. The proposed text stays, so DeadlinesOnScreen now includes it.
void TfrmScadenze::btnAccettaRevisioneClick()
{
    SetProposed(false);
    ui->txtRevisione->setFocus();
}

// False both when nothing is proposed and when the user declines. A declined proposal stays
// marked, so it is still left out of a save.
bool TfrmScadenze::AskToAcceptProposal()
{
    if (!m_proposed)
        return false;
    if (!Dialogs::Ask(this,
                      QStringLiteral("La data di revisione proposta %1 non è stata accettata.\n\r\n\r"
                                     "Accettarla come scadenza della revisione?")
                          .arg(Trim(ui->txtRevisione->text()))))
        return false;
    SetProposed(false);
    return true;
}

// Closed with a proposal not accepted: accepted, it is saved with the rest
// of the screen; else the dialog closes as ever, saving nothing.
void TfrmScadenze::reject()
{
    // btnChiudi is connected to this override. If the save is then refused or fails, the dialog
    // stays open; it closes only when btnSalvaClick accepts it.
    if (AskToAcceptProposal())
        btnSalvaClick();
    else
        QDialog::reject();
}

// The check runs first. The refusal names a field by its suffix after "txt", so for example field
// "Bollo" moves the focus to txtBollo.
void TfrmScadenze::btnSalvaClick()
{
    VehicleDeadlines deadlines = DeadlinesOnScreen();
    if (const std::optional<DeadlineRefusal> refusal = CheckDeadlinesForSave(deadlines)) {
        Dialogs::Message(this, MessageKind::Plain, refusal->message);
        if (QWidget *field = findChild<QWidget *>(QStringLiteral("txt") + refusal->field))
            field->setFocus();
        return;
    }
    // When the proposal is accepted now, the screen is read again so that the inspection date is
    // part of what is written.
    if (AskToAcceptProposal())
        deadlines = DeadlinesOnScreen();
    try {
        // The callback lets the model ask the user whether to overwrite. Written closes the dialog
        // with accept; ReloadedAsNow puts the model's loaded deadlines back on screen and keeps
        // the dialog open. An IoError leaves the dialog open.
        switch (m_model.Save(deadlines, [this] { return Dialogs::AskOverwriteChangedCard(this); })) {
        case DeadlineEditorModel::Outcome::Written:
            Dialogs::Message(this, MessageKind::Information, SavedText);
            accept();
            break;
        case DeadlineEditorModel::Outcome::ReloadedAsNow: ShowDeadlines(m_model.Loaded()); break;
        }
    } catch (const IoError &e) {
        Dialogs::ArchiveError(this, &e);
    }
}
