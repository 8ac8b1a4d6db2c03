#pragma once
// The change history of an archive: one entry
// per card written (a new card, a card changed), appended in the same locked
// step as the card itself. A text file in UTF-8, one entry per line, fields
// separated by tabs:
//
//   date  time  workstation  user  card  kind  [label  old  new]...  hash
//
// date yyyy-MM-dd, time hh:mm:ss; kind "nuova", "modifica",
// "anonimizzazione" or "modifiche senza storico" (card 0: the archive was
// written by a copy that keeps no history since the entry before); for each
// field a new card fills or a change alters, its label with the value before
// and after. In values a backslash is written
// "\\", a tab "\t", a line feed "\n", a carriage return "\r". The hash is
// the SHA-256 (lower-case hex) of the previous entry's hash (64 zeros for
// the first entry) followed by the entry's own text up to the tab before the
// hash: an entry edited, removed or moved no longer chains with the one
// before it, and is found at that entry.
#include "core/store/RecordLayout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

struct HistoryChange {
    QString label;
    QString before;
    QString after;
    bool operator==(const HistoryChange &) const = default;
};

struct HistoryEntry {
    QDateTime when;
    QString workstation;
    QString user;
    int cardNumber = 0; // 0: the whole archive (an anonymisation)
    QString kind;
    QList<HistoryChange> changes;
    QString hash;
};

namespace CardHistory {
inline constexpr const char *NewCard = "nuova";
inline constexpr const char *ChangedCard = "modifica";
inline constexpr const char *Anonymised = "anonimizzazione";
// Found by a save before its own entry: the archive had been written since
// the entry before by a copy of the program that keeps no history (card 0:
// which cards is not known).
inline constexpr const char *WrittenWithout = "modifiche senza storico";
// The hash the first entry of a chain follows.
QString ChainStart();

// The entry's line without its hash and line feed.
QByteArray EntryText(const HistoryEntry &entry);
// The hash of an entry whose text is text, following previousHash.
QString ChainHash(const QString &previousHash, const QByteArray &text);
// The line of entry (line feed included) chained to previousHash; the
// entry's hash is set.
QByteArray ChainedLine(HistoryEntry &entry, const QString &previousHash);
// One line (without its line feed) read back; false when it is not an entry.
bool ParseLine(const QByteArray &line, HistoryEntry &entry);
// What a reader that follows the history as it grows needs of a line (the
// cache of an archive): its card, its kind and its hash, and the text the
// hash chains, read without decoding the rest. False when the line does not
// hold them as an entry does.
struct EntryHead {
    int cardNumber = 0;
    QByteArrayView kind; // as written (kinds need no escapes)
    QByteArrayView hash;
    QByteArrayView text; // the line up to the tab before its hash
};
bool ParseHead(QByteArrayView line, EntryHead &head);

// What a write of after over before (empty: a new card) changes: every
// field a new card fills, every field a change alters, each under its label
// in the layout of the card's kind.
QList<HistoryChange> Changes(const CardLayout &layout, const QByteArray &before, const QByteArray &after);

// An entry of now, this workstation and this user.
HistoryEntry EntryNow(int cardNumber, const QString &kind, QList<HistoryChange> changes);

// A reader of the entries of a history in order: visit gets each entry
// (line is its 1-based number) and whether it still chains with the one
// before.
using EntryVisitor = std::function<void(int line, const HistoryEntry &entry, bool chains)>;
} // namespace CardHistory
