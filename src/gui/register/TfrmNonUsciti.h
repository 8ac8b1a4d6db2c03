#pragma once
// The daily list of the vehicles that have not left yet.
#include "gui/register/DailyListWindow.h"
#include "core/register/YearArchive.h"

class TfrmNonUsciti : public DailyListWindow
{
    Q_OBJECT
public:
    TfrmNonUsciti(QWidget *parent, const CardArchive<VisitRecord> &archive, Chosen onChosen);
};
