#pragma once
// The check of a fiscal code typed or handed in from a vehicle card: tells
// whether its check letter is right, then closes. Returns nothing.
#include "gui/checks/IdentifierCheckDialog.h"

class TfrmCodFisc : public IdentifierCheckDialog
{
    Q_OBJECT
public:
    explicit TfrmCodFisc(QWidget *parent = nullptr);

    // The code to check, shown as given (not normalised until the user types).
    void SetCode(const QString &code) { SetText(code); }

protected:
    Verdict Check(const QString &code) const override;
};
