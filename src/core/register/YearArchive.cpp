#include "core/register/YearArchive.h"

#include "core/files/Environment.h"
#include "core/text/TextRules.h"

QString YearArchive::PathFor(const QString &year)
{
    const QString digits = Trim(year);
    if (!IsYearText(digits))
        return {};
    return ProgramFolder() + digits + QLatin1String(Extension);
}
