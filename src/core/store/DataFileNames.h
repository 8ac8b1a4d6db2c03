#pragma once
// The names of the program folder's data files, as the user manual tells
// where the data lies (the windows never open them).
#include <QString>

namespace DataFileNames {
// "2021.vis": the register archive of a year.
QString YearArchiveFile(int year);
QString FleetFile();
QString DeadlinesFile();
QString FlaggedPlatesFile();
QString SettingsFile();
// ".storico": the ending of the change history kept beside each archive.
QString HistoryEnding();
// The folder of the documents attached to the vehicles.
QString AttachmentsFolder();
} // namespace DataFileNames
