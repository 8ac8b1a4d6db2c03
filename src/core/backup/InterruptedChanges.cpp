/*
 * Runs the two recoveries one after the other, each in its own try, so a restore that cannot be
 * finished does not stop the anonymisation from being attempted. An IoError from either becomes
 * one shared notice, added at most once.
 */
#include "core/backup/InterruptedChanges.h"

#include "core/backup/Backup.h"
#include "core/register/YearAnonymisation.h"
#include "core/files/IoError.h"

namespace {
const QString NotFinishedText = QStringLiteral(
    "Attenzione: un'operazione interrotta (il ripristino di una copia di sicurezza o l'anonimizzazione di un anno) "
    "non può essere conclusa ora: la cartella del programma non si può modificare. Sarà ripresa al prossimo avvio "
    "del programma.");
} // namespace

QStringList FinishInterruptedChanges(const QString &programFolder)
{
    QStringList told;
    try {
        // An empty optional means there was no restore to finish, and nothing is told.
        if (const std::optional<QString> restore = FinishInterruptedRestore(programFolder))
            told << *restore;
    } catch (const IoError &) {
        told << NotFinishedText;
    }
    try {
        told << YearAnonymisation::FinishInterrupted(programFolder);
    } catch (const IoError &) {
        if (!told.contains(NotFinishedText))
            told << NotFinishedText;
    }
    return told;
}
