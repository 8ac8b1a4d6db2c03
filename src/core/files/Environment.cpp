/*
 * Keeps the two folders the program takes from its surroundings. Each is a system default that a
 * test may replace through a process-wide override held in a function-local static. An empty
 * override means the default is in force.
 */
#include "core/files/Environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {
QString &folderOverride()
{
    static QString folder;
    return folder;
}
QString &cacheFolderOverride()
{
    static QString folder;
    return folder;
}
// Adds '/' only when neither separator ends the text: "C:\data" becomes "C:\data/", while "data/"
// is kept as it is.
QString withTrailingSeparator(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder;
}
} // namespace

QString ProgramFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return withTrailingSeparator(QCoreApplication::applicationDirPath());
}

void SetProgramFolder(const QString &folder)
{
    folderOverride() = folder.isEmpty() ? QString() : withTrailingSeparator(folder);
}

QString LocalCacheFolder()
{
    if (!cacheFolderOverride().isEmpty())
        return cacheFolderOverride();
    const QString system = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return system.isEmpty() ? QString() : system + QStringLiteral("/Varcanto");
}

void SetLocalCacheFolder(const QString &folder)
{
    cacheFolderOverride() = folder;
}
