#pragma once
// The program folder as a data source: each archive a headerless file of
// fixed-size records with its change history "<archive>.storico" beside it,
// written under the archive's lock (RecordFile, HistoryFile).
#include "core/store/DataSource.h"

class FolderSource : public DataSource
{
public:
    std::unique_ptr<CardStore> Archive(const QString &name, const CardLayout &layout) const override;

    // The folder's data as a whole (store/folder/FolderBackup.cpp).
    std::unique_ptr<SiteData> Data(const QString &site) const override;
};
