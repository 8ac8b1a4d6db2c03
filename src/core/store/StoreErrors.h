#pragma once
// What the data layer reports to those above it, whatever keeps the data:
// its failures (IoError and its kinds ArchiveBusy, DiskFull, NotAFile, with
// the message of a full disk), and what it tells while it works (a save
// waiting for another workstation, an archive's loose tail kept aside), for
// the listener the windows install.
#include "core/files/IoError.h"
#include "core/files/StorageEvents.h"
