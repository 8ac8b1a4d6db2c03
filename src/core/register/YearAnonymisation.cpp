#include "core/register/YearAnonymisation.h"

#include "core/register/VisitRecord.h"
#include "core/register/YearArchive.h"
#include "core/settings/Settings.h"
#include "core/files/Environment.h"
#include "core/store/DataSource.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {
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

// The year's archive in the data source.
std::unique_ptr<CardStore> archiveAt(const QString &archivePath)
{
    return CurrentDataSource().Archive(archivePath, VisitRecord::Layout());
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

// The year still holds a personal value somewhere: in a card, in the
// archive's loose tail or a kept one, or in its history (a line that does
// not read as an entry counts, as the anonymisation drops it).
bool holdsPersonalData(const CardStore &archive)
{
    bool found = false;
    if (archive.Exists()) {
        archive.Scan([&](int, const char *record) {
            found = holdsPersonalBytes(QByteArrayView(record, VisitRecord::Size));
            return !found;
        });
        if (found)
            return true;
    }
    archive.WalkLoose(LargestTail, [&](const std::optional<QByteArray> &bytes) {
        found = !bytes || holdsPersonalBytes(*bytes);
        return !found;
    });
    if (found)
        return true;
    const QStringList personal = personalLabels();
    archive.WalkHistory([&](int, const HistoryEntry &entry, bool) {
        found = found || entry.kind.isEmpty()
            || std::any_of(entry.changes.begin(), entry.changes.end(), [&](const HistoryChange &change) {
                    return personal.contains(change.label) && !(change.before.isEmpty() && change.after.isEmpty());
                });
    });
    return found;
}

// The personal fields of a card blanked, the rest of its bytes as they were.
void blankCard(char *record)
{
    for (const char *name : PersonalFields) {
        const FieldSpec<VisitRecord> &field = FieldNamed(VisitFields, name);
        StoreAnsiField(record + field.offset, field.capacity, QString());
    }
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
    const std::unique_ptr<CardStore> archive = archiveAt(archivePath);
    const std::optional<HistoryEntry> entry = archive->FirstHistoryEntry();
    if (!entry || entry->kind != QLatin1String(CardHistory::Anonymised))
        return false;
    // The first entry says what was done once; what the year holds now
    // (cards written since by another copy of the program, an anonymisation
    // cut short) says whether it still is.
    if (holdsPersonalData(*archive))
        return false;
    if (when)
        *when = entry->when.date();
    return true;
}

QList<YearAnonymisation::Year> YearAnonymisation::YearsIn(const QString &folder, const QDate &today, int months)
{
    QList<Year> years;
    for (const StoredYear &stored : CurrentDataSource().Years(folder, VisitRecord::Layout())) {
        Year year;
        year.year = stored.year;
        year.path = stored.name;
        year.cards = stored.cards;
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
    if (const int year = YearArchive::YearOf(archivePath)) {
        const QString refusal = YearAnonymisation::RefusalFor(year, CurrentDateTime().date(),
                                                              Settings::Value(Settings::PersonalDataMonths));
        if (!refusal.isEmpty())
            throw IoError(refusal);
    }
    const QStringList personal = personalLabels();
    WholeReplacement blanked;
    blanked.card = [](int, char *record) { blankCard(record); };
    // A loose tail, the archive's or a kept one, is no card but may hold
    // personal data: it keeps its length and loses its content.
    blanked.loose = [](QByteArray &bytes) { bytes.fill('\0'); };
    // The history starts a new chain that begins with the anonymisation
    // itself and keeps every entry with its personal values blanked.
    blanked.opening = [](int cards, const QString &lastHash) {
        return CardHistory::EntryNow(
            0, QString::fromLatin1(CardHistory::Anonymised),
            {{QStringLiteral("Schede anonimizzate"), QString(), QString::number(cards)},
             {QStringLiteral("Ultima impronta dello storico precedente"), QString(), lastHash}});
    };
    blanked.entry = [&personal](HistoryEntry &entry) {
        if (entry.kind.isEmpty())
            return false; // not an entry: nothing of it can be kept safely
        for (HistoryChange &change : entry.changes) {
            if (personal.contains(change.label)) {
                change.before.clear();
                change.after.clear();
            }
        }
        return true;
    };
    blanked.progress = progress;
    return archiveAt(archivePath)->ReplaceWhole(blanked);
}

QStringList YearAnonymisation::FinishInterrupted(const QString &folder)
{
    QStringList told;
    const QList<InterruptedReplacement> finished = CurrentDataSource().FinishInterruptedReplacements(
        folder, [](const QString &name) { return YearArchive::YearOf(name) != 0; });
    for (const InterruptedReplacement &done : finished) {
        const int year = YearArchive::YearOf(done.name);
        if (done.completed) {
            told << QStringLiteral("L'anonimizzazione dell'anno %1 è stata interrotta mentre terminava (il "
                                   "programma è stato chiuso o il computer spento) ed è stata completata.")
                        .arg(year);
            continue;
        }
        QString text = QStringLiteral("Attenzione: l'anonimizzazione dell'anno %1 è stata interrotta (il programma "
                                      "è stato chiuso o il computer spento). L'anno è rimasto com'era, con i "
                                      "dati personali: ripetere l'anonimizzazione da \"Dati personali\".")
                           .arg(year);
        if (!done.keptInPlace.isEmpty())
            text += QStringLiteral("\n\nQuesti file, scritti dopo l'interruzione, sono rimasti al loro posto "
                                   "(quelli di prima hanno il nome che termina con %1):\n")
                        .arg(done.displacedEnding)
                + done.keptInPlace.join(QLatin1Char('\n'));
        told << text;
    }
    return told;
}
