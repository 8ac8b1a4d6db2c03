#pragma once
// The program folder as a data source: each archive a headerless file of
// fixed-size records with its change history "<archive>.storico" beside it,
// written under the archive's lock (RecordFile, HistoryFile).
#include "core/store/DataSource.h"

class FolderSource : public DataSource
{
public:
    std::unique_ptr<CardStore> Archive(const QString &name, const CardLayout &layout) const override;

    // The year archives and the replacements of whole archives (FolderWholeArchive).
    QList<StoredYear> Years(const QString &folder, const CardLayout &layout) const override;
    QList<InterruptedReplacement> FinishInterruptedReplacements(
        const QString &folder, const std::function<bool(const QString &name)> &concerns) const override;

    std::unique_ptr<SiteDocument> Document(const QString &name) const override;

    // The fleet's deadlines and attached documents (FolderDeadlines,
    // FolderAttachments).
    std::unique_ptr<DeadlineStore> FleetDeadlines(const QString &fleetName, const CardLayout &fleetLayout,
                                                  int entrySize) const override;
    std::unique_ptr<AttachmentStore> AttachedDocuments() const override;

    // The folder's data as a whole (store/folder/FolderBackup.cpp).
    std::unique_ptr<SiteData> Data(const QString &site) const override;

    // The workstation's cache of the archives, in its own folder
    // (FolderWorkstation.cpp).
    void KeepForNextStart() const override;
};
