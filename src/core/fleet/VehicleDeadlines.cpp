/*
 * Turns a vehicle's deadlines into fixed-size entries and back, and works out the dates the
 * deadlines dialog proposes and checks. toBytes ends an entry with four hexadecimal digits of a
 * CRC over the fields before them. DecodeDeadlines accepts an entry only when that value, every
 * length byte and every date read back. DeadlineFile reaches the entries through the current data
 * source, and DeadlineEditorModel builds on it: Load remembers what was read, and Save writes only
 * while the stored entry still equals that.
 */
#include "core/fleet/VehicleDeadlines.h"

#include "core/fleet/VehicleRecord.h"
#include "core/store/DataSource.h"
#include "core/text/TextRules.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
// The CRC-16 of ISO 3309 (the one of qChecksum), a byte at a time from a
// table: the start menu checks every entry of the file each time it shows.
struct CrcTable {
    // Filled at compile time, so the checksum loop handles each byte with one lookup instead of
    // eight shifts.
    quint16 entry[256];
    constexpr CrcTable()
        : entry()
    {
        for (int i = 0; i < 256; ++i) {
            quint16 c = quint16(i);
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? quint16((c >> 1) ^ 0x8408) : quint16(c >> 1);
            entry[i] = c;
        }
    }
};
constexpr CrcTable Crc;

QString checkValue(const QByteArray &bytes)
{
    // The value is zero-padded to four uppercase digits, so a checksum of 0x0a3f gives "0A3F" and
    // always fills the four-byte Controllo field.
    return QStringLiteral("%1").arg(DeadlineChecksum(bytes.constData()), 4, 16, QLatin1Char('0')).toUpper();
}

bool allZero(const char *bytes)
{
    for (int i = 0; i < VehicleDeadlines::Size; ++i) {
        if (bytes[i] != '\0')
            return false;
    }
    return true;
}

// The deadlines as a read gives them back after they were stored (trimmed,
// in the code page, cut to the capacities).
VehicleDeadlines asStored(const VehicleDeadlines &deadlines)
{
    // The deadlines go through a round trip via the bytes, so the result compares equal to what a
    // later read of the same entry decodes.
    const QByteArray bytes = deadlines.toBytes();
    return DecodeDeadlines(bytes.constData()).deadlines;
}

bool mentions(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The leading number of a weight, with a comma or a dot for the decimals;
// nothing when the text does not start with one.
std::optional<double> tonnes(const QString &text)
{
    // Only a number at the start counts, with leading blanks allowed: "3,5 t" gives 3.5 and "12"
    // gives 12.0, while "circa 7" gives nothing.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+)(?:[.,](\\d+))?"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return (match.captured(1) + QLatin1Char('.')
            + (match.captured(2).isEmpty() ? QStringLiteral("0") : match.captured(2)))
        .toDouble();
}

QDate lastDayOfMonth(int year, int month)
{
    const QDate first(year, month, 1);
    return QDate(year, month, first.daysInMonth());
}
} // namespace

quint16 DeadlineChecksum(const char *entry)
{
    // Only what the fields hold counts: bytes past a field's length are not
    // significant, as in the archives' records.
    quint16 crc = 0xFFFF;
    // Fields are taken in layout order and the walk stops at Controllo, so the check value never
    // covers itself.
    for (const auto &field : DeadlineFields) {
        if (field.member == &VehicleDeadlines::Controllo)
            break;
        // A length byte above the field's capacity is capped at that capacity. The loop then feeds
        // the length byte and that many text bytes, so a Bollo of 10 characters feeds 11 bytes.
        const int length = std::min<int>(static_cast<unsigned char>(entry[field.offset]), field.capacity);
        const char *bytes = entry + field.offset;
        for (int i = 0; i <= length; ++i)
            crc = quint16((crc >> 8) ^ Crc.entry[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xFF]);
    }
    return quint16(~crc);
}

bool VehicleDeadlines::IsEmpty() const
{
    for (const auto &field : DeadlineFields) {
        // Controllo is skipped, so a leftover check value with every other field blank still
        // counts as empty.
        if (field.member != &VehicleDeadlines::Controllo && !Trim(this->*(field.member)).isEmpty())
            return false;
    }
    return true;
}

QByteArray VehicleDeadlines::toBytes() const
{
    // Empty deadlines are stored as all zeros with no check value, which is the form
    // DecodeDeadlines and ForEachEntry treat as no entry.
    if (IsEmpty())
        return QByteArray(Size, '\0');
    VehicleDeadlines entry = *this;
    // Controllo is cleared before encoding, and its bytes are then overwritten with the value
    // computed over the encoded fields; DeadlineFields.back() is the Controllo field.
    entry.Controllo.clear();
    QByteArray bytes = EncodeRecord(entry, DeadlineFields, Size);
    const auto &check = DeadlineFields.back();
    StoreAnsiField(bytes.data() + check.offset, check.capacity, checkValue(bytes));
    return bytes;
}

bool VehicleDeadlines::operator==(const VehicleDeadlines &other) const
{
    // The check value follows from the rest.
    return Assicurazione == other.Assicurazione && Revisione == other.Revisione && Bollo == other.Bollo
        && Tagliando == other.Tagliando && AltraDescrizione == other.AltraDescrizione && AltraData == other.AltraData
        && Note == other.Note;
}

DeadlineEntry DecodeDeadlines(const char *bytes)
{
    if (allZero(bytes))
        return {};
    const QByteArray whole(bytes, VehicleDeadlines::Size);
    VehicleDeadlines deadlines = DecodeRecord(whole, DeadlineFields, VehicleDeadlines::Size);
    // The check value is recomputed over the bytes as read. The entry is also damaged if any
    // length byte exceeds its field's capacity.
    bool good = deadlines.Controllo == checkValue(whole);
    for (const auto &field : DeadlineFields)
        good = good && static_cast<unsigned char>(bytes[field.offset]) <= field.capacity;
    // Each date must be empty or accepted by IsValidDate; AltraDescrizione and Note are free text
    // and are not checked.
    for (const QString *date :
         {&deadlines.Assicurazione, &deadlines.Revisione, &deadlines.Bollo, &deadlines.Tagliando, &deadlines.AltraData})
        good = good && (date->isEmpty() || IsValidDate(*date));
    // A damaged entry yields empty deadlines with the flag set, so none of its fields reach the
    // caller.
    if (!good)
        return {{}, true};
    return {deadlines, false};
}

QString DeadlineKindText(DeadlineKind kind, const QString &otherDescription)
{
    switch (kind) {
    case DeadlineKind::Insurance: return QStringLiteral("Assicurazione");
    case DeadlineKind::Inspection: return QStringLiteral("Revisione");
    case DeadlineKind::RoadTax: return QStringLiteral("Bollo");
    case DeadlineKind::Service: return QStringLiteral("Tagliando");
    case DeadlineKind::Other: break;
    }
    const QString description = Trim(otherDescription);
    return description.isEmpty() ? QStringLiteral("Altra scadenza") : description;
}

QDate DateOfText(const QString &text)
{
    if (!IsValidDate(text))
        return {};
    return QDate(text.mid(6, 4).toInt(), text.mid(3, 2).toInt(), text.mid(0, 2).toInt());
}

QDate RegistrationDate(const QString &text)
{
    const QString date = Trim(text);
    // A seven-character text with a slash in third place, such as "03/2015", is read as
    // "01/03/2015".
    if (date.size() == 7 && date.at(2) == QLatin1Char('/'))
        return DateOfText(QStringLiteral("01/") + date);
    return DateOfText(date);
}

bool InspectedEveryYear(const QString &vehicleType, const QString &maxWeightTonnes, const QString &use)
{
    if (mentions(vehicleType, {"autobus"}))
        return true;
    if (mentions(vehicleType, {"autocarro", "rimorchio", "trattore"})) {
        const std::optional<double> weight = tonnes(maxWeightTonnes);
        // An unreadable weight does not make a lorry yearly, and exactly 3.5 is not over 3.5.
        if (weight && *weight > 3.5)
            return true;
    }
    return mentions(use, {"taxi", "noleggio con conducente", "ambulanza"});
}

QDate NextInspectionDue(const QString &vehicleType, const QString &maxWeightTonnes, const QString &use,
                        const QDate &registration, const QDate &today)
{
    if (!registration.isValid() || !today.isValid())
        return {};
    const bool yearly = InspectedEveryYear(vehicleType, maxWeightTonnes, use);
    const int first = yearly ? 1 : 4;
    const int every = yearly ? 1 : 2;
    // Due on the last day of the registration's month, `first` years on,
    // then every `every` years: jump close to today, then step.
    int year = registration.year() + first;
    const int month = registration.month();
    // This jump skips whole cycles. For example: registered 03/2015, not yearly, today 10/06/2024.
    // The year 2019 moves to 2021; the loop passes 31/03/2021 and 31/03/2023 and returns
    // 31/03/2025. Because it moves by a multiple of `every`, the cycle's years are kept.
    if (year < today.year() - every)
        year += (today.year() - every - year) / every * every;
    while (lastDayOfMonth(year, month) < today)
        year += every;
    return lastDayOfMonth(year, month);
}

std::optional<DeadlineRefusal> CheckDeadlinesForSave(const VehicleDeadlines &deadlines)
{
    const struct {
        const QString *date;
        const char *what;
        const char *field;
    } dates[] = {
        {&deadlines.Assicurazione, "dell'assicurazione", "Assicurazione"},
        {&deadlines.Revisione, "della revisione", "Revisione"},
        {&deadlines.Bollo, "del bollo", "Bollo"},
        {&deadlines.Tagliando, "del tagliando", "Tagliando"},
        {&deadlines.AltraData, "dell'altra scadenza", "AltraData"},
    };
    // Dates are trimmed and checked in the dialog's order. An empty date is allowed, and the first
    // one that does not exist is refused with its field's name.
    for (const auto &d : dates) {
        const QString text = Trim(*d.date);
        if (!text.isEmpty() && !IsValidDate(text))
            return DeadlineRefusal{
                QStringLiteral("Attenzione: la data %1 %2 non esiste.\n\r\n\r"
                               "Per poter salvare le scadenze è necessario indicare una data valida nel formato "
                               "gg/mm/aaaa.")
                    .arg(QString::fromUtf8(d.what), text),
                QString::fromLatin1(d.field)};
    }
    return std::nullopt;
}

namespace {
// The fleet's deadlines as the data source keeps them.
std::unique_ptr<DeadlineStore> deadlinesOf(const QString &fleetPath)
{
    // Each call gets its own store from the current data source, built with the vehicle layout and
    // the entry size, and drops it when the call ends.
    return CurrentDataSource().FleetDeadlines(fleetPath, VehicleRecord::Layout(), VehicleDeadlines::Size);
}

// An entry as the data source hands it over: none when it has none, damaged
// when it is not an entry's size.
DeadlineEntry entryOf(const QByteArray &bytes)
{
    // An empty result means the card has no entry yet: no deadlines, and not damaged.
    if (bytes.isEmpty())
        return {};
    if (bytes.size() != VehicleDeadlines::Size)
        return {{}, true};
    return DecodeDeadlines(bytes.constData());
}
} // namespace

QString DeadlineFile::PathFor(const QString &fleetPath)
{
    return deadlinesOf(fleetPath)->Name();
}

DeadlineEntry DeadlineFile::Read(const QString &fleetPath, int cardNumber)
{
    return entryOf(deadlinesOf(fleetPath)->Read(cardNumber));
}

std::optional<VehicleDeadlines> DeadlineFile::StoreIfUnchanged(const QString &fleetPath, int cardNumber,
                                                               const std::optional<VehicleDeadlines> &expected,
                                                               const VehicleDeadlines &deadlines)
{
    std::function<bool(const QByteArray &)> stillAsRead;
    if (expected) {
        // A card without an entry holds no deadlines, which is what was
        // read only when nothing was.
        stillAsRead = [&expected](const QByteArray &stored) {
            // A damaged stored entry decodes to empty deadlines, so it compares as no deadlines.
            // operator== ignores Controllo.
            return stored.isEmpty() ? expected->IsEmpty() : entryOf(stored).deadlines == *expected;
        };
    }
    QByteArray now;
    if (deadlinesOf(fleetPath)->StoreIfUnchanged(cardNumber, stillAsRead, deadlines.toBytes(), &now))
        return std::nullopt;
    return entryOf(now).deadlines;
}

void DeadlineFile::ForEachEntry(const QString &fleetPath,
                                const std::function<void(int cardNumber, const char *entry)> &visit)
{
    deadlinesOf(fleetPath)->Walk([&](int cardNumber, const char *entry) {
        if (!allZero(entry))
            visit(cardNumber, entry);
    });
}

DeadlineEditorModel::DeadlineEditorModel(QString fleetPath, int cardNumber)
    : m_fleetPath(std::move(fleetPath))
    , m_cardNumber(cardNumber)
{
}

DeadlineEntry DeadlineEditorModel::Load()
{
    // The damaged flag goes back to the caller. m_loaded takes the decoded deadlines, which are
    // empty for a damaged entry, and a later Save expects exactly that.
    DeadlineEntry entry = DeadlineFile::Read(m_fleetPath, m_cardNumber);
    m_loaded = entry.deadlines;
    return entry;
}

DeadlineEditorModel::Outcome DeadlineEditorModel::Save(const VehicleDeadlines &deadlines,
                                                       const std::function<bool()> &askOverwrite)
{
    VehicleDeadlines expected = m_loaded;
    while (const std::optional<VehicleDeadlines> now =
               DeadlineFile::StoreIfUnchanged(m_fleetPath, m_cardNumber, expected, deadlines)) {
        if (!askOverwrite()) {
            // Declining reloads the entry, so the model continues from the deadlines as they are
            // stored now.
            Load();
            return Outcome::ReloadedAsNow;
        }
        // Accepting retries against the entry as it stands now, so a further change made in
        // between is asked about again.
        expected = *now;
    }
    // Remembers the deadlines as a read would return them, so the next Save compares equal when no
    // one else has written.
    m_loaded = asStored(deadlines);
    return Outcome::Written;
}
