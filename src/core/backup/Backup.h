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
#include "core/store/SiteData.h"

namespace Backup {
inline constexpr const char *ManifestName = "MANIFEST.sha256";
inline constexpr const char *CopyPrefix = "Varcanto_copia_";
inline constexpr const char *AsidePrefix = ReplacedDataPrefix;
} // namespace Backup

// The progress of a long copy or check: bytes handled out of the total.
using BackupProgress = std::function<void(qint64 done, qint64 total)>;

// Makes a backup of the program folder in a new folder inside
// destinationFolder and returns its path. Raises IoError (DiskFull when the
// destination is full, ArchiveBusy when another workstation holds an
// archive's lock too long, UncopiableFile for a file of the program folder
// that cannot be copied) and then leaves no copy folder behind. The
// moment of the backup is recorded in the program folder for the start menu.
QString CreateBackup(const QString &programFolder, const QString &destinationFolder);
QString CreateBackup(const QString &programFolder, const QString &destinationFolder, const BackupProgress &progress);

// Restores the copy in backupFolder into the program folder: the copy is
// checked against its manifest first (DamagedBackup, with nothing changed),
// then the current data files are moved aside and the copy's files put in
// their place. On any failure the program folder is left as it was.
void RestoreBackup(const QString &backupFolder, const QString &programFolder);
// The same, returning the folder the current data files were moved into
// (empty when the program folder had none): asideName when given (the name
// the user was told; a number added should it be taken meanwhile), else
// named after this moment.
QString RestoreBackup(const QString &backupFolder, const QString &programFolder, const BackupProgress &progress,
                      const QString &asideName = QString());

// Finishes a restore cut short (the program killed, the power gone), found
// by its journal in the program folder: undone, every file back in its
// place, or completed when only its cleaning up was left. Returns what the
// user is told, once; nothing when there was none (or its restore still
// runs on another workstation).
std::optional<QString> FinishInterruptedRestore(const QString &programFolder);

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
// read, a file that is missing, unreadable, differs from its sum, is not a
// data file of the program, is no ordinary file (a link anywhere on its
// way, a pipe, a device), or a data file the manifest does not list.
class DamagedBackup : public IoError
{
public:
    enum class Fault {
        NoManifest,
        BadManifest,
        Empty,
        NotDataFile,
        Missing,
        Unreadable,
        Altered,
        NotOrdinary,
        Unlisted
    };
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

// A file of the program folder that a backup cannot copy: UncopiableFile
// (store/SiteData.h).
// What the user reads when a backup fails on a file of the program folder.
QString UncopiableFileText(const UncopiableFile &uncopiable);
// What the user reads when the destination of a backup is full.
QString BackupDiskFullText(const QString &destinationFolder);

// The moment of the last backup made from the program folder; nothing when
// none was recorded (or the record does not read).
std::optional<QDateTime> LastBackupTime(const QString &programFolder);
// The start menu's line: "Nessuna copia di sicurezza." without a backup,
// "Ultima copia di sicurezza: dd/mm/yyyy, <d> giorni fa." when the last is
// older than 7 days, "Ultima copia di sicurezza: dd/mm/yyyy, una data
// successiva a oggi: ..." when it lies after today, else empty (nothing to
// remind).
QString BackupReminderText(const std::optional<QDateTime> &last, const QDate &today);

// A size as the user reads it: "512 byte", "12,3 KB", "4,0 MB", "1,2 GB".
QString BackupSizeText(qint64 bytes);
// "Copia completata: <n> file, <size>."
QString BackupDoneText(const BackupContents &contents);
// The question before a restore: the current data it moves aside into the
// folder asideName, in words (the attached documents counted on one line),
// what the copy holds and when it was made (made: nothing when unknown).
QString RestoreQuestionText(const QStringList &replaced, const BackupContents &copy, const QString &asideName,
                            const std::optional<QDateTime> &made);
// The name of the folder the current files go into when restoring into
// programFolder at that moment (the first name free there).
QString RestoreAsideName(const QString &programFolder, const QDateTime &when);
// The data a file of the program folder holds, in the user's words
// ("password di accesso" for the password store).
QString DataFileWords(const QString &name);
// When the copy in backupFolder was made: the moment its folder is named
// after, else the time of its manifest; nothing when neither is there.
std::optional<QDateTime> BackupMadeAt(const QString &backupFolder);
