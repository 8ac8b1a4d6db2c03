/*
 * Gathers the benchmark rows and prints them as one Markdown table. MakeBenchRow fills a row in
 * seconds with no absolute goal; callers change the unit or goal afterwards, before
 * BenchTable::Add. Print works out, for each row, the ratio to the first comparison, and formats
 * figures, goals and the result with the helpers here.
 */
#include "BenchTable.h"

#include <QStringList>
#include <cstdio>

namespace {
QString figure(double value, BenchRow::Unit unit)
{
    // Bytes below one million show as kB, the rest as MB, one decimal each: 250000 gives "250.0
    // kB".
    if (unit == BenchRow::Unit::Bytes && value < 1e6)
        return QStringLiteral("%1 kB").arg(value / 1e3, 0, 'f', 1);
    if (unit == BenchRow::Unit::Bytes)
        return QStringLiteral("%1 MB").arg(value / 1e6, 0, 'f', 1);
    // Seconds get four decimals below 0.1 s and three above, so 0.0523 prints "0.0523 s" and 1.5
    // prints "1.500 s".
    return QStringLiteral("%1 s").arg(value, 0, 'f', value < 0.1 ? 4 : 3);
}

QString goalText(const BenchRow &row)
{
    QStringList goals;
    if (row.ratioGoal > 0)
        goals << QStringLiteral("≤ %1x").arg(row.ratioGoal, 0, 'g', 3);
    if (row.absoluteGoal > 0)
        goals << QStringLiteral("≤ %1").arg(figure(row.absoluteGoal, row.unit));
    return goals.isEmpty() ? QStringLiteral("none") : goals.join(QStringLiteral(", "));
}

// "met", "**missed**", or "" when the row has no goal.
QString resultText(const BenchRow &row, double ratio)
{
    // A row with neither goal gets an empty result, not "met".
    if (row.ratioGoal <= 0 && row.absoluteGoal <= 0)
        return {};
    // A row meets its goals only when every goal it sets is met; a goal of zero or less counts as
    // not set.
    const bool met =
        (row.ratioGoal <= 0 || ratio <= row.ratioGoal) && (row.absoluteGoal <= 0 || row.value <= row.absoluteGoal);
    return met ? QStringLiteral("met") : QStringLiteral("**missed**");
}
} // namespace

BenchRow MakeBenchRow(const QString &cache, const QString &operation, double value,
                      const QList<BenchComparison> &comparisons, double ratioGoal)
{
    BenchRow r;
    r.cache = cache;
    r.operation = operation;
    r.value = value;
    r.comparisons = comparisons;
    r.ratioGoal = ratioGoal;
    return r;
}

void BenchTable::Add(const BenchRow &row)
{
    m_rows.append(row);
}

void BenchTable::Print() const
{
    std::printf("| cache | operation | figure | compared with | ratio | goal | result |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const BenchRow &row : m_rows) {
        QStringList compared;
        for (const BenchComparison &c : row.comparisons)
            compared << c.what + QStringLiteral(" ") + figure(c.value, row.unit);
        // No comparisons, or a first one that is zero or negative, gives ratio 0, printed as an
        // empty cell.
        const double ratio = row.comparisons.isEmpty() || row.comparisons.first().value <= 0
            ? 0
            : row.value / row.comparisons.first().value;
        // Ratios below 0.01 keep two significant digits so they do not print as 0.00: 0.0034 gives
        // "0.0034x".
        const QString ratioText = ratio <= 0 ? QString()
            : ratio < 0.01                   ? QStringLiteral("%1x").arg(ratio, 0, 'g', 2)
                                             : QStringLiteral("%1x").arg(ratio, 0, 'f', 2);
        std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", qPrintable(row.cache), qPrintable(row.operation),
                    qPrintable(figure(row.value, row.unit)), qPrintable(compared.join(QStringLiteral("; "))),
                    qPrintable(ratioText), qPrintable(goalText(row)), qPrintable(resultText(row, ratio)));
    }
    std::fflush(stdout);
}
