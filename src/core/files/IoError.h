#pragma once
// Failures of the file system on an archive.
#include <QString>
#include <stdexcept>

class IoError : public std::runtime_error
{
public:
    explicit IoError(const QString &what);
};

// Another workstation held the archive's lock for longer than a save waits;
// nothing was written.
class ArchiveBusy : public IoError
{
public:
    using IoError::IoError;
};

// A write failed for want of space (a full disk or a full quota); what it
// would have written was not kept.
class DiskFull : public IoError
{
public:
    using IoError::IoError;
};

// A data file that is no ordinary file (a named pipe, a device, a folder in
// its place) or is larger than any such file could be: refused unread, since
// reading it could wait for ever or fill the memory.
class NotAFile : public IoError
{
public:
    NotAFile(const QString &path, bool tooLarge);
    // The message for the user, naming the file.
    QString Text() const { return m_text; }

private:
    QString m_text;
};

// The message of a full disk: says so, then what was not saved (a sentence,
// such as "La scheda non è stata salvata.") and what to do.
QString DiskFullText(const QString &notSaved);
