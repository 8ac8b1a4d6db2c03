#pragma once
// What a file's metadata says about it, to tell whether it changed since it
// was last looked at: which file it is (a file put in its place is another),
// its size and the time of its last write, read from the file system (on a
// share, the server's clock: the archive and its history are stamped by the
// same clock). Each look is one request of the read seam.
#include <QString>
#include <QtGlobal>

class QFileDevice;

struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds since 1970, as precise as the file system keeps it
    quint64 volume = 0;
    quint64 id = 0; // the file's number on its volume

    bool SameFile(const FileStamp &other) const
    {
        return exists && other.exists && volume == other.volume && id == other.id;
    }
    bool operator==(const FileStamp &) const = default;
};

// The stamp of an open file.
FileStamp StampOf(const QFileDevice &file);
// The stamp of the file at path; exists is false when there is none.
FileStamp StampOf(const QString &path);

// Sets the time of the last write of the file at path (nanoseconds since
// 1970, as precise as the file system keeps it) without opening it, so no
// lock this process holds on the file is let go; false when refused.
bool SetModified(const QString &path, qint64 modified);
