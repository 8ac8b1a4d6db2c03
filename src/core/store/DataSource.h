#pragma once
// The data layer: everything the program keeps is reached through a data
// source (one site's data), which hands out its archives of cards. The
// program folder is the data source of a workstation unless start-up
// chooses another. Nothing in this interface is a file: an archive is named
// by its path in the program folder, whatever keeps it; failures are raised
// as IoError and its kinds (ArchiveBusy, DiskFull).
#include "core/files/IoError.h"
#include "core/store/ArchiveScan.h"
#include "core/store/HistoryLines.h"
#include "core/store/RecordLayout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// How a whole archive is replaced (CardStore::ReplaceWhole): what becomes
// of each card, of the bytes kept with it that are no card, and of its
// change history, which starts a new chain.
struct WholeReplacement {
    // Each card in turn from the first (its 0-based index), changed in place
    // (the layout's record size).
    std::function<void(int index, char *card)> card;
    // Bytes kept with the archive that are no whole card (a loose tail after
    // its last card; in the program folder also the tails saves kept aside
    // beside it), each changed in place; its length stays.
    std::function<void(QByteArray &bytes)> loose;
    // The entry that opens the new history, given the number of cards and
    // the hash of the last entry of the history replaced.
    std::function<HistoryEntry(int cards, const QString &lastHash)> opening;
    // Each entry of the history replaced, oldest first, changed in place and
    // chained after the one before; false leaves it out.
    std::function<bool(HistoryEntry &entry)> entry;
    // After each block of cards: cards done, cards in the archive.
    ScanProgress progress;
};

// One archive of cards of one kind (a year of the gate register, the
// fleet), card numbers 1-based. Each call is one action on the archive as
// it is at that moment. A card written is entered in the archive's change
// history in the same step, which succeeds whole or not at all.
class CardStore
{
public:
    virtual ~CardStore() = default;

    // The archive's name: its path in the program folder.
    virtual QString Name() const = 0;
    virtual const CardLayout &Layout() const = 0;

    // True when the archive is there (it is never made by asking).
    virtual bool Exists() const = 0;
    virtual int Count() const = 0;
    // The card of number cardNumber; IoError when there is none.
    virtual QByteArray Read(int cardNumber) const = 0;
    // Every card from the first, read in blocks: visit gets each card's
    // index and bytes; returns the number of cards handed over.
    virtual int Scan(const RecordVisitor &visit, const ScanProgress &progress = {},
                     const BlockVisitor &eachBlock = {}) const = 0;

    // A new card appended with its history entry; returns its card number.
    virtual int Append(const QByteArray &card) = 0;
    // Card cardNumber replaced, with its history entry.
    virtual void Rewrite(int cardNumber, const QByteArray &card) = 0;
    // Card cardNumber replaced, with its entry, only while stillAsLoaded
    // accepts what it holds now (compared and written as one step); false,
    // and nothing written, when another workstation changed it meanwhile
    // (current: what it holds).
    virtual bool RewriteIfUnchanged(int cardNumber, const std::function<bool(const QByteArray &)> &stillAsLoaded,
                                    const QByteArray &card, QByteArray *current = nullptr) = 0;

    // The entries of the archive's change history, oldest first, each with
    // whether it still chains with the one before.
    virtual void WalkHistory(const CardHistory::EntryVisitor &visit) const = 0;

    // Proves the archive can be reached (made when missing, where allowed).
    virtual void Reach() const = 0;

    // The archive as a whole (the anonymisation of a year).
    // The first entry of the change history; nothing when there is no
    // history or its first line is no entry.
    virtual std::optional<HistoryEntry> FirstHistoryEntry() const = 0;
    // The bytes kept with the archive that are no whole card (see
    // WholeReplacement::loose), each handed to visit when at most readUpTo
    // bytes long; a larger one, or one that cannot be read, is handed over
    // as nothing. Returning false ends the walk.
    virtual void WalkLoose(qint64 readUpTo, const std::function<bool(const std::optional<QByteArray> &bytes)> &visit) const = 0;
    // Every card, the bytes kept with the archive and its change history
    // replaced as how says, all or nothing, while no other workstation
    // writes the archive; returns the number of cards. IoError when the
    // archive is missing or cannot be replaced; on any failure (DiskFull
    // included) nothing changes. Cut short (the program killed, the power
    // gone), it is finished or undone by FinishInterruptedReplacements.
    virtual int ReplaceWhole(const WholeReplacement &how) = 0;
};

// A replacement of a whole archive found cut short, and finished.
struct InterruptedReplacement {
    QString name; // the archive
    // True when it was completed (the archive had taken its new cards),
    // false when it was undone (the archive is as it was).
    bool completed = false;
    // Undone: what was put in place of an old part after the cut and was
    // left there, and how the name of the part it displaced ends.
    QStringList keptInPlace;
    QString displacedEnding;
};

// A year of the gate register the data source holds.
struct StoredYear {
    int year = 0;
    QString name; // its archive's path in the program folder
    int cards = 0;
};

class DataSource
{
public:
    virtual ~DataSource() = default;
    // The archive named name (its path in the program folder), of cards laid
    // out as layout.
    virtual std::unique_ptr<CardStore> Archive(const QString &name, const CardLayout &layout) const = 0;

    // The years of the gate register, oldest first, with their archives
    // named in the program folder folder and their cards (of layout).
    virtual QList<StoredYear> Years(const QString &folder, const CardLayout &layout) const = 0;
    // Finishes the replacements of whole archives (CardStore::ReplaceWhole)
    // of folder that were cut short, of each archive whose name concerns
    // accepts: undone, or completed when the archive had already taken its
    // new cards. Returns what was done, archive by archive.
    virtual QList<InterruptedReplacement> FinishInterruptedReplacements(
        const QString &folder, const std::function<bool(const QString &name)> &concerns) const = 0;
};

// The data source of this workstation: the one start-up chose, else the
// program folder.
const DataSource &CurrentDataSource();
// Chooses the data source (start-up, tests); empty restores the program
// folder.
void SetDataSource(std::shared_ptr<const DataSource> source);
// The program folder as a data source (the default).
std::shared_ptr<const DataSource> ProgramFolderSource();
