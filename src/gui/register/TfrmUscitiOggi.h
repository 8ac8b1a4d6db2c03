#pragma once
// The daily list of the vehicles that left today.
#include "gui/register/DailyListWindow.h"
#include "core/register/YearArchive.h"

class TfrmUscitiOggi : public DailyListWindow
{
    Q_OBJECT
public:
    TfrmUscitiOggi(QWidget *parent, const CardArchive<VisitRecord> &archive, Chosen onChosen);
};
