#include "core/register/YearAnonymisation.h"

#include "core/store/folder/HistoryFile.h"
#include "core/register/VisitRecord.h"
#include "core/register/YearArchive.h"
#include "core/settings/Settings.h"
#include "core/files/ChangeJournal.h"
#include "core/files/FolderCatalogue.h"
#include "core/files/Environment.h"
#include "core/files/FileWrites.h"
#include "core/files/RecordFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
constexpr int BlockRecords = 256;

// The fields that name or reach a person.
constexpr std::array<const char *, 6> PersonalFields = {"Targa", "Conduttore", "Persone", "TelCel", "Tessere", "Note"};

bool isPersonal(int offset)
{
    return std::any_of(PersonalFields.begin(), PersonalFields.end(),
                       [offset](const char *name) { return FieldNamed(VisitFields, name).offset == offset; });
}

// A byte of a card (at offset) that belongs to a personal field: its length
// or its text.
bool isPersonalByte(int offset)
{
    return std::any_of(PersonalFields.begin(), PersonalFields.end(), [offset](const char *name) {
        const FieldSpec<VisitRecord> &field = FieldNamed(VisitFields, name);
        return offset >= field.offset && offset <= field.offset + field.capacity;
    });
}

// The labels the history gives the personal fields.
QStringList personalLabels()
{
    QStringList labels;
    for (const auto &field : VisitFields) {
        if (isPersonal(field.offset))
            labels << QString::fromUtf8(field.label);
    }
    return labels;
}

// The year an archive's name gives ("2019.vis"), or 0.
int yearOf(const QString &archivePath)
{
    return FolderCatalogue::YearOfFileName(QFileInfo(archivePath).fileName());
}

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// A file written whole beside the one it will replace; removed unless kept.
class NewFile
{
public:
    explicit NewFile(const QString &path)
        : m_file(path)
    {
        QFile::remove(path); // what a failed attempt may have left
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw IoError(QStringLiteral("cannot create %1: %2").arg(path, m_file.errorString()));
    }
    ~NewFile()
    {
        if (!m_kept) {
            m_file.close();
            m_file.remove();
        }
    }
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    void write(const QByteArray &bytes)
    {
        if (!FileWrites::Write(m_file, bytes))
            FileWrites::ThrowWriteFailure(QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
    }
    // Flushed and made to reach the disk: a power cut after the old file
    // gave way leaves this one whole.
    void finish()
    {
        if (!FileWrites::Flush(m_file))
            FileWrites::ThrowWriteFailure(QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
#ifdef Q_OS_UNIX
        if (::fsync(m_file.handle()) != 0)
            throw IoError(QStringLiteral("cannot write %1 to its disk").arg(m_file.fileName()));
#endif
        m_file.close();
    }
    QString path() const { return m_file.fileName(); }
    void keep() { m_kept = true; }

private:
    QFile m_file;
    bool m_kept = false;
};

void rename(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(fsPath(from), fsPath(to), error);
    if (error)
        throw IoError(QStringLiteral("cannot put %1 in place of %2: %3")
                          .arg(from, to, QString::fromLocal8Bit(error.message().c_str())));
}

// The year's history with the personal values blanked, as a new chain that
// begins with the anonymisation itself.
void writeAnonymisedHistory(const QString &archivePath, int cards, NewFile &out)
{
    const QStringList personal = personalLabels();
    HistoryEntry first = CardHistory::EntryNow(0, QString::fromLatin1(CardHistory::Anonymised),
                                               {{QStringLiteral("Schede anonimizzate"), QString(), QString::number(cards)},
                                                {QStringLiteral("Ultima impronta dello storico precedente"), QString(),
                                                 CardHistory::LastHash(archivePath)}});
    out.write(CardHistory::ChainedLine(first, CardHistory::ChainStart()));
    QString previous = first.hash;
    CardHistory::Walk(archivePath, [&](int, const HistoryEntry &entry, bool) {
        if (entry.kind.isEmpty())
            return; // not an entry: nothing of it can be kept safely
        HistoryEntry blanked = entry;
        for (HistoryChange &change : blanked.changes) {
            if (personal.contains(change.label)) {
                change.before.clear();
                change.after.clear();
            }
        }
        out.write(CardHistory::ChainedLine(blanked, previous));
        previous = blanked.hash;
    });
    out.finish();
}

const QString NewEnding = QStringLiteral(".anonimizzazione");
const QString OldEnding = QStringLiteral(".prima");
const QString JournalEnding = QStringLiteral(".anonimizzazione.diario");

// The loose tails kept beside the archive ("2019.vis.coda_<moment>"), by name.
QStringList keptTails(const QString &archivePath)
{
    const QFileInfo archive(archivePath);
    QStringList tails;
    for (const QString &name : archive.dir().entryList(QDir::Files)) {
        if (FolderCatalogue::IsTailOf(name, archive.fileName()) && !name.endsWith(NewEnding) && !name.endsWith(OldEnding))
            tails << name;
    }
    return tails;
}

// True when bytes, laid from the start of a card (a loose tail), hold any
// byte of a personal field.
bool holdsPersonalBytes(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != 0 && isPersonalByte(int(i % VisitRecord::Size)))
            return true;
    }
    return false;
}

// A tail as large as no save leaves is not read whole: taken as personal.
constexpr qint64 LargestTail = qint64(64) * VisitRecord::Size;

bool tailHoldsPersonalData(const QString &path, qint64 from = 0)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() - from > LargestTail || !file.seek(from))
        return QFileInfo::exists(path);
    return holdsPersonalBytes(file.readAll());
}

// The year still holds a personal value somewhere: in a card, in the
// archive's loose tail or a kept one, or in its history (a line that does
// not read as an entry counts, as the anonymisation drops it).
bool holdsPersonalData(const QString &archivePath)
{
    bool found = false;
    if (QFileInfo::exists(archivePath)) {
        const int cards = ScanArchive(archivePath, VisitRecord::Size, [&](int, const char *record) {
            found = holdsPersonalBytes(QByteArrayView(record, VisitRecord::Size));
            return !found;
        });
        if (found || tailHoldsPersonalData(archivePath, qint64(cards) * VisitRecord::Size))
            return true;
    }
    const QString folder = QFileInfo(archivePath).absolutePath();
    for (const QString &tail : keptTails(archivePath)) {
        if (tailHoldsPersonalData(QDir(folder).filePath(tail)))
            return true;
    }
    const QStringList personal = personalLabels();
    CardHistory::Walk(archivePath, [&](int, const HistoryEntry &entry, bool) {
        found = found || entry.kind.isEmpty()
            || std::any_of(entry.changes.begin(), entry.changes.end(), [&](const HistoryChange &change) {
                   return personal.contains(change.label) && !(change.before.isEmpty() && change.after.isEmpty());
               });
    });
    return found;
}

QString journalPath(const QString &archivePath)
{
    return archivePath + JournalEnding;
}

// An anonymisation cut short before the archive took its new file's place
// is undone: the history and the kept tails go back, the new files go.
// Returns the files put there since that were kept in place.
QStringList undoAnonymisation(ChangeJournal &journal, const QString &archivePath)
{
    const QStringList kept = journal.undoMoves();
    const QFileInfo archive(archivePath);
    for (const QString &name : archive.dir().entryList({archive.fileName() + QLatin1Char('*') + NewEnding}, QDir::Files))
        QFile::remove(archive.dir().filePath(name));
    journal.close();
    return kept;
}

// An anonymisation whose archive took its new file's place is complete
// once the old history and tails kept aside meanwhile are gone.
void completeAnonymisation(ChangeJournal &journal, const QString &archivePath)
{
    const QFileInfo archive(archivePath);
    for (const QString &name : archive.dir().entryList({archive.fileName() + QLatin1Char('*') + OldEnding}, QDir::Files))
        QFile::remove(archive.dir().filePath(name));
    journal.close();
}

// True when the journal's archive took its new file's place.
bool archiveReplaced(const ChangeJournal &journal, const QString &archivePath)
{
    return journal.has(QStringLiteral("sostituisce")) && !QFileInfo::exists(archivePath + NewEnding);
}

// The anonymisation proper, under the archive's lock, each rename written
// first into the journal; returns the number of cards.
int anonymiseLocked(RecordFile &archive, const QString &archivePath, const ScanProgress &progress,
                    ChangeJournal &journal)
{
    const int cards = archive.count();
    NewFile newArchive(archivePath + NewEnding);
    QByteArray block;
    for (int first = 0; first < cards; first += BlockRecords) {
        const int records = std::min(BlockRecords, cards - first);
        archive.readBlock(first, records, block);
        for (int i = 0; i < records; ++i) {
            char *record = block.data() + qsizetype(i) * VisitRecord::Size;
            for (const char *name : PersonalFields) {
                const FieldSpec<VisitRecord> &field = FieldNamed(VisitFields, name);
                StoreAnsiField(record + field.offset, field.capacity, QString());
            }
        }
        newArchive.write(block);
        if (progress)
            progress(first + records, cards);
    }
    // A loose tail after the last whole card is no card, but may hold
    // personal data: it keeps its length and loses its content.
    const qint64 tail = QFileInfo(archivePath).size() - qint64(cards) * VisitRecord::Size;
    if (tail > 0)
        newArchive.write(QByteArray(tail, '\0'));
    newArchive.finish();

    // The kept tails may hold personal data too: each keeps its length
    // and loses its content.
    const QFileInfo archiveInfo(archivePath);
    const QStringList tails = keptTails(archivePath);
    std::vector<std::unique_ptr<NewFile>> newTails;
    for (const QString &kept : tails) {
        newTails.push_back(std::make_unique<NewFile>(archiveInfo.dir().filePath(kept) + NewEnding));
        newTails.back()->write(QByteArray(QFileInfo(archiveInfo.dir().filePath(kept)).size(), '\0'));
        newTails.back()->finish();
    }

    NewFile newHistory(HistoryPath(archivePath) + NewEnding);
    writeAnonymisedHistory(archivePath, cards, newHistory);

    // All complete: the history and the tails go in place first, the
    // old ones kept aside until the archive has followed them.
    const QString history = QFileInfo(HistoryPath(archivePath)).fileName();
    const auto putInPlace = [&](const QString &name, NewFile &made) {
        if (QFileInfo::exists(archiveInfo.dir().filePath(name))) {
            QFile::remove(archiveInfo.dir().filePath(name + OldEnding));
            journal.move(name, name + OldEnding);
        }
        journal.move(name + NewEnding, name);
        made.keep();
    };
    putInPlace(history, newHistory);
    for (qsizetype i = 0; i < tails.size(); ++i)
        putInPlace(tails[i], *newTails[size_t(i)]);
    journal.note({QStringLiteral("sostituisce"), archiveInfo.fileName() + NewEnding, archiveInfo.fileName()});
    rename(newArchive.path(), archivePath);
    newArchive.keep();
    completeAnonymisation(journal, archivePath);
    return cards;
}
} // namespace

QString YearAnonymisation::RefusalFor(int year, const QDate &today, int months)
{
    if (year >= today.year())
        return QStringLiteral("L'anno %1 non è ancora concluso.").arg(year);
    const QDate keptUntil = QDate(year, 12, 31).addMonths(months);
    if (months > 0 && today <= keptUntil)
        return QStringLiteral("I dati personali dell'anno %1 vanno conservati fino al %2.")
            .arg(year)
            .arg(keptUntil.toString(QStringLiteral("dd/MM/yyyy")));
    return QString();
}

bool YearAnonymisation::IsAnonymised(const QString &archivePath, QDate *when)
{
    QFile file(HistoryPath(archivePath));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray line = file.readLine(1 << 16);
    if (line.endsWith('\n'))
        line.chop(1);
    HistoryEntry entry;
    if (!CardHistory::ParseLine(line, entry) || entry.kind != QLatin1String(CardHistory::Anonymised))
        return false;
    file.close();
    // The first entry says what was done once; what the year holds now
    // (cards written since by another copy of the program, an anonymisation
    // cut short) says whether it still is.
    if (holdsPersonalData(archivePath))
        return false;
    if (when)
        *when = entry.when.date();
    return true;
}

QList<YearAnonymisation::Year> YearAnonymisation::YearsIn(const QString &folder, const QDate &today, int months)
{
    QList<Year> years;
    const QFileInfoList files = QDir(folder).entryInfoList({QLatin1Char('*') + QLatin1String(FolderCatalogue::YearExtension)}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        Year year;
        year.year = yearOf(file.fileName());
        if (year.year == 0)
            continue;
        year.path = file.absoluteFilePath();
        year.cards = int(file.size() / VisitRecord::Size);
        year.anonymised = IsAnonymised(year.path, &year.anonymisedOn);
        year.refusal = RefusalFor(year.year, today, months);
        years.append(year);
    }
    return years;
}

int AnonymiseYear(const QString &archivePath)
{
    return AnonymiseYear(archivePath, {});
}

int AnonymiseYear(const QString &archivePath, const ScanProgress &progress)
{
    if (const int year = yearOf(archivePath)) {
        const QString refusal = YearAnonymisation::RefusalFor(year, CurrentDateTime().date(),
                                                              Settings::Value(Settings::PersonalDataMonths));
        if (!refusal.isEmpty())
            throw IoError(refusal);
    }
    if (!QFileInfo::exists(archivePath))
        throw IoError(QStringLiteral("no archive %1").arg(archivePath));
    QString reason;
    if (!FileWrites::MayReplace(archivePath, &reason) || !FileWrites::MayReplace(HistoryPath(archivePath), &reason))
        throw IoError(reason);

    RecordFile archive(archivePath, VisitRecord::Size);
    int cards = 0;
    archive.withLock([&] {
        // Each step is written first into a journal beside the archive, so
        // that an anonymisation cut short is finished or undone at the next
        // start.
        ChangeJournal journal(journalPath(archivePath),
                              {QStringLiteral("anonimizzazione"), QFileInfo(archivePath).fileName()});
        try {
            cards = anonymiseLocked(archive, archivePath, progress, journal);
        } catch (...) {
            try {
                if (archiveReplaced(journal, archivePath))
                    completeAnonymisation(journal, archivePath);
                else
                    undoAnonymisation(journal, archivePath);
            } catch (const IoError &) {
                // Left to the next start, which finds the journal.
            }
            throw;
        }
    });
    archive.close();
    return cards;
}

QStringList YearAnonymisation::FinishInterrupted(const QString &folder)
{
    QStringList told;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QLatin1Char('*') + JournalEnding}, QDir::Files | QDir::Hidden)) {
        const QString archivePath = dir.filePath(name.chopped(JournalEnding.size()));
        const int year = yearOf(archivePath);
        if (year == 0)
            continue;
        const std::unique_ptr<ChangeJournal> journal = ChangeJournal::TakeOver(journalPath(archivePath));
        if (!journal)
            continue;
        const auto finish = [&] {
            if (archiveReplaced(*journal, archivePath)) {
                completeAnonymisation(*journal, archivePath);
                told << QStringLiteral("L'anonimizzazione dell'anno %1 è stata interrotta mentre terminava (il "
                                       "programma è stato chiuso o il computer spento) ed è stata completata.")
                            .arg(year);
                return;
            }
            const QStringList kept = undoAnonymisation(*journal, archivePath);
            QString text = QStringLiteral("Attenzione: l'anonimizzazione dell'anno %1 è stata interrotta (il programma "
                                          "è stato chiuso o il computer spento). L'anno è rimasto com'era, con i "
                                          "dati personali: ripetere l'anonimizzazione da \"Dati personali\".")
                               .arg(year);
            if (!kept.isEmpty())
                text += QStringLiteral("\n\nQuesti file, scritti dopo l'interruzione, sono rimasti al loro posto "
                                       "(quelli di prima hanno il nome che termina con %1):\n")
                            .arg(OldEnding)
                    + kept.join(QLatin1Char('\n'));
            told << text;
        };
        // Under the archive's lock, as the anonymisation was.
        if (QFileInfo::exists(archivePath))
            RecordFile(archivePath, VisitRecord::Size).withLock(finish);
        else
            finish();
    }
    return told;
}
