#pragma once
// What a start of the program does first: the changes made in several steps
// (a restore, the anonymisation of a year) that were cut short on any
// workstation (the program killed, the power gone) are finished or undone,
// found by the journals they left beside the data.
#include <QString>
#include <QStringList>

// Finishes or undoes every change cut short in the program folder and
// returns what the user is to be told, one text per change (empty when
// there was none). A change that cannot be finished now (a folder that
// cannot be written) is told as such and left for the next start.
QStringList FinishInterruptedChanges(const QString &programFolder);
