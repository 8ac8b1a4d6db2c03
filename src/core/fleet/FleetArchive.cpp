/*
 * Builds the fleet archive's full path from the program folder.
 */
#include "core/fleet/FleetArchive.h"

#include "core/files/Environment.h"

QString FleetArchive::Path()
{
    return ProgramFolder() + QLatin1String(FileName);
}
