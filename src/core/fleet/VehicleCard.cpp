/*
 * Applies the card editor's rules without a window: the first empty mandatory field becomes a
 * refusal, the stored availability becomes a check box state, and the kilometres per litre become
 * whole digits or "0".
 */
#include "core/fleet/VehicleCard.h"

#include "core/fleet/FleetArchive.h"
#include "core/text/TextRules.h"

std::optional<SaveRefusal> CheckVehicleForSave(const VehicleRecord &card)
{
    // Each refusal carries the field's name as VehicleFields spells it.
    const auto refuse = [](const char *what, const char *field) {
        return SaveRefusal{QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ")
                               + QString::fromUtf8(what) + QLatin1Char('.'),
                           true, QString::fromLatin1(field)};
    };
    // Each field is trimmed first, so a field of blanks only counts as empty.
    if (Trim(card.Veicolo).isEmpty())
        return refuse("il tipo di veicolo", "Veicolo");
    if (Trim(card.Marca).isEmpty())
        return refuse("la marca del veicolo", "Marca");
    if (Trim(card.Modello).isEmpty())
        return refuse("il modello del veicolo", "Modello");
    if (Trim(card.Targa).isEmpty())
        return refuse("la targa del veicolo", "Targa");
    return std::nullopt;
}

std::optional<bool> AvailabilityMark(const QString &disponibile)
{
    const QString value = Trim(disponibile);
    if (value == AvailableYes)
        return true;
    if (value == AvailableNo)
        return false;
    return std::nullopt;
}

QString WholeKmPerLitre(const QString &text)
{
    return IsDigitsOnly(text) ? text : QStringLiteral("0");
}
