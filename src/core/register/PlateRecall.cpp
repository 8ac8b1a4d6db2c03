/*
 * Looks up a plate in the visit archives and in the fleet to prefill a visit card. RecallPlate
 * scans the year's archive for the last card with the plate and notes a matching card with no exit
 * date; only when the year has none does it read the previous year's archive, where read errors
 * count as no match. FleetVehicleWithPlate scans the fleet the same way. FilledFrom and
 * VehicleAsVisit turn what was found into card fields without overwriting what was typed.
 */
#include "core/register/PlateRecall.h"

#include "core/register/YearArchive.h"
#include "core/store/DataSource.h"
#include "core/store/CardScan.h"
#include "core/register/PlateRules.h"
#include "core/text/TextRules.h"

namespace {
constexpr auto &Targa = FieldNamed(VisitFields, "Targa");
constexpr auto &DataUsc = FieldNamed(VisitFields, "DataUsc");
constexpr auto &FleetTarga = FieldNamed(VehicleFields, "Targa");
} // namespace

QString PreviousYearPath(const QString &yearPath)
{
    return FolderCatalogue::PreviousYearPathOf(yearPath);
}

PlateRecall RecallPlate(const QString &yearPath, const QString &plate)
{
    PlateRecall recall;
    const PlateMatcher matcher(plate);
    if (matcher.IsEmpty())
        return recall;

    // Read errors in this year are not caught, so IoError reaches the caller. Every card is
    // visited and each match overwrites: with cards 3 (no exit) and 7 (exited) both matching,
    // latest is card 7 and stillInside card 3.
    ScanCards(yearPath, VisitLayout(), [&](int index, const auto &card) {
        if (matcher.Matches(TrimmedFieldBytes(card, Targa))) {
            // index is 0-based and card numbers 1-based; false marks a card from this year.
            recall.latest = RecalledCard{index + 1, DecodeCard(card, VisitFields), false};
            if (FieldIsBlank(card, DataUsc))
                recall.stillInside = recall.latest;
        }
        return true;
    });
    // A match this year ends the search; the previous year is read only when there is none, and it
    // never sets stillInside.
    if (recall.latest)
        return recall;

    const QString previous = PreviousYearPath(yearPath);
    if (previous.isEmpty() || !CurrentDataSource().Archive(previous, VisitLayout())->Exists())
        return recall;
    std::optional<RecalledCard> before;
    try {
        ScanCards(previous, VisitLayout(), [&](int index, const auto &card) {
            if (matcher.Matches(TrimmedFieldBytes(card, Targa)))
                before = RecalledCard{index + 1, DecodeCard(card, VisitFields), true};
            return true;
        });
    } catch (const IoError &) {
        // A damaged or unreadable year before only means nothing to recall.
        return recall;
    }
    // The last matching card of the previous year, or nullopt, which leaves latest empty.
    recall.latest = before;
    return recall;
}

std::optional<VehicleRecord> FleetVehicleWithPlate(const QString &fleetPath, const QString &plate)
{
    const PlateMatcher matcher(plate);
    if (matcher.IsEmpty() || !CurrentDataSource().Archive(fleetPath, VehicleLayout())->Exists())
        return std::nullopt;
    std::optional<VehicleRecord> found;
    try {
        // The last matching vehicle wins; a read error returns nullopt as though no vehicle had
        // the plate.
        ScanCards(fleetPath, VehicleLayout(), [&](int, const auto &card) {
            if (matcher.Matches(TrimmedFieldBytes(card, FleetTarga)))
                found = DecodeCard(card, VehicleFields);
            return true;
        });
    } catch (const IoError &) {
        return std::nullopt;
    }
    return found;
}

VisitRecord FilledFrom(const VisitRecord &onScreen, const VisitRecord &source)
{
    VisitRecord filled = onScreen;
    for (QString VisitRecord::*field :
         {&VisitRecord::Veicolo, &VisitRecord::Conduttore, &VisitRecord::TelCel, &VisitRecord::Luogo}) {
        // Only these four fields are filled, and only when the one on screen is blank after
        // trimming; the plate and the rest stay as typed.
        if (Trim(filled.*field).isEmpty())
            filled.*field = Trim(source.*field);
    }
    return filled;
}

VisitRecord VehicleAsVisit(const VehicleRecord &vehicle)
{
    VisitRecord card;
    // Make and model joined by one blank and trimmed: make "Fiat" with an empty model gives
    // "Fiat".
    card.Veicolo = Trim(vehicle.Marca + QLatin1Char(' ') + vehicle.Modello);
    card.Targa = Trim(vehicle.Targa);
    card.Conduttore = Trim(vehicle.Conducente);
    card.TelCel = Trim(vehicle.Recapito);
    return card;
}
