#pragma once
// What is shown of the change history of an archive: the entries of a card,
// the lines of the history window, the check that the chain of entries
// holds. The entries themselves are written with each card by the data
// layer (HistoryLines.h, HistoryFile.h).
#include "core/lists/ListRules.h"
#include "core/store/folder/HistoryFile.h"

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
// The warning above a history whose chain breaks at entry firstAltered.
QString AlteredText(int firstAltered);
} // namespace CardHistory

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
