/*
 * Decides whether a register card may be saved and into which archive. CheckCardForSave tests the
 * fields in a fixed order and returns only the first refusal. CheckYearTakesCards refuses every
 * card for a year whose archive reads as anonymised. OtherYearQuestion builds the confirmation
 * shown when the entry date falls outside the archive's year. Each refusal carries its message, a
 * flag and the name of the field it concerns, which is empty when it concerns the whole year.
 */
#include "core/register/RegisterCard.h"

#include "core/register/YearAnonymisation.h"
#include "core/register/YearArchive.h"
#include "core/text/TextRules.h"

namespace {
// Appended right after the date the operator typed, so it opens with a blank: "la data d'ingresso
// 31/02/2024 non esiste."
const QString ValidDateHint = QStringLiteral(
    " non esiste.\n\r\n\rPer poter salvare la scheda è necessario indicare una data valida nel formato gg/mm/aaaa.");
const QString BothExitFields = QStringLiteral(
    "\n\r\n\rPer poter salvare la scheda è necessario o compilare o lasciare in bianco entrambi i campi di testo.");
} // namespace

std::optional<SaveRefusal> CheckCardForSave(const VisitRecord &card)
{
    // A missing entry date is reported before an invalid one, so the operator never sees a format
    // complaint about an empty field.
    if (card.DataEnt.isEmpty())
        return SaveRefusal{
            QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la data d'ingresso."), true,
            QStringLiteral("DataEnt")};
    if (!IsValidDate(card.DataEnt))
        return SaveRefusal{QStringLiteral("Attenzione: la data d'ingresso ") + card.DataEnt + ValidDateHint, false,
                           QStringLiteral("DataEnt")};
    if (card.OraEnt.isEmpty())
        return SaveRefusal{QStringLiteral("Attenzione: per salvare la scheda è necessario indicare l'ora d'ingresso."),
                           true, QStringLiteral("OraEnt")};
    if (card.Veicolo.isEmpty())
        return SaveRefusal{
            QStringLiteral(
                "Attenzione: per salvare la scheda è necessario indicare la marca e il modello del veicolo."),
            true, QStringLiteral("Veicolo")};
    if (card.Targa.isEmpty())
        return SaveRefusal{
            QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la targa del veicolo."), true,
            QStringLiteral("Targa")};
    // The exit date is optional and is checked for format only when something is typed; the exit
    // time is never checked for format here.
    if (!card.DataUsc.isEmpty() && !IsValidDate(card.DataUsc))
        return SaveRefusal{QStringLiteral("Attenzione: la data d'uscita ") + card.DataUsc + ValidDateHint, false,
                           QStringLiteral("DataUsc")};
    // These two checks refuse a half-filled exit, either a time without a date or a date without a
    // time, and both send the operator to DataUsc.
    if (card.DataUsc.isEmpty() && !card.OraUsc.isEmpty())
        return SaveRefusal{QStringLiteral("Attenzione: è stata indicata l'ora d'uscita ma non la data.")
                               + BothExitFields,
                           false, QStringLiteral("DataUsc")};
    if (!card.DataUsc.isEmpty() && card.OraUsc.isEmpty())
        return SaveRefusal{QStringLiteral("Attenzione: è stata indicata la data d'uscita ma non l'ora.")
                               + BothExitFields,
                           false, QStringLiteral("DataUsc")};
    return std::nullopt;
}

std::optional<SaveRefusal> CheckYearTakesCards(const QString &archivePath)
{
    // IsAnonymised reopens the archive and may scan all of it for personal data, so this check
    // costs a full read of the year.
    if (!YearAnonymisation::IsAnonymised(archivePath))
        return std::nullopt;
    return SaveRefusal{QStringLiteral("Attenzione: l'anno %1 è stato anonimizzato: non si possono aggiungere o "
                                      "modificare schede.")
                           .arg(YearArchive::YearOf(archivePath)),
                       true, QString()};
}

QString OtherYearQuestion(const QString &entryDate, const QString &archivePath)
{
    const int year = YearArchive::YearOf(archivePath);
    const QString date = Trim(entryDate);
    // An empty result means no question is asked. For example, an archive of 2024 and " 03/01/2023
    // " trims to 10 characters ending in 2023, so the question is asked. A year of 0, or a date
    // that is not 10 characters long, asks nothing and leaves the bad date to CheckCardForSave.
    if (year == 0 || date.size() != 10 || date.right(4) == QString::number(year))
        return {};
    return QStringLiteral("Attenzione: la data di ingresso %1 non è dell'anno %2 dell'archivio aperto.\n\r\n\r"
                          "Salvare comunque?")
        .arg(date, QString::number(year));
}
