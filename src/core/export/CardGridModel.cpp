/*
 * Fills a table model from one archive scan by packing each card's field columns into a single
 * byte buffer, then answers both the view and the spreadsheet writer from those bytes. Fill copies
 * each field column as a length byte followed by its trimmed text. FieldBytes steps over length
 * bytes to reach a column, going on from where the previous lookup ended. Texts typed into
 * editable cells sit in a hash keyed by row and column, and take precedence over the stored bytes
 * in Text and WriteCell. Grid column 0, the card number, is never stored.
 */
#include "core/export/CardGridModel.h"

#include "core/text/AnsiField.h"
#include "core/text/Cp1252.h"
#include "core/files/IoError.h"
#include "core/store/DataSource.h"

#include <algorithm>
#include <cstring>

namespace {
// The most bytes a field column's text can take.
qsizetype longestText(const CardGridModel::Field &field)
{
    // Literal lengths plus field capacities: pieces ("", 40, 20) and (" ", 60, 30) give 0 + 20 + 1
    // + 30 = 51.
    qsizetype longest = 0;
    for (const CardGridModel::Piece &piece : field.pieces)
        longest += qsizetype(std::strlen(piece.before)) + piece.capacity;
    return longest;
}
} // namespace

CardGridModel::CardGridModel(const QList<Column> &columns, const QList<Field> &fields, const CardLayout &layout,
                             QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(columns)
    , m_fields(fields)
    , m_layout(layout)
{
    // The single length byte Fill writes cannot count past 255. Q_ASSERT_X checks this only in
    // debug builds.
    for (const Field &f : m_fields)
        Q_ASSERT_X(longestText(f) <= 255, "CardGridModel", "a field column holds at most 255 characters");
}

void CardGridModel::Fill(const QString &archivePath, const ScanProgress &progress)
{
    // The cursor and typed texts are cleared because they refer to rows of the previous fill.
    beginResetModel();
    m_bytes.clear();
    m_rowStart.clear();
    m_cursorRow = -1;
    m_typed.clear();
    qsizetype longestRow = 0;
    // One length byte plus the longest text of each field is the most a card can take, so the
    // buffer is grown before any copy of that card.
    for (const Field &f : m_fields)
        longestRow += 1 + longestText(f);
    qsizetype used = 0;
    auto visit = [&](int, const char *record) {
        if (used + longestRow > m_bytes.size())
            m_bytes.resize(std::max<qsizetype>(m_bytes.size() * 2, used + longestRow + (1 << 20)));
        m_rowStart.append(used);
        char *out = m_bytes.data() + used;
        for (const Field &f : m_fields) {
            // This byte is reserved now and filled once the column's text is known.
            char *length = out++;
            for (const Piece &piece : f.pieces) {
                const std::size_t before = std::strlen(piece.before);
                std::memcpy(out, piece.before, before);
                out += before;
                const QByteArrayView text = TrimmedAnsiField(record + piece.offset, piece.capacity);
                std::memcpy(out, text.data(), std::size_t(text.size()));
                out += text.size();
            }
            // This keeps the count within one byte; text past 255 bytes is dropped by moving out
            // back.
            if (out - length - 1 > 255)
                out = length + 1 + 255;
            *length = char(out - length - 1);
        }
        used = out - m_bytes.constData();
        return true;
    };
    try {
        CurrentDataSource().Archive(archivePath, m_layout)->Scan(visit, progress);
    } catch (...) {
        // The cards read so far are kept and the reset is ended, so the view stays consistent
        // before the error goes on to the caller.
        m_bytes.resize(used);
        m_blank = m_rowStart.isEmpty();
        endResetModel();
        throw;
    }
    m_bytes.resize(used);
    m_bytes.squeeze();
    m_blank = m_rowStart.isEmpty();
    endResetModel();
}

int CardGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // An archive without cards shows BlankRows empty rows instead of none.
    return m_blank ? BlankRows : int(m_rowStart.size());
}

int CardGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QByteArrayView CardGridModel::FieldBytes(int row, int column) const
{
    if (m_blank)
        return {};
    const char *bytes = m_bytes.constData();
    // Cells are mostly asked for one after the other along a row: go on from
    // the previous one instead of walking the row from its start.
    qint64 at;
    int c;
    // The cursor is reused only when moving right along the same row. After column 3, asking for
    // column 5 walks over two fields from column 3's start.
    if (row == m_cursorRow && column > m_cursorColumn) {
        at = m_cursorAt;
        c = m_cursorColumn;
    } else {
        at = m_rowStart.at(row);
        // Column 1, the first stored field, begins at the row's start.
        c = 1;
    }
    for (; c < column; ++c)
        at += 1 + static_cast<unsigned char>(bytes[at]);
    m_cursorRow = row;
    m_cursorColumn = column;
    m_cursorAt = at;
    return QByteArrayView(bytes + at + 1, static_cast<unsigned char>(bytes[at]));
}

QString CardGridModel::Text(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    // row * columns + column is unique per cell because column is below the column count.
    const auto typed = m_typed.constFind(qint64(row) * m_columns.size() + column);
    if (typed != m_typed.constEnd())
        return *typed;
    // The card number is computed rather than stored: row 0 shows "1".
    if (column == 0)
        return m_blank ? QString() : QString::number(row + 1);
    const QByteArrayView bytes = FieldBytes(row, column);
    return FromCp1252(bytes.data(), bytes.size());
}

QVariant CardGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return Text(index.row(), index.column());
}

bool CardGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The text is kept beside the bytes. The archive and the stored bytes are left unchanged.
    m_typed.insert(qint64(index.row()) * m_columns.size() + index.column(), value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant CardGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columns.size() ? m_columns.at(section).heading : QString();
    return {};
}

Qt::ItemFlags CardGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_columns.at(index.column()).editable)
        f |= Qt::ItemIsEditable;
    return f;
}

void CardGridModel::WriteCell(int row, int column, SpreadsheetCell &cell) const
{
    // Spreadsheet column c is grid column c + 1 because the card number is not exported. A column
    // past the grid leaves its cell empty.
    const int gridColumn = column + 1;
    if (gridColumn >= m_columns.size())
        return;
    const auto typed = m_typed.constFind(qint64(row) * m_columns.size() + gridColumn);
    if (typed != m_typed.constEnd()) {
        cell.text(*typed);
        return;
    }
    const QByteArrayView bytes = FieldBytes(row, gridColumn);
    // A blank grid gives an empty view, so its cells are written empty.
    cell.cp1252(bytes.data(), bytes.size());
}

qint64 CardGridModel::HeldBytes() const
{
    // An estimate: the capacities of both buffers, plus two bytes per UTF-16 unit and a flat 64
    // for each typed text.
    qint64 total = m_bytes.capacity() + m_rowStart.capacity() * qint64(sizeof(qint64));
    for (const QString &text : m_typed)
        total += text.capacity() * 2 + 64;
    return total;
}
