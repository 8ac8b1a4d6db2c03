/*
 * A function-local static holds the set clock. CurrentDateTime calls it when it is non-empty, else
 * it reads the system's local time.
 */
#include "core/text/Clock.h"

namespace {
std::function<QDateTime()> &clockOverride()
{
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QDateTime CurrentDateTime()
{
    return clockOverride() ? clockOverride()() : QDateTime::currentDateTime();
}

void SetClock(std::function<QDateTime()> clock)
{
    clockOverride() = std::move(clock);
}
