/*
 * Sets up the VAT-number check with an 11-character field 320 pixels wide, where only digits can
 * be typed. Check reports a number that passes CheckVatNumber together with the name of its
 * issuing office. A number that fails gets a warning with no office.
 */
#include "gui/checks/TfrmPartitaIva.h"

#include "core/checks/IdentifierChecks.h"
#include "gui/kit/WindowKit.h"

#include <QPushButton>

TfrmPartitaIva::TfrmPartitaIva(QWidget *parent)
    : IdentifierCheckDialog(
        parent,
        {QStringLiteral("TfrmPartitaIva"), QStringLiteral(" Controllo partita IVA"),
         QStringLiteral("Immettere il numero di partita IVA e premere il pulsante di controllo."),
         QStringLiteral("txtPartitaIva"), 320, 11,
         QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici.")})
{
    AttachDigitsOnly(Field(), CheckButton());
}

// Reached only with an upper-cased text of exactly 11 characters, because the base dialog tests
// the length first.
IdentifierCheckDialog::Verdict TfrmPartitaIva::Check(const QString &number) const
{
    // The office is looked up by the characters at positions 7 to 9: for 12345678901, mid(7, 3)
    // gives "890".
    if (CheckVatNumber(number))
        return {MessageKind::Information,
                QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\n"
                               "E' stato rilasciato dall'Ufficio IVA del Comune di ")
                    + VatOfficeName(number.mid(7, 3)) + QLatin1Char('.')};
    return {MessageKind::Warning,
            QStringLiteral("Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\n"
                           "Non è quindi possibile fornire informazioni relative all'Ufficio IVA "
                           "che lo ha rilasciato.")};
}
