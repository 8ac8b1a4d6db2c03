#pragma once
// An archive of the program folder as a whole: its change history's first
// entry, the loose tails kept with it, its replacement (the archive, its
// tails and its history each written whole into a new file beside the old
// one and put in place under the archive's lock, every rename noted first
// in a journal), the replacements cut short, and the year archives of the
// folder.
#include "core/store/DataSource.h"

namespace FolderWholeArchive {
std::optional<HistoryEntry> FirstHistoryEntry(const QString &archivePath);
void WalkLoose(const QString &archivePath, int recordSize, qint64 readUpTo,
               const std::function<bool(const std::optional<QByteArray> &bytes)> &visit);
int Replace(const QString &archivePath, const CardLayout &layout, const WholeReplacement &how);
QList<InterruptedReplacement> FinishInterrupted(const QString &folder,
                                                const std::function<bool(const QString &name)> &concerns);
QList<StoredYear> Years(const QString &folder, const CardLayout &layout);
} // namespace FolderWholeArchive
