#include "gui/kit/ExportWindow.h"

#include "core/export/CardGridModel.h"
#include "core/store/StoreErrors.h"
#include "gui/kit/CardList.h"
#include "gui/kit/ClickableLabel.h"
#include "gui/kit/Dialogs.h"
#include "gui/kit/SpreadsheetDialogue.h"
#include "gui/kit/FormPart.h"
#include "gui/kit/WindowKit.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>

ExportWindow::ExportWindow(QWidget *parent)
    : QDialog(parent)
{
}

ExportWindow::~ExportWindow()
{
    if (m_view)
        m_view->setModel(nullptr);
}

void ExportWindow::SetUp(const QString &archivePath, std::unique_ptr<CardGridModel> grid, Setup setup)
{
    m_archivePath = archivePath;
    m_grid = std::move(grid);
    m_setup = std::move(setup);
    m_view = FormPart<QTableView>(this, "grdRecords");
    m_progress = FormPart<QProgressBar>(this, "prgAvanzamento");

    m_view->setModel(m_grid.get());
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(21);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < m_setup.widths.size(); ++c)
        m_view->setColumnWidth(c, m_setup.widths.at(c));

    AttachStatusHints(this, FormPart<QLabel>(this, "panInfo"),
                      {{"cmdEsporta", "Esporta l'archivio in formato Microsoft Excel."},
                       {"cmdGuida", "Visualizza la pagina della guida sensibile al contesto."},
                       {"cmdEsci", "Esci da questo ambiente di lavoro."}},
                      m_setup.background);
    AttachAccessibleNames(this, {},
                          {{"cmdEsporta", "Esporta in Microsoft Excel"}, {"cmdGuida", "Guida"}, {"cmdEsci", "Esci"}});
    connect(FormPart<ClickableLabel>(this, "cmdEsporta"), &ClickableLabel::clicked, this,
            &ExportWindow::cmdEsportaClick);
    connect(FormPart<ClickableLabel>(this, "cmdGuida"), &ClickableLabel::clicked, this, [this] { m_setup.showHelp(); });
    connect(FormPart<ClickableLabel>(this, "cmdEsci"), &ClickableLabel::clicked, this, &QDialog::accept);
    MakeFixedWindow(this);
}

// The grid is filled once per opening: shown again (restored from the task
// bar, say), the window keeps the rows and the corrections typed into them.
void ExportWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_filled)
        return;
    m_filled = true;
    CenterWindow(this);
    Fill();
}

// Every card of the archive; what was read before a failure stays in view,
// but is never exported.
void ExportWindow::Fill()
{
    m_readWhole = false;
    try {
        ScanFeedback feedback(m_progress);
        m_grid->Fill(m_archivePath, feedback.Progress());
        m_readWhole = true;
    } catch (const IoError &) {
        Dialogs::Message(this, MessageKind::Error, ListReadFailedText);
    }
}

// The grid as it is now, typed corrections included (an open cell editor
// hands its text to the grid first).
void ExportWindow::cmdEsportaClick()
{
    m_view->setFocus();
    RunSpreadsheetExport(this, m_setup.fileName, m_setup.sheetName, m_setup.columns, *m_grid, m_readWhole, m_progress);
}
