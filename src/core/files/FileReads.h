#pragma once
// Every read of an archive and of its history goes through these calls: they
// count the bytes and the requests made to each file, so the benchmarks can
// say how much of an archive an action read, and they can be slowed down to
// the pace of a network share (a delay per request and a rate for the bytes),
// so the benchmarks can say what a user on a share waits. Opening a file and
// asking its size or time are requests too.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <optional>

class QFile;
class QFileDevice;

namespace FileReads {
// Reads up to size bytes at the device's position in one request; returns
// what QIODevice::read returns.
qint64 Read(QFileDevice &file, char *data, qint64 size);
// One request that reads no bytes (open, size, time) of the file at path.
void Request(const QString &path);

// Opens the data file at file's name (mode: ReadOnly or ReadWrite, where
// ReadWrite creates a missing file) only when it is an ordinary file: a
// named pipe, a device or a folder in its place is refused (NotAFile) without
// waiting on it. False, the file not opened, when it cannot be opened (the
// reason in file.errorString(); no such file when ReadOnly). Counts no
// request: the caller counts its own.
bool OpenOrdinary(QFile &file, QIODevice::OpenMode mode);
// The whole of the ordinary file at path, when it holds at most mostBytes;
// nothing when there is no such file. NotAFile when it is no ordinary file
// or larger, IoError when it cannot be read. Every data file read whole is
// read through it.
std::optional<QByteArray> ReadWhole(const QString &path, qint64 mostBytes);

// What was read through these calls from the file at path (named as it was
// opened) since the last ResetCounts.
struct Counts {
    qint64 bytes = 0;
    qint64 requests = 0;
};
Counts CountsFor(const QString &path);
void ResetCounts();

// Benchmarks and tests only: every request waits perRequest, and every byte
// read 1/bytesPerSecond more; a rate of 0 restores full speed.
void Throttle(double bytesPerSecond, std::chrono::microseconds perRequest);
} // namespace FileReads
