/*
 * Keeps the single listener in a function-local static that SetListener replaces whole; each Tell
 * call forwards only to a callback that is set.
 */
#include "core/files/StorageEvents.h"

namespace {
StorageEvents::Listener &listener()
{
    static StorageEvents::Listener current;
    return current;
}
} // namespace

void StorageEvents::SetListener(Listener l)
{
    listener() = std::move(l);
}

void StorageEvents::TellLockWait(LockWait step)
{
    // An unset callback makes the call a no-op.
    if (listener().lockWait)
        listener().lockWait(step);
}

void StorageEvents::TellTailKept(const QString &archive, const QString &sideFile, qint64 bytes)
{
    if (listener().tailKept)
        listener().tailKept(archive, sideFile, bytes);
}
