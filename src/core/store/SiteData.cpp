/*
 * Decides which paths relative to a site name its data files, and builds a folder stamp and the
 * uncopiable-file error. IsDataFileName first rejects any path with an empty, "." or ".." part,
 * then accepts a single name only through isTopLevelData, and a deeper path only under the
 * attachments folder.
 */
#include "core/store/SiteData.h"

#include "core/files/FolderCatalogue.h"

namespace {
QString latin(const char *text)
{
    return QLatin1String(text);
}

// A data file at the top of the site.
bool isTopLevelData(const QString &name)
{
    using namespace FolderCatalogue;
    if (YearOfFileName(name) > 0 || name == latin(FleetFile) || name.endsWith(latin(HistoryEnding))
        || name.contains(latin(TailMark)))
        return true;
    for (const char *file : {DeadlinesFile, FlaggedPlatesFile, SettingsFile, PasswordStoreFile}) {
        if (name == latin(file))
            return true;
    }
    return false;
}
} // namespace

bool IsDataFileName(const QString &relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        // An empty part (from a leading, trailing or doubled "/") rejects the whole path, as a
        // climbing part does.
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
#ifdef Q_OS_WIN
    // There "\\" and a drive's ":" would lead elsewhere.
    if (relative.contains(QLatin1Char('\\')) || relative.contains(QLatin1Char(':')))
        return false;
#endif
    // With more than one part, only the first folder is checked, so "Documenti_Allegati/x/a.pdf"
    // passes at any depth.
    if (parts.size() == 1)
        return isTopLevelData(parts.first());
    return parts.first() == DocumentsFolderName();
}

QString DocumentsFolderName()
{
    return latin(FolderCatalogue::AttachmentsFolder);
}

QString FolderStamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd_HHmm"));
}

UncopiableFile::UncopiableFile(Fault fault, const QString &file)
    : IoError(QStringLiteral("cannot copy (%1): %2").arg(int(fault)).arg(file))
    , m_fault(fault)
    , m_file(file)
{
}
