/*
 * Fills the shared export window with what is specific to the register: the archive path, the
 * register grid, the file and sheet names, the export columns and widths, and the register export
 * help page.
 */
#include "gui/register/TfrmExpVisite.h"
#include "ui_TfrmExpVisite.h"

#include "core/register/RegisterExport.h"
#include "gui/help/HelpTopics.h"
#include "gui/help/TfrmGuida.h"

TfrmExpVisite::TfrmExpVisite(QWidget *parent, const CardArchive<VisitRecord> &archive)
    : ExportWindow(parent)
    , ui(std::make_unique<Ui::TfrmExpVisite>())
{
    ui->setupUi(this);
    setStyleSheet(QStringLiteral("#bkgIcone { background: white; }"
                                 "#shpInfo { background: #6A5ACD; }"
                                 "#panInfo { color: white; font-family: Tahoma; font-size: 12pt; }"));
    // Four object names are passed along with the grid's settings; three of them are the controls
    // styled just above, and grdRecords is the form's grid.
    SetUp(archive.Path(), MakeRegisterGrid(),
          {RegisterExportFileName,
           RegisterExportSheetName,
           RegisterExportColumns(),
           RegisterGridWidths(),
           {"grdRecords", "shpInfo", "panInfo", "bkgIcone"},
           [this] { ShowHelp(this, HelpRegisterExport()); }});
}

TfrmExpVisite::~TfrmExpVisite() = default;
