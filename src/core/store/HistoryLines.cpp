/*
 * Writes and reads the change history's lines, one tab-separated line per entry: six fixed fields,
 * a label/before/after triple per changed field, an optional triple holding the archive's stamp,
 * then the hash. EntryNow and Changes build an entry, and ChainedLine writes it with a SHA-256
 * hash over the previous hash and the line's text, chaining lines from ChainStart. ParseLine
 * decodes a whole line, while ParseHead reads only the card number, kind, stamp and hash as views
 * into it.
 */
#include "core/store/HistoryLines.h"

#include "core/files/Environment.h"
#include "core/text/AnsiField.h"
#include "core/text/Clock.h"

#include <QCryptographicHash>
#include <QSysInfo>

namespace {
constexpr char Tab = '\t';
constexpr int FixedFields = 6; // date, time, workstation, user, card, kind

// Backslash, tab, newline and carriage return become two-character escapes, so no value can split
// a field or a line; the bytes of multi-byte UTF-8 characters are all 0x80 or above and pass
// unchanged.
QByteArray escaped(const QString &value)
{
    QByteArray out;
    const QByteArray utf8 = value.toUtf8();
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// A backslash before t, n or r gives that control character, and before anything else gives that
// character, so a doubled backslash gives one; a backslash ending the field is kept.
QString unescaped(QByteArrayView field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c == '\\' && i + 1 < field.size()) {
            switch (field[++i]) {
            case 't': c = '\t'; break;
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            default: c = field[i];
            }
        }
        out += c;
    }
    return QString::fromUtf8(out);
}

// The system account first; the environment only where the system names
// none (a service or a kiosk session may set no variable at all).
QString workstationUser()
{
    if (const QString account = SystemAccountName(); !account.isEmpty())
        return account;
    for (const char *name : {"USER", "USERNAME", "LOGNAME"}) {
        const QString user = qEnvironmentVariable(name);
        if (!user.isEmpty())
            return user;
    }
    return QString();
}

// The archive's stamp an entry's text ends with, when it does.
std::optional<FileStamp> recordedStamp(QByteArrayView text)
{
    const qsizetype beforeAfter = text.lastIndexOf(Tab);
    if (beforeAfter <= 0 || text[beforeAfter - 1] != Tab)
        return std::nullopt; // the stamp's group has no old value
    const qsizetype beforeLabel = text.first(beforeAfter - 1).lastIndexOf(Tab);
    // At least five tabs before the label put it at field six or later, so a fixed field that
    // happens to match the label is never taken for the stamp group.
    if (beforeLabel < 0 || text.first(beforeLabel).count(Tab) < FixedFields - 1
        || text.sliced(beforeLabel + 1, beforeAfter - 1 - beforeLabel - 1)
            != QByteArrayView(CardHistory::ArchiveAfterLabel))
        return std::nullopt;
    return CardHistory::StampFromText(text.sliced(beforeAfter + 1));
}

} // namespace

QByteArray CardHistory::StampText(const FileStamp &stamp)
{
    // The size, modified and changed values as three space-separated decimals, the form
    // StampFromText reads back.
    return QByteArray::number(stamp.size) + ' ' + QByteArray::number(stamp.modified) + ' '
        + QByteArray::number(stamp.changed);
}

std::optional<FileStamp> CardHistory::StampFromText(QByteArrayView text)
{
    // Exactly three numbers are needed; a part that fails to parse, or a negative size, gives
    // nothing rather than a partial stamp.
    const QList<QByteArray> parts = text.toByteArray().split(' ');
    if (parts.size() != 3)
        return std::nullopt;
    FileStamp stamp;
    bool ok[3] = {};
    stamp.exists = true;
    stamp.size = parts[0].toLongLong(&ok[0]);
    stamp.modified = parts[1].toLongLong(&ok[1]);
    stamp.changed = parts[2].toLongLong(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || stamp.size < 0)
        return std::nullopt;
    return stamp;
}

QString CardHistory::WrittenWithoutEntry(int cardNumber)
{
    return QStringLiteral("scheda n. %1 scritta senza voce nello storico").arg(cardNumber);
}

QString CardHistory::ChainStart()
{
    // Sixty-four zeros, as long as a SHA-256 hex digest, so the first entry chains after it like
    // any other.
    return QString(64, QLatin1Char('0'));
}

QByteArray CardHistory::EntryText(const HistoryEntry &entry)
{
    QByteArray text = entry.when.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    text += Tab + entry.when.toString(QStringLiteral("HH:mm:ss")).toLatin1();
    text += Tab + escaped(entry.workstation);
    text += Tab + escaped(entry.user);
    text += Tab + QByteArray::number(entry.cardNumber);
    text += Tab + escaped(entry.kind);
    for (const HistoryChange &change : entry.changes)
        text += Tab + escaped(change.label) + Tab + escaped(change.before) + Tab + escaped(change.after);
    // The stamp group keeps the triple shape with an empty old value, which is how recordedStamp
    // tells it from a changed field.
    if (entry.archiveAfter)
        text += Tab + QByteArray(ArchiveAfterLabel) + Tab + Tab + StampText(*entry.archiveAfter);
    return text;
}

QString CardHistory::ChainHash(const QString &previousHash, const QByteArray &text)
{
    // Hashing the previous hash before the text makes each hash depend on every line before it, so
    // an altered or removed line breaks the chain from there on.
    QCryptographicHash sha(QCryptographicHash::Sha256);
    sha.addData(previousHash.toLatin1());
    sha.addData(text);
    return QString::fromLatin1(sha.result().toHex());
}

QByteArray CardHistory::ChainedLine(HistoryEntry &entry, const QString &previousHash)
{
    const QByteArray text = EntryText(entry);
    // The hash is stored into the entry, so the next line can be chained after it.
    entry.hash = ChainHash(previousHash, text);
    return text + Tab + entry.hash.toLatin1() + '\n';
}

bool CardHistory::ParseLine(const QByteArray &line, HistoryEntry &entry)
{
    const QList<QByteArray> fields = line.split(Tab);
    // Six fixed fields, whole triples and the hash: no change gives seven fields, one change ten;
    // any other count is no entry.
    if (fields.size() < FixedFields + 1 || (fields.size() - FixedFields - 1) % 3 != 0)
        return false;
    entry = HistoryEntry();
    entry.when =
        QDateTime::fromString(QString::fromLatin1(fields[0] + ' ' + fields[1]), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    bool number = false;
    entry.cardNumber = fields[4].toInt(&number);
    if (!entry.when.isValid() || !number || entry.cardNumber < 0)
        return false;
    entry.workstation = unescaped(fields[2]);
    entry.user = unescaped(fields[3]);
    entry.kind = unescaped(fields[5]);
    // Stops before the last field, so the hash never enters a triple; with ten fields only fields
    // six to eight form a change.
    for (qsizetype i = FixedFields; i + 3 < fields.size(); i += 3)
        entry.changes.append({unescaped(fields[i]), unescaped(fields[i + 1]), unescaped(fields[i + 2])});
    // The loop read the stamp group as an ordinary triple, so once it is recognised it is dropped
    // from the changes.
    entry.archiveAfter = recordedStamp(QByteArrayView(line).first(line.lastIndexOf(Tab)));
    if (entry.archiveAfter)
        entry.changes.removeLast();
    entry.hash = QString::fromLatin1(fields.last());
    return true;
}

bool CardHistory::ParseHead(QByteArrayView line, EntryHead &head)
{
    const qsizetype lastTab = line.lastIndexOf(Tab);
    if (lastTab < 0)
        return false;
    // head.text and head.hash are views into line, which must outlive head.
    head.text = line.first(lastTab);
    head.hash = line.sliced(lastTab + 1);
    // The fixed fields: date, time, workstation, user, card, kind.
    QByteArrayView fields[FixedFields];
    qsizetype at = 0;
    for (QByteArrayView &field : fields) {
        // A line with fewer than six fixed fields runs past the end here and is refused.
        if (at > head.text.size())
            return false;
        qsizetype tab = head.text.indexOf(Tab, at);
        if (tab < 0)
            tab = head.text.size();
        field = head.text.sliced(at, tab - at);
        at = tab + 1;
    }
    bool number = false;
    head.cardNumber = fields[4].toByteArray().toInt(&number);
    head.kind = fields[5];
    head.archiveAfter = recordedStamp(head.text);
    // Unlike ParseLine, the date and time go unchecked; the hash must have the 64 characters of a
    // SHA-256 hex digest.
    return number && head.cardNumber >= 0 && head.hash.size() == 64;
}

QList<HistoryChange> CardHistory::Changes(const CardLayout &layout, const QByteArray &before, const QByteArray &after)
{
    QList<HistoryChange> changes;
    for (const CardLayout::Field &field : layout.fields) {
        if (!field.label)
            continue;
        // A side too short to hold the field plus one byte counts as empty, so with no bytes
        // before, every filled field shows as changed.
        const QString old = before.size() >= field.offset + field.capacity + 1
            ? LoadAnsiField(before.constData() + field.offset, field.capacity)
            : QString();
        const QString now = after.size() >= field.offset + field.capacity + 1
            ? LoadAnsiField(after.constData() + field.offset, field.capacity)
            : QString();
        if (old != now)
            changes.append({QString::fromUtf8(field.label), old, now});
    }
    return changes;
}

HistoryEntry CardHistory::EntryNow(int cardNumber, const QString &kind, QList<HistoryChange> changes)
{
    HistoryEntry entry;
    QDateTime now = CurrentDateTime();
    // Milliseconds are dropped so the time written as HH:mm:ss parses back to the same value.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    entry.when = now;
    entry.workstation = QSysInfo::machineHostName();
    entry.user = workstationUser();
    entry.cardNumber = cardNumber;
    entry.kind = kind;
    entry.changes = std::move(changes);
    return entry;
}
