/*
 * Keeping the folder source for the next start only saves the card cache.
 */
#include "core/store/folder/FolderSource.h"

#include "core/store/folder/CardCache.h"

void FolderSource::KeepForNextStart() const
{
    CardCache::Save();
}
