#pragma once
// Plain file work on folders of whole files: a folder the user chose (where
// a backup is written, a copy picked to restore) or a work folder. Files are
// read and written whole, block by block; new folders take names not taken;
// a hidden work folder takes its final name only once complete. Nothing here
// knows what the files hold or what the program folder keeps.
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class FileLock;

namespace FolderFiles {
// A run of bytes handed over block by block.
using Blocks = std::function<void(const char *data, qint64 size)>;
// Hands every block of what it produces to put, in order.
using Producer = std::function<void(const Blocks &put)>;

// The bytes read at a time.
inline constexpr qint64 BlockBytes = qint64(1) << 20;
// The most numbers tried after a name that is taken ("name_2" ... ).
inline constexpr int MaxSuffix = 1000;

// relative ("/" between folders) inside folder.
QString Joined(const QString &folder, const QString &relative);
// The last name of a path ("Varcanto_copia_2026-03-15_1030" of ".../Varcanto_copia_2026-03-15_1030").
QString NameOf(const QString &path);
// The path with the system's separators, as the user reads it.
QString NativePath(const QString &path);
bool IsFolder(const QString &path);
// True when something is at path (a link to nothing is not).
bool Exists(const QString &path);
// The bytes of the files at relatives in folder (a missing one counts 0).
qint64 SizeOf(const QString &folder, const QStringList &relatives);
// When the file at path was last written; nothing when there is none.
std::optional<QDateTime> LastModified(const QString &path);

// What came of reading a file of a folder.
enum class Outcome { Read, Link, Missing, NotAFile, Unreadable };
// Reads the file at relative in folder from its start to its end, handing
// each block to take: Link when a link (or a Windows junction) is anywhere
// on its way from folder, Missing, NotAFile (a folder, a pipe, a device),
// Unreadable when it cannot be opened or a read fails part-way. An
// exception of take is its own.
Outcome ReadFile(const QString &folder, const QString &relative, const Blocks &take);
// Reads an open file whole from its start, handing each block to take;
// false when a read fails.
bool ReadFromStart(QFile &file, const Blocks &take);

// Writes a new file at relative in folder (never one that is there; its
// folders made when missing) through the write seam, its bytes handed over
// by produce, and makes them reach the device. The file keeps modified as
// its time of last write (nanoseconds since 1970) when not 0. IoError,
// DiskFull when the disk is full.
void WriteNewFile(const QString &folder, const QString &relative, const Producer &produce, qint64 modified = 0);

// The names in folder, files, folders, links and hidden ones alike.
QStringList EntriesOf(const QString &folder);
// Everything under folder/sub that is no folder (a link to a folder
// included, never followed), paths relative to folder.
QStringList EntriesUnder(const QString &folder, const QString &sub);
// Removes a folder with all it holds; true when gone.
bool RemoveFolder(const QString &path);
// Removes a folder that holds no file (empty folders inside it may be
// there); true when removed.
bool RemoveIfNoFile(const QString &path);
// The folders (no links) in folder, hidden ones too.
QStringList FoldersOf(const QString &folder);

// The hidden name of a folder while it is being written: ".<name>_in_corso".
QString WorkName(const QString &name);
// A new folder named base (or base_2, base_3, ... when taken) in parent,
// never one that exists; when hidden, made under its work name and only
// where neither name is taken. Returns its name (not the work name).
QString MakeNewFolder(const QString &parent, const QString &base, bool hidden);
// Renames the work folder workName in parent to name, or when another took
// that name meanwhile to base_2, base_3, ...; returns the name taken.
QString GiveFinalName(const QString &parent, const QString &workName, const QString &name, const QString &base);

// The hidden folder a copy is written into, in parent, and beside it a lock
// file held while it is written: the next copy made there tells a folder
// left by a copy cut short (the program killed, the stick pulled out) from
// one that another workstation is writing.
class WorkFolder
{
public:
    WorkFolder(const QString &parent, const QString &base);
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;
    // Its final name (base, or base_2, ... when taken).
    QString name() const { return m_name; }

private:
    void release();
    QFile m_lockFile;
    std::unique_ptr<FileLock> m_lock;
    QString m_name;
};
// Removes the work folders of names starting with prefix that copies cut
// short left in parent: those whose lock nobody holds (links are never
// followed).
void RemoveAbandonedWork(const QString &parent, const QString &prefix);
} // namespace FolderFiles
