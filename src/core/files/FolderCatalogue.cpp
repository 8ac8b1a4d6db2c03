/*
 * Derives the names of a year's archive and of the files that go with it, and tells from a file's
 * name alone which lock guards each file in the program folder.
 */
#include "core/files/FolderCatalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QString FolderCatalogue::YearFileName(int year)
{
    // Padded to four digits: year 987 gives "0987" followed by the extension.
    return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) + QLatin1String(YearExtension);
}

int FolderCatalogue::YearOfFileName(const QString &fileName)
{
    static const QRegularExpression yearFile(QStringLiteral("^([0-9]{4})\\.vis$"));
    const QRegularExpressionMatch match = yearFile.match(fileName);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString FolderCatalogue::PreviousYearPathOf(const QString &archivePath)
{
    const QFileInfo info(archivePath);
    const int year = YearOfFileName(info.fileName());
    // Names that are no year file give 0 and are refused here, as is any year of 1000 or less;
    // otherwise "2024" leads to the file of 2023 in the same folder.
    if (year <= 1000)
        return {};
    return info.dir().filePath(YearFileName(year - 1));
}

QString FolderCatalogue::HistoryPathOf(const QString &archivePath)
{
    return archivePath + QLatin1String(HistoryEnding);
}

QString FolderCatalogue::WritingNotePathOf(const QString &archivePath)
{
    return archivePath + QLatin1String(WritingNoteEnding);
}

QString FolderCatalogue::TailPathOf(const QString &archivePath, const QDateTime &when)
{
    return archivePath + QLatin1String(TailMark) + when.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

bool FolderCatalogue::IsTailOf(const QString &fileName, const QString &archiveName)
{
    return fileName.startsWith(archiveName + QLatin1String(TailMark));
}

QString FolderCatalogue::LockGuarding(const QString &fileName)
{
    // The deadlines are guarded by the fleet file's lock, and the flagged plates by their side
    // lock.
    if (fileName == QLatin1String(DeadlinesFile))
        return QString::fromLatin1(FleetFile);
    if (fileName == QLatin1String(FlaggedPlatesFile))
        return QString::fromLatin1(FlaggedPlatesLock);
    if (fileName == QLatin1String(FleetFile) || YearOfFileName(fileName) > 0)
        return fileName;
    for (const char *ending : {HistoryEnding, WritingNoteEnding}) {
        const qsizetype at = fileName.lastIndexOf(QLatin1String(ending));
        // Only an ending at the very end counts. The name before it is looked up again, so a
        // history file of a year file is guarded by that year file.
        if (at > 0 && at + qsizetype(qstrlen(ending)) == fileName.size())
            return LockGuarding(fileName.left(at));
    }
    const qsizetype tail = fileName.indexOf(QLatin1String(TailMark));
    if (tail > 0)
        return LockGuarding(fileName.left(tail));
    // Empty for a file that no lock guards.
    return QString();
}

QString FolderCatalogue::DocumentLockOf(const QString &path)
{
    const QFileInfo document(path);
    if (document.fileName() == QLatin1String(FlaggedPlatesFile))
        return document.dir().filePath(QLatin1String(FlaggedPlatesLock));
    if (document.fileName() == QLatin1String(SettingsFile))
        return document.dir().filePath(QLatin1String(SettingsLock));
    return QString();
}
