#pragma once
// What the program folder holds, each name written here once: the year
// archives of the gate register, the fleet and its deadlines, the flagged
// plates, the settings, the password store, the change history beside each
// archive, the loose tails an append keeps, the attached documents and the
// note of the last backup; and which lock guards which file.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace FolderCatalogue {
// "<yyyy>.vis": one archive of the gate register per calendar year.
inline constexpr const char *YearExtension = ".vis";
inline constexpr const char *FleetFile = "Flotta_Automezzi.pro";
inline constexpr const char *DeadlinesFile = "Scadenze_Automezzi.dat";
inline constexpr const char *FlaggedPlatesFile = "Targhe_Segnalate.txt";
// The flagged plates are written whole under a lock file of their own.
inline constexpr const char *FlaggedPlatesLock = "Targhe_Segnalate.lck";
inline constexpr const char *SettingsFile = "Impostazioni.ini";
// The settings are written whole under a lock file of their own.
inline constexpr const char *SettingsLock = "Impostazioni.ini.lck";
inline constexpr const char *PasswordStoreFile = "unins000.dll";
// "<archive>.storico": the change history beside an archive.
inline constexpr const char *HistoryEnding = ".storico";
// "<archive>.scrittura": the note a save leaves beside an archive while it
// writes a card, gone once the card's history entry is written.
inline constexpr const char *WritingNoteEnding = ".scrittura";
// "<archive>.coda_<yyyyMMdd_HHmmss>": a loose tail an append kept.
inline constexpr const char *TailMark = ".coda_";
inline constexpr const char *AttachmentsFolder = "Documenti_Allegati";
inline constexpr const char *LastBackupFile = "Ultima_Copia_Sicurezza.txt";

// An archive replaced whole (the anonymisation of a year): each of its files
// is written anew as "<file>.anonimizzazione" beside it, the old one is kept
// as "<file>.prima" until the archive has followed, and the steps are noted
// in the journal "<archive>.anonimizzazione.diario".
inline constexpr const char *ReplacementNewEnding = ".anonimizzazione";
inline constexpr const char *ReplacementOldEnding = ".prima";
inline constexpr const char *ReplacementJournalEnding = ".anonimizzazione.diario";

// "2025.vis" for 2025 (four digits; years below 1000 padded with zeros).
QString YearFileName(int year);
// The year of a file name of the register ("2025.vis"), else 0.
int YearOfFileName(const QString &fileName);
// The archive of the year before, beside the year archive archivePath
// ("2024.vis" beside "2025.vis"); empty when archivePath names no year of
// the register, or a year before 1001.
QString PreviousYearPathOf(const QString &archivePath);
// The history file of an archive.
QString HistoryPathOf(const QString &archivePath);
// The note of a save under way beside an archive.
QString WritingNotePathOf(const QString &archivePath);
// Where the loose tail of archive goes when kept at that moment.
QString TailPathOf(const QString &archivePath, const QDateTime &when);
// True when fileName is a loose tail kept of the archive named archiveName.
bool IsTailOf(const QString &fileName, const QString &archiveName);

// The archive whose lock guards a data file of the folder, by file name:
// an archive itself, its history and its tails by the archive; the
// deadlines by the fleet; the flagged plates by their lock file; empty for
// a file no lock guards (the settings, the password store, attachments).
QString LockGuarding(const QString &fileName);
// The lock file taken while the document at path is changed (the flagged
// plates, the settings: each replaced whole by a write, so a lock on the
// file itself would not outlive it); empty for a document changed without
// one (the password store).
QString DocumentLockOf(const QString &path);
} // namespace FolderCatalogue
