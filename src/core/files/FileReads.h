#pragma once
// Every read of an archive and of its history goes through these calls: they
// count the bytes and the requests made to each file, so the benchmarks can
// say how much of an archive an action read, and they can be slowed down to
// the pace of a network share (a delay per request and a rate for the bytes),
// so the benchmarks can say what a user on a share waits. Opening a file and
// asking its size or time are requests too.
#include <QString>
#include <QtGlobal>
#include <chrono>

class QFileDevice;

namespace FileReads {
// Reads up to size bytes at the device's position in one request; returns
// what QIODevice::read returns.
qint64 Read(QFileDevice &file, char *data, qint64 size);
// One request that reads no bytes (open, size, time) of the file at path.
void Request(const QString &path);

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
