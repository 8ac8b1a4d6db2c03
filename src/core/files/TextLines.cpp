#include "core/files/TextLines.h"

#include "core/text/Cp1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
const QByteArray Utf8Mark("\xEF\xBB\xBF");
const QByteArray Utf16LEMark("\xFF\xFE");
const QByteArray Utf16BEMark("\xFE\xFF");

bool isUtf16(TextLines::Encoding e)
{
    return e == TextLines::Encoding::Utf16LE || e == TextLines::Encoding::Utf16BE;
}

bool validUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return !utf8.hasError();
}

// The UTF-16 unit at byte offset at.
char16_t unitAt(const QByteArray &bytes, qsizetype at, bool littleEndian)
{
    const auto lo = static_cast<unsigned char>(bytes[littleEndian ? at : at + 1]);
    const auto hi = static_cast<unsigned char>(bytes[littleEndian ? at + 1 : at]);
    return char16_t(lo | (hi << 8));
}
} // namespace

TextLines TextLines::Split(const QByteArray &bytes)
{
    TextLines text;
    QByteArray body = bytes;
    if (bytes.startsWith(Utf8Mark)) {
        text.encoding = Encoding::Utf8Bom;
        body.remove(0, Utf8Mark.size());
    } else if (bytes.startsWith(Utf16LEMark) && bytes.size() % 2 == 0) {
        text.encoding = Encoding::Utf16LE;
        body.remove(0, Utf16LEMark.size());
    } else if (bytes.startsWith(Utf16BEMark) && bytes.size() % 2 == 0) {
        text.encoding = Encoding::Utf16BE;
        body.remove(0, Utf16BEMark.size());
    } else {
        // Bytes of no other kind (an odd count is no UTF-16, whatever its
        // first two bytes say; editors write UTF-16 with its mark).
        text.encoding = validUtf8(bytes) ? Encoding::Utf8 : Encoding::Ansi;
    }
    if (body.isEmpty())
        return text;

    // Line ends: CR LF, LF or CR alone, each one line end; the first one met
    // is the file's.
    const int unit = isUtf16(text.encoding) ? 2 : 1;
    const bool little = text.encoding == Encoding::Utf16LE;
    const auto at = [&](qsizetype i) -> char16_t {
        return unit == 2 ? unitAt(body, i, little) : char16_t(static_cast<unsigned char>(body[i]));
    };
    const qsizetype whole = body.size();
    bool newlineSeen = false;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < whole) {
        const char16_t c = at(i);
        if (c != u'\r' && c != u'\n') {
            i += unit;
            continue;
        }
        const bool crlf = c == u'\r' && i + unit < whole && at(i + unit) == u'\n';
        if (!newlineSeen) {
            text.newline = crlf ? QByteArray("\r\n") : c == u'\r' ? QByteArray("\r") : QByteArray("\n");
            newlineSeen = true;
        }
        text.lines.append(body.mid(start, i - start));
        i += crlf ? 2 * unit : unit;
        start = i;
    }
    text.endsWithNewline = start == body.size();
    if (!text.endsWithNewline)
        text.lines.append(body.mid(start));
    return text;
}

QString TextLines::Decode(const QByteArray &line, bool *ok) const
{
    bool valid = true;
    QString text;
    switch (encoding) {
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
    case Encoding::Ansi:
        // A line of UTF-8 in a file of Windows-1252 (or the other way round:
        // a line added by another editor) is read as it was written.
        if (validUtf8(line))
            text = QString::fromUtf8(line);
        else
            text = FromCp1252(line);
        break;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        QStringDecoder decoder(encoding == Encoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        text = decoder(line);
        valid = !decoder.hasError() && line.size() % 2 == 0;
        break;
    }
    }
    // Text people write holds no control characters but tabs: a line that
    // does is some other data (a damaged file), whatever its bytes decode to.
    for (const QChar c : std::as_const(text)) {
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
            valid = false;
    }
    if (ok)
        *ok = valid;
    return text;
}

QByteArray TextLines::Encode(const QString &text) const
{
    switch (encoding) {
    case Encoding::Utf8:
    case Encoding::Utf8Bom: return text.toUtf8();
    case Encoding::Ansi: return ToCp1252(text);
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        QStringEncoder encoder(encoding == Encoding::Utf16LE ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
        return encoder(text);
    }
    }
    return {};
}

QByteArray TextLines::Joined() const
{
    QByteArray bytes;
    if (encoding == Encoding::Utf8Bom)
        bytes = Utf8Mark;
    else if (encoding == Encoding::Utf16LE)
        bytes = Utf16LEMark;
    else if (encoding == Encoding::Utf16BE)
        bytes = Utf16BEMark;
    const QByteArray end = Encode(QString::fromLatin1(newline));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        bytes += lines[i];
        if (i + 1 < lines.size() || endsWithNewline)
            bytes += end;
    }
    // A file of single bytes that begins as UTF-16 does (a damaged file)
    // stays an odd count of bytes, so it is read back as what it is.
    if (!isUtf16(encoding) && bytes.size() % 2 == 0 && (bytes.startsWith(Utf16LEMark) || bytes.startsWith(Utf16BEMark)))
        bytes += '\n';
    return bytes;
}
