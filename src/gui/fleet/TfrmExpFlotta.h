#pragma once
// The fleet export: every vehicle of the archive in a grid, one row per card
// in archive order, written as the spreadsheet file Flotta_Automezzi.xls.
#include "gui/kit/ExportWindow.h"
#include "core/fleet/FleetArchive.h"

#include <memory>

namespace Ui {
class TfrmExpFlotta;
}

class TfrmExpFlotta : public ExportWindow
{
    Q_OBJECT
public:
    TfrmExpFlotta(QWidget *parent, const CardArchive<VehicleRecord> &archive);
    ~TfrmExpFlotta() override;

private:
    std::unique_ptr<Ui::TfrmExpFlotta> ui;
};
