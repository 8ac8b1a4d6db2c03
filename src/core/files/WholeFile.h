#pragma once
// A file written whole (an export, a PDF): its bytes go to a new file beside
// it, which takes the old file's place only once complete and flushed. On
// any failure, or an exception of the writer, the new file is thrown away
// and the old one stays as it was. Every byte goes through the write seam
// (FileWrites). Failures are raised as IoError, DiskFull when the disk is
// full; a read-only file in place is refused as an in-place write would be.
#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

// write puts the file's bytes into file (through FileWrites::Write).
void ReplaceWholeFile(const QString &path, const std::function<void(QIODevice &file)> &write);
// The same for bytes at hand.
void ReplaceWholeFile(const QString &path, const QByteArray &bytes);

// The same for a writer that writes only to a file of its own (a workbook):
// make(scratchPath, scratchFolder) makes the whole file at scratchPath, in
// the temporary folder (scratchFolder, where it may keep files of its own
// meanwhile), both named in the system's encoding of file names for a
// writer that opens them with the C library; its bytes then replace path as
// ReplaceWholeFile does. The scratch file ends with suffix and is removed
// afterwards.
void ReplaceWholeFileFromScratch(
    const QString &path, const QString &suffix,
    const std::function<void(const QByteArray &scratchPath, const QByteArray &scratchFolder)> &make);
