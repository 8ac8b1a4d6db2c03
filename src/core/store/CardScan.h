#pragma once
// The scan of the lists, the searches, the counts and the recall: each card
// of an archive handed to the caller in order from index 0, from the cards
// the workstation keeps of the archive once brought up to date
// (CardStore::Kept), or by the walk of the archive (CardStore::Scan) when
// they must be made again (from the same walk) or none are kept. The caller
// reads a card through TrimmedFieldBytes, FieldIsBlank and FieldText,
// written once for both kinds of card (raw record bytes, CachedCard): a
// generic lambda taking (int index, const auto &card) and returning whether
// to go on, so that reading a field costs no call through the data source.
#include "core/store/ArchiveScan.h"
#include "core/store/CachedCards.h"
#include "core/store/DataSource.h"

#include <memory>

// A list whose cards all hold one value in one field (a daily list: its
// date) says so, and the cards kept hand over only those holding it, found
// through their index of that field, in order; the list's rule still decides
// on each card it is handed. Every card the rule would take must hold it.
struct OnlyWith {
    int offset = -1;  // none
    QByteArray value; // the field's bytes, trimmed
};

// Returns the number of cards handed to visit (or, given only, the number
// of the last card looked at).
template <class Visit>
int ScanCards(const QString &archivePath, const CardLayout &layout, Visit visit, const ScanProgress &progress = {},
              const OnlyWith &only = {})
{
    const std::unique_ptr<CardStore> archive = CurrentDataSource().Archive(archivePath, layout);
    KeptCards kept;
    try {
        kept = archive->Kept();
    } catch (const IoError &) {
        // The walk below meets the same failure and reports it as it always
        // has, with the cards read until then.
    }
    if (kept.cards) {
        const CachedCards &cards = *kept.cards;
        const int count = cards.Count();
        const QList<int> *some = only.offset < 0 ? nullptr : cards.CardsWith(only.offset, only.value);
        for (int n = 0, end = some ? int(some->size()) : count; n < end; ++n) {
            const int i = some ? some->at(n) : n;
            if (!visit(i, cards.At(i)))
                return i + 1;
        }
        if (count > 0 && progress)
            progress(count, count);
        return count;
    }
    bool whole = true;
    const auto raw = [&](int index, const char *record) { return whole = visit(index, record); };
    if (!kept.build)
        return archive->Scan(raw, progress);
    // The cards kept made again from the blocks of this walk.
    const int count = archive->Scan(raw, progress, kept.build);
    if (whole && kept.keep)
        kept.keep(count);
    return count;
}
