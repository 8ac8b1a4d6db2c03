/*
 * Builds a file's stamp from the handle information Windows returns. For an open QFile it goes
 * through the file's system handle, and for a path through a handle opened only for attributes. It
 * also sets the write time by path, and each look counts as one request.
 */
#include "core/files/FileStamp.h"

#include "core/files/FileReads.h"

#include <QDir>
#include <QFileDevice>
#include <atomic>
#include <windows.h>
#include <io.h>

namespace {
FileStamp stampFrom(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info))
        return {};
    FileStamp stamp;
    stamp.exists = true;
    // The size comes in two 32-bit halves, joined high over low.
    stamp.size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // 100-nanosecond steps since 1601.
    const qint64 ticks = (qint64(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    // The subtraction moves the start of the count from 1601 to 1970, and the product turns
    // 100-nanosecond steps into the nanoseconds that modified holds.
    stamp.modified = (ticks - 116444736000000000LL) * 100;
    // The time of last change is kept by NTFS only; elsewhere it stays 0.
    FILE_BASIC_INFO basic{};
    if (GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) && basic.ChangeTime.QuadPart > 0)
        stamp.changed = (basic.ChangeTime.QuadPart - 116444736000000000LL) * 100;
    // Volume serial number and file index together tell one file from another put under its name.
    stamp.volume = info.dwVolumeSerialNumber;
    stamp.id = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return stamp;
}
} // namespace

FileStamp StampOf(const QFileDevice &file)
{
    FileReads::Request(file.fileName());
    if (file.handle() < 0)
        return {};
    return stampFrom(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle())));
}

FileStamp StampOf(const QString &path)
{
    FileReads::Request(path);
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    // All sharing is granted, so this look leaves other handles free to read, write, rename or
    // delete the file.
    HANDLE handle =
        CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    const FileStamp stamp = stampFrom(handle);
    CloseHandle(handle);
    return stamp;
}

namespace {
std::atomic<bool> g_refused{false};
}

void RefuseSetModified(bool refuse)
{
    g_refused.store(refuse);
}

bool SetModified(const QString &path, qint64 modified)
{
    if (g_refused.load())
        return false;
    // A handle of its own: the archive's lock belongs to the handle it was
    // taken on, and closing another one lets nothing go.
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    HANDLE handle =
        CreateFileW(name.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    // The reverse of the reading: integer division drops anything finer than 100 ns, so 250 ns
    // past 1970 becomes 2 steps.
    const qint64 ticks = modified / 100 + 116444736000000000LL;
    FILETIME written;
    written.dwLowDateTime = DWORD(ticks & 0xFFFFFFFF);
    written.dwHighDateTime = DWORD(quint64(ticks) >> 32);
    // Null creation and access times are left as they are.
    const bool set = SetFileTime(handle, nullptr, nullptr, &written);
    CloseHandle(handle);
    return set;
}
