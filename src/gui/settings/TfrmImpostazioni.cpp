/*
 * Builds a dialog with one labelled spin box per entry of Settings::Rows, each showing that
 * setting's current value within its row's range, and remembers those values. When the program
 * shows it, it warns if the settings file could not be read. Saving compares every field with the
 * value it opened with and passes only the keys that differ to Settings::Store. Each store
 * exception becomes a message that leaves the dialog open, and the dialog is accepted only when
 * the store succeeds.
 */
#include "gui/settings/TfrmImpostazioni.h"
#include "ui_TfrmImpostazioni.h"

#include "core/settings/Settings.h"
#include "core/store/StoreErrors.h"
#include "gui/kit/Dialogs.h"
#include "gui/kit/WindowKit.h"

#include <QLabel>
#include <QShowEvent>
#include <QSpinBox>

namespace {
const QString StoreFailed =
    QStringLiteral("Attenzione: non è stato possibile salvare le impostazioni.\r\n\r\n"
                   "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
const QString StoreBusy = QStringLiteral(
    "Attenzione: il file delle impostazioni è in uso da un'altra postazione di lavoro e le impostazioni non sono "
    "state salvate.\n\r\n\rAttendere qualche istante e riprovare.");
} // namespace

TfrmImpostazioni::TfrmImpostazioni(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmImpostazioni>())
{
    ui->setupUi(this);
    NamePairs labels;
    NamePairs enterOrder;
    QString previous;
    for (const Settings::Row &row : Settings::Rows()) {
        const QString key = QLatin1String(row.key);
        auto *label = new QLabel(row.label, this);
        // The object names pair each label with its field for AttachAccessibleNames and build the
        // Enter chain, so each key must give distinct names: a key X yields lblX and txtX.
        label->setObjectName(QStringLiteral("lbl") + key);
        auto *field = new QSpinBox(this);
        field->setObjectName(QStringLiteral("txt") + key);
        field->setRange(row.minimum, row.maximum);
        field->setValue(Settings::Value(row.key));
        ui->layRighe->addRow(label, field);
        m_fields.insert(key, field);
        // This is the baseline btnSalvaClick compares against. It is not refreshed after a failed
        // save, so a retry stores the same changes.
        m_shown.insert(key, field->value());
        labels.append({label->objectName(), field->objectName()});
        // Enter moves from each field to the next, and the first field has no predecessor. After
        // the loop the last field leads to btnSalva, a step that is skipped when there are no
        // rows.
        if (!previous.isEmpty())
            enterOrder.append({previous, field->objectName()});
        previous = field->objectName();
    }
    if (!previous.isEmpty())
        enterOrder.append({previous, QStringLiteral("btnSalva")});
    AttachAccessibleNames(this, labels);
    AttachEnterOrder(this, enterOrder);
    connect(ui->btnSalva, &QPushButton::clicked, this, &TfrmImpostazioni::btnSalvaClick);
    connect(ui->btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    MakeFixedWindow(this);
    CenterWindow(this);
}

void TfrmImpostazioni::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The rows show the defaults then; saving would replace nothing.
    if (!event->spontaneous()) {
        if (const QString problem = Settings::Unreadable(); !problem.isEmpty())
            Dialogs::Message(this, MessageKind::Warning, problem);
    }
}

TfrmImpostazioni::~TfrmImpostazioni() = default;

// Only what the user changed is stored: a setting another workstation
// changed meanwhile and left alone here keeps that workstation's value.
void TfrmImpostazioni::btnSalvaClick()
{
    QMap<QString, int> changed;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        // A field still at its opening value is left out (30 shown, 30 now), so Store gets an
        // empty map when nothing was changed.
        if (it.value()->value() != m_shown.value(it.key()))
            changed.insert(it.key(), it.value()->value());
    }
    try {
        Settings::Store(changed);
    } catch (const ArchiveBusy &) {
        Dialogs::Message(this, MessageKind::Error, StoreBusy);
        return;
    } catch (const DiskFull &) {
        Dialogs::Message(this, MessageKind::Error,
                         DiskFullText(QStringLiteral("Le impostazioni non sono state salvate.")));
        return;
    } catch (const IoError &) {
        Dialogs::Message(this, MessageKind::Error, StoreFailed);
        return;
    }
    accept();
}
