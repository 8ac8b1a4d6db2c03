/*
 * Dialog over the personal data of each register year in the program folder. On each show by the
 * program it reloads m_years from the current date and the months setting, and builds one
 * read-only row per year. The anonymise button acts on the m_years entry at the current row's
 * index, so the rows and m_years must stay in the same order. After an anonymisation, or its
 * failure, the table is reloaded and the same row is selected again.
 */
#include "gui/register/TfrmDatiPersonali.h"
#include "ui_TfrmDatiPersonali.h"

#include "core/settings/Settings.h"
#include "core/text/Clock.h"
#include "core/store/StoreErrors.h"
#include "core/text/TextRules.h"
#include "gui/kit/CardList.h"
#include "gui/kit/Dialogs.h"
#include "gui/kit/WindowKit.h"

#include <QHeaderView>
#include <QShowEvent>

TfrmDatiPersonali::TfrmDatiPersonali(QWidget *parent, const QString &programFolder)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmDatiPersonali>())
    , m_folder(programFolder)
{
    ui->setupUi(this);
    ui->grdAnni->setHorizontalHeaderLabels(
        {QStringLiteral("Anno"), QStringLiteral("Schede"), QStringLiteral("Dati personali")});
    ui->grdAnni->horizontalHeader()->setStretchLastSection(true);
    ui->grdAnni->verticalHeader()->hide();
    connect(ui->btnAnonimizza, &QPushButton::clicked, this, &TfrmDatiPersonali::btnAnonimizzaClick);
    connect(ui->btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    AttachAccessibleNames(this, {{"lblRigo01", "grdAnni"}});
    MakeFixedWindow(this);
    CenterWindow(this);
}

TfrmDatiPersonali::~TfrmDatiPersonali() = default;

void TfrmDatiPersonali::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// One row per year: its cards, and what can be done with its personal data.
void TfrmDatiPersonali::FormShow()
{
    // Years are read again on every show, and again after each anonymisation, so a changed setting
    // or date takes effect the next time.
    m_years =
        YearAnonymisation::YearsIn(m_folder, CurrentDateTime().date(), Settings::Value(Settings::PersonalDataMonths));
    ui->grdAnni->setRowCount(int(m_years.size()));
    for (int row = 0; row < m_years.size(); ++row) {
        const YearAnonymisation::Year &year = m_years[row];
        // There are three states: anonymised with its date, such as "Anonimizzati il 15/11/2021";
        // present with no refusal, so the year can be anonymised; or present with the reason it
        // cannot be.
        const QString state = year.anonymised
            ? QStringLiteral("Anonimizzati il %1").arg(year.anonymisedOn.toString(QStringLiteral("dd/MM/yyyy")))
            : year.refusal.isEmpty() ? QStringLiteral("Presenti: l'anno può essere anonimizzato")
                                     : QStringLiteral("Presenti: %1").arg(year.refusal);
        const QStringList cells = {QString::number(year.year), QString::number(year.cards), state};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            // Without ItemIsEditable the cells can be selected but not typed into.
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            ui->grdAnni->setItem(row, column, item);
        }
    }
    ui->grdAnni->resizeColumnsToContents();
    // Stretching is set again after the columns are sized to their contents, so the last column
    // still fills the width.
    ui->grdAnni->horizontalHeader()->setStretchLastSection(true);
    if (!m_years.isEmpty())
        ui->grdAnni->selectRow(0);
    ui->grdAnni->setFocus();
}

void TfrmDatiPersonali::btnAnonimizzaClick()
{
    const int row = ui->grdAnni->currentRow();
    // currentRow is -1 when no row is current. Both that case and an index past the end of m_years
    // ask the user to pick a year.
    if (row < 0 || row >= m_years.size()) {
        Dialogs::Message(this, MessageKind::Warning, QStringLiteral("Attenzione: selezionare l'anno da anonimizzare."));
        return;
    }
    const YearAnonymisation::Year year = m_years[row];
    if (year.anonymised) {
        Dialogs::Message(this, MessageKind::Information,
                         QStringLiteral("I dati personali dell'anno %1 sono già stati cancellati.").arg(year.year));
        return;
    }
    // A year already anonymised and a year with a refusal both stop before the question, each with
    // its own message.
    if (!year.refusal.isEmpty()) {
        Dialogs::Message(this, MessageKind::Warning, QStringLiteral("Attenzione: %1").arg(year.refusal));
        return;
    }
    // Nothing can bring the data back: Enter answers No.
    if (!Dialogs::AskDefaultNo(this,
                               QStringLiteral("Anonimizzare l'anno %1 (%2)?\r\n"
                                              "Targa, conducente, altre persone a bordo, telefono, tessere e note "
                                              "saranno cancellati per sempre da tutte le schede e dal loro storico; "
                                              "date, orari, operatori, veicolo, merce e destinazione restano.")
                                   .arg(year.year)
                                   .arg(CountText(year.cards, QStringLiteral("scheda"), QStringLiteral("schede")))))
        return;
    try {
        int cards = 0;
        {
            ScanFeedback feedback(ui->prgAvanzamento);
            // The count that AnonymiseYear returns is the number the message reports.
            cards = AnonymiseYear(year.path, feedback.Progress());
        }
        Dialogs::Message(this, MessageKind::Information,
                         QStringLiteral("I dati personali dell'anno %1 sono stati cancellati da %2.")
                             .arg(year.year)
                             .arg(CountText(cards, QStringLiteral("scheda"), QStringLiteral("schede"))));
    } catch (const IoError &e) {
        Dialogs::ArchiveError(this, &e);
    }
    // The table is reloaded after success and after an IoError alike, so each row shows the year's
    // state as read again.
    FormShow();
    ui->grdAnni->selectRow(row);
}
