#include "core/files/ChosenFile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

bool IsSpecialFile(const QString &source)
{
#ifdef Q_OS_UNIX
    // Only what can be looked at is judged: a file that cannot even be
    // looked at fails to be read, as any unreadable file.
    struct stat info {
    };
    return ::stat(QFile::encodeName(source).constData(), &info) == 0 && !S_ISREG(info.st_mode);
#else
    const QFileInfo info(source);
    return info.exists() && !info.isFile();
#endif
}

void OpenChosenFile(QFile &in, const QString &source)
{
    if (IsSpecialFile(source))
        throw NotAnOrdinaryFile(QStringLiteral("%1 is not an ordinary file").arg(source));
#ifdef Q_OS_UNIX
    // Opened without waiting and checked once open, so a pipe put in its
    // place meanwhile cannot hold the program up.
    const int fd = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw IoError(QStringLiteral("cannot read %1").arg(source));
    struct stat info {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw NotAnOrdinaryFile(QStringLiteral("%1 is not an ordinary file").arg(source));
    }
    if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw IoError(QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
    }
#else
    in.setFileName(source);
    if (!in.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
#endif
}
