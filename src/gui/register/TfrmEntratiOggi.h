#pragma once
// The daily list of the vehicles that entered today.
#include "gui/register/DailyListWindow.h"
#include "core/register/YearArchive.h"

class TfrmEntratiOggi : public DailyListWindow
{
    Q_OBJECT
public:
    TfrmEntratiOggi(QWidget *parent, const CardArchive<VisitRecord> &archive, Chosen onChosen);
};
