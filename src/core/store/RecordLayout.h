#pragma once
// A record is a fixed sequence of text fields laid end to end. A layout is a
// table of the fields (name, capacity, offset, member of the record struct,
// the label the change history gives it);
// one generic encoder and decoder serve every record kind.
#include "core/text/AnsiField.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstddef>

template <class Record> struct FieldSpec {
    const char *name; // the field's name, also the role of its edit control (txt + name)
    int capacity;     // characters the field holds
    int offset;       // byte where the field starts in the record
    QString Record::*member;
    const char *label = nullptr; // UTF-8: how the change history names the field
};

// The field of a layout with the given name (a compile-time lookup when the
// name is a literal); a name the layout lacks does not compile in constant
// evaluation.
template <class Record, std::size_t N>
constexpr const FieldSpec<Record> &FieldNamed(const std::array<FieldSpec<Record>, N> &fields, const char *name)
{
    for (const auto &f : fields) {
        const char *a = f.name;
        const char *b = name;
        while (*a && *a == *b) {
            ++a;
            ++b;
        }
        if (*a == *b)
            return f;
    }
    throw "no such field";
}

// True when every field starts where the previous one ends, capacities are in
// 1..255, and the last field ends exactly at the record size.
template <class Record, std::size_t N>
constexpr bool LayoutIsContiguous(const std::array<FieldSpec<Record>, N> &fields, int recordSize)
{
    int next = 0;
    for (const auto &f : fields) {
        if (f.offset != next || f.capacity < 1 || f.capacity > 255)
            return false;
        next += f.capacity + 1;
    }
    return next == recordSize;
}

template <class Record, std::size_t N>
QByteArray EncodeRecord(const Record &record, const std::array<FieldSpec<Record>, N> &fields, int recordSize)
{
    QByteArray bytes(recordSize, '\0');
    for (const auto &f : fields)
        StoreAnsiField(bytes.data() + f.offset, f.capacity, record.*(f.member));
    return bytes;
}

// Bytes shorter than a record are read as if padded with zeros (empty fields).
template <class Record, std::size_t N>
Record DecodeRecord(const QByteArray &bytes, const std::array<FieldSpec<Record>, N> &fields, int recordSize)
{
    QByteArray whole = bytes;
    if (whole.size() < recordSize)
        whole.append(QByteArray(recordSize - whole.size(), '\0'));
    Record record;
    for (const auto &f : fields)
        record.*(f.member) = LoadAnsiField(whole.constData() + f.offset, f.capacity);
    return record;
}

// The fields of a record kind as plain numbers, for what serves every kind
// alike (the cache of an archive's cards).
struct CardLayout {
    struct Field {
        int offset;
        int capacity;
        const char *label; // UTF-8: how the change history names the field
    };
    int recordSize = 0;
    QList<Field> fields;  // in file order
    QList<qint8> fieldAt; // per byte of a record: the field starting there, else -1
    // The fields (by offset, each of 15 characters at most) whose cards the
    // cache finds by value: the dates of the daily lists.
    QList<int> indexed;
};

template <class Record, std::size_t N>
CardLayout MakeCardLayout(const std::array<FieldSpec<Record>, N> &fields, int recordSize)
{
    static_assert(N < 128);
    CardLayout layout;
    layout.recordSize = recordSize;
    layout.fieldAt.fill(-1, recordSize);
    for (const auto &f : fields) {
        layout.fieldAt[f.offset] = qint8(layout.fields.size());
        layout.fields.append({f.offset, f.capacity, f.label});
    }
    return layout;
}
