/*
 * Gives the shared daily list window the not-yet-left selection, its object name and its caption.
 */
#include "gui/register/TfrmNonUsciti.h"

TfrmNonUsciti::TfrmNonUsciti(QWidget *parent, const CardArchive<VisitRecord> &archive, Chosen onChosen)
    : DailyListWindow(RegisterList::NotLeft, QStringLiteral("TfrmNonUsciti"),
                      QStringLiteral(" Veicoli non ancora usciti"), parent, archive, std::move(onChosen))
{
}
