/*
 * Keeps the flagged-plates dialog in step with the shared list kept by FlaggedPlates.
 * FlaggedPlatesModel feeds a read-only, single-row-selection grid. The list is loaded on each
 * program-made show. Add and Remove each return the list as written, and ShowList puts it into the
 * model, replacing every row. Input and output errors become messages, and the grid keeps its rows
 * when an operation fails.
 */
#include "gui/register/TfrmTargheSegnalate.h"
#include "ui_TfrmTargheSegnalate.h"

#include "core/store/StoreErrors.h"
#include "core/text/TextRules.h"
#include "gui/kit/Dialogs.h"
#include "gui/kit/WindowKit.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QShowEvent>

// The rows of the grid: plate, reason, date added.
class FlaggedPlatesModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    // The whole list is swapped inside a model reset, so the grid drops its old rows, indexes and
    // selection at once.
    void SetPlates(QList<FlaggedPlate> plates)
    {
        beginResetModel();
        m_plates = std::move(plates);
        endResetModel();
    }
    const QList<FlaggedPlate> &Plates() const { return m_plates; }

    // A valid parent has no rows or columns, which keeps the model a flat table as Qt expects.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_plates.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        // The row bound guards against an index that outlived a reset.
        if (!index.isValid() || role != Qt::DisplayRole || index.row() >= m_plates.size())
            return {};
        const FlaggedPlate &p = m_plates.at(index.row());
        switch (index.column()) {
        case 0: return p.plate;
        case 1: return p.reason;
        // Column 2, and any column past it, shows the date added.
        default: return p.added;
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        // Only column headings are given; a vertical header gets no text from here.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char *const headings[] = {"Targa", "Motivo", "Data inserimento"};
        return section >= 0 && section < 3 ? QString::fromUtf8(headings[section]) : QVariant();
    }

private:
    QList<FlaggedPlate> m_plates;
};

namespace {
// Shown when reading the list throws IoError.
const QString ReadFailed =
    QStringLiteral("Attenzione: il sistema non è riuscito a leggere l'elenco delle targhe segnalate.");
// Shown after the good rows are displayed, when Read reports lines it could not parse.
const QString Unreadable =
    QStringLiteral("Attenzione: alcune righe dell'elenco delle targhe segnalate non sono leggibili.\n\r\n\r"
                   "Le righe restano nel file così come sono, ma non vengono mostrate.");
// The fallback for write errors that are neither a full disk nor a busy list.
const QString WriteFailed = QStringLiteral(
    "Attenzione: il sistema non è riuscito a salvare l'elenco delle targhe segnalate e la modifica non è "
    "stata eseguita.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
// Used when the write throws ArchiveBusy.
const QString Busy = QStringLiteral(
    "Attenzione: l'elenco delle targhe segnalate è in uso da un'altra postazione di lavoro e la modifica non è "
    "stata eseguita.\n\r\n\r"
    "Attendere qualche istante e riprovare.");
} // namespace

TfrmTargheSegnalate::TfrmTargheSegnalate(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmTargheSegnalate>())
    , m_model(new FlaggedPlatesModel(this))
{
    // m_model is created with this dialog as its Qt parent, so it is deleted with the dialog.
    ui->setupUi(this);
    ui->grdTarghe->setModel(m_model);
    ui->grdTarghe->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->grdTarghe->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows change only through the fields and buttons, never by editing cells.
    ui->grdTarghe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->grdTarghe->horizontalHeader()->setStretchLastSection(true);
    ui->grdTarghe->setColumnWidth(0, 160);
    ui->grdTarghe->setColumnWidth(1, 420);
    ui->txtTarga->setMaxLength(30);
    ui->txtMotivo->setMaxLength(250);
    AttachPlateUpperCase(ui->txtTarga);
    // Enter moves from plate to reason, and from reason to Aggiungi.
    AttachEnterOrder(this, {{"txtTarga", "txtMotivo"}, {"txtMotivo", "btnAggiungi"}});
    AttachAccessibleNames(this, {{"lblTarga", "txtTarga"}, {"lblMotivo", "txtMotivo"}, {"lblElenco", "grdTarghe"}});
    connect(ui->btnAggiungi, &QPushButton::clicked, this, &TfrmTargheSegnalate::btnAggiungiClick);
    connect(ui->btnRimuovi, &QPushButton::clicked, this, &TfrmTargheSegnalate::btnRimuoviClick);
    connect(ui->btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    MakeFixedWindow(this);
    CenterWindow(this);
}

TfrmTargheSegnalate::~TfrmTargheSegnalate() = default;

void TfrmTargheSegnalate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore from minimised, so
    // only program-made shows read the list again.
    if (!event->spontaneous())
        FormShow();
}

void TfrmTargheSegnalate::FormShow()
{
    try {
        // Read throws IoError on failure; otherwise it returns the rows it parsed and the lines it
        // could not read.
        const FlaggedPlates::List list = FlaggedPlates::Read();
        ShowList(list);
        if (!list.unreadable.isEmpty())
            Dialogs::Message(this, MessageKind::Warning, Unreadable);
    } catch (const IoError &) {
        // On failure the grid keeps whatever it showed before.
        Dialogs::Message(this, MessageKind::Error, ReadFailed);
    }
    ui->txtTarga->setFocus();
}

void TfrmTargheSegnalate::ShowList(const FlaggedPlates::List &list)
{
    m_model->SetPlates(list.plates);
}

namespace {
void tellWriteFailure(QWidget *window, const IoError &e)
{
    // A full disk is checked first and gets its own text; then a busy list; anything else gets
    // WriteFailed.
    if (dynamic_cast<const DiskFull *>(&e))
        Dialogs::Message(window, MessageKind::Error,
                         DiskFullText(QStringLiteral("L'elenco delle targhe segnalate non è stato modificato.")));
    else
        Dialogs::Message(window, MessageKind::Error, dynamic_cast<const ArchiveBusy *>(&e) ? Busy : WriteFailed);
}
} // namespace

// The plate typed is flagged with its reason and today's date; the list
// shown is the file as written, other workstations' changes included.
void TfrmTargheSegnalate::btnAggiungiClick()
{
    // Only the plate is required; the reason may be empty after trimming.
    const QString plate = Trim(ui->txtTarga->text());
    if (plate.isEmpty()) {
        Dialogs::Message(this, MessageKind::Warning, QStringLiteral("Attenzione: immettere la targa da segnalare."));
        ui->txtTarga->setFocus();
        return;
    }
    try {
        // Today's date is stored as the date added; the list returned already holds the change.
        ShowList(FlaggedPlates::Add({plate, Trim(ui->txtMotivo->text()), TodayText()}));
    } catch (const IoError &e) {
        tellWriteFailure(this, e);
        // The fields keep their text so the user can retry as typed.
        return;
    }
    ui->txtTarga->clear();
    ui->txtMotivo->clear();
    ui->txtTarga->setFocus();
}

void TfrmTargheSegnalate::btnRimuoviClick()
{
    // The current index can be valid with no row selected, so both the index and the selection are
    // checked.
    const QModelIndex current = ui->grdTarghe->currentIndex();
    if (!current.isValid() || !ui->grdTarghe->selectionModel()->isRowSelected(current.row(), {})) {
        Dialogs::Message(this, MessageKind::Warning,
                         QStringLiteral("Attenzione: selezionare nell'elenco la targa da rimuovere."));
        return;
    }
    // Rows map straight to the model's list because the grid sits on the model with no proxy.
    const QString plate = m_model->Plates().at(current.row()).plate;
    if (!Dialogs::Ask(this, QStringLiteral("Rimuovere la targa %1 dall'elenco delle targhe segnalate?").arg(plate)))
        return;
    try {
        // Removal goes by plate text, not row number; the list written is shown in full.
        ShowList(FlaggedPlates::Remove(plate));
    } catch (const IoError &e) {
        tellWriteFailure(this, e);
    }
}
