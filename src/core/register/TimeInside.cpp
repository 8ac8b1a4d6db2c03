/*
 * Computes how long each vehicle not yet left has been inside, and builds the list and the summary
 * that show it. TimeInsideOf parses the entry date and, when valid, the hh:nn entry time. It
 * formats the elapsed minutes, or whole days when the time is unusable, and compares them with the
 * hour limit. CollectVehiclesInside scans the archive once and keeps the NotLeft cards. It appends
 * the time and any over-limit mark to their lines, counts them and sorts at the end. A read
 * failure flags the list instead of throwing.
 */
#include "core/register/TimeInside.h"

#include "core/register/RegisterLists.h"
#include "core/register/VisitRecord.h"
#include "core/text/TextRules.h"

namespace {
constexpr auto &DataEnt = FieldNamed(VisitFields, "DataEnt");
constexpr auto &OraEnt = FieldNamed(VisitFields, "OraEnt");
constexpr qint64 MinutesPerDay = 24 * 60;

// hh:nn (or h:nn) on the 24-hour clock.
std::optional<QTime> clockTime(const QString &text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // The colon must sit at position 1 or 2 with exactly two characters after it: "8:05" and
    // "08:05" pass, while "8:5" and "108:05" fail.
    if (colon < 1 || colon > 2 || text.size() != colon + 3)
        return std::nullopt;
    // Every character but the colon must be a digit, so signs and blanks are refused before toInt.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i != colon && !text.at(i).isDigit())
            return std::nullopt;
    }
    const int hours = text.left(colon).toInt();
    const int minutes = text.mid(colon + 1).toInt();
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return QTime(hours, minutes);
}

QString durationText(qint64 minutes)
{
    // Worked example: 1580 minutes gives 1 day, (1580 % 1440) / 60 = 2 hours and 1580 % 60 = 20
    // minutes, shown as "1 g 2 h". Leftover minutes are dropped once a day has passed.
    const qint64 days = minutes / MinutesPerDay;
    const qint64 hours = (minutes % MinutesPerDay) / 60;
    const qint64 rest = minutes % 60;
    if (days > 0)
        return hours > 0 ? QStringLiteral("%1 g %2 h").arg(days).arg(hours) : QStringLiteral("%1 g").arg(days);
    if (hours > 0)
        return rest > 0 ? QStringLiteral("%1 h %2 min").arg(hours).arg(rest) : QStringLiteral("%1 h").arg(hours);
    return QStringLiteral("%1 min").arg(rest);
}
} // namespace

TimeInside TimeInsideOf(const QString &dataEnt, const QString &oraEnt, const QDateTime &now, int maxHours)
{
    const QString date = Trim(dataEnt);
    if (!IsValidDate(date))
        return {};
    const QDate day = QDate::fromString(date, QStringLiteral("dd/MM/yyyy"));
    // A limit of zero or less becomes -1, which turns off the over-limit test.
    const qint64 limit = maxHours > 0 ? qint64(maxHours) * 60 : -1;
    if (const std::optional<QTime> time = clockTime(Trim(oraEnt))) {
        // Both read on the local clock, as the gate writes them.
        const QDateTime entry(day, *time);
        const qint64 seconds = entry.secsTo(now);
        if (seconds < 0)
            return {};
        // Seconds are truncated, so 59 seconds inside reads "0 min". A stay is over the limit only
        // when strictly longer: exactly 8 h with maxHours 8 is not over.
        const qint64 minutes = seconds / 60;
        return {durationText(minutes), limit >= 0 && minutes > limit};
    }
    // Without a usable time only calendar days count. An entry yesterday reads "1 g" and is over a
    // limit of 20 hours, because 1440 > 1200.
    const qint64 days = day.daysTo(now.date());
    if (days < 0)
        return {};
    return {QStringLiteral("%1 g").arg(days), limit >= 0 && days * MinutesPerDay > limit};
}

VehiclesInside CollectVehiclesInside(const QString &archivePath, const QDateTime &now, int maxHours,
                                     const ScanProgress &progress)
{
    VehiclesInside result;
    const QString today = DateText(now.date());
    try {
        ScanCards(
            archivePath, VisitLayout(),
            [&](int index, const auto &card) {
                // A card with an exit date is skipped; returning true keeps the scan going.
                if (!RegisterListShows(RegisterList::NotLeft, card, today))
                    return true;
                const TimeInside time = TimeInsideOf(FieldText(card, DataEnt), FieldText(card, OraEnt), now, maxHours);
                QString line =
                    RegisterListLine(RegisterList::NotLeft, card) + QLatin1StringView("  Dentro da: ") + time.text;
                if (time.overLimit) {
                    line += QLatin1StringView("  OLTRE IL LIMITE");
                    ++result.overLimit;
                }
                ++result.inside;
                // The scan's zero-based index plus one goes with the line.
                ListLine listed{std::move(line), index + 1};
                listed.highlighted = time.overLimit;
                result.lines.lines.append(std::move(listed));
                return true;
            },
            progress, RegisterListCards(RegisterList::NotLeft, today));
    } catch (const IoError &) {
        result.lines.failed = true;
    }
    SortListLines(result.lines.lines);
    return result;
}

QString VehiclesInsideSummary(const VehiclesInside &inside, int maxHours)
{
    const QString vehicles = CountText(inside.inside, QStringLiteral("veicolo"), QStringLiteral("veicoli"));
    // With no limit, the over-limit count is left out of the summary entirely.
    if (maxHours <= 0)
        return QStringLiteral("%1 all'interno.").arg(vehicles);
    return QStringLiteral("%1 all'interno, %2 oltre il limite di %3.")
        .arg(vehicles)
        .arg(inside.overLimit)
        .arg(CountText(maxHours, QStringLiteral("ora"), QStringLiteral("ore")));
}
