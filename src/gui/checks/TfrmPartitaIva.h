#pragma once
// The check of a VAT number handed in from a vehicle card: tells whether its
// check digit is right and, for a right one, which VAT office issued it, then
// closes. Returns nothing.
#include "gui/checks/IdentifierCheckDialog.h"

class TfrmPartitaIva : public IdentifierCheckDialog
{
    Q_OBJECT
public:
    explicit TfrmPartitaIva(QWidget *parent = nullptr);

    // The number to check, shown whole as given (the capacity limits typing only).
    void SetNumber(const QString &number) { SetText(number); }

protected:
    Verdict Check(const QString &number) const override;
};
