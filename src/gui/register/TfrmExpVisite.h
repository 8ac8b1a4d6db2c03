#pragma once
// The register export: every card of the archive it is given in a grid,
// one row per card in archive order, some columns open to corrections, and
// the grid written as a spreadsheet file.
#include "gui/kit/ExportWindow.h"
#include "core/register/YearArchive.h"

#include <memory>

namespace Ui {
class TfrmExpVisite;
}

class TfrmExpVisite : public ExportWindow
{
    Q_OBJECT
public:
    TfrmExpVisite(QWidget *parent, const CardArchive<VisitRecord> &archive);
    ~TfrmExpVisite() override;

private:
    std::unique_ptr<Ui::TfrmExpVisite> ui;
};
