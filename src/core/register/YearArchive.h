#pragma once
// The register archive of one calendar year: "<year>.vis" in the program folder.
#include "core/register/VisitRecord.h"
#include "core/store/CardArchive.h"

#include <QDate>
#include <QString>
#include "core/files/FolderCatalogue.h"

namespace YearArchive {
inline constexpr const char *Extension = FolderCatalogue::YearExtension;
// Path of the archive of the year typed by the user (trimmed); empty unless
// the year is four digits, so no other file is ever named (such as "../x").
QString PathFor(const QString &year);
// The year whose archive path is ("2021" for ".../2021.vis"); 0 for a
// file not named as a year's archive.
int YearOf(const QString &archivePath);
// The question before the register of a year (four digits) that is not
// among those expected on today (1990 to next year) is opened; empty for an
// expected year.
QString UnexpectedYearQuestion(const QString &year, const QDate &today);
// The archive at path as a card archive of the register.
inline CardArchive<VisitRecord> At(const QString &path)
{
    return CardArchive<VisitRecord>(path);
}

// The archive of the year typed by the user (as PathFor reads it), as the
// windows are handed it.
inline CardArchive<VisitRecord> Of(const QString &year)
{
    return At(PathFor(year));
}
} // namespace YearArchive
