/*
 * The settings dialog builds one labelled spin box for each row of Settings::Rows, with the row's
 * range and the current stored value. It remembers the value each field first showed. On saving it
 * stores only the fields that now differ, and it stays open if the store fails.
 */
#include "gui/access/TfrmImpostazioni.h"
#include "ui_TfrmImpostazioni.h"

#include "core/settings/Settings.h"
#include "core/files/IoError.h"
#include "gui/kit/Dialogs.h"
#include "gui/kit/WindowKit.h"

#include <QLabel>
#include <QSpinBox>

namespace {
const QString StoreFailed = QStringLiteral(
    "Attenzione: non è stato possibile salvare le impostazioni.\r\n\r\n"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
} // namespace

TfrmImpostazioni::TfrmImpostazioni(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmImpostazioni>())
{
    ui->setupUi(this);
    // labels pairs each label with its field for accessible names; enterOrder chains each field to
    // the next one.
    NamePairs labels;
    NamePairs enterOrder;
    QString previous;
    for (const Settings::Row &row : Settings::Rows()) {
        const QString key = QLatin1String(row.key);
        auto *label = new QLabel(row.label, this);
        label->setObjectName(QStringLiteral("lbl") + key);
        auto *field = new QSpinBox(this);
        field->setObjectName(QStringLiteral("txt") + key);
        // The range is set before the value because a QSpinBox clamps setValue to its current
        // range, which starts as 0–99. For example, a stored 120 would otherwise show as 99.
        field->setRange(row.minimum, row.maximum);
        field->setValue(Settings::Value(row.key));
        ui->layRighe->addRow(label, field);
        m_fields.insert(key, field);
        // The field's own value is remembered, after any clamping, so an untouched field never
        // counts as changed.
        m_shown.insert(key, field->value());
        labels.append({label->objectName(), field->objectName()});
        // For rows a, b, c this gives the pairs (a,b) and (b,c); the line below adds (c,
        // btnSalva).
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

TfrmImpostazioni::~TfrmImpostazioni() = default;

// Only what the user changed is stored: a setting another workstation
// changed meanwhile and left alone here keeps that workstation's value.
void TfrmImpostazioni::btnSalvaClick()
{
    // For example, a field shown as 30 and now 45 adds key→45, while untouched fields are left
    // out. The map can be empty.
    QMap<QString, int> changed;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        if (it.value()->value() != m_shown.value(it.key()))
            changed.insert(it.key(), it.value()->value());
    }
    try {
        Settings::Store(changed);
    } catch (const IoError &) {
        // The dialog stays open with the typed values, so saving can be tried again.
        Dialogs::Message(this, MessageKind::Error, StoreFailed);
        return;
    }
    accept();
}
