/*
 * Keeps each fleet card's deadline as one fixed-size entry in a file that sits in the fleet
 * archive's folder. Read seeks straight to a card's entry, and Walk passes every whole entry to a
 * visitor with its card number. StoreIfUnchanged takes the fleet archive's named lock. It checks
 * that the card exists in the fleet archive and that the stored entry still matches what the
 * caller read. Only then does it write, padding any missing earlier entries with zeros.
 */
#include "core/store/folder/FolderDeadlines.h"

#include "core/files/FileLock.h"
#include "core/files/FileReads.h"
#include "core/files/FolderCatalogue.h"
#include "core/files/RecordFile.h"
#include "core/store/ArchiveScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

FolderDeadlines::FolderDeadlines(QString fleetPath, int fleetRecordSize, int entrySize)
    : m_fleetPath(std::move(fleetPath))
    , m_path(QFileInfo(m_fleetPath).dir().filePath(QLatin1String(FolderCatalogue::DeadlinesFile)))
    , m_fleetRecordSize(fleetRecordSize)
    , m_entrySize(entrySize)
{
}

QByteArray FolderDeadlines::Read(int cardNumber) const
{
    QFile file(m_path);
    // A file that does not exist yet means no card has a deadline, so the result is an empty array
    // rather than an error.
    if (!file.exists())
        return {};
    if (!FileReads::OpenOrdinary(file, QIODevice::ReadOnly))
        throw IoError(QStringLiteral("cannot open %1: %2").arg(file.fileName(), file.errorString()));
    // Only whole entries count. With entrySize 40 and a 100-byte file there are 2 entries, so card
    // 3 gives an empty array and the trailing 20 bytes are ignored.
    if (cardNumber < 1 || file.size() / m_entrySize < cardNumber)
        return {};
    // The multiplication is done in qint64 so the offset of a high card number cannot overflow
    // int.
    if (!file.seek(qint64(cardNumber - 1) * m_entrySize))
        throw IoError(QStringLiteral("cannot seek in %1").arg(file.fileName()));
    const QByteArray bytes = file.read(m_entrySize);
    if (bytes.size() != m_entrySize)
        throw IoError(QStringLiteral("short read of %1").arg(file.fileName()));
    return bytes;
}

void FolderDeadlines::Walk(const std::function<void(int cardNumber, const char *entry)> &visit) const
{
    if (!QFile::exists(m_path))
        return;
    // ScanArchive's index starts at 0, so entry 0 is reported as card 1. The callback returns true
    // after every entry.
    ScanArchive(m_path, m_entrySize, [&](int index, const char *entry) {
        visit(index + 1, entry);
        return true;
    });
}

bool FolderDeadlines::StoreIfUnchanged(int cardNumber, const std::function<bool(const QByteArray &)> &stillAsRead,
                                       const QByteArray &entry, QByteArray *current)
{
    // The fleet archive's lock, held by this one handle: nothing here opens
    // the fleet archive a second time (closing a second handle would let go
    // of the lock on some systems).
    QFile fleet(m_fleetPath);
    // Closes before opening, so calling it again reopens this same handle. It is also handed to
    // UnderNamedLock, so any reopen there uses the one QFile holding the lock.
    const auto open = [this, &fleet] {
        fleet.close();
        if (!fleet.exists() || !FileReads::OpenOrdinary(fleet, QIODevice::ReadWrite))
            throw IoError(QStringLiteral("cannot open %1: %2").arg(m_fleetPath, fleet.errorString()));
    };
    open();
    return UnderNamedLock(fleet, open, [&]() -> bool {
        // A card number counts as valid only if it is within the fleet archive's whole records.
        if (cardNumber < 1 || fleet.size() / m_fleetRecordSize < cardNumber)
            throw IoError(QStringLiteral("no card %1 in %2").arg(cardNumber).arg(m_fleetPath));

        RecordFile file(m_path, m_entrySize);
        const int count = file.count();
        const int index = cardNumber - 1;
        // If the card has no entry yet, stored stays empty before it is compared. On a mismatch,
        // the stored bytes go back through current and nothing is written.
        if (stillAsRead) {
            QByteArray stored;
            if (index < count) {
                file.seek(index);
                stored = file.read();
            }
            if (!stillAsRead(stored)) {
                file.close();
                if (current)
                    *current = stored;
                return false;
            }
        }
        // Cards without deadlines before this one get entries of zeros, each
        // written whole, so the entry lands at its card's place.
        const QByteArray none(m_entrySize, '\0');
        // With 2 entries stored and card 5 (index 4), the loop zero-fills entries 2 and 3, then
        // the entry is written at index 4.
        for (int gap = count; gap < index; ++gap) {
            file.seek(gap);
            file.write(none);
        }
        file.seek(index);
        file.write(entry);
        file.close();
        return true;
    });
}
