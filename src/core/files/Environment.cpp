#include "core/files/Environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <iterator>
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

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

QString SystemAccountName()
{
#ifdef Q_OS_WIN
    wchar_t name[257] = {};
    DWORD size = DWORD(std::size(name));
    if (!GetUserNameW(name, &size))
        return {};
    return QString::fromWCharArray(name);
#else
    const passwd *account = getpwuid(geteuid());
    return account && account->pw_name ? QString::fromLocal8Bit(account->pw_name) : QString();
#endif
}
