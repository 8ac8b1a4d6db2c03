#pragma once
// The data of one site taken as a whole, as a backup copies it and a
// restore replaces it: every data file (the year archives of the register,
// the fleet with its deadlines, the flagged plates, the settings, the
// password store, the change history beside each archive, the loose tails
// an append kept, the attached documents), each named by its path relative
// to the site with "/" between folders: "2026.vis", "Documenti_Allegati/a.pdf"
// (the names a copy holds, whatever keeps the data). Nothing in this
// interface is a file: a data file is a name and its bytes, handed over in
// blocks. Failures are raised as IoError and its kinds (ArchiveBusy when
// another workstation holds a file's lock too long, DiskFull).
#include "core/files/IoError.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The restore puts the data it replaces into a folder of the site whose
// name starts so.
inline constexpr const char *ReplacedDataPrefix = "Varcanto_prima_del_ripristino_";
// The moment a folder of copies is named after, after its prefix
// ("yyyy-MM-dd_HHmm").
QString FolderStamp(const QDateTime &when);

// True when relative names a data file: one at the top of the site, or a
// document in the attachments folder; never a path that climbs out.
bool IsDataFileName(const QString &relative);
// The folder of the attached documents, relative to the site.
QString DocumentsFolderName();

// A data file that cannot be handed over whole for a backup, so that the
// backup fails (and leaves no copy) rather than leave it out: it cannot be
// read, or its name is no valid text (bytes that are not UTF-8, written
// there by another system), which no manifest can name.
class UncopiableFile : public IoError
{
public:
    enum class Fault { Unreadable, BadName };
    UncopiableFile(Fault fault, const QString &file);
    Fault fault() const { return m_fault; }
    // The file, relative to the site (an invalid byte of its name shown as
    // U+FFFD).
    QString file() const { return m_file; }

private:
    Fault m_fault;
    QString m_file;
};

// A run of bytes of a data file, handed over block by block.
using DataBlocks = std::function<void(const char *data, qint64 size)>;
// Hands every block of a data file to put, from its start to its end.
using DataBytes = std::function<void(const DataBlocks &put)>;
// One data file: its name, the time of its last write (nanoseconds since
// 1970, 0 when unknown) and its bytes.
using DataFileVisitor = std::function<void(const QString &name, qint64 modified, const DataBytes &bytes)>;
// Hands every incoming data file to put, in order.
using IncomingData = std::function<void(const DataFileVisitor &put)>;

// What a restore cut short came to when finished at a later start.
struct InterruptedRestore {
    // Completed (only its cleaning up was left), else undone.
    bool completed = false;
    // The name of the folder of the replaced data, when it stays.
    QString replacedFolder;
    // Files written after the cut that stayed where they are (undone only).
    QStringList kept;
};

class SiteData
{
public:
    virtual ~SiteData() = default;

    // True when the site is there to be copied.
    virtual bool Exists() const = 0;
    // True when folder (one of the user's) lies among the site's own data
    // (inside its attached documents), where a backup may not go.
    virtual bool Holds(const QString &folder) const = 0;
    // The names of the data files as they are now, sorted.
    virtual QStringList Files() const = 0;
    // The bytes the named data files hold now.
    virtual qint64 Bytes(const QStringList &files) const = 0;
    // Hands each of files over to take as it is now, each read while its
    // writers are held off (under the lock they take), so that other
    // workstations may go on saving: an archive, its history and its tails
    // as one. A file gone meanwhile is passed over; UncopiableFile for
    // one that cannot be read or named.
    virtual void Read(const QStringList &files, const DataFileVisitor &take) const = 0;

    // The first name, base or base_2, base_3 ..., that no set of replaced
    // data has yet.
    virtual QString FreeReplacedName(const QString &base) const = 0;
    // Replaces the data with the files incoming hands over (every name a
    // data file name), all or nothing, at the moment when: they are taken
    // in whole and read back first (readBack told the bytes read back), then
    // the current data files are set aside under replacedName (a number
    // added when taken meanwhile) and the new ones take their places, each
    // while its writers are held off. On any failure, an exception of
    // incoming included, the data stay as they were. A restore cut short
    // is finished at the next start (FinishInterruptedRestore). Returns
    // where the replaced data went, empty when there was none.
    virtual QString Replace(const IncomingData &incoming, const QDateTime &when, const QString &replacedName,
                            const std::function<void(qint64 bytes)> &readBack) = 0;
    // Finishes a restore cut short (undone, or completed when only its
    // cleaning up was left); nothing when there was none, or its restore
    // still runs on another workstation.
    virtual std::optional<InterruptedRestore> FinishInterruptedRestore() = 0;

    // The moment of the last backup, and where it went, kept beside the
    // data (no data file: a restore leaves it as it is). Not kept when it
    // cannot be written; nothing when none was kept.
    virtual void NoteBackup(const QDateTime &when, const QString &copy) = 0;
    virtual std::optional<QDateTime> LastBackup() const = 0;
};
