/*
 * Keeps attached documents as files of their bare names in one folder under the program folder,
 * found through OpenPath. Keep copies a chosen file there in blocks through a save file, so the
 * name shows the old document until the whole copy is committed.
 */
#include "core/store/folder/FolderAttachments.h"

#include "core/files/ChosenFile.h"
#include "core/files/Environment.h"
#include "core/files/FileWrites.h"
#include "core/files/FolderCatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// "<program folder>Documenti_Allegati/", with its trailing separator.
QString documentsFolder()
{
    return ProgramFolder() + QLatin1String(FolderCatalogue::AttachmentsFolder) + QLatin1Char('/');
}
} // namespace

bool FolderAttachments::Has(const QString &name) const
{
    return QFileInfo::exists(OpenPath(name));
}

QString FolderAttachments::FreeName(const std::function<QString(int n)> &nthName) const
{
    // Tries n = 1, 2, … with no bound, returning the first name not yet in the folder.
    for (int n = 1;; ++n) {
        const QString candidate = nthName(n);
        if (!Has(candidate))
            return candidate;
    }
}

void FolderAttachments::Keep(const QString &source, const QString &name)
{
    QFile in;
    OpenChosenFile(in, source);
    const QString folder = documentsFolder();
    if (!QDir().mkpath(folder))
        throw IoError(QStringLiteral("cannot create %1").arg(folder));
    const QString path = OpenPath(name);
    QString reason;
    // Checked before the save file opens, so a refusal writes nothing.
    if (!FileWrites::MayReplace(path, &reason))
        throw IoError(QStringLiteral("cannot replace %1: %2").arg(path, reason));
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throw IoError(QStringLiteral("cannot write %1: %2").arg(out.fileName(), out.errorString()));
    QByteArray block;
    while (!in.atEnd()) {
        // Reads 1 MiB at a time; an empty block counts as a failure only when the file reports an
        // error.
        block = in.read(1 << 20);
        if (block.isEmpty() && in.error() != QFile::NoError)
            throw IoError(QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
        if (!FileWrites::Write(out, block))
            FileWrites::ThrowWriteFailure(QStringLiteral("cannot write %1: %2").arg(out.fileName(), out.errorString()));
    }
    if (!FileWrites::Flush(out) || !FileWrites::Commit(out))
        FileWrites::ThrowWriteFailure(QStringLiteral("cannot replace %1: %2").arg(out.fileName(), out.errorString()));
}

QString FolderAttachments::OpenPath(const QString &name) const
{
    return documentsFolder() + name;
}

bool FolderAttachments::IsKeptCopy(const QString &source, const QString &name) const
{
    const QString kept = QFileInfo(OpenPath(name)).canonicalFilePath();
    // Canonical paths are empty for a missing file, so a missing kept copy never matches.
    return !kept.isEmpty() && kept == QFileInfo(source).canonicalFilePath();
}
