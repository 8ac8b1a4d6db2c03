#pragma once
// Personal data of old years of the register: once a year has ended (and
// the period the settings keep personal data for has passed), its cards
// keep dates, times, vehicle, goods, destination and operators, and lose
// plate, driver, people on board, telephone, badges and notes. The counts of
// the year do not change. The year's change history loses the same values
// and starts a new chain.
#include "core/store/ArchiveScan.h"

#include <QDate>
#include <QList>
#include <QString>

namespace YearAnonymisation {
// Why year cannot be anonymised on today, with personal data kept for
// months after its end (0 = no limit); empty when it can.
QString RefusalFor(int year, const QDate &today, int months);

// True when the year's history begins with an anonymisation (its date in
// when, if asked).
bool IsAnonymised(const QString &archivePath, QDate *when = nullptr);

// The register years in folder, oldest first.
struct Year {
    int year = 0;
    QString path;
    int cards = 0;
    bool anonymised = false;
    QDate anonymisedOn;
    QString refusal; // empty when it may be anonymised now
};
QList<Year> YearsIn(const QString &folder, const QDate &today, int months);
} // namespace YearAnonymisation

// Blanks the personal data of every card of the year's archive and of its
// history, all or nothing, under the archive's lock; returns the number of
// cards. The archive and its history are each written whole into a new file
// and put in place only when both are complete. IoError when the year may
// not be anonymised yet (by the clock and the settings), when the archive
// is missing or cannot be written; on any failure nothing changes.
int AnonymiseYear(const QString &archivePath);
int AnonymiseYear(const QString &archivePath, const ScanProgress &progress);
