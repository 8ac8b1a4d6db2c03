#pragma once
// The things the program takes from its surroundings, each in one place so
// that tests can replace them: the program folder (where every archive, the
// password store and the exports live), the workstation's own folder for
// its cache of the archives, and the local clock (Clock.h).
#include "core/text/Clock.h"

#include <QString>

// The folder of the running executable, with its trailing separator.
QString ProgramFolder();
// Replaces the program folder (tests); an empty text restores the default.
void SetProgramFolder(const QString &folder);

// The folder of this workstation's cache of the archives, on its own disk
// (never the program folder, which may be a share): the system's cache
// folder for the user, with "Varcanto" in it. Empty when there is none, and
// the cache is then kept in memory only.
QString LocalCacheFolder();
// Replaces it (tests); an empty text restores the default.
void SetLocalCacheFolder(const QString &folder);
