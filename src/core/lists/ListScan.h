#pragma once
// A list built from the scan of an archive: one line per card the list's
// rule takes, sorted once with the lists' order.
#include "core/lists/ListRules.h"
#include "core/store/CardScan.h"

// The lines of a list over the archive (created when missing): lineOf(card)
// gives a card's line, or a null text to leave it out of the list; the lines
// are sorted once. A failure part-way keeps the lines read until then and is
// flagged.
template <class LineOf>
ListLines CollectListLines(const QString &archivePath, const CardLayout &layout, const ScanProgress &progress,
                           LineOf lineOf, const OnlyWith &only = {})
{
    ListLines result;
    try {
        ScanCards(
            archivePath, layout,
            [&](int index, const auto &card) {
                QString line = lineOf(card);
                if (!line.isNull())
                    result.lines.append({std::move(line), index + 1});
                return true;
            },
            progress, only);
    } catch (const IoError &) {
        result.failed = true;
    }
    SortListLines(result.lines);
    return result;
}
