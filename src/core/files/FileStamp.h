#pragma once
// What a file's metadata says about it, to tell whether it changed since it
// was last looked at: which file it is (a file put in its place is another),
// its size, the time of its last write and the time of its last change, read
// from the file system (on a share, the server's clock: the archive and its
// history are stamped by the same clock). The time of last write can be set
// back by anyone (a copy that keeps dates, a tool); the time of last change
// cannot: every write, and every setting of the other time, moves it to the
// moment it happened. Each look is one request of the read seam.
#include <QString>
#include <QtGlobal>

class QFileDevice;

struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds since 1970, as precise as the file system keeps it
    qint64 changed = 0;  // the same for the last change (0 where the file system keeps none)
    quint64 volume = 0;
    quint64 id = 0; // the file's number on its volume

    bool SameFile(const FileStamp &other) const
    {
        return exists && other.exists && volume == other.volume && id == other.id;
    }
    // Nothing written or set since: the same size, last write and last
    // change (the file itself may have been moved or renamed).
    bool SameContents(const FileStamp &other) const
    {
        return exists == other.exists && size == other.size && modified == other.modified && changed == other.changed;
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

// Tests only: the file system refuses (or stops refusing) every SetModified,
// as a share does to a user who may write a file another user owns.
void RefuseSetModified(bool refuse);
