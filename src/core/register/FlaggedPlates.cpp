#include "core/register/FlaggedPlates.h"

#include "core/files/Environment.h"
#include "core/files/IoError.h"
#include "core/register/PlateRules.h"
#include "core/store/DataSource.h"
#include "core/text/TextRules.h"

#include <QStringList>
#include <functional>

namespace {
// A reason or plate on one line of the file: no tab, no line break.
QString oneLine(const QString &text)
{
    // Inner tabs and line breaks become blanks, since either would shift the columns or split the
    // entry into two lines when parse reads the file back.
    QString out = Trim(text);
    for (QChar &c : out) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return out;
}

// A list is a few hundred lines; no list comes near this.
constexpr qint64 MostBytes = 16 << 20;

FlaggedPlates::List parse(const QByteArray &bytes)
{
    FlaggedPlates::List list;
    // Split records the encoding and line ends that format reuses; the raw lines are cleared
    // before returning, so only plates and unreadable carry the content.
    list.text = TextLines::Split(bytes);
    for (const QByteArray &raw : std::as_const(list.text.lines)) {
        bool ok = false;
        const QString line = list.text.Decode(raw, &ok);
        // A blank line that decodes is dropped and so vanishes on the next write; a line that
        // fails to decode goes to unreadable even when it is blank.
        if (ok && Trim(line).isEmpty())
            continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        const QString plate = Trim(parts.value(0));
        // Example: "AB-123\tfurto" gives plate "AB-123", reason "furto", an empty date
        // (parts.value of a missing column) and no extra; a first column such as "- ." normalizes
        // to nothing and the raw line is kept in unreadable.
        if (!ok || NormalizedPlate(plate).isEmpty()) {
            list.unreadable << raw;
            continue;
        }
        list.plates.append({plate, Trim(parts.value(1)), Trim(parts.value(2)), parts.mid(3)});
    }
    list.text.lines.clear();
    return list;
}

QByteArray format(const FlaggedPlates::List &list)
{
    TextLines text = list.text;
    // Each written line, the last one included, ends with a line end, whatever the file that was
    // read had.
    text.endsWithNewline = true;
    text.lines.clear();
    for (const FlaggedPlate &p : list.plates) {
        QStringList columns{oneLine(p.plate), oneLine(p.reason), oneLine(p.added)};
        for (const QString &extra : p.extra)
            columns << oneLine(extra);
        text.lines << text.Encode(columns.join(QLatin1Char('\t')));
    }
    // Unreadable lines are written byte for byte after all the plates, so none is lost, though
    // each moves to the end of the file.
    text.lines << list.unreadable;
    return text.Joined();
}

// Reads the list as it is now, changes it and writes it whole, all under the
// list's lock, so that two workstations changing it at once both keep their
// change.
FlaggedPlates::List change(const QString &path, const std::function<void(FlaggedPlates::List &)> &edit)
{
    FlaggedPlates::List list;
    // now is empty when there is no file, which starts from an empty list; list is assigned inside
    // the callback so the caller gets exactly what was formatted.
    CurrentDataSource().Document(path)->Change(MostBytes, [&](const std::optional<QByteArray> &now) {
        list = now ? parse(*now) : FlaggedPlates::List();
        edit(list);
        return format(list);
    });
    return list;
}

bool samePlate(const QString &a, const QString &b)
{
    return LookAlikePlate(a) == LookAlikePlate(b);
}
} // namespace

QString FlaggedPlates::Path()
{
    return ProgramFolder() + QLatin1String(FileName);
}

QString FlaggedPlates::LockPath(const QString &path)
{
    return FolderCatalogue::DocumentLockOf(path);
}

FlaggedPlates::List FlaggedPlates::Read(const QString &path)
{
    const std::optional<QByteArray> bytes = CurrentDataSource().Document(path)->Read(MostBytes);
    return bytes ? parse(*bytes) : List();
}

FlaggedPlates::List FlaggedPlates::Add(const FlaggedPlate &plate, const QString &path)
{
    // The entry is made one-line and in capitals before the lock is taken; a plate that normalizes
    // to nothing throws here and the file is never touched.
    const FlaggedPlate entry{UpperAZ(oneLine(plate.plate)), oneLine(plate.reason), oneLine(plate.added)};
    if (NormalizedPlate(entry.plate).isEmpty())
        throw IoError(QStringLiteral("no plate to flag"));
    return change(path, [&entry](List &list) {
        // Only the first look-alike entry is replaced: it takes the new plate, reason and date but
        // keeps its extra columns; any later duplicate stays as it was.
        for (FlaggedPlate &p : list.plates) {
            if (samePlate(p.plate, entry.plate)) {
                const QStringList extra = p.extra;
                p = entry;
                p.extra = extra;
                return;
            }
        }
        list.plates.append(entry);
    });
}

FlaggedPlates::List FlaggedPlates::Remove(const QString &plate, const QString &path)
{
    return change(path, [&plate](List &list) {
        // Every look-alike entry goes, so "AB0I23" also removes "ABO123".
        list.plates.removeIf([&plate](const FlaggedPlate &p) { return samePlate(p.plate, plate); });
    });
}

std::optional<FlaggedPlate> FlaggedPlates::Find(const QList<FlaggedPlate> &plates, const QString &typed)
{
    // A typed plate made only of blanks, dashes or dots yields an empty key and matches nothing;
    // otherwise the first look-alike entry in list order is returned.
    const QString key = LookAlikePlate(typed);
    if (key.isEmpty())
        return std::nullopt;
    for (const FlaggedPlate &p : plates) {
        if (LookAlikePlate(p.plate) == key)
            return p;
    }
    return std::nullopt;
}
