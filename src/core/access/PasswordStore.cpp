#include "core/access/PasswordStore.h"

#include "core/access/Crypt.h"
#include "core/files/Environment.h"
#include "core/files/FileReads.h"
#include "core/files/FileWrites.h"
#include "core/files/IoError.h"
#include "core/files/TextLines.h"
#include "core/text/TextRules.h"

#include <QFile>
#include <QSaveFile>
#include <QList>

const QString PasswordStore::DamagedStoreText = QStringLiteral(
    "Attenzione: il file della password è mancante o danneggiato. "
    "Ripristinarlo da una copia di sicurezza o rivolgersi all'amministratore.");

namespace {
const QString Section = QStringLiteral("Accesso");
const QString Key = QStringLiteral("Valore");

// An INI file is a few lines; none comes near this.
constexpr qint64 MostIniBytes = 1 << 20;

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

QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return {};
}

bool isSection(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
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

// The file's bytes; empty when there is none. StoreError when it cannot be
// read (NotAFile included: a named pipe or a device in its place).
QByteArray readIni(const QString &path)
{
    try {
        return FileReads::ReadWhole(path, MostIniBytes).value_or(QByteArray());
    } catch (const IoError &e) {
        throw StoreError(e.what());
    }
}
} // namespace

QString ReadIniKey(const QString &path, const QString &section, const QString &key)
{
    const IniLines ini(readIni(path));
    const qsizetype header = findSection(ini, section);
    if (header < 0)
        return {};
    qsizetype end = 0;
    const qsizetype line = findKey(ini, header, key, &end);
    if (line < 0)
        return {};
    return ini.value(line);
}

void WriteIniKey(const QString &path, const QString &section, const QString &key, const QString &value)
{
    // A read-only store is refused before anything is written.
    QString reason;
    if (!FileWrites::MayReplace(path, &reason))
        throw StoreError(QStringLiteral("cannot write %1: %2").arg(path, reason).toStdString());
    IniLines ini(readIni(path));
    const QString entry = key + QLatin1Char('=') + value;

    const qsizetype header = findSection(ini, section);
    if (header < 0) {
        ini.insert(ini.decoded.size(), QLatin1Char('[') + section + QLatin1Char(']'));
        ini.insert(ini.decoded.size(), entry);
    } else {
        qsizetype end = 0;
        const qsizetype line = findKey(ini, header, key, &end);
        if (line >= 0) {
            ini.set(line, entry);
        } else {
            // After the section's last non-empty line, so a blank line that
            // separates it from the next section stays where it is.
            qsizetype at = end;
            while (at > header + 1 && ini.decoded[at - 1].trimmed().isEmpty())
                --at;
            ini.insert(at, entry);
        }
    }
    const QByteArray after = ini.text.Joined();
    // Written into a new file beside the store that takes its place only once
    // whole: a write failing part-way (a full disk) leaves the old store, and
    // with it the password in force, as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !FileWrites::Write(file, after) || !FileWrites::Flush(file)
        || !FileWrites::Commit(file))
        throw StoreError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()).toStdString());
}

QString PasswordStore::Path()
{
    return ProgramFolder() + QLatin1String(FileName);
}

QString PasswordStore::ReadValue()
{
    return ReadIniKey(Path(), Section, Key);
}

void PasswordStore::WriteValue(const QString &value)
{
    WriteIniKey(Path(), Section, Key, value);
}

PasswordStore::LoginCheck PasswordStore::CheckLogin(const QString &typed)
{
    // The stored password is in capitals.
    const QString entered = Trim(UpperAZ(typed));
    if (entered.isEmpty())
        return LoginCheck::Empty; // never compared, not even with an empty store
    const std::optional<QString> expected = ReadPassword();
    if (!expected)
        return LoginCheck::StoreDamaged;
    return *expected == entered ? LoginCheck::Correct : LoginCheck::Wrong;
}

bool PasswordStore::CipherCanHold(const QString &password)
{
    // The cipher keeps 8 bits per character and counts characters in one
    // byte: a longer password, or one with a character above U+00FF, would be
    // stored differently from what is typed at login and lock everybody out.
    if (password.size() > 255)
        return false;
    for (const QChar c : password) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

PasswordStore::PasswordChange PasswordStore::ChangePassword(const QString &typedOld, const QString &typedNew,
                                                            const QString &typedConfirm)
{
    const std::optional<QString> expected = ReadPassword();
    if (!expected)
        return PasswordChange::StoreDamaged;
    // An empty entry never matches, not even an empty store.
    const QString old = Trim(UpperAZ(typedOld));
    if (old.isEmpty() || old != *expected)
        return PasswordChange::WrongOld;
    // Compared as typed: a confirmation differing only in case is refused.
    if (Trim(typedNew) != Trim(typedConfirm))
        return PasswordChange::NotConfirmed;
    const QString password = Trim(UpperAZ(typedNew));
    if (!CipherCanHold(password))
        return PasswordChange::NotStorable;
    try {
        WriteValue(Trim(CryptEncode(password)));
    } catch (const StoreError &) {
        return FileWrites::OutOfSpace() ? PasswordChange::DiskFull : PasswordChange::WriteFailed;
    }
    return PasswordChange::Done;
}

std::optional<QString> PasswordStore::ReadPassword()
{
    try {
        const std::optional<QString> plain = CryptDecode(ReadValue());
        if (!plain || Trim(*plain).isEmpty())
            return std::nullopt;
        return Trim(*plain);
    } catch (const StoreError &) {
        return std::nullopt;
    }
}
