#include "core/register/YearArchive.h"

#include "core/storage/Environment.h"
#include "core/storage/TextRules.h"

#include <QFileInfo>
#include <QRegularExpression>

QString YearArchive::PathFor(const QString &year)
{
    const QString digits = Trim(year);
    if (!IsYearText(digits))
        return {};
    return ProgramFolder() + digits + QLatin1String(Extension);
}

int YearArchive::YearOf(const QString &archivePath)
{
    static const QRegularExpression name(QStringLiteral("^(\\d{4})\\.vis$"));
    const QRegularExpressionMatch match = name.match(QFileInfo(archivePath).fileName());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString YearArchive::UnexpectedYearQuestion(const QString &year, const QDate &today)
{
    constexpr int FirstExpectedYear = 1990;
    const QString digits = Trim(year);
    const int number = digits.toInt();
    if (number >= FirstExpectedYear && number <= today.year() + 1)
        return {};
    return QStringLiteral("L'anno %1 non è tra quelli attesi.\n\r\n\rAprire comunque il registro?").arg(digits);
}
