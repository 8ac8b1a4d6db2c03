#pragma once
// "Dati personali": the register years of the program folder, with their
// cards and whether their personal data were already cleared. A year that
// has ended, and whose keeping period has passed, can be anonymised: its
// cards and its change history lose plate, driver, people on board,
// telephone, badges and notes, and keep everything the statistics count.
#include "core/register/YearAnonymisation.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmDatiPersonali;
}

class TfrmDatiPersonali : public QDialog
{
    Q_OBJECT
public:
    TfrmDatiPersonali(QWidget *parent, const QString &programFolder);
    ~TfrmDatiPersonali() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void btnAnonimizzaClick();

    std::unique_ptr<Ui::TfrmDatiPersonali> ui;
    QString m_folder;
    QList<YearAnonymisation::Year> m_years;
};
