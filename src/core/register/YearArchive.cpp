/*
 * Maps a year typed by the user to its archive path in the program folder, reads the year back
 * from an archive path's file name, and words the question asked before an unexpected year's
 * register is opened.
 */
#include "core/register/YearArchive.h"

#include "core/files/Environment.h"
#include "core/files/FolderCatalogue.h"
#include "core/text/TextRules.h"

#include <algorithm>

QString YearArchive::PathFor(const QString &year)
{
    const QString digits = Trim(year);
    // Text not accepted as a year gives an empty path rather than any file name.
    if (!IsYearText(digits))
        return {};
    return ProgramFolder() + digits + QLatin1String(Extension);
}

int YearArchive::YearOf(const QString &archivePath)
{
    // The name after the path's last separator ("\\" and a drive's ":" too
    // on Windows).
    qsizetype cut = archivePath.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
    // The cut is the last of the three separators; with none, lastIndexOf gives -1 and mid(0)
    // keeps the whole path, so "C:2021.vis" yields "2021.vis".
    cut = std::max({cut, archivePath.lastIndexOf(QLatin1Char('\\')), archivePath.lastIndexOf(QLatin1Char(':'))});
#endif
    return FolderCatalogue::YearOfFileName(archivePath.mid(cut + 1));
}

QString YearArchive::UnexpectedYearQuestion(const QString &year, const QDate &today)
{
    constexpr int FirstExpectedYear = 1990;
    const QString digits = Trim(year);
    const int number = digits.toInt();
    // Text that is not a number converts to 0 and so gets the question; on a day in 2024 the years
    // 1990 to 2025 pass.
    if (number >= FirstExpectedYear && number <= today.year() + 1)
        return {};
    return QStringLiteral("L'anno %1 non è tra quelli attesi.\n\r\n\rAprire comunque il registro?").arg(digits);
}
