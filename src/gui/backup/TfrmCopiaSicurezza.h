#pragma once
// The backup window, opened from the start menu: "Crea copia" copies every
// data file of the program folder into a new folder where the user chooses
// (a USB stick, a share) and checks it; "Ripristina copia" checks a copy the
// user chooses and, once confirmed, puts it in place of the current data,
// which are kept aside. A bar shows how far the work is; the last line tells
// how it ended.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "core/backup/Backup.h"

namespace Ui {
class TfrmCopiaSicurezza;
}

class TfrmCopiaSicurezza : public QDialog
{
    Q_OBJECT
public:
    TfrmCopiaSicurezza(QWidget *parent, QString programFolder);
    ~TfrmCopiaSicurezza() override;

private:
    void btnCreaCopiaClick();
    void btnRipristinaClick();
    // The progress callback of the core's copy and check, shown on the bar.
    BackupProgress Progress();
    // While a copy or check runs: a wait cursor, the buttons disabled, the
    // bar at zero; the window keeps painting.
    void SetWorking(bool working);
    // The last line: how the work ended, and the folder concerned (the copy
    // made, or where the replaced data went).
    void ShowOutcome(const QString &text, const QString &folder = {});
    // What the user is told when a copy, check or restore fails: the message
    // of each cause (a damaged copy names its first bad file), and the last line.
    struct Failures {
        QString diskFull;
        QString busy;
        QString other;
        QString outcome;
    };
    // Runs the work with the window working; false, once the user is told,
    // when it failed.
    bool Run(const std::function<void()> &work, const Failures &failures);

    std::unique_ptr<Ui::TfrmCopiaSicurezza> ui;
    QString m_programFolder;
    // The folder last chosen, proposed by the next folder choice.
    QString m_lastFolder;
};
