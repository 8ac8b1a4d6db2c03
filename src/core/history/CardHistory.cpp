#include "core/history/CardHistory.h"

#include "core/fleet/VehicleRecord.h"
#include "core/register/VisitRecord.h"
#include "core/storage/AnsiField.h"
#include "core/storage/Environment.h"
#include "core/storage/FileReads.h"
#include "core/storage/FileStamp.h"
#include "core/storage/FileWrites.h"
#include "core/storage/IoError.h"
#include "core/storage/RecordFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSysInfo>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {
constexpr char Tab = '\t';
constexpr int FixedFields = 6; // date, time, workstation, user, card, kind
constexpr qint64 ReadChunk = 1 << 20;
// No entry comes near this (the fleet's 37 fields, escaped, are about
// 110 kB at most): a longer last line is no entry, and a save reads no more
// of it under the lock.
constexpr qint64 MostEntry = 1 << 20;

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

// The last line of the history (without its line feed), read from the end:
// whole, or only its last MostEntry bytes when it is longer (then it is no
// entry, and only the hash at its end counts).
struct LastLine {
    QByteArray text;
    bool whole = true;
    bool endsWithLineFeed = true;
};
LastLine lastLine(QFile &file)
{
    LastLine last;
    const qint64 size = file.size();
    if (size == 0)
        return last;
    const qint64 from = std::max<qint64>(0, size - MostEntry - 1);
    if (!file.seek(from))
        throw IoError(QStringLiteral("cannot seek in %1: %2").arg(file.fileName(), file.errorString()));
    QByteArray tail(size - from, Qt::Uninitialized);
    qint64 got = 0;
    // The last 64 kB hold a whole entry nearly always; the rest only when not.
    for (qint64 chunk = std::min<qint64>(tail.size(), 64 * 1024); got < tail.size(); chunk = tail.size() - got) {
        const qint64 at = tail.size() - got - chunk;
        if (!file.seek(from + at) || FileReads::Read(file, tail.data() + at, chunk) != chunk)
            throw IoError(QStringLiteral("short read of %1").arg(file.fileName()));
        got += chunk;
        const QByteArrayView read = QByteArrayView(tail).sliced(at);
        const qsizetype end = read.size() - (read.endsWith('\n') ? 1 : 0);
        if (end > 0 && read.first(end).contains('\n'))
            break;
    }
    const QByteArrayView read = QByteArrayView(tail).sliced(tail.size() - got);
    last.endsWithLineFeed = read.endsWith('\n');
    const qsizetype end = read.size() - (last.endsWithLineFeed ? 1 : 0);
    const qsizetype lf = end == 0 ? -1 : read.first(end).lastIndexOf('\n');
    last.text = read.sliced(lf + 1, end - lf - 1).toByteArray();
    last.whole = lf >= 0 || from == 0;
    return last;
}

QByteArray stampText(const FileStamp &stamp)
{
    return QByteArray::number(stamp.size) + ' ' + QByteArray::number(stamp.modified) + ' '
        + QByteArray::number(stamp.changed);
}

std::optional<FileStamp> stampFromText(QByteArrayView text)
{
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

// The archive's stamp an entry's text ends with, when it does.
std::optional<FileStamp> recordedStamp(QByteArrayView text)
{
    const qsizetype beforeAfter = text.lastIndexOf(Tab);
    if (beforeAfter <= 0 || text[beforeAfter - 1] != Tab)
        return std::nullopt; // the stamp's group has no old value
    const qsizetype beforeLabel = text.first(beforeAfter - 1).lastIndexOf(Tab);
    if (beforeLabel < 0 || text.first(beforeLabel).count(Tab) < FixedFields - 1
        || text.sliced(beforeLabel + 1, beforeAfter - 1 - beforeLabel - 1) != QByteArrayView(CardHistory::ArchiveAfterLabel))
        return std::nullopt;
    return stampFromText(text.sliced(beforeAfter + 1));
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
    if (entry.archiveAfter)
        text += Tab + QByteArray(ArchiveAfterLabel) + Tab + Tab + stampText(*entry.archiveAfter);
    return text;
}

QString CardHistory::WrittenWithoutEntry(int cardNumber)
{
    return QStringLiteral("scheda n. %1 scritta senza voce nello storico").arg(cardNumber);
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
    entry.archiveAfter = recordedStamp(textOf(line));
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
    head.archiveAfter = recordedStamp(head.text);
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
    QList<HistoryEntry> entries {entry};
    Append(archivePath, entries);
    entry = entries.first();
}

void CardHistory::Append(const QString &archivePath, QList<HistoryEntry> &entries)
{
    QFile file(HistoryPath(archivePath));
    if (!FileReads::OpenOrdinary(file, QIODevice::ReadWrite))
        throw IoError(QStringLiteral("cannot open %1: %2").arg(file.fileName(), file.errorString()));
    const qint64 sizeBefore = file.size();
    const LastLine previous = lastLine(file);
    // A last line cut short (a copy of the file that lost its end) stays as
    // it is; the new entry starts a line of its own and the cut line no
    // longer chains, so it shows as altered.
    QByteArray line = previous.endsWithLineFeed ? QByteArray() : QByteArray("\n");
    QString hash = previous.text.isEmpty() ? ChainStart() : hashOf(previous.text);
    for (HistoryEntry &entry : entries) {
        line += ChainedLine(entry, hash);
        hash = entry.hash;
    }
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
    QFile file(HistoryPath(archivePath));
    if (!file.exists())
        return ChainStart();
    if (!FileReads::OpenOrdinary(file, QIODevice::ReadOnly))
        throw IoError(QStringLiteral("cannot open %1: %2").arg(file.fileName(), file.errorString()));
    const LastLine last = lastLine(file);
    return last.text.isEmpty() ? ChainStart() : hashOf(last.text);
}

void CardHistory::Walk(const QString &archivePath, const EntryVisitor &visit)
{
    QFile file(HistoryPath(archivePath));
    if (!file.exists())
        return;
    if (!FileReads::OpenOrdinary(file, QIODevice::ReadOnly))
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
        // Only the new bytes are searched: a line of any length is read once.
        const qsizetype searchFrom = pending.size();
        pending += chunk;
        qsizetype start = 0;
        for (qsizetype lf = pending.indexOf('\n', searchFrom); lf >= 0; lf = pending.indexOf('\n', start)) {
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
    if (firstAltered <= 1)
        return QStringLiteral("Lo storico di questo archivio è stato alterato a partire dalla voce %1.").arg(firstAltered);
    return QStringLiteral("Lo storico di questo archivio è stato alterato tra la voce %1 e la voce %2.")
        .arg(firstAltered - 1)
        .arg(firstAltered);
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
// What a save is about to write, kept beside the archive while it writes
// ("<archive>.scrittura"): the card, the record it replaces and the archive's
// stamp before. A save cut off between its card and its entry (the program
// killed, the power gone) leaves it behind, and the next save names the card.
struct Intent {
    int index = 0;
    QByteArray before; // empty: a new card
    FileStamp archiveBefore;
};
const QByteArray IntentMagic("Varcanto: scheda in scrittura\n");

QString intentPath(const QString &archivePath)
{
    return archivePath + QStringLiteral(".scrittura");
}

// The intent left by a save that did not finish; nothing when there is none
// or it cannot be read whole.
std::optional<Intent> leftIntent(const QString &archivePath, int recordSize)
{
    std::optional<QByteArray> bytes;
    try {
        bytes = FileReads::ReadWhole(intentPath(archivePath), 4096 + recordSize);
    } catch (const IoError &) {
        return std::nullopt;
    }
    if (!bytes || !bytes->startsWith(IntentMagic))
        return std::nullopt;
    const qsizetype lineEnd = bytes->indexOf('\n', IntentMagic.size());
    if (lineEnd < 0)
        return std::nullopt;
    const QList<QByteArray> head = bytes->mid(IntentMagic.size(), lineEnd - IntentMagic.size()).split(' ');
    Intent intent;
    bool ok = false;
    intent.index = head.value(0).toInt(&ok);
    const std::optional<FileStamp> stamp = stampFromText(head.mid(1).join(' '));
    intent.before = bytes->mid(lineEnd + 1);
    if (!ok || intent.index < 0 || !stamp || (!intent.before.isEmpty() && intent.before.size() != recordSize))
        return std::nullopt;
    intent.archiveBefore = *stamp;
    return intent;
}

// Written without going through the write seam: it is no data, and a save
// that cannot leave it (a folder where no file can be created) saves all the
// same, only then a cut-off save is not named. True when it was left.
bool leaveIntent(const QString &archivePath, const Intent &intent)
{
    QFile file(intentPath(archivePath));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(IntentMagic + QByteArray::number(intent.index) + ' ' + stampText(intent.archiveBefore) + '\n'
               + intent.before);
    file.close();
    return true;
}

// The archive as an entry's stamp recorded it: same size and last write. A
// copy put back from a medium that keeps coarser times (a FAT stick keeps
// 2 s, exFAT 10 ms) has its time of last write rounded to those steps.
bool asRecorded(const FileStamp &archive, const FileStamp &recorded)
{
    if (archive.size != recorded.size)
        return false;
    if (archive.modified == recorded.modified)
        return true;
    constexpr qint64 Step = 10000000; // 10 ms
    return archive.modified % Step == 0 && recorded.modified % Step != 0
        && std::abs(archive.modified - recorded.modified) <= 2000000000;
}

// Under the archive's lock, before the card is written: was the archive
// written since the history's last entry without an entry of its own?
QList<HistoryEntry> writesWithoutEntry(const QString &archivePath, int recordSize, const FileStamp &archiveBefore,
                                       const RecordFile::CardReader &read)
{
    const QString historyPath = HistoryPath(archivePath);
    const FileStamp history = StampOf(historyPath);
    std::optional<FileStamp> recorded;
    const bool hasEntries = history.exists && history.size > 0;
    if (hasEntries) {
        QFile file(historyPath);
        if (!FileReads::OpenOrdinary(file, QIODevice::ReadOnly))
            throw IoError(QStringLiteral("cannot open %1: %2").arg(historyPath, file.errorString()));
        const LastLine last = lastLine(file);
        CardHistory::EntryHead head;
        if (last.whole && CardHistory::ParseHead(last.text, head))
            recorded = head.archiveAfter;
    }
    // The last entry records the archive as its save left it; an entry of a
    // copy that records nothing set the archive one second before its
    // history instead, so a later write leaves it as late or later.
    const auto accounted = [&](const FileStamp &archive) {
        if (recorded)
            return asRecorded(archive, *recorded);
        return !hasEntries || archive.modified < history.modified;
    };
    QList<HistoryEntry> found;
    bool unaccounted = !accounted(archiveBefore);
    if (const std::optional<Intent> cut = leftIntent(archivePath, recordSize)) {
        const QByteArray now = read(cut->index);
        const bool written = !now.isEmpty() && now != cut->before;
        if (written)
            found.append(CardHistory::EntryNow(cut->index + 1, CardHistory::WrittenWithoutEntry(cut->index + 1),
                                               CardHistory::Changes(recordSize, cut->before, now)));
        // That save began on an archive its history accounted for: what it
        // wrote explains the archive's new stamp, as long as nothing else
        // changed its size.
        if (accounted(cut->archiveBefore)) {
            const qint64 size = written && cut->before.isEmpty() ? qint64(cut->index + 1) * recordSize
                                                                 : cut->archiveBefore.size;
            unaccounted = archiveBefore.size != size;
        }
    }
    if (unaccounted)
        found.prepend(CardHistory::EntryNow(0, QString::fromLatin1(CardHistory::WrittenWithout), {}));
    return found;
}

// The archive at archivePath, open for writing, with every card written to
// it entered in its history under the same lock, for as long as it lives.
//
// Each entry of a save records the archive's stamp once its card is written
// (size, time of last write, time of last change). The next save compares
// the archive with it before it writes: a copy of the program that keeps no
// history, or a save cut off before its entry, changed it since, and that is
// entered first. Copies of the program that record no stamp tell such a
// write by the archive's time of last write, which every save sets one
// second before its own write (so before its history's).
class HistoryJournal
{
public:
    HistoryJournal(RecordFile &archive, const QString &archivePath, int recordSize)
        : m_save(std::make_shared<Save>())
        , m_archivePath(archivePath)
    {
        auto save = m_save;
        archive.setIntent([save, archivePath, recordSize](int index, const QByteArray &before,
                                                          const FileStamp &archiveBefore,
                                                          const RecordFile::CardReader &read) {
            save->found = writesWithoutEntry(archivePath, recordSize, archiveBefore, read);
            save->noteLeft = leaveIntent(archivePath, {index, before, archiveBefore});
        });
        archive.setJournal([save, archivePath, recordSize](int index, const QByteArray &before,
                                                           const QByteArray &after, const FileStamp &) {
            const FileStamp written = StampOf(archivePath);
            if (written.exists)
                SetModified(archivePath, written.modified - 1000000000);
            QList<HistoryEntry> entries = save->found;
            entries.append(CardHistory::EntryNow(
                index + 1, QString::fromLatin1(before.isEmpty() ? CardHistory::NewCard : CardHistory::ChangedCard),
                CardHistory::Changes(recordSize, before, after)));
            entries.last().archiveAfter = StampOf(archivePath);
            CardHistory::Append(archivePath, entries);
            QFile::remove(intentPath(archivePath));
            save->noteLeft = false;
        });
    }
    // A save that failed was undone: its note goes with it.
    ~HistoryJournal()
    {
        if (m_save->noteLeft)
            QFile::remove(intentPath(m_archivePath));
    }
    HistoryJournal(const HistoryJournal &) = delete;
    HistoryJournal &operator=(const HistoryJournal &) = delete;

private:
    struct Save {
        QList<HistoryEntry> found; // entered before the save's own entry
        bool noteLeft = false;
    };
    std::shared_ptr<Save> m_save;
    QString m_archivePath;
};
} // namespace

int WriteCardWithHistory(const QString &archivePath, int recordSize, int cardNumber, const QByteArray &record)
{
    if (record.size() != recordSize || recordSize <= 0)
        throw IoError(QStringLiteral("record of %1 bytes for %2").arg(record.size()).arg(archivePath));
    RecordFile archive(archivePath, recordSize);
    const HistoryJournal journal(archive, archivePath, recordSize);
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
    const HistoryJournal journal(archive, archivePath, int(record.size()));
    const bool written = archive.rewriteIfUnchanged(cardNumber - 1, stillAsLoaded, record, current);
    archive.close();
    return written;
}
