#pragma once
// "Storico": the change history of one card of an archive, newest first:
// when, from which workstation, by whom, and what changed. Above it, in
// crimson, a warning when the archive's history has been tampered with.
// Find a line, print the history, close.
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmStorico;
}
class CardList;

class TfrmStorico : public QDialog
{
    Q_OBJECT
public:
    TfrmStorico(QWidget *parent, const QString &archivePath, int cardNumber);
    ~TfrmStorico() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    std::unique_ptr<Ui::TfrmStorico> ui;
    CardList *m_lines = nullptr;
    QString m_archivePath;
    int m_cardNumber;
};
