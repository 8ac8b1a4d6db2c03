#pragma once
// Everything of Varcanto that needs no window, as outside tools call it: the
// seams (program folder, clock), text rules and code page, text fields and
// the errors of the data layer, the two record kinds and their archives,
// the lists and searches, the spreadsheet writers and the export rows, the
// identifier checks, cipher and password store, settings, flagged plates,
// plate recall, time inside, fleet deadlines, the change histories, the
// anonymisation of old years, and backup and restore of the program folder.
// The data layer's own workings (record files, locks, the scan, the cache of
// the archives) are not part of it.
#include "core/files/Environment.h"
#include "core/files/IoError.h"
#include "core/text/TextRules.h"
#include "core/text/Cp1252.h"
#include "core/text/AnsiField.h"
#include "core/export/SpreadsheetExport.h"
#include "core/export/SpreadsheetXlsx.h"
#include "core/export/SpreadsheetFile.h"
#include "core/lists/ListRules.h"
#include "core/lists/RecordSearch.h"
#include "core/register/PlateRules.h"
#include "core/register/VisitRecord.h"
#include "core/register/YearArchive.h"
#include "core/register/RegisterExport.h"
#include "core/register/RegisterLists.h"
#include "core/register/TransitStatistics.h"
#include "core/register/PlateRecall.h"
#include "core/register/FlaggedPlates.h"
#include "core/register/TimeInside.h"
#include "core/fleet/VehicleRecord.h"
#include "core/fleet/FleetArchive.h"
#include "core/fleet/FleetExport.h"
#include "core/fleet/FleetLists.h"
#include "core/fleet/VehicleSheet.h"
#include "core/fleet/VehicleDeadlines.h"
#include "core/fleet/DeadlineReminders.h"
#include "core/access/Crypt.h"
#include "core/access/PasswordStore.h"
#include "core/checks/IdentifierChecks.h"
#include "core/settings/Settings.h"
#include "core/history/CardHistory.h"
#include "core/register/YearAnonymisation.h"
#include "core/backup/Backup.h"
#include "core/backup/InterruptedChanges.h"

// For benchmarks and tools alone (the windows never use these): the data
// source the archives are reached through, and what the benchmarks measure
// of the program folder (bytes read, reads at a share's pace, the cache of
// the archives switched off, forgotten or set down).
#include "core/store/DataSource.h"
#include "core/store/folder/FolderMeasures.h"
