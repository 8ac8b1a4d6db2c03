/*
 * Builds the file exceptions and their texts: IoError keeps its message as std::runtime_error's
 * what, DiskFullText joins the Italian full-disk notice with the sentence passed in, and NotAFile
 * pairs an English technical message with an Italian user message naming only the file's last
 * name.
 */
#include "core/files/IoError.h"

#include <QFileInfo>

IoError::IoError(const QString &what)
    : std::runtime_error(what.toStdString())
{
}

QString DiskFullText(const QString &notSaved)
{
    return QStringLiteral("Attenzione: spazio su disco esaurito. ") + notSaved
        + QStringLiteral("\n\r\n\rLiberare spazio sul disco che ospita la cartella del programma e riprovare.");
}

NotAFile::NotAFile(const QString &path, bool tooLarge)
    : IoError(QStringLiteral("%1: %2").arg(path, tooLarge ? QStringLiteral("too large") : QStringLiteral("not a file")))
    , m_text(tooLarge
                 ? QStringLiteral("Attenzione: il file %1 è troppo grande per essere un file del programma e non è "
                                  "stato letto.")
                       .arg(QFileInfo(path).fileName())
                 : QStringLiteral("Attenzione: %1 non è un file ordinario (è una coda, un dispositivo o una "
                                  "cartella) e non è stato letto.")
                       .arg(QFileInfo(path).fileName()))
{
}
