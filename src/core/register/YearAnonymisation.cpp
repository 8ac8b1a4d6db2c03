#include "core/register/YearAnonymisation.h"

#include "core/store/folder/HistoryFile.h"
#include "core/register/VisitRecord.h"
#include "core/register/YearArchive.h"
#include "core/settings/Settings.h"
#include "core/files/Environment.h"
#include "core/files/FileWrites.h"
#include "core/files/RecordFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {
constexpr int BlockRecords = 256;

// The fields that name or reach a person.
constexpr std::array<const char *, 6> PersonalFields = {"Targa", "Conduttore", "Persone", "TelCel", "Tessere", "Note"};

bool isPersonal(int offset)
{
    return std::any_of(PersonalFields.begin(), PersonalFields.end(),
                       [offset](const char *name) { return FieldNamed(VisitFields, name).offset == offset; });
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
    void finish()
    {
        if (!FileWrites::Flush(m_file))
            FileWrites::ThrowWriteFailure(QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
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
        cards = archive.count();
        NewFile newArchive(archivePath + QStringLiteral(".anonimizzazione"));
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

        NewFile newHistory(HistoryPath(archivePath) + QStringLiteral(".anonimizzazione"));
        writeAnonymisedHistory(archivePath, cards, newHistory);

        // Both complete: the history goes in place first, the old one kept
        // aside until the archive has followed it.
        const QString history = HistoryPath(archivePath);
        const QString oldHistory = history + QStringLiteral(".prima");
        const bool hadHistory = QFileInfo::exists(history);
        if (hadHistory) {
            QFile::remove(oldHistory);
            rename(history, oldHistory);
        }
        try {
            rename(newHistory.path(), history);
            newHistory.keep();
            try {
                rename(newArchive.path(), archivePath);
                newArchive.keep();
            } catch (...) {
                QFile::remove(history);
                newHistory.keep();
                throw;
            }
        } catch (...) {
            if (hadHistory)
                rename(oldHistory, history);
            throw;
        }
        if (hadHistory)
            QFile::remove(oldHistory);
    });
    archive.close();
    return cards;
}
