/*
 * Gives the shared daily list window the entered-today selection, its object name and its caption.
 */
#include "gui/register/TfrmEntratiOggi.h"

TfrmEntratiOggi::TfrmEntratiOggi(QWidget *parent, const CardArchive<VisitRecord> &archive, Chosen onChosen)
    : DailyListWindow(RegisterList::EnteredToday, QStringLiteral("TfrmEntratiOggi"),
                      QStringLiteral(" Veicoli entrati oggi"), parent, archive, std::move(onChosen))
{
}
