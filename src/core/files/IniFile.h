#pragma once
// INI text files (the settings, the password store, a workstation's own
// file), read and changed line by line so that comments, other sections,
// the order of lines, the encoding and the line ends stay as they are.
// Sections and keys are compared without regard to case.
#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace Ini {
// An INI file is a few lines; none comes near this.
inline constexpr qint64 MostBytes = 1 << 20;

using Values = QList<std::pair<QString, QString>>;

// The value of key in section of the file's bytes; empty when the section
// or the key is missing.
QString Value(const QByteArray &content, const QString &section, const QString &key);
// The file's bytes with each key of values set in section (the section and
// the keys added when missing, a key after the section's last non-empty
// line), every other line kept as it was.
QByteArray WithValues(const QByteArray &content, const QString &section, const Values &values);
} // namespace Ini

// The value of key in section of the INI file at path; empty when the file,
// the section or the key is missing. IoError when the file is there and
// cannot be read (NotAFile for a named pipe or a device in its place).
QString ReadIniKey(const QString &path, const QString &section, const QString &key);
// Sets keys of section in the INI file at path, creating file, section or
// keys when missing, all in one write: the file is replaced whole once the
// new one is complete, so a failure leaves it as it was. IoError when it
// cannot be read or written (a read-only file is refused before anything is
// written), DiskFull when the disk is full.
void WriteIniKeys(const QString &path, const QString &section, const Ini::Values &values);
void WriteIniKey(const QString &path, const QString &section, const QString &key, const QString &value);
