/*
 * Defines, for each daily list and for the search, which cards qualify and how a qualifying card
 * becomes one text line. The column tables feed ListLineOf, and shows decides membership from
 * trimmed raw field bytes. CollectRegisterList and SearchRegister pass both to CollectListLines,
 * which scans the archive through VisitLayout. Every public function has a raw-record overload and
 * a CachedCard overload. Both share one template, so a card reads the same way from either source.
 */
#include "core/register/RegisterLists.h"

#include "core/register/VisitRecord.h"
#include "core/text/Cp1252.h"
#include "core/lists/ListRules.h"
#include "core/lists/RecordSearch.h"

#include <QByteArray>

namespace {
// Fields are resolved by name from VisitFields, so the tables below follow any change of offset or
// capacity.
constexpr auto &DataEnt = FieldNamed(VisitFields, "DataEnt");
constexpr auto &OraEnt = FieldNamed(VisitFields, "OraEnt");
constexpr auto &Veicolo = FieldNamed(VisitFields, "Veicolo");
constexpr auto &Targa = FieldNamed(VisitFields, "Targa");
constexpr auto &Conduttore = FieldNamed(VisitFields, "Conduttore");
constexpr auto &TelCel = FieldNamed(VisitFields, "TelCel");
constexpr auto &DataUsc = FieldNamed(VisitFields, "DataUsc");
constexpr auto &OraUsc = FieldNamed(VisitFields, "OraUsc");

// The lines of the lists, column by column: {label, field, width}.
constexpr LineColumn<VisitRecord> EnteredTodayLine[] = {
    {"", &Veicolo, 30},           {"  Targa: ", &Targa, 12}, {"  Ora entrata: ", &OraEnt, 5},
    {"  Uscita: ", &DataUsc, 10}, {"  Ora: ", &OraUsc, 5},   {"  Conducente: ", &Conduttore},
};
constexpr LineColumn<VisitRecord> LeftTodayLine[] = {
    {"", &Veicolo, 30},
    {"  Targa: ", &Targa, 12},
    {"  Ora uscita: ", &OraUsc, 5},
    {"  Entrata: ", &DataEnt, 10},
    {"  Ora: ", &OraEnt, 5},
    {"  Conducente: ", &Conduttore},
};
constexpr LineColumn<VisitRecord> NotLeftLine[] = {
    {"", &Veicolo, 30},      {"  Targa: ", &Targa, 12},           {"  Entrata: ", &DataEnt, 10},
    {"  Ora: ", &OraEnt, 5}, {"  Conducente: ", &Conduttore, 30}, {"  Tel. ", &TelCel},
};
// The search's vehicle column is 28 wide, not 30 as in the daily lists.
constexpr LineColumn<VisitRecord> SearchLine[] = {
    {"", &Veicolo, 28},           {"  Targa: ", &Targa, 12}, {"  Entrata: ", &DataEnt, 10},   {"  Ora: ", &OraEnt, 5},
    {"  Uscita: ", &DataUsc, 10}, {"  Ora: ", &OraUsc, 5},   {"  Conducente: ", &Conduttore},
};

// Pairs the ten criterion texts with their fields in RegisterSearchFields order, so
// RegisterCriteria::text must keep that order.
QList<FieldNeedle> needlesOf(const RegisterCriteria &criteria)
{
    return FieldNeedles(VisitFields, RegisterSearchFields, criteria.text);
}
} // namespace

namespace {
template <class Card> QString lineOf(RegisterList list, const Card &card)
{
    switch (list) {
    case RegisterList::EnteredToday: return ListLineOf(card, EnteredTodayLine);
    case RegisterList::LeftToday: return ListLineOf(card, LeftTodayLine);
    // NotLeft falls through to the code after the switch; any value the two cases do not match
    // gets the NotLeft line.
    case RegisterList::NotLeft: break;
    }
    return ListLineOf(card, NotLeftLine);
}

// Dates are compared as text: 1/5/2024 is not 01/05/2024.
template <class Card> bool shows(RegisterList list, const Card &card, QByteArrayView today)
{
    switch (list) {
    // The trimmed stored bytes are compared with today's Windows-1252 bytes, so today must be
    // written exactly as the cards are, e.g. 05/03/2024.
    case RegisterList::EnteredToday: return TrimmedFieldBytes(card, DataEnt) == today;
    case RegisterList::LeftToday: return TrimmedFieldBytes(card, DataUsc) == today;
    case RegisterList::NotLeft: break;
    }
    // NotLeft ignores today: a card stays listed as long as its exit date is blank.
    return FieldIsBlank(card, DataUsc);
}

template <class Card> bool showsOn(RegisterList list, const Card &card, const QString &today)
{
    // Encoding today is skipped for NotLeft, which never reads it.
    return list == RegisterList::NotLeft ? shows(list, card, {}) : shows(list, card, ToCp1252(today));
}
} // namespace

QString RegisterListLine(RegisterList list, const char *record)
{
    return lineOf(list, record);
}

QString RegisterListLine(RegisterList list, const CachedCard &card)
{
    return lineOf(list, card);
}

bool RegisterListShows(RegisterList list, const char *record, const QString &today)
{
    return showsOn(list, record, today);
}

bool RegisterListShows(RegisterList list, const CachedCard &card, const QString &today)
{
    return showsOn(list, card, today);
}

QString RegisterListTitle(RegisterList list, const QString &today)
{
    switch (list) {
    case RegisterList::EnteredToday: return QStringLiteral("Veicoli entrati in data ") + today;
    case RegisterList::LeftToday: return QStringLiteral("Veicoli usciti in data ") + today;
    case RegisterList::NotLeft: break;
    }
    return QStringLiteral("Veicoli non ancora usciti");
}

OnlyWith RegisterListCards(RegisterList list, const QString &today)
{
    switch (list) {
    // The offsets given are DataEnt and DataUsc, the two fields VisitLayout indexes.
    case RegisterList::EnteredToday: return {DataEnt.offset, ToCp1252(today)};
    case RegisterList::LeftToday: return {DataUsc.offset, ToCp1252(today)};
    case RegisterList::NotLeft: break;
    }
    // The empty value stands for a blank exit date.
    return {DataUsc.offset, {}};
}

ListLines CollectRegisterList(const QString &archivePath, RegisterList list, const QString &today,
                              const ScanProgress &progress)
{
    // Today is encoded once for the whole scan rather than once per card as in RegisterListShows.
    // The callback returns an empty line for a card the list does not show.
    const QByteArray day = ToCp1252(today);
    return CollectListLines(
        archivePath, VisitLayout(), progress,
        [&](const auto &card) { return shows(list, card, day) ? lineOf(list, card) : QString(); },
        RegisterListCards(list, today));
}

int CountCriteria(const RegisterCriteria &criteria)
{
    return CountCriteriaTexts(criteria.text);
}

bool CardMatches(const char *record, const RegisterCriteria &criteria)
{
    return RecordMatches(record, needlesOf(criteria));
}

QString RegisterSearchLine(const char *record)
{
    return ListLineOf(record, SearchLine);
}

QString RegisterSearchLine(const CachedCard &card)
{
    return ListLineOf(card, SearchLine);
}

ListLines SearchRegister(const QString &archivePath, const RegisterCriteria &criteria, const ScanProgress &progress)
{
    // The needles are built once before the scan, not once per card as in CardMatches.
    const QList<FieldNeedle> needles = needlesOf(criteria);
    return CollectListLines(archivePath, VisitLayout(), progress, [&](const auto &card) {
        return RecordMatches(card, needles) ? ListLineOf(card, SearchLine) : QString();
    });
}
