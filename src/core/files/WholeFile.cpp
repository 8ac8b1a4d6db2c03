/*
 * Replaces a file whole through QSaveFile. After a MayReplace check, the writer fills a temporary
 * file beside the target, which is flushed and then committed in its place, or cancelled when the
 * writer throws. The byte overload wraps one FileWrites::Write. The scratch variant lets a maker
 * build the file in the system temporary folder, then streams it through the same path in
 * CopyChunk pieces.
 */
#include "core/files/WholeFile.h"

#include "core/files/FileWrites.h"
#include "core/files/IoError.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryFile>

#include <vector>

namespace {
// The bytes copied at a time from a finished scratch file.
constexpr qint64 CopyChunk = 1 << 20;
} // namespace

void ReplaceWholeFile(const QString &path, const std::function<void(QIODevice &file)> &write)
{
    QString reason;
    if (!FileWrites::MayReplace(path, &reason))
        throw IoError(QStringLiteral("cannot replace %1: %2").arg(path, reason));
    QSaveFile file(path);
    // Never written in place: where no temporary file can be made beside the
    // old one, the write fails and the old file stays as it was.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw IoError(QStringLiteral("cannot create %1: %2").arg(path, file.errorString()));
    try {
        write(file);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    // Flushed before the commit so that buffered bytes reach the temporary file; a failure of
    // either step goes through ThrowWriteFailure.
    if (!FileWrites::Flush(file) || !FileWrites::Commit(file))
        FileWrites::ThrowWriteFailure(QStringLiteral("cannot replace %1: %2").arg(path, file.errorString()));
}

void ReplaceWholeFile(const QString &path, const QByteArray &bytes)
{
    ReplaceWholeFile(path, [&](QIODevice &file) {
        if (!FileWrites::Write(file, bytes))
            FileWrites::ThrowWriteFailure(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    });
}

void ReplaceWholeFileFromScratch(
    const QString &path, const QString &suffix,
    const std::function<void(const QByteArray &scratchPath, const QByteArray &scratchFolder)> &make)
{
    QString reason;
    if (!FileWrites::MayReplace(path, &reason))
        throw IoError(QStringLiteral("cannot replace %1: %2").arg(path, reason));
    QTemporaryFile scratch(QDir::tempPath() + QStringLiteral("/varcanto-XXXXXX") + suffix);
    if (!scratch.open())
        throw IoError(QStringLiteral("cannot create a temporary file: ") + scratch.errorString());
    // Closed so that make can open the path itself; the QTemporaryFile object still owns the file
    // and removes it when it goes out of scope.
    scratch.close();
    make(QFile::encodeName(scratch.fileName()), QFile::encodeName(QDir::tempPath()));
    if (!scratch.open())
        throw IoError(
            QStringLiteral("cannot read the finished file %1: %2").arg(scratch.fileName(), scratch.errorString()));
    ReplaceWholeFile(path, [&scratch](QIODevice &file) {
        std::vector<char> chunk(static_cast<std::size_t>(CopyChunk));
        for (;;) {
            // A negative count is a read error and zero is the end of the file. For example, 2.5
            // MiB is copied as 1 MiB, 1 MiB, 0.5 MiB, and then the loop stops at 0.
            const qint64 n = scratch.read(chunk.data(), CopyChunk);
            if (n < 0)
                throw IoError(QStringLiteral("cannot read the finished file %1: %2")
                                  .arg(scratch.fileName(), scratch.errorString()));
            if (n == 0)
                break;
            if (!FileWrites::Write(file, chunk.data(), n))
                FileWrites::ThrowWriteFailure(QStringLiteral("write failed: ") + file.errorString());
        }
    });
}
