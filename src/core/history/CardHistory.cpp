#include "core/history/CardHistory.h"

#include "core/fleet/VehicleRecord.h"
#include "core/register/VisitRecord.h"
#include "core/storage/AnsiField.h"
#include "core/storage/Environment.h"
#include "core/storage/FileLock.h"
#include "core/storage/FileStamp.h"
#include "core/storage/FileWrites.h"
#include "core/storage/IoError.h"
#include "core/storage/RecordFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSysInfo>
#include <algorithm>

namespace {
constexpr char Tab = '\t';
constexpr int FixedFields = 6; // date, time, workstation, user, card, kind
constexpr qint64 ReadChunk = 1 << 20;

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

// The text of a line before its last tab (the hash after it).
QByteArrayView textOf(QByteArrayView line)
{
    const qsizetype tab = line.lastIndexOf(Tab);
    return tab < 0 ? QByteArrayView() : line.first(tab);
}

QString hashOf(QByteArrayView line)
{
    const qsizetype tab = line.lastIndexOf(Tab);
    return tab < 0 ? QString() : QString::fromLatin1(line.sliced(tab + 1));
}

QString workstationUser()
{
    for (const char *name : {"USER", "USERNAME", "LOGNAME"}) {
        const QString user = qEnvironmentVariable(name);
        if (!user.isEmpty())
            return user;
    }
    return QString();
}

// The last line of the history (without its line feed), read from the end,
// and whether the file ends with a line feed.
QByteArray lastLine(QFile &file, bool &endsWithLineFeed)
{
    const qint64 size = file.size();
    endsWithLineFeed = true;
    if (size == 0)
        return QByteArray();
    QByteArray tail;
    qint64 from = size;
    for (;;) {
        const qint64 start = std::max<qint64>(0, from - ReadChunk);
        if (!file.seek(start))
            throw IoError(QStringLiteral("cannot seek in %1: %2").arg(file.fileName(), file.errorString()));
        const QByteArray chunk = file.read(from - start);
        if (chunk.size() != from - start)
            throw IoError(QStringLiteral("short read of %1").arg(file.fileName()));
        tail.prepend(chunk);
        from = start;
        endsWithLineFeed = tail.endsWith('\n');
        const qsizetype end = tail.size() - (endsWithLineFeed ? 1 : 0);
        if (end == 0)
            return QByteArray();
        const qsizetype lf = tail.lastIndexOf('\n', end - 1);
        if (lf >= 0)
            return tail.mid(lf + 1, end - lf - 1);
        if (from == 0)
            return tail.left(end);
    }
}

template <class Record, std::size_t N>
QList<CardHistory::LabelledField> labelled(const std::array<FieldSpec<Record>, N> &fields,
                                           const std::array<const char *, N> &labels)
{
    QList<CardHistory::LabelledField> out;
    for (std::size_t i = 0; i < N; ++i)
        out.append({labels[i], fields[i].offset, fields[i].capacity});
    return out;
}
} // namespace

QString CardHistory::ChainStart()
{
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
    return text;
}

QString CardHistory::ChainHash(const QString &previousHash, const QByteArray &text)
{
    QCryptographicHash sha(QCryptographicHash::Sha256);
    sha.addData(previousHash.toLatin1());
    sha.addData(text);
    return QString::fromLatin1(sha.result().toHex());
}

QByteArray CardHistory::ChainedLine(HistoryEntry &entry, const QString &previousHash)
{
    const QByteArray text = EntryText(entry);
    entry.hash = ChainHash(previousHash, text);
    return text + Tab + entry.hash.toLatin1() + '\n';
}

bool CardHistory::ParseLine(const QByteArray &line, HistoryEntry &entry)
{
    const QList<QByteArray> fields = line.split(Tab);
    if (fields.size() < FixedFields + 1 || (fields.size() - FixedFields - 1) % 3 != 0)
        return false;
    entry = HistoryEntry();
    entry.when = QDateTime::fromString(QString::fromLatin1(fields[0] + ' ' + fields[1]),
                                       QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    bool number = false;
    entry.cardNumber = fields[4].toInt(&number);
    if (!entry.when.isValid() || !number || entry.cardNumber < 0)
        return false;
    entry.workstation = unescaped(fields[2]);
    entry.user = unescaped(fields[3]);
    entry.kind = unescaped(fields[5]);
    for (qsizetype i = FixedFields; i + 3 < fields.size(); i += 3)
        entry.changes.append({unescaped(fields[i]), unescaped(fields[i + 1]), unescaped(fields[i + 2])});
    entry.hash = QString::fromLatin1(fields.last());
    return true;
}

bool CardHistory::ParseHead(QByteArrayView line, EntryHead &head)
{
    const qsizetype lastTab = line.lastIndexOf(Tab);
    if (lastTab < 0)
        return false;
    head.text = line.first(lastTab);
    head.hash = line.sliced(lastTab + 1);
    // The fixed fields: date, time, workstation, user, card, kind.
    QByteArrayView fields[FixedFields];
    qsizetype at = 0;
    for (QByteArrayView &field : fields) {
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
    return number && head.cardNumber >= 0 && head.hash.size() == 64;
}

const QList<CardHistory::LabelledField> &CardHistory::FieldsOf(int recordSize)
{
    static const QList<LabelledField> visit = labelled(
        VisitFields, {"Data ingresso", "Ora ingresso", "Operatore entrata", "Marca e modello veicolo", "Targa",
                      "Conducente", "Altre persone a bordo", "Merce trasportata", "Foglio di marcia", "Tessere",
                      "Luogo destinazione", "Telefono", "Note", "Data uscita", "Ora uscita", "Operatore uscita"});
    static const QList<LabelledField> vehicle = labelled(
        VehicleFields,
        {"Tipo veicolo", "Marca", "Modello", "Colore", "Alimentazione", "Targa", "Impianti e accessori", "Telaio",
         "Data immatricolazione", "Cilindrata", "Cavalli fiscali / kW", "Data acquisto", "Prezzo acquisto",
         "Apparato Telepass", "Numero posti", "Peso massimo (in t)", "Tessera Viacard", "Km al litro",
         "Destinazione ed uso", "Pneumatici", "Numero assi", "Compatibilità ambientale",
         "Estremi Libretto di circolazione e Certificato di proprietà", "Compagnia assicurazione", "Incidenti subiti",
         "Stato veicolo", "Proprietario o conducente", "Codice fiscale", "Tel. preferenziale", "Disponibile", "Note",
         "Allegato 1", "Allegato 2", "Allegato 3", "Descrizione allegato 1", "Descrizione allegato 2",
         "Descrizione allegato 3"});
    static const QList<LabelledField> none;
    switch (recordSize) {
    case VisitRecord::Size: return visit;
    case VehicleRecord::Size: return vehicle;
    default: return none;
    }
}

QList<HistoryChange> CardHistory::Changes(int recordSize, const QByteArray &before, const QByteArray &after)
{
    QList<HistoryChange> changes;
    for (const LabelledField &field : FieldsOf(recordSize)) {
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
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    entry.when = now;
    entry.workstation = QSysInfo::machineHostName();
    entry.user = workstationUser();
    entry.cardNumber = cardNumber;
    entry.kind = kind;
    entry.changes = std::move(changes);
    return entry;
}

void CardHistory::Append(const QString &archivePath, HistoryEntry &entry)
{
    RenamableFile file(HistoryPath(archivePath));
    if (!file.open(QIODevice::ReadWrite))
        throw IoError(QStringLiteral("cannot open %1: %2").arg(file.fileName(), file.errorString()));
    const qint64 sizeBefore = file.size();
    bool endsWithLineFeed = true;
    const QByteArray previous = lastLine(file, endsWithLineFeed);
    // A last line cut short (a copy of the file that lost its end) stays as
    // it is; the new entry starts a line of its own and the cut line no
    // longer chains, so it shows as altered.
    QByteArray line = endsWithLineFeed ? QByteArray() : QByteArray("\n");
    line += ChainedLine(entry, previous.isEmpty() ? ChainStart() : hashOf(previous));
    if (!file.seek(sizeBefore) || !FileWrites::Write(file, line) || !FileWrites::Flush(file)) {
        const QString reason = file.errorString();
        const bool full = FileWrites::OutOfSpace();
        file.resize(sizeBefore);
        file.close();
        const QString what = QStringLiteral("cannot write the history %1: %2").arg(file.fileName(), reason);
        if (full)
            throw DiskFull(what);
        throw IoError(what);
    }
    file.close();
}

QString CardHistory::LastHash(const QString &archivePath)
{
    RenamableFile file(HistoryPath(archivePath));
    if (!file.exists())
        return ChainStart();
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("cannot open %1: %2").arg(file.fileName(), file.errorString()));
    bool endsWithLineFeed = true;
    const QByteArray last = lastLine(file, endsWithLineFeed);
    return last.isEmpty() ? ChainStart() : hashOf(last);
}

void CardHistory::Walk(const QString &archivePath, const EntryVisitor &visit)
{
    RenamableFile file(HistoryPath(archivePath));
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("cannot open %1: %2").arg(file.fileName(), file.errorString()));
    QString previousHash = ChainStart();
    int number = 0;
    QByteArray pending;
    const auto handle = [&](QByteArrayView line) {
        HistoryEntry entry;
        const bool parsed = ParseLine(line.toByteArray(), entry);
        const bool chains = parsed && entry.hash == ChainHash(previousHash, textOf(line).toByteArray());
        previousHash = hashOf(line);
        visit(++number, entry, chains);
    };
    for (;;) {
        const QByteArray chunk = file.read(ReadChunk);
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                throw IoError(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
            break;
        }
        pending += chunk;
        qsizetype start = 0;
        for (qsizetype lf = pending.indexOf('\n'); lf >= 0; lf = pending.indexOf('\n', start)) {
            handle(QByteArrayView(pending).sliced(start, lf - start));
            start = lf + 1;
        }
        pending.remove(0, start);
    }
    if (!pending.isEmpty())
        handle(pending);
}

CardHistory::CardEntries CardHistory::EntriesOfCard(const QString &archivePath, int cardNumber)
{
    CardEntries result;
    Walk(archivePath, [&](int line, const HistoryEntry &entry, bool chains) {
        if (!chains && result.firstAltered == 0)
            result.firstAltered = line;
        if (!entry.kind.isEmpty() && (entry.cardNumber == cardNumber || entry.cardNumber == 0))
            result.entries.append(entry);
    });
    std::reverse(result.entries.begin(), result.entries.end());
    return result;
}

QList<ListLine> CardHistory::Lines(const QList<HistoryEntry> &entries, int cardNumber)
{
    QList<ListLine> lines;
    for (const HistoryEntry &entry : entries) {
        lines.append({QStringLiteral("%1  %2  %3  %4")
                          .arg(entry.when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), entry.workstation, entry.user,
                               entry.kind),
                      cardNumber});
        for (const HistoryChange &change : entry.changes) {
            const QString text = change.before.isEmpty() && entry.kind != QLatin1String(ChangedCard)
                                     ? QStringLiteral("    %1: \"%2\"").arg(change.label, change.after)
                                     : QStringLiteral("    %1: da \"%2\" a \"%3\"").arg(change.label, change.before, change.after);
            lines.append({text, cardNumber});
        }
    }
    return lines;
}

QString CardHistory::AlteredText(int firstAltered)
{
    return QStringLiteral("Lo storico di questo archivio è stato alterato a partire dalla voce %1.").arg(firstAltered);
}

QString HistoryPath(const QString &archivePath)
{
    return archivePath + QStringLiteral(".storico");
}

int FirstAlteredHistoryEntry(const QString &archivePath)
{
    int first = 0;
    CardHistory::Walk(archivePath, [&first](int line, const HistoryEntry &, bool chains) {
        if (!chains && first == 0)
            first = line;
    });
    return first;
}

namespace {
// The archive at archivePath, open for writing, with every card written to
// it entered in its history under the same lock.
//
// A copy of the program that keeps no history (an old one) writes cards
// that no entry names. So that this can be told: once its entry is written,
// the archive's last write is set one second before the history's, and a
// write without history leaves the archive later than (or as late as) its
// history, whatever the file system's clock steps. The next save with
// history finds it so before it writes, and enters it first as an entry of
// its own for the whole archive; a workstation that keeps a cache of the
// archive reads it from there.
void journalInHistory(RecordFile &archive, const QString &archivePath, int recordSize)
{
    archive.setJournal([archivePath, recordSize](int index, const QByteArray &before, const QByteArray &after,
                                                 const FileStamp &archiveBefore) {
        const FileStamp history = StampOf(HistoryPath(archivePath));
        if (history.exists && history.size > 0 && archiveBefore.modified >= history.modified) {
            HistoryEntry unrecorded =
                CardHistory::EntryNow(0, QString::fromLatin1(CardHistory::WrittenWithout), {});
            CardHistory::Append(archivePath, unrecorded);
        }
        HistoryEntry entry =
            CardHistory::EntryNow(index + 1, QString::fromLatin1(before.isEmpty() ? CardHistory::NewCard : CardHistory::ChangedCard),
                                  CardHistory::Changes(recordSize, before, after));
        CardHistory::Append(archivePath, entry);
        const FileStamp written = StampOf(HistoryPath(archivePath));
        if (written.exists)
            SetModified(archivePath, written.modified - 1000000000);
    });
}
} // namespace

int WriteCardWithHistory(const QString &archivePath, int recordSize, int cardNumber, const QByteArray &record)
{
    if (record.size() != recordSize || recordSize <= 0)
        throw IoError(QStringLiteral("record of %1 bytes for %2").arg(record.size()).arg(archivePath));
    RecordFile archive(archivePath, recordSize);
    journalInHistory(archive, archivePath, recordSize);
    int number = cardNumber;
    if (cardNumber == 0)
        number = archive.append(record);
    else
        archive.rewrite(cardNumber - 1, record);
    archive.close();
    return number;
}

bool RewriteCardWithHistoryIfUnchanged(const QString &archivePath, int cardNumber,
                                       const std::function<bool(const QByteArray &)> &stillAsLoaded,
                                       const QByteArray &record, QByteArray *current)
{
    RecordFile archive(archivePath, int(record.size()));
    journalInHistory(archive, archivePath, int(record.size()));
    const bool written = archive.rewriteIfUnchanged(cardNumber - 1, stillAsLoaded, record, current);
    archive.close();
    return written;
}
