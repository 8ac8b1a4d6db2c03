#pragma once
// A file the user chose (a document to attach, never a data file of the
// program folder), read as an ordinary file only: a folder, a device or a
// pipe in its place is refused before anything waits on it.
#include "core/files/IoError.h"

#include <QString>

class QFile;

// The source is not an ordinary file; nothing was copied.
class NotAnOrdinaryFile : public IoError
{
public:
    using IoError::IoError;
};

// True when source is there but is no ordinary file: a folder, a device
// (such as /dev/zero) or a pipe, whose reading would never end or give
// nothing. Only ordinary files are attached.
bool IsSpecialFile(const QString &source);

// Opens source into in for reading, refusing anything but an ordinary
// file (NotAnOrdinaryFile); IoError when it cannot be read.
void OpenChosenFile(QFile &in, const QString &source);
