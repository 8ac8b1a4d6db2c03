#pragma once
// A small text file of the program folder as people write it (the flagged
// plates, the settings): saved by a text editor in Windows-1252 or UTF-8,
// with or without a byte order mark, in UTF-16, with line ends of Windows
// (CR LF), of Unix (LF) or of old Macs (CR alone). Each line is kept as the
// bytes the file holds, so a line the program does not understand is written
// back exactly as it was, and a line it writes is encoded as the file is.
#include <QByteArray>
#include <QList>
#include <QString>

struct TextLines {
    enum class Encoding {
        Utf8,    // no byte order mark (also plain ASCII)
        Utf8Bom, // EF BB BF first
        Ansi,    // Windows-1252: bytes that are no UTF-8
        Utf16LE, // FF FE first (Notepad's "Unicode")
        Utf16BE, // FE FF first
    };
    Encoding encoding = Encoding::Utf8;
    QByteArray newline = "\r\n"; // the file's line end, as text: "\r\n", "\n" or "\r"
    bool endsWithNewline = true;
    QList<QByteArray> lines; // each line's bytes in the file's encoding, without its line end

    // The lines of a file's bytes (an empty file: none, written as UTF-8
    // with Windows line ends).
    static TextLines Split(const QByteArray &bytes);
    // The text of one line; ok false when its bytes are not text of the
    // file's encoding, or hold control characters other than tabs (no text
    // people write does).
    QString Decode(const QByteArray &line, bool *ok = nullptr) const;
    // A line of text in the file's encoding (Windows-1252: a similar letter,
    // else "?", for a character it lacks).
    QByteArray Encode(const QString &text) const;
    // The file's bytes: byte order mark, the lines and their line ends.
    QByteArray Joined() const;
};
