#include "core/files/IniFile.h"

#include "core/files/FileReads.h"
#include "core/files/FileWrites.h"
#include "core/files/IoError.h"
#include "core/files/TextLines.h"
#include "core/files/WholeFile.h"

namespace {
// The lines of an INI file as a text editor may have saved it (see
// TextLines); keys and sections are compared on the lines' text.
struct IniLines {
    TextLines text;
    QList<QString> decoded; // each line's text

    explicit IniLines(const QByteArray &content)
        : text(TextLines::Split(content))
    {
        for (const QByteArray &line : std::as_const(text.lines))
            decoded.append(text.Decode(line));
    }
    // Files of single bytes keep their values as bytes (the password store's
    // value is such); the others are read as their text.
    bool byBytes() const
    {
        return text.encoding == TextLines::Encoding::Utf8 || text.encoding == TextLines::Encoding::Ansi;
    }
    QString value(qsizetype line) const
    {
        if (byBytes()) {
            const QByteArray &bytes = text.lines[line];
            return QString::fromLatin1(bytes.mid(bytes.indexOf('=') + 1).trimmed());
        }
        return decoded[line].mid(decoded[line].indexOf(QLatin1Char('=')) + 1).trimmed();
    }
    QByteArray encoded(const QString &line) const { return byBytes() ? line.toLatin1() : text.Encode(line); }
    void set(qsizetype at, const QString &line)
    {
        text.lines[at] = encoded(line);
        decoded[at] = line;
    }
    void insert(qsizetype at, const QString &line)
    {
        text.lines.insert(at, encoded(line));
        decoded.insert(at, line);
    }
};

bool isSection(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
}

QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    return isSection(line) ? t.mid(1, t.size() - 2).trimmed() : QString();
}

// Key name of a "key=value" line, empty for comments and other lines.
QString keyName(const QString &line)
{
    const QString t = line.trimmed();
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0 || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return {};
    return t.left(eq).trimmed();
}

// Index of the section header line, or -1.
qsizetype findSection(const IniLines &ini, const QString &section)
{
    for (qsizetype i = 0; i < ini.decoded.size(); ++i) {
        if (isSection(ini.decoded[i]) && sectionName(ini.decoded[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Index of the key's line inside the section starting at header, or -1; end
// receives the index after the section's last line.
qsizetype findKey(const IniLines &ini, qsizetype header, const QString &key, qsizetype *end)
{
    qsizetype i = header + 1;
    qsizetype found = -1;
    for (; i < ini.decoded.size() && !isSection(ini.decoded[i]); ++i) {
        if (found < 0 && keyName(ini.decoded[i]).compare(key, Qt::CaseInsensitive) == 0)
            found = i;
    }
    *end = i;
    return found;
}

void setValue(IniLines &ini, const QString &section, const QString &key, const QString &value)
{
    const QString entry = key + QLatin1Char('=') + value;
    const qsizetype header = findSection(ini, section);
    if (header < 0) {
        ini.insert(ini.decoded.size(), QLatin1Char('[') + section + QLatin1Char(']'));
        ini.insert(ini.decoded.size(), entry);
        return;
    }
    qsizetype end = 0;
    const qsizetype line = findKey(ini, header, key, &end);
    if (line >= 0) {
        ini.set(line, entry);
        return;
    }
    // After the section's last non-empty line, so a blank line that
    // separates it from the next section stays where it is.
    qsizetype at = end;
    while (at > header + 1 && ini.decoded[at - 1].trimmed().isEmpty())
        --at;
    ini.insert(at, entry);
}
} // namespace

QString Ini::Value(const QByteArray &content, const QString &section, const QString &key)
{
    const IniLines ini(content);
    const qsizetype header = findSection(ini, section);
    if (header < 0)
        return {};
    qsizetype end = 0;
    const qsizetype line = findKey(ini, header, key, &end);
    return line < 0 ? QString() : ini.value(line);
}

QByteArray Ini::WithValues(const QByteArray &content, const QString &section, const Values &values)
{
    IniLines ini(content);
    for (const auto &[key, value] : values)
        setValue(ini, section, key, value);
    return ini.text.Joined();
}

QString ReadIniKey(const QString &path, const QString &section, const QString &key)
{
    return Ini::Value(FileReads::ReadWhole(path, Ini::MostBytes).value_or(QByteArray()), section, key);
}

void WriteIniKeys(const QString &path, const QString &section, const Ini::Values &values)
{
    // A read-only file is refused (by the whole-file writer) before it is
    // read or anything is written.
    QString reason;
    if (!FileWrites::MayReplace(path, &reason))
        throw IoError(QStringLiteral("cannot write %1: %2").arg(path, reason));
    const QByteArray after =
        Ini::WithValues(FileReads::ReadWhole(path, Ini::MostBytes).value_or(QByteArray()), section, values);
    ReplaceWholeFile(path, after);
}

void WriteIniKey(const QString &path, const QString &section, const QString &key, const QString &value)
{
    WriteIniKeys(path, section, {{key, value}});
}
