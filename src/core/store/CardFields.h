#pragma once
// A card's fields as every list, search, count and recall reads them: the
// stored bytes of a field without what trimming removes. A card comes either
// as the raw record bytes of the archive (a walk hands them over) or as the
// copy the workstation's cache holds of it (CachedCard: every field kept
// trimmed, nothing else), and the same rule reads both alike, so a list built
// from the cache is the list a walk of the archive builds.
#include "core/text/AnsiField.h"
#include "core/text/Cp1252.h"
#include "core/store/RecordLayout.h"

#include <QByteArrayView>
#include <QString>

// The stored bytes of a field of raw record bytes, trimmed; decodes nothing.
inline QByteArrayView TrimmedFieldBytes(const char *record, int offset, int capacity)
{
    return TrimmedAnsiField(record + offset, capacity);
}

// A card as the cache holds it: for each field of its layout, in file order,
// one byte with the length of the trimmed text, then those texts one after
// the other.
class CachedCard
{
public:
    CachedCard(const char *data, const CardLayout &layout)
        : m_data(reinterpret_cast<const unsigned char *>(data))
        , m_layout(&layout)
    {
    }
    // The trimmed bytes of the field starting at offset in the record.
    QByteArrayView Field(int offset) const
    {
        const int k = m_layout->fieldAt.value(offset, -1);
        if (k < 0)
            return {};
        qsizetype start = m_layout->fields.size();
        for (int i = 0; i < k; ++i)
            start += m_data[i];
        return QByteArrayView(m_data + start, m_data[k]);
    }

private:
    const unsigned char *m_data;
    const CardLayout *m_layout;
};

inline QByteArrayView TrimmedFieldBytes(const CachedCard &card, int offset, int /*capacity*/)
{
    return card.Field(offset);
}

// True when the field holds nothing but characters that trimming removes;
// decodes nothing.
template <class Card> bool FieldIsBlank(const Card &card, int offset, int capacity)
{
    return TrimmedFieldBytes(card, offset, capacity).isEmpty();
}

template <class Card, class Record> QByteArrayView TrimmedFieldBytes(const Card &card, const FieldSpec<Record> &field)
{
    return TrimmedFieldBytes(card, field.offset, field.capacity);
}
template <class Card, class Record> bool FieldIsBlank(const Card &card, const FieldSpec<Record> &field)
{
    return TrimmedFieldBytes(card, field).isEmpty();
}
// The text of one field, trimmed.
template <class Card, class Record> QString FieldText(const Card &card, const FieldSpec<Record> &field)
{
    const QByteArrayView bytes = TrimmedFieldBytes(card, field);
    return FromCp1252(bytes.data(), bytes.size());
}

// Every field of the card, as a record read from the archive holds it.
template <class Record, class Card, std::size_t N>
Record DecodeCard(const Card &card, const std::array<FieldSpec<Record>, N> &fields)
{
    Record record;
    for (const auto &f : fields)
        record.*(f.member) = FieldText(card, f);
    return record;
}
