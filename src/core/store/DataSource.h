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
#include <functional>
#include <memory>
#include <optional>

class SiteData;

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
    virtual void KeepForNextStart() const {}
};

// The data source of this workstation: the one start-up chose, else the
// program folder.
const DataSource &CurrentDataSource();
// Chooses the data source (start-up, tests); empty restores the program
// folder.
void SetDataSource(std::shared_ptr<const DataSource> source);
// The program folder as a data source (the default).
std::shared_ptr<const DataSource> ProgramFolderSource();
