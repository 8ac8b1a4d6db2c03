#pragma once
// The change history of an archive in the program folder: "<archive>.storico"
// beside it, one line per entry (HistoryLines.h), appended in the same
// locked step as the card itself.
#include "core/store/HistoryLines.h"

namespace HistoryFile {
// Appends entry to the history of archivePath, chained to its last entry;
// the entry's hash is set. Must run under the archive's lock. IoError (or
// DiskFull) when it cannot be written; a line written in part is taken back.
void Append(const QString &archivePath, HistoryEntry &entry);
// The entries appended in order, chained, in one write.
void Append(const QString &archivePath, QList<HistoryEntry> &entries);

// The hash of the last entry of the history of archivePath
// (CardHistory::ChainStart() when there is none).
QString LastHash(const QString &archivePath);

// Walks the entries of the history of archivePath in file order: visit gets
// each entry (line is its 1-based number) and whether it still chains with
// the one before. A missing history has no entries; IoError when it cannot
// be read.
void Walk(const QString &archivePath, const CardHistory::EntryVisitor &visit);
} // namespace HistoryFile

// Writes a card and its history entry in one step under the archive's lock:
// appended when cardNumber is 0, else card cardNumber rewritten. The entry
// names the fields by the labels of layout. When the entry cannot be
// written the card is put back as it was and IoError raised. Returns the
// card number.
int WriteCardWithHistory(const QString &archivePath, const CardLayout &layout, int cardNumber,
                         const QByteArray &record);
// Card cardNumber rewritten, with its entry, only while stillAsLoaded
// accepts what it holds now (compared and written under one lock); false,
// and nothing written, when another workstation changed it (current: what
// it holds).
bool RewriteCardWithHistoryIfUnchanged(const QString &archivePath, const CardLayout &layout, int cardNumber,
                                       const std::function<bool(const QByteArray &)> &stillAsLoaded,
                                       const QByteArray &record, QByteArray *current = nullptr);
