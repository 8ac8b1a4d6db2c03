#pragma once
// The export window of both archives: every card of the archive in a grid,
// one row per card in archive order, a few columns open to corrections, and
// Esporta writing the grid as it is now as a spreadsheet file. The grid is
// filled once per opening, with a progress bar while a long archive is read;
// an archive that cannot be read whole is told, the rows read until then stay
// in view and are never exported. Each export keeps its own form; the
// controls are found by the names both forms give them: grdRecords,
// prgAvanzamento, panInfo and the icons cmdEsporta, cmdGuida and cmdEsci.
#include "core/export/SpreadsheetExport.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class CardGridModel;
class QProgressBar;
class QTableView;

class ExportWindow : public QDialog
{
    Q_OBJECT
public:
    ~ExportWindow() override;

protected:
    // What sets one export apart from the other.
    struct Setup {
        // The file proposed in the save dialog, and the sheet's name.
        QString fileName;
        QString sheetName;
        QList<SpreadsheetColumn> columns;
        // The grid's column widths on screen.
        QList<int> widths;
        // The parts of the form that show no status hint.
        QStringList background;
        // Opens the export's help topic.
        std::function<void()> showHelp;
    };

    explicit ExportWindow(QWidget *parent);
    // Wires the form, already set up, to the grid of the archive at archivePath.
    void SetUp(const QString &archivePath, std::unique_ptr<CardGridModel> grid, Setup setup);
    void showEvent(QShowEvent *event) override;

private:
    void Fill();
    void cmdEsportaClick();

    Setup m_setup;
    QString m_archivePath;
    std::unique_ptr<CardGridModel> m_grid;
    QTableView *m_view = nullptr;
    QProgressBar *m_progress = nullptr;
    bool m_filled = false;
    // The grid holds every card of the archive (its reading did not fail).
    bool m_readWhole = false;
};
