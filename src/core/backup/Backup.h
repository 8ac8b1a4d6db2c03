#pragma once
// Backup and restore of the program folder's data.
//
// A backup is a new folder "Varcanto_copia_<yyyy-MM-dd_HHmm>" in the folder
// the user chose (a USB stick, a share) holding every data file of the
// program folder: the year archives, the fleet with its deadlines, the
// flagged plates, the password store, the settings, the change histories,
// the kept loose tails and the attached documents. Each file is copied while
// its archive is locked, so other workstations may go on saving: an archive
// is copied with its history and tails under the archive's own lock, the
// deadlines under the fleet's, the flagged plates and the settings under
// their lock files. Beside them "MANIFEST.sha256" lists the SHA-256 of every
// file in the format of sha256sum, so "sha256sum -c MANIFEST.sha256" checks
// the copy anywhere. The copy is built under a hidden name and takes its
// final name only once read back and found equal to the manifest: a folder
// of that name is always a whole copy.
//
// A restore checks the copy against its manifest, moves the current data
// files into "Varcanto_prima_del_ripristino_<yyyy-MM-dd_HHmm>" in the
// program folder, and puts the copy's files in their place.
#include "core/files/IoError.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include "core/files/FolderCatalogue.h"

namespace Backup {
inline constexpr const char *ManifestName = "MANIFEST.sha256";
inline constexpr const char *CopyPrefix = "Varcanto_copia_";
inline constexpr const char *AsidePrefix = "Varcanto_prima_del_ripristino_";
inline constexpr const char *AttachmentsFolder = FolderCatalogue::AttachmentsFolder;
// Where the program folder keeps the moment of its last backup (and the
// copy's path): one line "yyyy-MM-dd HH:mm:ss<TAB>path". It is no data file:
// a restore leaves it as it is.
inline constexpr const char *LastBackupFileName = FolderCatalogue::LastBackupFile;
} // namespace Backup

// The progress of a long copy or check: bytes handled out of the total.
using BackupProgress = std::function<void(qint64 done, qint64 total)>;

// Makes a backup of the program folder in a new folder inside
// destinationFolder and returns its path. Raises IoError (DiskFull when the
// destination is full, ArchiveBusy when another workstation holds an
// archive's lock too long) and then leaves no copy folder behind. The
// moment of the backup is recorded in the program folder for the start menu.
QString CreateBackup(const QString &programFolder, const QString &destinationFolder);
QString CreateBackup(const QString &programFolder, const QString &destinationFolder, const BackupProgress &progress);

// Restores the copy in backupFolder into the program folder: the copy is
// checked against its manifest first (DamagedBackup, with nothing changed),
// then the current data files are moved aside and the copy's files put in
// their place. On any failure the program folder is left as it was.
void RestoreBackup(const QString &backupFolder, const QString &programFolder);
// The same, returning the folder the current data files were moved into
// (empty when the program folder had none).
QString RestoreBackup(const QString &backupFolder, const QString &programFolder, const BackupProgress &progress);

// The data files of the program folder, paths relative to it with "/"
// between folders, sorted: what a backup copies and what a restore moves
// aside (the files a restore replaces).
QStringList BackupDataFiles(const QString &programFolder);

// What a copy holds: its files as its manifest lists them, and their bytes.
struct BackupContents {
    QStringList files;
    qint64 bytes = 0;
};
// What the copy's manifest lists and the bytes of those files, without
// reading them; DamagedBackup when the manifest does not read.
BackupContents ListBackup(const QString &backupFolder);
// Reads every file of the copy and checks it against the manifest, in the
// manifest's order; DamagedBackup names the first file that is wrong.
BackupContents VerifyBackup(const QString &backupFolder, const BackupProgress &progress = {});

// A copy that cannot be restored: no manifest, a manifest that does not
// read, or a file that is missing, unreadable, differs from its sum or is
// not a data file of the program.
class DamagedBackup : public IoError
{
public:
    enum class Fault { NoManifest, BadManifest, Empty, NotDataFile, Missing, Unreadable, Altered };
    DamagedBackup(Fault fault, const QString &file);
    Fault fault() const { return m_fault; }
    // The file concerned, relative to the copy.
    QString file() const { return m_file; }

private:
    Fault m_fault;
    QString m_file;
};
// What the user reads when a copy is refused: the fault and the first bad file.
QString DamagedBackupText(const DamagedBackup &damaged);

// The moment of the last backup made from the program folder; nothing when
// none was recorded (or the record does not read).
std::optional<QDateTime> LastBackupTime(const QString &programFolder);
// The start menu's line: "Nessuna copia di sicurezza." without a backup,
// "Ultima copia di sicurezza: dd/mm/yyyy, <d> giorni fa." when the last is
// older than 7 days, else empty (nothing to remind).
QString BackupReminderText(const std::optional<QDateTime> &last, const QDate &today);

// A size as the user reads it: "512 byte", "12,3 KB", "4,0 MB", "1,2 GB".
QString BackupSizeText(qint64 bytes);
// "Copia completata: <n> file, <size>."
QString BackupDoneText(const BackupContents &contents);
// The question before a restore: the current files it moves aside into the
// folder asideName (the attached documents counted on one line), and what
// the copy holds.
QString RestoreQuestionText(const QStringList &replaced, const BackupContents &copy, const QString &asideName);
// The name of the folder the current files go into when restoring at that moment.
QString RestoreAsideName(const QDateTime &when);
