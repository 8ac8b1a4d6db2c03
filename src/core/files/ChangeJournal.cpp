#include "core/files/ChangeJournal.h"

#include "core/files/FileLock.h"
#include "core/files/FileWrites.h"
#include "core/files/IoError.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
std::function<void()> g_hook;

void step()
{
    if (g_hook)
        g_hook();
}

QByteArray escaped(const QString &field)
{
    QByteArray bytes = field.toUtf8();
    return bytes.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r");
}

QString unescaped(const QByteArray &field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        switch (field[++i]) {
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: out += field[i]; break;
        }
    }
    return QString::fromUtf8(out);
}

// There, as a file, a folder or a link (also a link to nothing).
bool present(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// An empty file or an empty folder: what opening a year or a folder makes
// where a change cut short had taken the file away.
bool removeIfEmpty(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return false;
    if (info.isDir())
        return QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            && QDir().rmdir(path);
    return info.isFile() && info.size() == 0 && QFile::remove(path);
}

// A path that stays inside the journal's folder.
bool inside(const QString &relative)
{
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.contains(QLatin1Char('\\')))
        return false;
    const QStringList parts = relative.split(QLatin1Char('/'));
    return std::none_of(parts.begin(), parts.end(), [](const QString &part) {
        return part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..");
    });
}

void rename(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            error);
    if (error)
        throw IoError(
            QStringLiteral("cannot move %1 to %2: %3").arg(from, to, QString::fromLocal8Bit(error.message().c_str())));
}
} // namespace

ChangeJournal::ChangeJournal(const QString &path, const QStringList &first)
    : m_path(path)
{
    if (present(path))
        throw IoError(QStringLiteral("another change is under way or was cut short: %1").arg(path));
    // Written and locked under another name, then put in place whole: a
    // journal found at path is always locked while its change runs.
    const QString building = path + QStringLiteral(".nuovo");
    QFile::remove(building);
    m_file.setFileName(building);
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::NewOnly))
        throw IoError(QStringLiteral("cannot create %1: %2").arg(building, m_file.errorString()));
    try {
        m_lock = std::make_unique<FileLock>(m_file);
        const QByteArray line = [&] {
            QByteArrayList fields;
            for (const QString &field : first)
                fields << escaped(field);
            return fields.join('\t') + '\n';
        }();
        if (!FileWrites::Write(m_file, line) || !FileWrites::Flush(m_file))
            FileWrites::ThrowWriteFailure(QStringLiteral("cannot write %1").arg(building));
#ifdef Q_OS_UNIX
        ::fsync(m_file.handle());
#endif
        rename(building, path);
    } catch (...) {
        m_lock.reset();
        m_file.close();
        QFile::remove(building);
        throw;
    }
    m_lines << first;
}

std::unique_ptr<ChangeJournal> ChangeJournal::TakeOver(const QString &path)
{
    if (!present(path))
        return nullptr;
    std::unique_ptr<ChangeJournal> journal(new ChangeJournal);
    journal->m_path = path;
    journal->m_file.setFileName(path);
    if (!journal->m_file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        if (!present(path))
            return nullptr;
        throw IoError(QStringLiteral("cannot open %1: %2").arg(path, journal->m_file.errorString()));
    }
    try {
        journal->m_lock = std::make_unique<FileLock>(journal->m_file, std::chrono::milliseconds(0));
    } catch (const ArchiveBusy &) {
        return nullptr; // its change still runs on another workstation
    }
    // Finished by another workstation while this one waited to open it.
    if (!FileLock::StillNamed(journal->m_file))
        return nullptr;
    const QByteArray text = journal->m_file.readAll();
    QByteArrayList lines = text.split('\n');
    // The last piece is what follows the last line feed: a line cut short
    // was never acted on.
    lines.removeLast();
    for (const QByteArray &line : lines) {
        QStringList fields;
        for (const QByteArray &field : line.split('\t'))
            fields << unescaped(field);
        journal->m_lines << fields;
    }
    journal->m_file.seek(journal->m_file.size());
    return journal;
}

ChangeJournal::~ChangeJournal() = default;

void ChangeJournal::note(const QStringList &fields)
{
    step();
    QByteArrayList escapedFields;
    for (const QString &field : fields)
        escapedFields << escaped(field);
    const QByteArray line = escapedFields.join('\t') + '\n';
    if (!FileWrites::Write(m_file, line) || !FileWrites::Flush(m_file))
        FileWrites::ThrowWriteFailure(QStringLiteral("cannot write %1").arg(m_path));
#ifdef Q_OS_UNIX
    if (::fsync(m_file.handle()) != 0)
        throw IoError(QStringLiteral("cannot write %1 to its disk").arg(m_path));
#endif
    m_lines << fields;
    step();
}

bool ChangeJournal::has(const QString &word) const
{
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](const QStringList &line) { return !line.isEmpty() && line.first() == word; });
}

QString ChangeJournal::folder() const
{
    return QFileInfo(m_path).absolutePath();
}

void ChangeJournal::move(const QString &from, const QString &to)
{
    const QDir here(folder());
    const QString target = here.filePath(to);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        throw IoError(QStringLiteral("cannot create the folder of %1").arg(target));
    // A file that appeared meanwhile at the target is never replaced.
    if (present(target))
        throw IoError(QStringLiteral("cannot move %1 to %2: it is there").arg(from, target));
    note({QStringLiteral("sposta"), from, to});
    rename(here.filePath(from), target);
}

QStringList ChangeJournal::undoMoves()
{
    const QDir here(folder());
    QStringList kept;
    for (auto line = m_lines.crbegin(); line != m_lines.crend(); ++line) {
        if (line->size() != 3 || line->first() != QLatin1String("sposta") || !inside(line->at(1))
            || !inside(line->at(2)))
            continue;
        const QString from = here.filePath(line->at(1));
        const QString to = here.filePath(line->at(2));
        if (!present(to))
            continue; // never made, or undone already
        if (present(from) && !removeIfEmpty(from)) {
            kept << line->at(1);
            continue;
        }
        QDir().mkpath(QFileInfo(from).absolutePath());
        rename(to, from);
    }
    return kept;
}

void ChangeJournal::close()
{
    step();
    // A journal that cannot be removed is found again at the next start,
    // which finds nothing left to do but to remove it.
    QFile::remove(m_path);
    m_lock.reset();
    m_file.close();
}

void ChangeJournalSteps::SetHook(std::function<void()> hook)
{
    g_hook = std::move(hook);
}
