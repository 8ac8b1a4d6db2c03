/*
 * Returns the data file names from FolderCatalogue's constants, widened from Latin-1 into QString,
 * while the name of a year's register archive is built by FolderCatalogue::YearFileName from the
 * year it is given.
 */
#include "core/store/DataFileNames.h"

#include "core/files/FolderCatalogue.h"

QString DataFileNames::YearArchiveFile(int year)
{
    return FolderCatalogue::YearFileName(year);
}

QString DataFileNames::FleetFile()
{
    return QString::fromLatin1(FolderCatalogue::FleetFile);
}

QString DataFileNames::DeadlinesFile()
{
    return QString::fromLatin1(FolderCatalogue::DeadlinesFile);
}

QString DataFileNames::FlaggedPlatesFile()
{
    return QString::fromLatin1(FolderCatalogue::FlaggedPlatesFile);
}

QString DataFileNames::SettingsFile()
{
    return QString::fromLatin1(FolderCatalogue::SettingsFile);
}

QString DataFileNames::HistoryEnding()
{
    return QString::fromLatin1(FolderCatalogue::HistoryEnding);
}

QString DataFileNames::AttachmentsFolder()
{
    return QString::fromLatin1(FolderCatalogue::AttachmentsFolder);
}
