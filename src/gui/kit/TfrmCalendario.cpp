/*
 * A date-picking dialog: the calendar opens on today's date with the Italian locale and Monday
 * first, and importing (the button, Enter or a double-click of a day) hands the selected date as
 * text to the callback given at construction, then accepts the dialog.
 */
#include "gui/kit/TfrmCalendario.h"
#include "ui_TfrmCalendario.h"

#include "core/text/Clock.h"
#include "core/text/TextRules.h"
#include "gui/kit/WindowKit.h"

#include <QLocale>

TfrmCalendario::TfrmCalendario(QWidget *parent, Picked onPicked)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmCalendario>())
    , m_onPicked(std::move(onPicked))
{
    ui->setupUi(this);
    ui->calAppuntamenti->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    ui->calAppuntamenti->setFirstDayOfWeek(Qt::Monday);
    ui->calAppuntamenti->setSelectedDate(CurrentDateTime().date());
    connect(ui->btnImportaData, &QPushButton::clicked, this, &TfrmCalendario::btnImportaDataClick);
    connect(ui->btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    // Enter on the calendar, or a double-click of a day, imports that day.
    connect(ui->calAppuntamenti, &QCalendarWidget::activated, this, &TfrmCalendario::btnImportaDataClick);
    AttachAccessibleNames(this, {{"lblCampo001", "calAppuntamenti"}});
    MakeFixedWindow(this);
}

TfrmCalendario::~TfrmCalendario() = default;

void TfrmCalendario::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on every show: over the parent when it is visible, else on the primary screen's
    // available area.
    CenterWindow(this, parentWidget());
}

void TfrmCalendario::btnImportaDataClick()
{
    // A null callback is allowed; the dialog still closes as accepted.
    if (m_onPicked)
        m_onPicked(DateText(ui->calAppuntamenti->selectedDate()));
    accept();
}
