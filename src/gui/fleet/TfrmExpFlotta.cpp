/*
 * Sets up the fleet export window. It styles its panels, then gives ExportWindow::SetUp the
 * archive path, a new FleetGridModel, and the export's file name, sheet name, columns and column
 * widths. It also passes the object names of its parts and the action that opens this export's
 * help.
 */
#include "gui/fleet/TfrmExpFlotta.h"
#include "ui_TfrmExpFlotta.h"

#include "core/fleet/FleetExport.h"
#include "gui/help/HelpTopics.h"
#include "gui/help/TfrmGuida.h"

TfrmExpFlotta::TfrmExpFlotta(QWidget *parent, const CardArchive<VehicleRecord> &archive)
    : ExportWindow(parent)
    , ui(std::make_unique<Ui::TfrmExpFlotta>())
{
    ui->setupUi(this);
    setStyleSheet(QStringLiteral("#TfrmExpFlotta { background: #EEF2F6; }"
                                 "#shpComandi { background: white; border-bottom: 1px solid #A9B8C9; }"
                                 "#intTitolo { color: #1F3A5F; font-size: 16pt; font-weight: bold; }"
                                 "#shpInfo { background: #6A5ACD; }" // slate blue
                                 "#panInfo { color: white; font-family: Tahoma, 'DejaVu Sans'; font-size: 12pt; }"));
    // The model is passed as a unique_ptr, so SetUp takes it over.
    SetUp(archive.Path(), std::make_unique<FleetGridModel>(),
          {FleetExportFileName,
           FleetExportSheetName,
           FleetExportColumns(),
           FleetGridModel::Widths(),
           {"panGriglia", "grdRecords", "shpInfo", "panInfo", "shpComandi", "intTitolo", "icoFlotta"},
           [this] { ShowHelp(this, HelpFleetExport()); }});
}

TfrmExpFlotta::~TfrmExpFlotta() = default;
