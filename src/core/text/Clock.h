#pragma once
// The local clock, in one place so that tests can set the day and the hour
// the gate works in.
#include <QDateTime>
#include <functional>

// The local date and time now.
QDateTime CurrentDateTime();
// Replaces the clock (tests); an empty function restores the real clock.
void SetClock(std::function<QDateTime()> clock);
