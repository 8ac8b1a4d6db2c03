#pragma once
// The scan of the lists, the searches, the counts and the recall: each card
// of an archive handed to the caller in order from index 0, from the
// workstation's cache of the archive once brought up to date (CardCache), or
// by the walk of the archive when the cache must be made again (from the
// same walk) or there is none. The caller reads
// a card through TrimmedFieldBytes, FieldIsBlank and FieldText, written once
// for both kinds of card (raw record bytes, CachedCard): a generic lambda
// taking (int index, const auto &card) and returning whether to go on.
#include "core/store/ArchiveScan.h"
#include "core/store/folder/CardCache.h"

#include <optional>

// A list whose cards all hold one value in one field (a daily list: its
// date) says so, and the cache hands over only the cards holding it, found
// through its index of that field, in order; the list's rule still decides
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
    CardCache::Look look;
    try {
        look = CardCache::LookUp(archivePath, layout);
    } catch (const IoError &) {
        // The walk below meets the same failure and reports it as it always
        // has, with the cards read until then.
    }
    if (look.cards) {
        const int count = look.cards->Count();
        const QList<int> *some = only.offset < 0 ? nullptr : look.cards->CardsWith(only.offset, only.value);
        for (int n = 0, end = some ? int(some->size()) : count; n < end; ++n) {
            const int i = some ? some->at(n) : n;
            if (!visit(i, look.cards->At(i)))
                return i + 1;
        }
        if (count > 0 && progress)
            progress(count, count);
        return count;
    }
    bool whole = true;
    const auto raw = [&](int index, const char *record) { return whole = visit(index, record); };
    if (!look.builder)
        return ScanArchive(archivePath, layout.recordSize, raw, progress);
    // The cache made again from the blocks of this walk.
    const std::shared_ptr<CardCache::Builder> builder = look.builder;
    const int count =
        ScanArchive(archivePath, layout.recordSize, raw, progress,
                    [&builder](int first, const QByteArray &records) { CardCache::Build(*builder, first, records); });
    if (whole)
        CardCache::Keep(builder, count);
    return count;
}
