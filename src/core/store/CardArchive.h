#pragma once
// An archive of cards of one kind as its record type (a year of the gate
// register, the company fleet), card numbers 1-based, reached through the
// data source of the workstation. Each call is one action on the archive.
// Every card written is entered in the archive's change history in the same
// step. Failures are raised as IoError (ArchiveBusy when another
// workstation holds the archive too long).
#include "core/store/DataSource.h"

#include <QString>
#include <optional>
#include <utility>

template <class Record> class CardArchive
{
public:
    CardArchive() = default;
    explicit CardArchive(QString path)
        : m_path(std::move(path))
    {
    }

    const QString &Path() const { return m_path; }
    int Count() const { return store()->Count(); }
    // The card of number cardNumber; IoError when there is none.
    Record Read(int cardNumber) const { return Record::fromBytes(store()->Read(cardNumber)); }
    // A new card appended; returns its card number.
    int Append(const Record &card) const { return store()->Append(card.toBytes()); }
    // Card cardNumber replaced.
    void Rewrite(int cardNumber, const Record &card) const { store()->Rewrite(cardNumber, card.toBytes()); }
    // Card cardNumber replaced by card only while it still holds asLoaded (the
    // card as the editor loaded it), compared and written as one step.
    // Nothing when written; else the card as it is now, and nothing is
    // written, because another workstation changed it meanwhile.
    std::optional<Record> RewriteIfUnchanged(int cardNumber, const Record &asLoaded, const Record &card) const
    {
        QByteArray now;
        const bool written = store()->RewriteIfUnchanged(
            cardNumber, [&](const QByteArray &stored) { return Record::fromBytes(stored) == asLoaded; }, card.toBytes(),
            &now);
        if (written)
            return std::nullopt;
        return Record::fromBytes(now);
    }
    // Proves the archive can be reached (made when missing, where allowed).
    void Reach() const { store()->Reach(); }
    // The card as a read gives it back after it has been stored (trimmed, in
    // the code page, cut to the capacities).
    static Record AsStored(const Record &card) { return Record::fromBytes(card.toBytes()); }

private:
    std::unique_ptr<CardStore> store() const { return CurrentDataSource().Archive(m_path, Record::Layout()); }

    QString m_path;
};
