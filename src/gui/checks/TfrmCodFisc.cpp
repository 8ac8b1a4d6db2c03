/*
 * Sets up the fiscal-code check: a 16-character field 420 pixels wide, upper-casing while typing,
 * and Enter leading from the field to Controlla. Check turns CheckFiscalCode's answer into an
 * information or a warning, which the base dialog shows before closing.
 */
#include "gui/checks/TfrmCodFisc.h"

#include "core/checks/IdentifierChecks.h"
#include "gui/kit/WindowKit.h"

TfrmCodFisc::TfrmCodFisc(QWidget *parent)
    : IdentifierCheckDialog(
        parent,
        {QStringLiteral("TfrmCodFisc"), QStringLiteral(" Controllo codice fiscale"),
         QStringLiteral("Immettere il codice fiscale e premere il pulsante di controllo."),
         QStringLiteral("txtCodFisc"), 420, 16,
         QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici.")})
{
    // Typing upper-cases a-z and drops leading and trailing blanks at once.
    AttachPlateUpperCase(Field());
    AttachEnterOrder(this, {{"txtCodFisc", "btnControlla"}});
}

IdentifierCheckDialog::Verdict TfrmCodFisc::Check(const QString &code) const
{
    if (CheckFiscalCode(code))
        return {MessageKind::Information, QStringLiteral("Il codice fiscale digitato è VALIDO.")};
    return {MessageKind::Warning, QStringLiteral("Attenzione: il codice fiscale digitato è ERRATO.")};
}
