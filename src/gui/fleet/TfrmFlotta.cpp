/*
 * Drives the vehicle card screen. m_editor loads, moves between, saves and shows the history of
 * cards. It calls ShowCard to fill the controls and VehicleOnScreen to read them back. The three
 * attachment slots and the availability box are outside the generic field mapping. m_attachments
 * holds the slots, refilled by ShowCard and merged into the record by VehicleOnScreen. Search,
 * available-vehicle, deadline, export, attachment and identifier-check dialogs run modally; search
 * and available vehicles hand a card number to LoadCard. Closing and New first ask MayReplace.
 */
#include "gui/fleet/TfrmFlotta.h"
#include "ui_TfrmFlotta.h"

#include "gui/help/TfrmGuida.h"
#include "gui/checks/TfrmCodFisc.h"
#include "gui/checks/TfrmPartitaIva.h"
#include "core/fleet/FleetArchive.h"
#include "gui/fleet/TfrmAllegaCartella.h"
#include "gui/fleet/TfrmDisponibili.h"
#include "gui/fleet/TfrmExpFlotta.h"
#include "gui/fleet/TfrmScadenze.h"
#include "gui/fleet/TfrmTrovaFlotta.h"
#include "core/fleet/VehicleCard.h"
#include "gui/fleet/VehicleSheetReport.h"
#include "gui/kit/TMisc.h"
#include "core/store/Workstation.h"
#include "core/store/StoreErrors.h"
#include "core/text/TextRules.h"
#include "gui/report/TfrmAnteprima.h"
#include "gui/kit/Dialogs.h"
#include "gui/kit/Navigator.h"
#include "gui/kit/WindowKit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>

namespace {
// One fixed name in the program folder; cmdPDFClick writes it and may open it there.
const QString SheetPdfName = QStringLiteral("Automezzo.pdf");
// Writing the sheet failed (the old file, if any, stays as it was).
const QString SheetPdfFailed = QStringLiteral(
    "Attenzione: non è stato possibile creare il file Automezzo.pdf.\r\n\r\n"
    "Accertarsi che il file non sia aperto in un altro programma e di possedere i privilegi di scrittura "
    "nella cartella di installazione del programma.");
} // namespace

TfrmFlotta::TfrmFlotta(QWidget *parent)
    : ScreenWindow(parent)
    , ui(std::make_unique<Ui::TfrmFlotta>())
    , m_editor(this, [this](const VehicleRecord &card) { ShowCard(card); })
{
    ui->setupUi(this);
    m_editor.SetPosition(ui->lblPosizione);
    // The editor reads the screen through VehicleOnScreen; CheckVehicleForSave is its second
    // function, applied to a card taken from the screen.
    m_editor.SetOnScreen([this] { return VehicleOnScreen(); },
                         [](const VehicleRecord &card) { return CheckVehicleForSave(card); });
    // Set again in FormShow, so each showing works on the archive FleetArchive::At gives at that
    // moment.
    m_editor.model.SetArchive(FleetArchive::At());
    setStyleSheet(QStringLiteral(
        "#TfrmFlotta { background: #EEF2F6; }"
        "#shpTitolo { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1F3A5F, stop:1 #2E6B4F); }"
        "#intTitolo { color: white; font-size: 20pt; font-weight: bold; }"
        "QGroupBox#panVeicolo, QGroupBox#panConducente, QGroupBox#panNote {"
        " background: white; border: 1px solid #A9B8C9; border-radius: 6px; margin-top: 14px;"
        " font-weight: bold; color: #1F3A5F; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 12px; padding: 0 6px; }"
        "QGroupBox QLabel { font-weight: normal; color: black; }"
        "#panNavigazione { background: white; border: 1px solid #A9B8C9; border-radius: 6px; }"
        "#shpInfo { background: #1F3A5F; }"
        "#panInfo { color: white; }"));
    // Capacities come from VehicleFields, the same table the loop below maps to controls.
    SetFieldMaxLengths(this, VehicleFields);

    QStringList roles;
    NamePairs enterOrder;
    NamePairs labels;
    for (const auto &field : VehicleFields) {
        const QString role = QString::fromLatin1(field.name);
        // A field with no control on this screen gets no role, label pair or Enter step.
        if (!FieldControl(this, field.name))
            continue;
        roles << role;
        labels.append({QStringLiteral("lbl") + role, QStringLiteral("txt") + role});
    }
    // Enter follows the record from Tipo veicolo to Note, then back to the first.
    for (int i = 0; i < roles.size(); ++i) {
        // With n roles, role i leads to i + 1, and the last one leads to (n - 1 + 1) % n = 0, the
        // first. Litro gets no step here; txtUso is its partner in AttachDigitsOnly below.
        if (roles.at(i) != QLatin1String("Litro"))
            enterOrder.append(
                {QStringLiteral("txt") + roles.at(i), QStringLiteral("txt") + roles.at((i + 1) % roles.size())});
    }
    AttachEnterOrder(this, enterOrder);
    AttachHighlights(this, roles);
    AttachPlateUpperCase(ui->txtTarga);
    AttachPlateUpperCase(ui->txtCodFisc);
    AttachDigitsOnly(ui->txtLitro, ui->txtUso);
    // Watched by eventFilter: Km al litro for its focus-out rewrite, and the three combos for
    // their focus-in reset.
    ui->txtLitro->installEventFilter(this);
    for (QComboBox *combo : {ui->txtVeicolo, ui->txtAlimentazione, ui->txtStato})
        combo->installEventFilter(this);

    AttachStatusHints(
        this, ui->panInfo,
        {{"cmdNuovo", "Prepara la schermata per la registrazione di una nuova scheda."},
         {"cmdDuplica", "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti."},
         {"cmdAllega", "Allega file alla scheda corrente."},
         {"cmdSalva", "Salva la scheda corrente in archivio."},
         {"cmdTrova", "Trova una scheda in archivio."},
         {"cmdAnteprima", "Visualizza l'anteprima di stampa."},
         {"cmdStampa", "Stampa la scheda corrente."},
         {"cmdPDF", "Esporta la scheda in formato PDF."},
         {"cmdDisponibili", "Visualizza il riepilogo dei veicoli attualmente disponibili."},
         {"cmdScadenze", "Gestisce le scadenze del veicolo."},
         {"cmdStorico", "Visualizza lo storico delle modifiche della scheda corrente."},
         {"cmdEsporta", "Esporta le schede in archivio in un file di Microsoft Excel."},
         {"cmdGuida", "Visualizza la pagina della guida sensibile al contesto."},
         {"cmdEsci", "Esci da questa schermata di lavoro."},
         {"cmdPrimo", "Visualizza la prima scheda in archivio."},
         {"cmdIndietro", "Visualizza la scheda precedente in archivio."},
         {"cmdAvanti", "Visualizza la scheda successiva in archivio."},
         {"cmdUltimo", "Visualizza l'ultima scheda in archivio."},
         {"btnCodFisc", "Controlla il codice fiscale."},
         {"chkDisponibile", "Spunta questa casella per annotare che il veicolo è attualmente disponibile."}},
        {"shpTitolo", "intTitolo", "icoFlotta", "panVeicolo", "panConducente", "panNote", "panComandi",
         "panNavigazione", "lblPosizione", "shpInfo", "panInfo"});
    AttachAccessibleNames(this, labels,
                          {{"cmdPrimo", "Prima scheda"},
                           {"cmdIndietro", "Scheda precedente"},
                           {"cmdAvanti", "Scheda successiva"},
                           {"cmdUltimo", "Ultima scheda"},
                           {"btnCodFisc", "Controlla il codice fiscale"}});

    connect(ui->cmdNuovo, &QPushButton::clicked, this, &TfrmFlotta::btnNuovoClick);
    connect(ui->cmdSalva, &QPushButton::clicked, this, &TfrmFlotta::btnSalvaClick);
    connect(ui->cmdDuplica, &QPushButton::clicked, this, &TfrmFlotta::cmdDuplicaClick);
    connect(ui->cmdAllega, &QPushButton::clicked, this, &TfrmFlotta::cmdAllegaClick);
    connect(ui->cmdTrova, &QPushButton::clicked, this, &TfrmFlotta::btnTrovaClick);
    connect(ui->cmdDisponibili, &QPushButton::clicked, this, &TfrmFlotta::cmdDisponibiliClick);
    connect(ui->cmdScadenze, &QPushButton::clicked, this, &TfrmFlotta::cmdScadenzeClick);
    connect(ui->cmdStorico, &QPushButton::clicked, this, &TfrmFlotta::btnStoricoClick);
    connect(ui->cmdEsporta, &QPushButton::clicked, this, &TfrmFlotta::btnExcelClick);
    connect(ui->cmdGuida, &QPushButton::clicked, this, &TfrmFlotta::btnGuidaClick);
    connect(ui->cmdEsci, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->btnCodFisc, &ClickableLabel::clicked, this, &TfrmFlotta::btnCodFiscClick);
    const std::pair<ClickableLabel *, Arrow> arrows[] = {{ui->cmdPrimo, Arrow::First},
                                                         {ui->cmdIndietro, Arrow::Previous},
                                                         {ui->cmdAvanti, Arrow::Next},
                                                         {ui->cmdUltimo, Arrow::Last}};
    // "arrow = arrow" copies the structured binding into the lambda, which cannot capture a
    // binding by name before C++20.
    for (const auto &[label, arrow] : arrows)
        connect(label, &ClickableLabel::clicked, this, [this, arrow = arrow] { m_editor.MoveTo(arrow, false); });
    connect(ui->cmdAnteprima, &QPushButton::clicked, this, &TfrmFlotta::cmdAnteprimaClick);
    connect(ui->cmdStampa, &QPushButton::clicked, this, &TfrmFlotta::btnStampaClick);
    connect(ui->cmdPDF, &QPushButton::clicked, this, &TfrmFlotta::cmdPDFClick);
}

TfrmFlotta::~TfrmFlotta() = default;

bool TfrmFlotta::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving Km al litro turns anything typed there but a whole number into
    // "0"; a value loaded from the archive stays as stored until edited.
    if (watched == ui->txtLitro && event->type() == QEvent::FocusOut && ui->txtLitro->isModified())
        ui->txtLitro->setText(WholeKmPerLitre(ui->txtLitro->text()));
    // The suggestion lists start with no item chosen; the text stays.
    if (event->type() == QEvent::FocusIn) {
        // setCurrentIndex(-1) also empties an editable combo's text, so the text is saved first
        // and put back afterwards.
        if (auto *combo = qobject_cast<QComboBox *>(watched)) {
            const QString text = combo->currentText();
            combo->setCurrentIndex(-1);
            combo->setEditText(text);
        }
    }
    // The base filter still sees every event; nothing is consumed here.
    return ScreenWindow::eventFilter(watched, event);
}

void TfrmFlotta::closeEvent(QCloseEvent *event)
{
    // The close itself is always refused; when MayReplace allows leaving, the screen moves to the
    // start menu.
    event->ignore();
    if (m_editor.MayReplace())
        Navigator::GoTo(this, ScreenId::StartMenu);
}

void TfrmFlotta::FormShow()
{
    m_editor.model.SetArchive(FleetArchive::At());
    NewCard();
}

void TfrmFlotta::btnNuovoClick()
{
    if (m_editor.MayReplace())
        NewCard();
}

void TfrmFlotta::NewCard()
{
    // Every control mapped to a field is emptied, so nothing of the previous card stays; below,
    // the combos also lose their chosen item.
    for (const auto &field : VehicleFields) {
        if (QWidget *control = FieldControl(this, field.name))
            SetControlText(control, QString());
    }
    for (QComboBox *combo : {ui->txtVeicolo, ui->txtAlimentazione, ui->txtStato}) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
    ui->chkDisponibile->setChecked(false);
    // The slots are not controls, so they are cleared apart from the fields.
    m_attachments = {};
    m_editor.New();
    ui->txtVeicolo->setFocus();
}

// The information sheet is made from what the editor shows now, saved or
// not, and dated at the moment of the click.
void TfrmFlotta::cmdAnteprimaClick()
{
    // Captured by value, so the painter keeps its own layout for as long as the preview uses it.
    const ReportLayout sheet = VehicleSheetLayout(VehicleOnScreen(), CurrentDateTime());
    TfrmAnteprima preview(this, sheet.orientation(), [sheet](QPainter &painter, QPrinter &) { sheet.paint(painter); });
    Dialogs::RunModal(&preview);
}

void TfrmFlotta::btnStampaClick()
{
    const ReportLayout sheet = VehicleSheetLayout(VehicleOnScreen(), CurrentDateTime());
    // Captured by reference, which holds only as long as PrintReport does not keep the function
    // beyond its call.
    PrintReport(this, sheet.orientation(), [&sheet](QPainter &painter, QPrinter &) { sheet.paint(painter); });
}

void TfrmFlotta::cmdPDFClick()
{
    // One file for the whole fleet: every sheet replaces the previous one.
    bool diskFull = false;
    // diskFull chooses between the disk-full text and the general failure text.
    if (!WriteVehicleSheetPdf(ProgramFolder() + SheetPdfName, VehicleOnScreen(), CurrentDateTime(), &diskFull)) {
        Dialogs::Message(this, MessageKind::Error,
                         diskFull ? DiskFullText(QStringLiteral("Il file Automezzo.pdf non è stato creato."))
                                  : SheetPdfFailed);
        return;
    }
    // The file is opened only when the user answers yes.
    if (Dialogs::Ask(this,
                     QStringLiteral("L'esportazione della scheda in PDF è terminata con successo.\r\n\r\n"
                                    "Si vuole aprire il file?")))
        TMisc::Open(ProgramFolder() + SheetPdfName);
}

VehicleRecord TfrmFlotta::VehicleOnScreen() const
{
    // The attachments and availability are set after the generic read, so they come from
    // m_attachments and the check box.
    VehicleRecord card = RecordFromControls(this, VehicleFields);
    card.File01 = Trim(m_attachments.files[0]);
    card.File02 = Trim(m_attachments.files[1]);
    card.File03 = Trim(m_attachments.files[2]);
    card.Desc01 = Trim(m_attachments.descriptions[0]);
    card.Desc02 = Trim(m_attachments.descriptions[1]);
    card.Desc03 = Trim(m_attachments.descriptions[2]);
    card.Disponibile = ui->chkDisponibile->isChecked() ? AvailableYes : AvailableNo;
    return card;
}

void TfrmFlotta::ShowCard(const VehicleRecord &card)
{
    ShowRecord(this, card, VehicleFields);
    // A Disponibile value that AvailabilityMark does not recognise leaves the box as the previous
    // card left it.
    if (const auto mark = AvailabilityMark(card.Disponibile))
        ui->chkDisponibile->setChecked(*mark);
    // Trimmed as loaded, so the attachment dialog and the next save see names without surrounding
    // blanks.
    m_attachments = {{Trim(card.File01), Trim(card.File02), Trim(card.File03)},
                     {Trim(card.Desc01), Trim(card.Desc02), Trim(card.Desc03)}};
}

bool TfrmFlotta::LoadCard(int cardNumber)
{
    // Returns the editor's result; the search and available-vehicle callbacks ignore it.
    return m_editor.Open(cardNumber);
}

void TfrmFlotta::btnSalvaClick()
{
    m_editor.SaveOnScreen();
}

// The data of a stored card become a new card without attachments; Save
// appends it.
void TfrmFlotta::cmdDuplicaClick()
{
    // CardNumber is empty for a card never saved.
    if (!m_editor.model.CardNumber()) {
        Dialogs::Message(this, MessageKind::Warning,
                         QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che "
                                        "questa è stata inserita in archivio."));
        return;
    }
    // Unlike NewCard, the controls are not emptied, so the shown data carry over into the new
    // card.
    m_attachments = {};
    m_editor.New();
    try {
        // Tried after New: on failure the error is told and the method stops, with the card
        // already new.
        m_editor.model.Archive().Reach();
    } catch (const IoError &e) {
        Dialogs::ArchiveError(this, &e);
        return;
    }
    ui->txtVeicolo->setFocus();
    Dialogs::Message(this, MessageKind::Information,
                     QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                                    "Al termine premere Salva per inserire la scheda in archivio."));
}

// The slots reach the archive only with the next Save.
void TfrmFlotta::cmdAllegaClick()
{
    // Applica replaces m_attachments whole; Annulla leaves them as they were.
    TfrmAllegaCartella dialog(this, m_attachments,
                              [this](const VehicleAttachments &chosen) { m_attachments = chosen; });
    Dialogs::RunModal(&dialog);
}

void TfrmFlotta::btnTrovaClick()
{
    // The record the search passes is ignored; the card is loaded again by number through the
    // editor.
    TfrmTrovaFlotta search(this, m_editor.model.Archive(),
                           [this](int cardNumber, const VehicleRecord &) { LoadCard(cardNumber); });
    Dialogs::RunModal(&search);
}

void TfrmFlotta::cmdDisponibiliClick()
{
    TfrmDisponibili list(this, m_editor.model.Archive(), [this](int cardNumber) { LoadCard(cardNumber); });
    Dialogs::RunModal(&list);
}

// The deadlines belong to a stored card: a new one must be saved first.
void TfrmFlotta::btnStoricoClick()
{
    m_editor.ShowHistory();
}

void TfrmFlotta::cmdScadenzeClick()
{
    // Deadlines need a stored number; VehicleOnScreen passes the unsaved edits along with it.
    const std::optional<int> number = m_editor.model.CardNumber();
    if (!number) {
        Dialogs::Message(this, MessageKind::Warning, DeadlinesOfNewCardText);
        return;
    }
    TfrmScadenze dialog(this, m_editor.model.Archive(), *number, VehicleOnScreen());
    // The dialog is shown only when Load succeeds.
    if (dialog.Load())
        Dialogs::RunModal(&dialog);
}

void TfrmFlotta::btnExcelClick()
{
    TfrmExpFlotta dialog(this, m_editor.model.Archive());
    Dialogs::RunModal(&dialog);
}

void TfrmFlotta::btnGuidaClick()
{
    ShowHelp(this, HelpFleet());
}

// Digits only: a VAT number; anything else (or nothing): a fiscal code.
void TfrmFlotta::btnCodFiscClick()
{
    // "01234567890" opens the VAT check; "ABC123" or an empty field opens the fiscal-code check.
    const QString code = Trim(ui->txtCodFisc->text());
    if (!code.isEmpty() && IsDigitsOnly(code)) {
        TfrmPartitaIva check(this);
        // SetNumber widens the capacity beyond 11 if needed, so a longer text is shown whole and
        // fails the length test.
        check.SetNumber(code);
        Dialogs::RunModal(&check);
    } else {
        TfrmCodFisc check(this);
        check.SetCode(code);
        Dialogs::RunModal(&check);
    }
}
