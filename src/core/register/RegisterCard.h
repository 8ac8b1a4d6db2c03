#pragma once
// The rule of the register card editor that needs no window: the checks a
// card must pass before it is saved.
#include "core/register/VisitRecord.h"
#include "core/store/CardEditorModel.h"

#include <QString>
#include <optional>

// The first check the card fails, in the order the operator is told about
// them; nothing when the card can be saved. The card's texts are trimmed.
std::optional<SaveRefusal> CheckCardForSave(const VisitRecord &card);

// An archive of the register whose year was anonymised takes no new card
// and no change: the refusal, or nothing when the year takes cards.
std::optional<SaveRefusal> CheckYearTakesCards(const QString &archivePath);

// The question before a card whose entry date (a valid date text) lies
// outside the year of the archive at archivePath; empty when it lies within
// (or the archive is not a year's).
QString OtherYearQuestion(const QString &entryDate, const QString &archivePath);
