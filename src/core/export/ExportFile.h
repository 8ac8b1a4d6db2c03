#pragma once
// A file the user gets out of the program (a PDF, a sheet), its bytes ready:
// written whole to a new file beside it, which takes the old file's place
// only once complete, so a failure leaves an older file as it was. A
// read-only file in place is refused. Failures are raised as IoError,
// DiskFull when the disk is full.
#include <QByteArray>
#include <QString>

void WriteExportFile(const QString &path, const QByteArray &bytes);
