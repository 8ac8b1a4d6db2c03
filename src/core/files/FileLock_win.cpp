#include "core/files/FileLock.h"

#include "core/files/FileStamp.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {
HANDLE osHandle(QFile &file)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
}
} // namespace

FileLock::Attempt FileLock::tryLock(QFile &file, QString &reason)
{
    OVERLAPPED at{};
    if (LockFileEx(osHandle(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &at))
        return Attempt::Locked;
    const DWORD error = GetLastError();
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
        return Attempt::Busy;
    reason = QStringLiteral("Windows error %1").arg(error);
    return Attempt::Failed;
}

void FileLock::unlock(QFile &file)
{
    OVERLAPPED at{};
    UnlockFileEx(osHandle(file), 0, MAXDWORD, MAXDWORD, &at);
}

bool FileLock::StillNamed(QFile &file)
{
    // A restore may have moved the file aside while this waited: the name
    // must still lead to the very file that is open.
    return StampOf(file).SameFile(StampOf(file.fileName()));
}

bool RenamableFile::open(OpenMode mode)
{
    const bool reads = mode & ReadOnly;
    const bool writes = mode & WriteOnly;
    // Writing without reading would truncate; those and the rarer modes
    // are left to QFile.
    if (isOpen() || !reads || mode & (Append | Truncate | Text))
        return QFile::open(mode);
    const DWORD access = GENERIC_READ | (writes ? GENERIC_WRITE : 0);
    DWORD creation = OPEN_EXISTING;
    if (mode & NewOnly)
        creation = CREATE_NEW;
    else if (writes && !(mode & ExistingOnly))
        creation = OPEN_ALWAYS;
    const std::wstring name = QDir::toNativeSeparators(m_path).toStdWString();
    HANDLE handle = CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return QFile::open(mode); // fails the same way, with QFile's own reason
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), (writes ? _O_RDWR : _O_RDONLY) | _O_BINARY);
    if (fd == -1) {
        CloseHandle(handle);
        return QFile::open(mode);
    }
    if (QFile::open(fd, mode, AutoCloseHandle))
        return true;
    // The handle went with the failed open; the name comes back.
    QFile::setFileName(m_path);
    return QFile::open(mode);
}

void RenamableFile::close()
{
    QFile::close();
    // A file opened on a handle of its own forgets its name when closed.
    QFile::setFileName(m_path);
}
