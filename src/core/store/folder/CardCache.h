#pragma once
// The workstation's cache of the archives it reads: for each archive, every
// field of every card, trimmed as the lists read them (CachedCard), so that a
// list, a search, a count or a recall need not read the whole archive again.
//
// Before each use the cache is brought up to date with the archive as it is
// at that moment: cards appended since are read; cards written again since
// are found in the archive's history (each save adds one line naming its
// card) and read one by one. When the archive or its history changed in a
// way the history does not account for (a workstation that keeps no history,
// a history removed, replaced or cut short, an archive shrunk or put in the
// place of another, a year anonymised), the list walks the archive, and the
// cache is made again from that same walk. So what it hands over is always
// what a walk of the archive would hand over.
//
// It is held in memory while the program runs, and kept in a file of the
// workstation's own (LocalCacheFolder, never on the share) when the program
// ends, so the first list after a start reads what changed since instead of
// the whole archive. A file that is missing, damaged, cut short or made for
// another archive is set aside without a word and the cache made again.
// The program folder hands it out as its archives' kept cards
// (CardStore::Kept, store/CachedCards.h).
#include "core/store/CachedCards.h"
#include "core/store/RecordLayout.h"

#include <QString>

namespace CardCache {
// What the cache keeps of the archive at archivePath (CardStore::Kept):
// looks at the archive (opened as a walk opens it, so created when missing
// where the folder allows) and brings its cache up to date. Its cards when
// that could be done; else, when there is a cache to make, the blocks of the
// walk of the archive are to be handed to build and the walk's count to
// keep; neither when the cache is off or the archive is missing and cannot
// be created. Failures of the file system are raised as IoError, and the
// archive's cache is then dropped.
KeptCards Kept(const QString &archivePath, const CardLayout &layout);

// Writes every archive's cache held in memory into the local cache folder,
// for the next start of the program. Failures only mean no file.
void Save();

// Memory held by the caches of every archive, bytes.
qint64 HeldBytes();

// Tests and benchmarks: with the cache off, every list walks its archive.
void SetEnabled(bool enabled);
// Drops what memory holds (the files of the local folder stay).
void Forget();
} // namespace CardCache
