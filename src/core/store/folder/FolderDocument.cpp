// The program folder's small documents: each one a file replaced whole by a
// change, under the lock file the catalogue gives it.
#include "core/files/FileLock.h"
#include "core/files/FileReads.h"
#include "core/files/FolderCatalogue.h"
#include "core/files/WholeFile.h"
#include "core/store/folder/FolderSource.h"

namespace {
class FolderDocument : public SiteDocument
{
public:
    explicit FolderDocument(QString path)
        : m_path(std::move(path))
    {
    }

    std::optional<QByteArray> Read(qint64 mostBytes) const override { return FileReads::ReadWhole(m_path, mostBytes); }

    void Change(qint64 mostBytes, const std::function<QByteArray(const std::optional<QByteArray> &now)> &edit) override
    {
        const QString lockPath = FolderCatalogue::DocumentLockOf(m_path);
        std::optional<SideFileLock> lock;
        if (!lockPath.isEmpty())
            lock.emplace(lockPath);
        ReplaceWholeFile(m_path, edit(Read(mostBytes)));
    }

private:
    QString m_path;
};
} // namespace

std::unique_ptr<SiteDocument> FolderSource::Document(const QString &name) const
{
    return std::make_unique<FolderDocument>(name);
}
