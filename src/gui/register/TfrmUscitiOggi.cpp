/*
 * A daily list window set to RegisterList::LeftToday, with its object name and title.
 */
#include "gui/register/TfrmUscitiOggi.h"

TfrmUscitiOggi::TfrmUscitiOggi(QWidget *parent, const CardArchive<VisitRecord> &archive, Chosen onChosen)
    : DailyListWindow(RegisterList::LeftToday, QStringLiteral("TfrmUscitiOggi"), QStringLiteral(" Veicoli usciti oggi"),
                      parent, archive, std::move(onChosen))
{
}
