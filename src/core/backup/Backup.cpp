/*
 * Makes, checks, lists and restores backup copies of the program folder's data files, and builds
 * the Italian texts the user reads about them. Creating a copy: a Writer copies each file the
 * SiteData hands over into a hidden work folder and keeps the SHA-256 of what it wrote.
 * writeManifest writes those sums sorted by path, and verifyWith reads the whole copy back through
 * readManifest, checkEntry and refuseUnlisted before the copy gets its final name. Restoring reads
 * the manifest, then hands Replace a callback that checks each file's bytes as they are consumed.
 * A single Meter counts every byte handled across these steps for the progress callback.
 */
#include "core/backup/Backup.h"

#include "core/files/Environment.h"
#include "core/files/FileStamp.h"
#include "core/files/FolderCatalogue.h"
#include "core/files/FolderFiles.h"
#include "core/store/DataSource.h"
#include "core/store/SiteData.h"
#include "core/text/TextRules.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <memory>

using FolderFiles::Joined;

namespace {
// QString forms of the catalogue's markers, which DataFileWords uses to recognise history files
// and kept tails.
const QString HistoryEnding = QLatin1String(FolderCatalogue::HistoryEnding);
const QString TailMark = QLatin1String(FolderCatalogue::TailMark);

QString latin(const char *text)
{
    return QLatin1String(text);
}

// A new SiteData from the current data source on each call, owned by the caller and dropped when
// its unique_ptr goes out of scope.
std::unique_ptr<SiteData> siteOf(const QString &programFolder)
{
    return CurrentDataSource().Data(programFolder);
}

// Counts the bytes of a long task and tells the progress callback.
class Meter
{
public:
    // The total is raised to at least 1, so the callback never sees a zero total: with no bytes at
    // all, progress is reported as done out of 1.
    Meter(const BackupProgress &progress, qint64 total)
        : m_progress(progress)
        , m_total(std::max<qint64>(total, 1))
    {
    }
    void add(qint64 bytes)
    {
        // Clamped, so more bytes than the announced total never report above it. The callback
        // still hears of every block.
        m_done = std::min(m_done + bytes, m_total);
        if (m_progress)
            m_progress(m_done, m_total);
    }

private:
    // Held by reference: the BackupProgress must outlive the Meter. Every caller here passes its
    // own parameter, which does.
    const BackupProgress &m_progress;
    qint64 m_total;
    qint64 m_done = 0;
};

// One manifest line. The sum is kept in lower case because it is compared with
// QCryptographicHash's toHex output.
struct ManifestEntry {
    QByteArray sum; // 64 lower-case hexadecimal digits
    QString path;   // relative, "/" between folders
};

// A path as sha256sum writes it: a name holding "\", a line feed or a
// carriage return is escaped, and its line starts with "\".
QByteArray manifestLine(const ManifestEntry &entry)
{
    QByteArray name = entry.path.toUtf8();
    const bool escaped = name.contains('\\') || name.contains('\n') || name.contains('\r');
    // Backslashes are doubled first, so the backslashes that the later \n and \r escapes add are
    // not doubled again. For example, a line feed becomes backslash-n, not three characters.
    if (escaped)
        name.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r");
    // Two spaces mark text mode, the form parseManifestLine accepts at offsets 64 and 65. For
    // example, "dir/x" gives "<64 hex digits>  dir/x" and a line feed.
    return (escaped ? QByteArray("\\") : QByteArray()) + entry.sum + "  " + name + '\n';
}

// Reverses manifestLine's escapes. A name ending in a lone backslash, or holding any escape other
// than \\, \n or \r, gives nullopt, which the caller reports as a bad manifest.
std::optional<QString> unescapedName(const QByteArray &name)
{
    QByteArray out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') {
            out += name[i];
            continue;
        }
        if (++i == name.size())
            return std::nullopt;
        switch (name[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return std::nullopt;
        }
    }
    return QString::fromUtf8(out);
}

std::optional<ManifestEntry> parseManifestLine(QByteArray line)
{
    // Either case of hexadecimal digit is accepted; the sum is lowered at the end, so a manifest
    // written by another tool in upper case still compares.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    const bool escaped = line.startsWith('\\');
    if (escaped)
        line.remove(0, 1);
    // "<sum>  <name>" (text mode) or "<sum> *<name>" (binary mode).
    if (line.size() < 67 || line[64] != ' ' || (line[65] != ' ' && line[65] != '*'))
        return std::nullopt;
    // By here the line is at least 67 bytes: 64 sum digits, the space, the mode mark and at least
    // one byte of name, which starts at offset 66.
    const QByteArray sum = line.left(64);
    if (!hex.match(QString::fromLatin1(sum)).hasMatch())
        return std::nullopt;
    const QByteArray name = line.mid(66);
    const std::optional<QString> path = escaped ? unescapedName(name) : std::optional(QString::fromUtf8(name));
    if (!path || path->isEmpty())
        return std::nullopt;
    return ManifestEntry{sum.toLower(), *path};
}

QList<ManifestEntry> readManifest(const QString &folder)
{
    using Fault = DamagedBackup::Fault;
    const QString manifestName = latin(Backup::ManifestName);
    QByteArray text;
    // The whole manifest is gathered in memory block by block before any line is parsed. Each read
    // outcome maps to its own fault.
    switch (FolderFiles::ReadFile(folder, manifestName, [&](const char *data, qint64 n) { text.append(data, n); })) {
    case FolderFiles::Outcome::Read: break;
    case FolderFiles::Outcome::Link: throw DamagedBackup(Fault::NotOrdinary, manifestName);
    case FolderFiles::Outcome::Missing:
    case FolderFiles::Outcome::NotAFile: throw DamagedBackup(Fault::NoManifest, manifestName);
    case FolderFiles::Outcome::Unreadable: throw DamagedBackup(Fault::Unreadable, manifestName);
    }
    QList<ManifestEntry> entries;
    QSet<QString> seen;
    for (QByteArray line : text.split('\n')) {
        // A manifest saved again by an editor of another system ends its lines with "\r\n".
        if (line.endsWith('\r'))
            line.chop(1);
        // Blank or whitespace-only lines are skipped, so a final line feed adds no entry.
        if (line.trimmed().isEmpty())
            continue;
        // One bad line, or a path listed twice, refuses the whole copy as BadManifest rather than
        // skipping the line.
        const std::optional<ManifestEntry> entry = parseManifestLine(line);
        if (!entry || seen.contains(entry->path))
            throw DamagedBackup(Fault::BadManifest, manifestName);
        seen.insert(entry->path);
        entries << *entry;
    }
    // An empty manifest file, or one with only blank lines, is Empty rather than BadManifest.
    if (entries.isEmpty())
        throw DamagedBackup(Fault::Empty, manifestName);
    return entries;
}

QStringList pathsOf(const QList<ManifestEntry> &entries)
{
    QStringList paths;
    for (const ManifestEntry &entry : entries)
        paths << entry.path;
    return paths;
}

// Every data file the copy's folder holds must be one its manifest lists: a
// line taken out of the manifest would otherwise restore a history without
// its archive, or leave a document behind unchecked.
void refuseUnlisted(const QString &folder, const QList<ManifestEntry> &entries)
{
    QSet<QString> listed;
    for (const ManifestEntry &entry : entries)
        listed.insert(entry.path);
    QStringList unlisted;
    // At the top of the folder only names that are data file names count. Other entries there are
    // not checked against the manifest.
    for (const QString &name : FolderFiles::EntriesOf(folder)) {
        if (IsDataFileName(name) && !listed.contains(name))
            unlisted << name;
    }
    // Under the documents folder every entry counts, whatever its name, and is compared in the
    // relative form the manifest uses.
    for (const QString &relative : FolderFiles::EntriesUnder(folder, DocumentsFolderName())) {
        if (!listed.contains(relative))
            unlisted << relative;
    }
    if (!unlisted.isEmpty()) {
        // Sorted, so the fault always names the alphabetically first unlisted file, whatever order
        // the folder listing gave.
        std::sort(unlisted.begin(), unlisted.end());
        throw DamagedBackup(DamagedBackup::Fault::Unlisted, unlisted.first());
    }
}

// The copy's file of that entry, checked: a data file, there, readable and
// equal to its sum. What it holds is handed to take, block by block (a
// failure of take is its own, not the copy's).
void checkEntry(const QString &folder, const ManifestEntry &entry, Meter &meter,
                const std::function<void(const char *, qint64)> &take = {})
{
    using Fault = DamagedBackup::Fault;
    // Refused before the file is opened, so a listed path that is no data file is never read.
    if (!IsDataFileName(entry.path))
        throw DamagedBackup(Fault::NotDataFile, entry.path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each block goes to the hash, then to take, then to the meter. The sum is known only after
    // the last block, so take has already received the bytes of a file that then fails as Altered.
    const FolderFiles::Outcome read = FolderFiles::ReadFile(folder, entry.path, [&](const char *data, qint64 n) {
        hash.addData(QByteArrayView(data, n));
        if (take)
            take(data, n);
        meter.add(n);
    });
    switch (read) {
    case FolderFiles::Outcome::Read: break;
    case FolderFiles::Outcome::Link:
    case FolderFiles::Outcome::NotAFile: throw DamagedBackup(Fault::NotOrdinary, entry.path);
    case FolderFiles::Outcome::Missing: throw DamagedBackup(Fault::Missing, entry.path);
    case FolderFiles::Outcome::Unreadable: throw DamagedBackup(Fault::Unreadable, entry.path);
    }
    // Compared as lower-case hexadecimal, the form parseManifestLine stored.
    if (hash.result().toHex() != entry.sum)
        throw DamagedBackup(Fault::Altered, entry.path);
}

// Writes files into a folder of the copy, each new, and keeps the sum of
// what it wrote.
class Writer
{
public:
    Writer(QString folder, Meter &meter)
        : m_folder(std::move(folder))
        , m_meter(meter)
    {
    }

    // A new file at relative; produce hands over each block. The file keeps
    // the time of the last write of the file it copies (modified, when not
    // 0), so an archive stays older than its history as the saves left
    // them, and the next save does not take the copy for a write made
    // without history.
    QByteArray write(const QString &relative, const FolderFiles::Producer &produce, qint64 modified = 0)
    {
        // The hash covers exactly the bytes passed to put, in order, so the returned sum describes
        // the file as written.
        QCryptographicHash hash(QCryptographicHash::Sha256);
        FolderFiles::WriteNewFile(
            m_folder, relative,
            [&](const FolderFiles::Blocks &put) {
                produce([&](const char *data, qint64 n) {
                    put(data, n);
                    hash.addData(QByteArrayView(data, n));
                });
            },
            modified);
        return hash.result().toHex();
    }

    // A copy of a data file of the program folder, as the data source hands it over.
    void copy(const QString &relative, qint64 modified, const DataBytes &bytes)
    {
        // Only the bytes of program-folder files advance the meter here. The manifest, written
        // through write directly, adds nothing.
        const QByteArray sum = write(
            relative,
            [&](const FolderFiles::Blocks &put) {
                bytes([&](const char *data, qint64 n) {
                    put(data, n);
                    m_meter.add(n);
                });
            },
            modified);
        // Kept in the order the data source handed the files over; writeManifest sorts them.
        m_written << ManifestEntry{sum, relative};
    }

    const QList<ManifestEntry> &written() const { return m_written; }

private:
    QString m_folder;
    Meter &m_meter;
    QList<ManifestEntry> m_written;
};

// Copies the data files of the program folder, each as its data source
// hands it over under its lock, into the copy.
void copyProgramFolder(const SiteData &site, const QStringList &files, Writer &writer)
{
    site.Read(files, [&](const QString &name, qint64 modified, const DataBytes &bytes) {
        writer.copy(name, modified, bytes);
    });
}

// Taken by value, so sorting leaves the Writer's list in its own order. Sorting by path makes the
// same set of files give the same manifest.
void writeManifest(const QString &folder, QList<ManifestEntry> entries, Meter &meter)
{
    std::sort(entries.begin(), entries.end(),
              [](const ManifestEntry &a, const ManifestEntry &b) { return a.path < b.path; });
    QByteArray text;
    for (const ManifestEntry &entry : entries)
        text += manifestLine(entry);
    // Written through a Writer like the data files, but added to no list, so the manifest holds no
    // line for itself.
    Writer(folder, meter).write(latin(Backup::ManifestName), [&](const auto &put) {
        put(text.constData(), text.size());
    });
}

// Every listed file is read and hashed before the folder is searched for unlisted files. A copy
// with both a damaged listed file and an extra file reports the damaged one.
BackupContents verifyWith(const QString &folder, Meter &meter)
{
    const QList<ManifestEntry> entries = readManifest(folder);
    for (const ManifestEntry &entry : entries)
        checkEntry(folder, entry, meter);
    refuseUnlisted(folder, entries);
    const QStringList files = pathsOf(entries);
    // The bytes come from the files' sizes on disk, not from the count of bytes read.
    return {files, FolderFiles::SizeOf(folder, files)};
}
} // namespace

DamagedBackup::DamagedBackup(Fault fault, const QString &file)
    : IoError(QStringLiteral("damaged backup (%1): %2").arg(int(fault)).arg(file))
    , m_fault(fault)
    , m_file(file)
{
}

QString UncopiableFileText(const UncopiableFile &uncopiable)
{
    const QString notMade = QStringLiteral(" La copia di sicurezza non è stata creata e non è stata lasciata alcuna "
                                           "copia incompleta.\n\n");
    // Only BadName has a text of its own; any other fault is told as a file that cannot be read.
    if (uncopiable.fault() == UncopiableFile::Fault::BadName)
        return QStringLiteral("Attenzione: il nome del file %1 della cartella del programma contiene caratteri non "
                              "validi e la copia non può conservarlo.")
                   .arg(uncopiable.file())
            + notMade + QStringLiteral("Rinominare il file e riprovare.");
    return QStringLiteral("Attenzione: il file %1 della cartella del programma non si può leggere.")
               .arg(uncopiable.file())
        + notMade + QStringLiteral("Accertarsi che il file si possa leggere e riprovare.");
}

QString BackupDiskFullText(const QString &destinationFolder)
{
    return QStringLiteral("Attenzione: spazio su disco esaurito nella cartella %1. La copia di sicurezza non è stata "
                          "creata e non è stata lasciata alcuna copia incompleta.\n\r\n\rLiberare spazio in "
                          "quella cartella, o sceglierne un'altra, e riprovare.")
        .arg(FolderFiles::NativePath(destinationFolder));
}

// Altered breaks out of the switch to the final return, so every fault gets a text. NoManifest's
// hint shows the copy prefix followed by a date-and-time placeholder.
QString DamagedBackupText(const DamagedBackup &damaged)
{
    const QString refused = QStringLiteral("\n\nLa copia non può essere ripristinata.");
    const QString file = damaged.file();
    switch (damaged.fault()) {
    case DamagedBackup::Fault::NoManifest:
        return QStringLiteral("Attenzione: la cartella scelta non è una copia di sicurezza di Varcanto "
                              "(manca il file %1). Scegliere la cartella %2aaaa-mm-gg_hhmm della copia.")
                   .arg(file, latin(Backup::CopyPrefix))
            + refused;
    case DamagedBackup::Fault::BadManifest:
        return QStringLiteral("Attenzione: il file %1 della copia è danneggiato.").arg(file) + refused;
    case DamagedBackup::Fault::Empty:
        return QStringLiteral("Attenzione: il file %1 della copia non elenca alcun file.").arg(file) + refused;
    case DamagedBackup::Fault::NotDataFile:
        return QStringLiteral("Attenzione: la copia contiene il file %1, che non è un file di dati del programma.")
                   .arg(file)
            + refused;
    case DamagedBackup::Fault::Missing:
        return QStringLiteral("Attenzione: la copia è danneggiata, manca il file %1.").arg(file) + refused;
    case DamagedBackup::Fault::Unreadable:
        return QStringLiteral("Attenzione: il file %1 della copia non si può leggere.").arg(file) + refused;
    case DamagedBackup::Fault::NotOrdinary:
        return QStringLiteral("Attenzione: nella copia, %1 non è un file ordinario (è un collegamento o un file "
                              "speciale).")
                   .arg(file)
            + refused;
    case DamagedBackup::Fault::Unlisted:
        return QStringLiteral("Attenzione: la copia contiene il file %1, che il file %2 non elenca.")
                   .arg(file, latin(Backup::ManifestName))
            + refused;
    case DamagedBackup::Fault::Altered: break;
    }
    return QStringLiteral("Attenzione: la copia è danneggiata, il file %1 è diverso da quando è stato copiato.")
               .arg(file)
        + refused;
}

QStringList BackupDataFiles(const QString &programFolder)
{
    return siteOf(programFolder)->Files();
}

QString CreateBackup(const QString &programFolder, const QString &destinationFolder)
{
    return CreateBackup(programFolder, destinationFolder, BackupProgress());
}

QString CreateBackup(const QString &programFolder, const QString &destinationFolder, const BackupProgress &progress)
{
    const std::unique_ptr<SiteData> site = siteOf(programFolder);
    // All these refusals come before anything is written, so they leave the destination untouched.
    if (!site->Exists())
        throw IoError(QStringLiteral("no program folder %1").arg(programFolder));
    if (!FolderFiles::IsFolder(destinationFolder))
        throw IoError(QStringLiteral("no folder %1").arg(destinationFolder));
    if (site->Holds(destinationFolder))
        throw IoError(QStringLiteral("a backup cannot go among the attached documents"));
    const QStringList files = site->Files();
    if (files.isEmpty())
        throw IoError(QStringLiteral("no data files in %1").arg(programFolder));

    const QDateTime now = CurrentDateTime();
    // Copied, then read back: twice the bytes.
    Meter meter(progress, 2 * site->Bytes(files));
    const QString base = latin(Backup::CopyPrefix) + FolderStamp(now);
    // Work folders left by earlier copies that were cut short are removed first. The new copy is
    // built under a work name derived from base.
    FolderFiles::RemoveAbandonedWork(destinationFolder, latin(Backup::CopyPrefix));
    const FolderFiles::WorkFolder workFolder(destinationFolder, base);
    const QString workName = FolderFiles::WorkName(workFolder.name());
    const QString work = Joined(destinationFolder, workName);
    QString made;
    try {
        Writer writer(work, meter);
        copyProgramFolder(*site, files, writer);
        writeManifest(work, writer.written(), meter);
        BackupContents read;
        try {
            read = verifyWith(work, meter);
        } catch (const DamagedBackup &e) {
            // The copy being made is not one to restore: it failed to write.
            throw IoError(QStringLiteral("the copy does not read back as written: %1").arg(e.file()));
        }
        // A manifest that reads back with a different number of lines than were written also
        // fails, even when every line it holds checked out.
        if (read.files.size() != writer.written().size())
            throw IoError(QStringLiteral("the manifest of %1 does not read back").arg(work));
        // The final name is taken only now; should another backup have
        // taken it meanwhile, the next free one.
        made =
            Joined(destinationFolder, FolderFiles::GiveFinalName(destinationFolder, workName, workFolder.name(), base));
    } catch (...) {
        // Any failure, including one in GiveFinalName, removes the work folder before the
        // exception is rethrown.
        FolderFiles::RemoveFolder(work);
        throw;
    }
    // Runs outside the try block, after the copy holds its final name, so a failure to note the
    // moment does not remove the finished copy.
    site->NoteBackup(now, made);
    return made;
}

BackupContents ListBackup(const QString &backupFolder)
{
    const QStringList files = pathsOf(readManifest(backupFolder));
    return {files, FolderFiles::SizeOf(backupFolder, files)};
}

BackupContents VerifyBackup(const QString &backupFolder, const BackupProgress &progress)
{
    // The total comes from ListBackup's sizes, so the manifest is read twice: once here for the
    // total and once by verifyWith.
    Meter meter(progress, ListBackup(backupFolder).bytes);
    return verifyWith(backupFolder, meter);
}

void RestoreBackup(const QString &backupFolder, const QString &programFolder)
{
    RestoreBackup(backupFolder, programFolder, BackupProgress());
}

QString RestoreBackup(const QString &backupFolder, const QString &programFolder, const BackupProgress &progress,
                      const QString &announcedAside)
{
    // Read before the program folder is touched, so a missing or unreadable manifest fails the
    // restore at once.
    const QList<ManifestEntry> entries = readManifest(backupFolder);
    const QStringList files = pathsOf(entries);
    // Copied into the program folder (checked on the way), then read back.
    Meter meter(progress, 2 * FolderFiles::SizeOf(backupFolder, files));
    const QDateTime now = CurrentDateTime();
    // An empty announcedAside means the user was shown no name, so one is made from this moment.
    const QString replacedName =
        announcedAside.isEmpty() ? latin(Backup::AsidePrefix) + FolderStamp(now) : announcedAside;
    // The copy's files are handed over checked on the way; a damaged copy
    // fails the restore before anything changed.
    const IncomingData copied = [&](const DataFileVisitor &put) {
        for (const ManifestEntry &entry : entries) {
            if (!IsDataFileName(entry.path))
                throw DamagedBackup(DamagedBackup::Fault::NotDataFile, entry.path);
            // The file's time is read from the copy before its content is checked, and is handed
            // to the data source with the file.
            put(entry.path, StampOf(Joined(backupFolder, entry.path)).modified,
                [&](const DataBlocks &take) { checkEntry(backupFolder, entry, meter, take); });
        }
        // Runs last, inside the same call that Replace drives, so a copy holding an unlisted file
        // still makes Replace fail.
        refuseUnlisted(backupFolder, entries);
    };
    // Replace's byte callback feeds the same meter, filling the second half of the doubled total.
    return siteOf(programFolder)->Replace(copied, now, replacedName, [&](qint64 bytes) { meter.add(bytes); });
}

std::optional<QString> FinishInterruptedRestore(const QString &programFolder)
{
    const std::optional<InterruptedRestore> restore = siteOf(programFolder)->FinishInterruptedRestore();
    // Nothing is said when the site found no interrupted restore to finish.
    if (!restore)
        return std::nullopt;
    if (restore->completed) {
        QString text = QStringLiteral("Un ripristino di una copia di sicurezza è stato interrotto mentre terminava "
                                      "(il programma è stato chiuso o il computer spento) ed è stato completato.");
        // The folder holding the replaced data is named only when the site reports one.
        if (!restore->replacedFolder.isEmpty())
            text += QStringLiteral("\nI dati sostituiti sono nella cartella %1 della cartella del programma.")
                        .arg(restore->replacedFolder);
        return text;
    }
    QString text = QStringLiteral("Attenzione: un ripristino di una copia di sicurezza è stato interrotto (il "
                                  "programma è stato chiuso o il computer spento). I dati del programma sono stati "
                                  "riportati com'erano prima del ripristino: ripetere il ripristino.");
    // The kept files are listed one per line after the name of the folder holding the older
    // versions.
    if (!restore->kept.isEmpty())
        text += QStringLiteral("\n\nQuesti file, scritti dopo l'interruzione, sono rimasti al loro posto; quelli "
                               "di prima del ripristino sono nella cartella %1 della cartella del programma:\n")
                    .arg(restore->replacedFolder)
            + restore->kept.join(QLatin1Char('\n'));
    return text;
}

std::optional<QDateTime> LastBackupTime(const QString &programFolder)
{
    return siteOf(programFolder)->LastBackup();
}

QString BackupReminderText(const std::optional<QDateTime> &last, const QDate &today)
{
    if (!last)
        return QStringLiteral("Nessuna copia di sicurezza.");
    // Counted between calendar dates, so the time of day plays no part. A backup made yesterday
    // evening is 1 day old this morning.
    const qint64 days = last->date().daysTo(today);
    // A date after today (a clock set wrong, then put right) would silence
    // the reminder for as long: it is told instead.
    if (days < 0)
        return QStringLiteral("Ultima copia di sicurezza: %1, una data successiva a oggi: controllare la data del "
                              "computer e fare una nuova copia.")
            .arg(DateText(last->date()));
    // Up to 7 days there is nothing to remind. For example, 8 days gives "..., 8 giorni fa.".
    if (days <= 7)
        return {};
    return QStringLiteral("Ultima copia di sicurezza: %1, %2 giorni fa.").arg(DateText(last->date())).arg(days);
}

QString BackupSizeText(qint64 bytes)
{
    // Below 1024 the exact count is shown. Otherwise the size is divided by 1024 until it falls
    // below 1024 or reaches TB: 1536 bytes give "1,5 KB", and 5 × 1024⁵ bytes give "5120,0 TB".
    if (bytes < 1024)
        return QStringLiteral("%1 byte").arg(bytes);
    const char *const units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024;
    int unit = 0;
    for (; value >= 1024 && unit < 3; ++unit)
        value /= 1024;
    // One decimal, with a comma in place of the point as the user's texts write numbers.
    return QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char(' ')
        + latin(units[unit]);
}

QString BackupDoneText(const BackupContents &contents)
{
    return QStringLiteral("Copia completata: %1 file, %2.")
        .arg(contents.files.size())
        .arg(BackupSizeText(contents.bytes));
}

QString RestoreAsideName(const QString &programFolder, const QDateTime &when)
{
    // The name the restore takes: the first free one, as it makes it.
    return siteOf(programFolder)->FreeReplacedName(latin(Backup::AsidePrefix) + FolderStamp(when));
}

QString DataFileWords(const QString &name)
{
    // Tested in this order: the tail mark, cut at its last occurrence, then the history ending,
    // then a year archive, then the known names. Each recursion describes what remains, so the
    // history of an archive reads "storico delle modifiche di: registro ...".
    if (name.contains(TailMark))
        return QStringLiteral("parte finale incompleta di: ") + DataFileWords(name.left(name.lastIndexOf(TailMark)));
    if (name.endsWith(HistoryEnding) && name.size() > HistoryEnding.size())
        return QStringLiteral("storico delle modifiche di: ") + DataFileWords(name.chopped(HistoryEnding.size()));
    // A year archive is told by the first four characters of its name.
    if (FolderCatalogue::YearOfFileName(name) > 0)
        return QStringLiteral("registro ingressi e uscite veicoli %1").arg(name.left(4));
    const std::pair<const char *, const char *> words[] = {
        {FolderCatalogue::FleetFile, "parco automezzi"},
        {FolderCatalogue::DeadlinesFile, "scadenze degli automezzi"},
        {FolderCatalogue::FlaggedPlatesFile, "targhe segnalate"},
        {FolderCatalogue::SettingsFile, "impostazioni"},
        {FolderCatalogue::PasswordStoreFile, "password di accesso"},
    };
    for (const auto &[file, said] : words) {
        if (name == latin(file))
            return QString::fromUtf8(said);
    }
    // A name not recognised is shown as it is.
    return name;
}

std::optional<QDateTime> BackupMadeAt(const QString &backupFolder)
{
    // The copy's folder is named after its moment; a copy moved or renamed
    // still has its manifest, written last.
    static const QRegularExpression named(QStringLiteral("^") + QRegularExpression::escape(latin(Backup::CopyPrefix))
                                          + QStringLiteral("(\\d{4}-\\d{2}-\\d{2}_\\d{4})(_\\d+)?$"));
    const QRegularExpressionMatch match = named.match(FolderFiles::NameOf(backupFolder));
    if (match.hasMatch()) {
        // A name that matches the pattern but is no real moment, such as month 13, falls back to
        // the manifest's time.
        const QDateTime when = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd_HHmm"));
        if (when.isValid())
            return when;
    }
    return FolderFiles::LastModified(Joined(backupFolder, latin(Backup::ManifestName)));
}

QString RestoreQuestionText(const QStringList &replaced, const BackupContents &copy, const QString &asideName,
                            const std::optional<QDateTime> &made)
{
    // One line per file at the top of the folder; the documents, which may
    // be thousands, on one line.
    constexpr int MaxLines = 25;
    QStringList lines;
    int documents = 0;
    for (const QString &file : replaced) {
        // Every path under the documents folder counts as one document, at any depth.
        if (file.startsWith(DocumentsFolderName() + QLatin1Char('/')))
            ++documents;
        else
            lines << DataFileWords(file);
    }
    if (documents > 0)
        lines << QStringLiteral("documenti allegati ai veicoli (%1)")
                     .arg(CountText(documents, QStringLiteral("documento"), QStringLiteral("documenti")));
    // For example, 30 lines keep the first 24, followed by "... e altri 6 file", since 30 - (25 -
    // 1) = 6.
    if (lines.size() > MaxLines) {
        const qsizetype more = lines.size() - (MaxLines - 1);
        lines = lines.mid(0, MaxLines - 1);
        lines << QStringLiteral("... e altri %1 file").arg(more);
    }
    const QString of =
        made ? QStringLiteral(" del %1 alle %2").arg(DateText(made->date()), TimeText(made->time())) : QString();
    QString text = QStringLiteral("Ripristinare la copia di sicurezza%1 (%2 file, %3)?\n\n")
                       .arg(of)
                       .arg(copy.files.size())
                       .arg(BackupSizeText(copy.bytes));
    // With nothing to replace, no aside folder is named.
    if (lines.isEmpty())
        text += QStringLiteral("Nella cartella del programma non ci sono dati da sostituire.");
    else
        text += QStringLiteral("Saranno sostituiti i dati attuali:\n") + lines.join(QLatin1Char('\n'))
            + QStringLiteral("\n\nI file attuali saranno spostati nella cartella %1 della cartella del programma.")
                  .arg(asideName);
    return text + QStringLiteral("\n\nPrima di continuare, chiudere il programma nelle altre postazioni di lavoro.");
}
