#pragma once
// What is shown of the change history of an archive: the entries of a card,
// the lines of the history window, the check that the chain of entries
// holds. The entries themselves are written with each card by the data
// source (CardStore, HistoryLines.h).
#include "core/lists/ListRules.h"
#include "core/store/HistoryLines.h"

#include <QList>
#include <QString>
#include <functional>

namespace CardHistory {
// The entries of card cardNumber, and those of the whole archive, newest
// first, and the first entry of the file that does not chain (0: none).
struct CardEntries {
    QList<HistoryEntry> entries;
    int firstAltered = 0;
};
CardEntries EntriesOfCard(const QString &archivePath, int cardNumber);

// The lines of the history window: per entry a line with date, time,
// workstation, user and kind, then a line per field it changed.
QList<ListLine> Lines(const QList<HistoryEntry> &entries, int cardNumber);
// The warning above a history whose chain breaks at entry firstAltered: at
// the first entry, or between it and the one before (which of the two was
// changed cannot be told: an entry rewritten with its hash computed again
// chains with the one before, and the next one no longer does).
QString AlteredText(int firstAltered);

// The entries of the history of the archive at archivePath in order: visit
// gets each entry (line is its 1-based number) and whether it still chains
// with the one before. A missing history has no entries; IoError when it
// cannot be read.
void Walk(const QString &archivePath, const EntryVisitor &visit);
// The hash the next entry of the history chains after (ChainStart() when
// there is none).
QString LastHash(const QString &archivePath);
// entry added to the history on its own, no card written, chained after its
// last entry; the entry's hash is set. IoError (or DiskFull) when it cannot
// be written.
void Append(const QString &archivePath, HistoryEntry &entry);
} // namespace CardHistory

// Where the program folder keeps the history of the archive at archivePath
// (for tools and checks that look at the folder itself).
QString HistoryPath(const QString &archivePath);

// 0 while every entry of the archive's history chains, else the 1-based
// number of the first entry that does not.
int FirstAlteredHistoryEntry(const QString &archivePath);
// Writes a card of recordSize bytes (a card of the register or of the fleet)
// and its history entry in one step under the archive's lock: appended when
// cardNumber is 0, else card cardNumber rewritten. When the
// entry cannot be written the card is put back as it was and IoError
// raised. Returns the card number.
int WriteCardWithHistory(const QString &archivePath, int recordSize, int cardNumber, const QByteArray &record);
// Card cardNumber rewritten, with its entry, only while stillAsLoaded
// accepts what it holds now (compared and written under one lock); false,
// and nothing written, when another workstation changed it (current: what
// it holds).
bool RewriteCardWithHistoryIfUnchanged(const QString &archivePath, int cardNumber,
                                       const std::function<bool(const QByteArray &)> &stillAsLoaded,
                                       const QByteArray &record, QByteArray *current = nullptr);
