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

class DataSource
{
public:
    virtual ~DataSource() = default;
    // The archive named name (its path in the program folder), of cards laid
    // out as layout.
    virtual std::unique_ptr<CardStore> Archive(const QString &name, const CardLayout &layout) const = 0;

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
