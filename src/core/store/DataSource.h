#pragma once
// The data layer: everything the program keeps is reached through a data
// source (one site's data), which hands out its archives of cards. The
// program folder is the data source of a workstation unless start-up
// chooses another. Nothing in this interface is a file: an archive is named
// by its path in the program folder, whatever keeps it; failures are raised
// as IoError and its kinds (ArchiveBusy, DiskFull).
#include "core/files/IoError.h"
#include "core/store/ArchiveScan.h"
#include "core/store/CachedCards.h"
#include "core/store/HistoryLines.h"
#include "core/store/RecordLayout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class SiteData;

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

    // What the workstation keeps of the cards for the lists, the searches,
    // the counts and the recall (store/CardScan.h): the cards as they are
    // now, or how to keep those the next walk (Scan) reads. Nothing where
    // it keeps none. IoError when the archive cannot be looked at.
    virtual KeptCards Kept() const { return {}; }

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
    // The hash the next entry of the change history chains after: that of
    // its last line (CardHistory::ChainStart() when there is none).
    virtual QString LastHistoryHash() const = 0;
    // entry added to the change history on its own (no card written),
    // chained after its last line; the entry's hash is set.
    virtual void AppendHistory(HistoryEntry &entry) = 0;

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
    virtual void WalkLoose(qint64 readUpTo,
                           const std::function<bool(const std::optional<QByteArray> &bytes)> &visit) const = 0;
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

// A small document of the site kept whole (the settings, the password
// store, the flagged plates). A change reads it and writes it whole as one
// step under its lock, so that two workstations changing it at once both
// keep their change, and a change that fails leaves it as it was.
class SiteDocument
{
public:
    virtual ~SiteDocument() = default;
    // Its bytes; nothing when there is none. NotAFile when it is no ordinary
    // document or holds more than mostBytes, IoError when it cannot be read.
    virtual std::optional<QByteArray> Read(qint64 mostBytes) const = 0;
    // edit gets its bytes as they are now (read as Read does) and returns
    // what it holds from now on. IoError (ArchiveBusy when another
    // workstation holds it too long, DiskFull when the disk is full).
    virtual void Change(qint64 mostBytes,
                        const std::function<QByteArray(const std::optional<QByteArray> &now)> &edit) = 0;
};

// The deadlines of the fleet's vehicles: one entry of a fixed size per card
// of the fleet archive, reached by card number (what an entry's bytes mean
// is the fleet's business). Each call is one action on the deadlines as
// they are at that moment.
class DeadlineStore
{
public:
    virtual ~DeadlineStore() = default;

    // Their name: their path in the program folder.
    virtual QString Name() const = 0;
    // The entry of card cardNumber; empty when there is none.
    virtual QByteArray Read(int cardNumber) const = 0;
    // Every entry in card order, in one pass: visit gets its card number and
    // its bytes. Nothing while no entry was ever stored.
    virtual void Walk(const std::function<void(int cardNumber, const char *entry)> &visit) const = 0;
    // entry stored as the entry of card cardNumber while stillAsRead accepts
    // what it holds now (empty when there is none; an empty stillAsRead
    // accepts anything), compared and written as one step under the fleet
    // archive's lock. The card must be in the fleet archive; the deadlines
    // are made on first use. False, and nothing written, when stillAsRead
    // refuses (current: what the entry holds).
    virtual bool StoreIfUnchanged(int cardNumber, const std::function<bool(const QByteArray &)> &stillAsRead,
                                  const QByteArray &entry, QByteArray *current = nullptr) = 0;
};

// The documents attached to the fleet's cards, each kept under a bare name
// shared by every vehicle.
class AttachmentStore
{
public:
    virtual ~AttachmentStore() = default;

    // True when a document of that name is kept.
    virtual bool Has(const QString &name) const = 0;
    // The first of nthName(1), nthName(2), ... that no kept document has.
    virtual QString FreeName(const std::function<QString(int n)> &nthName) const = 0;
    // The user's file source kept as the document name, replacing one of
    // that name only once the whole copy is kept: a copy that fails leaves
    // the previous document whole. NotAnOrdinaryFile when source is no
    // ordinary file, DiskFull when there is no space, else IoError.
    virtual void Keep(const QString &source, const QString &name) = 0;
    // Where the document name can be opened from on this workstation; for
    // an empty name, the folder of them with its trailing separator.
    virtual QString OpenPath(const QString &name) const = 0;
    // True when the user's file source is the kept document name itself.
    virtual bool IsKeptCopy(const QString &source, const QString &name) const = 0;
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

    // The document named name (its path in the program folder).
    virtual std::unique_ptr<SiteDocument> Document(const QString &name) const = 0;

    // The deadlines of the fleet archive named fleetName (cards laid out as
    // fleetLayout), entries of entrySize bytes.
    virtual std::unique_ptr<DeadlineStore> FleetDeadlines(const QString &fleetName, const CardLayout &fleetLayout,
                                                          int entrySize) const = 0;
    // The documents attached to the fleet's cards.
    virtual std::unique_ptr<AttachmentStore> AttachedDocuments() const = 0;

    // The site's data as a whole, as a backup copies it and a restore
    // replaces it (store/SiteData.h); site: the program folder's path.
    virtual std::unique_ptr<SiteData> Data(const QString &site) const = 0;

    // The program ends: what the workstation keeps of the data to read less
    // at its next start is set down (nothing when it keeps nothing).
    // Failures only mean that the next start reads more.
    virtual void KeepForNextStart() const { }
};

// The data source of this workstation: the one start-up chose, else the
// program folder.
const DataSource &CurrentDataSource();
// Chooses the data source (start-up, tests); empty restores the program
// folder.
void SetDataSource(std::shared_ptr<const DataSource> source);
// The program folder as a data source (the default).
std::shared_ptr<const DataSource> ProgramFolderSource();
