/*
 * Reads and writes the history kept with a card archive, through the current data source. A walk
 * visits each entry with a flag saying whether it chains. The first entry that does not chain is
 * where the history counts as altered. Lines and AlteredText turn entries into list texts, and the
 * write functions pick a card layout by record size.
 */
#include "core/history/CardHistory.h"

#include "core/fleet/VehicleRecord.h"
#include "core/register/VisitRecord.h"
#include "core/files/FolderCatalogue.h"
#include "core/files/IoError.h"
#include "core/store/DataSource.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {
// The layout of the cards of recordSize bytes, whose labels the entries
// use: a card of the register or of the fleet; records of any other size
// are entered without their fields.
const CardLayout &layoutOfSize(int recordSize)
{
    // Register and fleet cards get their full layouts. Any other size gets a layout with only
    // recordSize set, created once per size and kept from then on.
    switch (recordSize) {
    case VisitRecord::Size: return VisitLayout();
    case VehicleRecord::Size: return VehicleLayout();
    default: break;
    }
    // The mutex guards the shared map. The returned reference stays valid because std::map does
    // not move its elements when others are inserted.
    static std::mutex guard;
    static std::map<int, CardLayout> others;
    const std::lock_guard<std::mutex> lock(guard);
    CardLayout &layout = others[recordSize];
    layout.recordSize = recordSize;
    return layout;
}
// The archive archivePath from the data source, for its history alone:
// reading and chaining entries needs no knowledge of the kind of card.
std::unique_ptr<CardStore> historyOf(const QString &archivePath)
{
    static const CardLayout anyKind;
    return CurrentDataSource().Archive(archivePath, anyKind);
}
void walkHistory(const QString &archivePath, const CardHistory::EntryVisitor &visit)
{
    historyOf(archivePath)->WalkHistory(visit);
}
} // namespace

CardHistory::CardEntries CardHistory::EntriesOfCard(const QString &archivePath, int cardNumber)
{
    CardEntries result;
    walkHistory(archivePath, [&](int line, const HistoryEntry &entry, bool chains) {
        // Only the first entry that does not chain is recorded; later ones leave firstAltered as
        // it is.
        if (!chains && result.firstAltered == 0)
            result.firstAltered = line;
        // Entries with no kind are skipped, and entries with card number 0 are kept for every
        // card.
        if (!entry.kind.isEmpty() && (entry.cardNumber == cardNumber || entry.cardNumber == 0))
            result.entries.append(entry);
    });
    std::reverse(result.entries.begin(), result.entries.end());
    return result;
}

QList<ListLine> CardHistory::Lines(const QList<HistoryEntry> &entries, int cardNumber)
{
    QList<ListLine> lines;
    for (const HistoryEntry &entry : entries) {
        lines.append({QStringLiteral("%1  %2  %3  %4")
                          .arg(entry.when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), entry.workstation,
                               entry.user, entry.kind),
                      cardNumber});
        for (const HistoryChange &change : entry.changes) {
            // Without a before value, only the new value is shown. A ChangedCard entry always
            // shows "da … a …", even when changing from an empty value.
            const QString text = change.before.isEmpty() && entry.kind != QLatin1String(ChangedCard)
                ? QStringLiteral("    %1: \"%2\"").arg(change.label, change.after)
                : QStringLiteral("    %1: da \"%2\" a \"%3\"").arg(change.label, change.before, change.after);
            lines.append({text, cardNumber});
        }
    }
    return lines;
}

QString CardHistory::AlteredText(int firstAltered)
{
    // Values 0 and 1 name a single entry. Otherwise the break lies between two entries, so 5 gives
    // "tra la voce 4 e la voce 5".
    if (firstAltered <= 1)
        return QStringLiteral("Lo storico di questo archivio è stato alterato a partire dalla voce %1.")
            .arg(firstAltered);
    return QStringLiteral("Lo storico di questo archivio è stato alterato tra la voce %1 e la voce %2.")
        .arg(firstAltered - 1)
        .arg(firstAltered);
}

void CardHistory::Walk(const QString &archivePath, const EntryVisitor &visit)
{
    walkHistory(archivePath, visit);
}

QString CardHistory::LastHash(const QString &archivePath)
{
    return historyOf(archivePath)->LastHistoryHash();
}

void CardHistory::Append(const QString &archivePath, HistoryEntry &entry)
{
    historyOf(archivePath)->AppendHistory(entry);
}

QString HistoryPath(const QString &archivePath)
{
    return FolderCatalogue::HistoryPathOf(archivePath);
}

int FirstAlteredHistoryEntry(const QString &archivePath)
{
    int first = 0;
    walkHistory(archivePath, [&first](int line, const HistoryEntry &, bool chains) {
        if (!chains && first == 0)
            first = line;
    });
    return first;
}

int WriteCardWithHistory(const QString &archivePath, int recordSize, int cardNumber, const QByteArray &record)
{
    // A record of the wrong size is refused before the archive is opened, with an IoError naming
    // both the size and the archive.
    if (record.size() != recordSize)
        throw IoError(QStringLiteral("record of %1 bytes for %2").arg(record.size()).arg(archivePath));
    const std::unique_ptr<CardStore> archive = CurrentDataSource().Archive(archivePath, layoutOfSize(recordSize));
    // Card number 0 appends a new card and returns the number the archive gives it. Any other
    // number rewrites that card and returns it unchanged.
    if (cardNumber == 0)
        return archive->Append(record);
    archive->Rewrite(cardNumber, record);
    return cardNumber;
}

bool RewriteCardWithHistoryIfUnchanged(const QString &archivePath, int cardNumber,
                                       const std::function<bool(const QByteArray &)> &stillAsLoaded,
                                       const QByteArray &record, QByteArray *current)
{
    // The layout is chosen by the record's own size, and the result is the store's own.
    return CurrentDataSource()
        .Archive(archivePath, layoutOfSize(int(record.size())))
        ->RewriteIfUnchanged(cardNumber, stillAsLoaded, record, current);
}
