/*
 * Maps the DataSource interface onto files in a folder. Each archive, year list, deadline store
 * and attachment store is a small object that forwards to the folder helpers. ProgramFolderSource
 * hands out one shared instance.
 */
#include "core/store/folder/FolderSource.h"

#include "core/files/RecordFile.h"
#include "core/store/folder/CardCache.h"
#include "core/store/folder/FolderDeadlines.h"
#include "core/store/folder/FolderAttachments.h"
#include "core/store/folder/HistoryFile.h"
#include "core/store/folder/FolderWholeArchive.h"

#include <QFileInfo>

namespace {
// Holds only a path and a layout. Reads, scans, writes and history calls each go straight to the
// file helpers with the path and the layout's recordSize, so no state is kept between calls.
class FolderArchive : public CardStore
{
public:
    FolderArchive(QString path, const CardLayout &layout)
        : m_path(std::move(path))
        , m_layout(layout)
    {
    }

    QString Name() const override { return m_path; }
    const CardLayout &Layout() const override { return m_layout; }
    bool Exists() const override { return QFileInfo(m_path).isFile(); }
    // The count is derived from the file and the record size on every call; nothing is cached
    // here.
    int Count() const override { return CardFile::Count(m_path, m_layout.recordSize); }
    QByteArray Read(int cardNumber) const override { return CardFile::Read(m_path, m_layout.recordSize, cardNumber); }
    int Scan(const RecordVisitor &visit, const ScanProgress &progress, const BlockVisitor &eachBlock) const override
    {
        return ScanArchive(m_path, m_layout.recordSize, visit, progress, eachBlock);
    }
    // The workstation's cache of the archive (CardCache).
    KeptCards Kept() const override { return CardCache::Kept(m_path, m_layout); }
    // Append and Rewrite share WriteCardWithHistory. Append passes 0 where Rewrite passes the card
    // number, and Append returns that call's result.
    int Append(const QByteArray &card) override { return WriteCardWithHistory(m_path, m_layout, 0, card); }
    void Rewrite(int cardNumber, const QByteArray &card) override
    {
        WriteCardWithHistory(m_path, m_layout, cardNumber, card);
    }
    bool RewriteIfUnchanged(int cardNumber, const std::function<bool(const QByteArray &)> &stillAsLoaded,
                            const QByteArray &card, QByteArray *current) override
    {
        return RewriteCardWithHistoryIfUnchanged(m_path, m_layout, cardNumber, stillAsLoaded, card, current);
    }
    void WalkHistory(const CardHistory::EntryVisitor &visit) const override { HistoryFile::Walk(m_path, visit); }
    QString LastHistoryHash() const override { return HistoryFile::LastHash(m_path); }
    void AppendHistory(HistoryEntry &entry) override { HistoryFile::Append(m_path, entry); }
    // Opens the archive for reading and closes it at once, so any failure to reach the file comes
    // from RecordFile and nothing is read.
    void Reach() const override
    {
        RecordFile archive(m_path, m_layout.recordSize, RecordFile::Access::Read);
        archive.close();
    }

    // The archive as a whole (FolderWholeArchive).
    std::optional<HistoryEntry> FirstHistoryEntry() const override
    {
        return FolderWholeArchive::FirstHistoryEntry(m_path);
    }
    void WalkLoose(qint64 readUpTo, const std::function<bool(const std::optional<QByteArray> &)> &visit) const override
    {
        FolderWholeArchive::WalkLoose(m_path, m_layout.recordSize, readUpTo, visit);
    }
    int ReplaceWhole(const WholeReplacement &how) override
    {
        return FolderWholeArchive::Replace(m_path, m_layout, how);
    }

private:
    QString m_path;
    // A reference, not a copy: the layout given to Archive must outlive the returned store.
    const CardLayout &m_layout;
};
} // namespace

// The name is used as the archive's path as it stands.
std::unique_ptr<CardStore> FolderSource::Archive(const QString &name, const CardLayout &layout) const
{
    return std::make_unique<FolderArchive>(name, layout);
}

QList<StoredYear> FolderSource::Years(const QString &folder, const CardLayout &layout) const
{
    return FolderWholeArchive::Years(folder, layout);
}

QList<InterruptedReplacement> FolderSource::FinishInterruptedReplacements(
    const QString &folder, const std::function<bool(const QString &name)> &concerns) const
{
    return FolderWholeArchive::FinishInterrupted(folder, concerns);
}

std::unique_ptr<DeadlineStore> FolderSource::FleetDeadlines(const QString &fleetName, const CardLayout &fleetLayout,
                                                            int entrySize) const
{
    // The fleet name serves as the fleet archive's path, and only the record size is taken from
    // its layout.
    return std::make_unique<FolderDeadlines>(fleetName, fleetLayout.recordSize, entrySize);
}

std::unique_ptr<AttachmentStore> FolderSource::AttachedDocuments() const
{
    return std::make_unique<FolderAttachments>();
}

std::shared_ptr<const DataSource> ProgramFolderSource()
{
    // A function-local static, created on first call. Every caller shares the one FolderSource.
    static const std::shared_ptr<const DataSource> folder = std::make_shared<FolderSource>();
    return folder;
}
