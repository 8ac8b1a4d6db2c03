/*
 * Reads an .xlsx back by locating its parts through the zip's central directory and inflating them
 * with zlib, then parsing the workbook, its relations, the styles, the shared strings and the
 * first sheet's XML in that order. The workbook gives the first sheet's name and relation id, and
 * the relations turn that id into the sheet's part path. The style tables and shared strings are
 * built first and looked up by index while the sheet's cells are read into rows padded to their
 * positions. The result's read flag is set only once the sheet XML has been parsed without error.
 */
#include "XlsxReadBack.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <zlib.h>

namespace {
// Little-endian value of size bytes starting at at, built from the highest byte down, so bytes
// 0x16 0x00 give 22; callers keep at + size within b.
quint32 le(const QByteArray &b, qsizetype at, int size)
{
    quint32 v = 0;
    for (int k = size - 1; k >= 0; --k)
        v = (v << 8) | quint8(b.at(at + k));
    return v;
}

// Raw deflate (negative window bits, no zlib header, as zip stores it), inflated in one Z_FINISH
// call into a buffer of exactly the expected size; anything but a finished stream of exactly that
// many bytes gives null.
QByteArray inflateRaw(const QByteArray &data, qsizetype expected)
{
    QByteArray out(expected, Qt::Uninitialized);
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return {};
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const int result = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return result == Z_STREAM_END && qsizetype(z.total_out) == expected ? out : QByteArray();
}

// OOXML's escape of characters XML cannot hold: _xHHHH_ is the character of
// that code.
QString unescapeXstring(const QString &text)
{
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        // The four hex digits are one UTF-16 unit, so _x0041_ becomes "A".
        out += QChar(char16_t(m.captured(1).toUInt(nullptr, 16)));
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

// The text of a string item (<si> or <is>, the reader on its start): its <t>
// pieces, those of rich-text runs included, phonetic hints left out.
QString itemText(QXmlStreamReader &xml)
{
    QString text;
    // Counts the open elements other than t and rPh, starting at 1 for the item itself, so the
    // loop stops just past the item's own end; t and rPh consume their own end elements and leave
    // depth unchanged.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == QLatin1String("t"))
                text += xml.readElementText();
            else if (xml.name() == QLatin1String("rPh"))
                xml.skipCurrentElement();
            else
                ++depth;
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        default: break;
        }
    }
    return unescapeXstring(text);
}

// "C12" -> column 2 (from 0), row 11 (from 0).
bool cellPosition(const QString &ref, int *column, int *row)
{
    // Uppercase letters read in base 26 with A as 1: "AB12" gives 1*26+2 = 28, so column 27 and
    // row 11. A reference without letters, without a number or with row 0 returns false, though
    // the outputs are still written.
    int c = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref.at(i).isUpper())
        c = c * 26 + (ref.at(i++).unicode() - 'A' + 1);
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    *column = c - 1;
    *row = r - 1;
    return ok && c > 0 && r > 0;
}
} // namespace

QByteArray ZipEntry(const QByteArray &zip, const QString &name)
{
    // The end of the central directory, then its entries.
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    // The end-of-central-directory record is searched backward from the end of the file; 22 bytes
    // is its fixed length.
    if (end < 0 || end + 22 > zip.size())
        return {};
    // The entry count sits at offset 10 of that record, and the directory's start offset sits at
    // offset 16.
    const int entries = int(le(zip, end + 10, 2));
    qsizetype at = le(zip, end + 16, 4);
    for (int e = 0; e < entries && at + 46 <= zip.size(); ++e) {
        if (le(zip, at, 4) != 0x02014b50)
            return {};
        // Central header fields: method at 10, packed size at 20, unpacked size at 24, the name,
        // extra and comment lengths at 28, 30 and 32, and the local header's offset at 42.
        const int method = int(le(zip, at + 10, 2));
        const qsizetype packed = le(zip, at + 20, 4);
        const qsizetype size = le(zip, at + 24, 4);
        const int nameLength = int(le(zip, at + 28, 2));
        const int extra = int(le(zip, at + 30, 2));
        const int comment = int(le(zip, at + 32, 2));
        const qsizetype local = le(zip, at + 42, 4);
        if (QString::fromUtf8(zip.mid(at + 46, nameLength)) == name) {
            if (local + 30 > zip.size() || le(zip, local, 4) != 0x04034b50)
                return {};
            // The data follows the 30-byte local header and that header's own name and extra
            // lengths, which are read there rather than taken from the central entry.
            const qsizetype data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
            const QByteArray bytes = zip.mid(data, packed);
            if (method == 0)
                return bytes;
            // Only stored (0) and deflated (8) entries are read; any other method gives null.
            return method == 8 ? inflateRaw(bytes, size) : QByteArray();
        }
        // Each central entry is 46 fixed bytes plus its three variable parts; the first entry
        // whose name matches is used.
        at += 46 + nameLength + extra + comment;
    }
    return {};
}

XlsxSheet ReadXlsx(const QString &path)
{
    XlsxSheet sheet;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return sheet;
    const QByteArray zip = file.readAll();

    // The first sheet's name, and where its part lies.
    QXmlStreamReader book(ZipEntry(zip, QStringLiteral("xl/workbook.xml")));
    QString sheetId;
    // Only the first sheet element is taken.
    while (!book.atEnd() && sheetId.isEmpty()) {
        if (book.readNext() == QXmlStreamReader::StartElement && book.name() == QLatin1String("sheet")) {
            sheet.name = book.attributes().value(QLatin1String("name")).toString();
            sheetId = book.attributes().value(QLatin1String("r:id")).toString();
        }
    }
    QString sheetPart;
    QXmlStreamReader relations(ZipEntry(zip, QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!relations.atEnd()) {
        if (relations.readNext() == QXmlStreamReader::StartElement
            && relations.attributes().value(QLatin1String("Id")) == sheetId)
            sheetPart = QStringLiteral("xl/") + relations.attributes().value(QLatin1String("Target")).toString();
    }

    // Styles: number format codes, bold fonts, and what each cell style uses.
    QMap<int, QString> formats;
    QList<bool> boldFonts;
    QList<QPair<int, int>> cellStyles; // font, number format
    QXmlStreamReader styles(ZipEntry(zip, QStringLiteral("xl/styles.xml")));
    // Holds the latest container seen, so font and xf elements are counted only inside fonts or
    // cellXfs; the xf elements of cellStyleXfs are left out, and list positions match the fontId
    // and s indexes.
    QString section;
    while (!styles.atEnd()) {
        if (styles.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = styles.attributes();
        if (styles.name() == QLatin1String("numFmt"))
            formats[a.value(QLatin1String("numFmtId")).toInt()] = a.value(QLatin1String("formatCode")).toString();
        else if (styles.name() == QLatin1String("fonts") || styles.name() == QLatin1String("cellXfs")
                 || styles.name() == QLatin1String("cellStyleXfs"))
            section = styles.name().toString();
        else if (styles.name() == QLatin1String("font") && section == QLatin1String("fonts"))
            boldFonts << false;
        else if (styles.name() == QLatin1String("b") && section == QLatin1String("fonts") && !boldFonts.isEmpty())
            boldFonts.last() = a.value(QLatin1String("val")) != QLatin1String("0");
        else if (styles.name() == QLatin1String("xf") && section == QLatin1String("cellXfs"))
            cellStyles << qMakePair(a.value(QLatin1String("fontId")).toInt(),
                                    a.value(QLatin1String("numFmtId")).toInt());
    }
    // Set after the loop, so it wins over any numFmt with id 49.
    formats[49] = QStringLiteral("@"); // the built-in text format

    QList<QString> shared;
    QXmlStreamReader strings(ZipEntry(zip, QStringLiteral("xl/sharedStrings.xml")));
    while (!strings.atEnd()) {
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == QLatin1String("si"))
            shared << itemText(strings);
    }

    const QByteArray part = ZipEntry(zip, sheetPart);
    // Without a sheet name or part the sheet comes back with read still false.
    if (sheet.name.isEmpty() || part.isNull())
        return sheet;
    QXmlStreamReader xml(part);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("pane") && a.value(QLatin1String("state")) == QLatin1String("frozen")) {
            sheet.frozenTopLeft = a.value(QLatin1String("topLeftCell")).toString();
        } else if (xml.name() == QLatin1String("autoFilter")) {
            sheet.autoFilter = a.value(QLatin1String("ref")).toString();
        } else if (xml.name() == QLatin1String("col")) {
            // Excel's width is in characters of a 7-pixel digit.
            const int pixels = int(std::lround(a.value(QLatin1String("width")).toDouble() * 7));
            for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt(); ++c)
                sheet.columnPixels[c - 1] = pixels;
        } else if (xml.name() == QLatin1String("c")) {
            int column = 0, row = 0;
            if (!cellPosition(a.value(QLatin1String("r")).toString(), &column, &row))
                return sheet;
            XlsxCell cell;
            cell.type = a.value(QLatin1String("t")).toString();
            // A missing s reads as 0, the default style; an index outside cellStyles keeps plain,
            // General defaults.
            const int style = a.value(QLatin1String("s")).toInt();
            if (style >= 0 && style < cellStyles.size()) {
                // An unknown font gives false, and an unknown format gives an empty code
                // (General).
                cell.bold = boldFonts.value(cellStyles.at(style).first);
                cell.numberFormat = formats.value(cellStyles.at(style).second);
            }
            // Walks the cell's children and returns false at the cell's end element.
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("is")) {
                    cell.text = itemText(xml);
                } else if (xml.name() == QLatin1String("v")) {
                    const QString v = xml.readElementText();
                    // A shared index out of range gives empty text.
                    cell.text = cell.type == QLatin1String("s") ? shared.value(v.toInt()) : v;
                } else {
                    xml.skipCurrentElement();
                }
            }
            // Rows and cells are padded with empty entries so that list indexes equal sheet
            // positions.
            while (sheet.rows.size() <= row)
                sheet.rows.append(QList<XlsxCell>());
            QList<XlsxCell> &cells = sheet.rows[row];
            while (cells.size() <= column)
                cells.append(XlsxCell());
            cells[column] = cell;
        } else if (xml.name() == QLatin1String("row")) {
            // A row element with no cells still extends the rows; a missing r gives -1 and adds
            // nothing.
            const int row = a.value(QLatin1String("r")).toInt() - 1;
            while (sheet.rows.size() <= row)
                sheet.rows.append(QList<XlsxCell>());
        }
    }
    sheet.read = !xml.hasError();
    return sheet;
}
