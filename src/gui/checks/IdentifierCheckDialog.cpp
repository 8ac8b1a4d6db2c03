/*
 * Builds the shared identifier-check dialog from a Kind. The constructor applies the kind's names
 * and texts, and the field's width and capacity. Controlla upper-cases the field and measures it
 * against the kind's length. A text of the wrong length gets the length warning. Otherwise the
 * subclass's Check verdict is shown and the dialog accepts. SetText widens the capacity so that a
 * longer text handed in is shown whole.
 */
#include "gui/checks/IdentifierCheckDialog.h"
#include "ui_IdentifierCheckDialog.h"

#include "core/text/TextRules.h"
#include "gui/kit/WindowKit.h"

#include <algorithm>

IdentifierCheckDialog::IdentifierCheckDialog(QWidget *parent, const Kind &kind)
    : QDialog(parent)
    , ui(std::make_unique<Ui::IdentifierCheckDialog>())
    , m_length(kind.length)
    , m_lengthWarning(kind.lengthWarning)
{
    ui->setupUi(this);
    // Set after setupUi, so these names replace any the form gave the dialog and the field.
    setObjectName(kind.windowName);
    setWindowTitle(kind.title);
    ui->lblTitolo->setText(kind.prompt);
    ui->txtCodice->setObjectName(kind.fieldName);
    ui->txtCodice->setMinimumWidth(kind.fieldWidth);
    ui->txtCodice->setMaxLength(kind.length);
    AttachAccessibleNames(this, {{QStringLiteral("lblTitolo"), kind.fieldName}});
    connect(ui->btnControlla, &QPushButton::clicked, this, &IdentifierCheckDialog::btnControllaClick);
    connect(ui->btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    MakeFixedWindow(this);
}

IdentifierCheckDialog::~IdentifierCheckDialog() = default;

void IdentifierCheckDialog::SetText(const QString &text)
{
    // QLineEdit::setText cuts a text to the maximum length. With length 16 and a 20-character
    // text, the capacity becomes 20 and nothing is lost; a 10-character text keeps capacity 16.
    ui->txtCodice->setMaxLength(std::max<int>(m_length, text.size()));
    ui->txtCodice->setText(text);
}

QLineEdit *IdentifierCheckDialog::Field() const
{
    return ui->txtCodice;
}

QPushButton *IdentifierCheckDialog::CheckButton() const
{
    return ui->btnControlla;
}

void IdentifierCheckDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterWindow(this);
    ui->txtCodice->setFocus();
}

void IdentifierCheckDialog::btnControllaClick()
{
    // UpperAZ's result, not the raw field, is both measured and handed to Check.
    const QString text = UpperAZ(ui->txtCodice->text());
    // For a 16-character kind, 15 or 17 characters stop here; the dialog stays open, with the
    // focus back on the field.
    if (text.size() != m_length) {
        Dialogs::Message(this, MessageKind::Warning, m_lengthWarning);
        ui->txtCodice->setFocus();
        return;
    }
    const Verdict verdict = Check(text);
    Dialogs::Message(this, verdict.kind, verdict.text);
    // Closes after any verdict, right or wrong.
    accept();
}
