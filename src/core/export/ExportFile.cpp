/*
 * Writes the bytes through ReplaceWholeFile; a failed write is raised with the path and the
 * device's error text.
 */
#include "core/export/ExportFile.h"

#include "core/files/FileWrites.h"
#include "core/files/WholeFile.h"

#include <QIODevice>

void WriteExportFile(const QString &path, const QByteArray &bytes)
{
    ReplaceWholeFile(path, [&](QIODevice &file) {
        if (!FileWrites::Write(file, bytes))
            FileWrites::ThrowWriteFailure(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    });
}
