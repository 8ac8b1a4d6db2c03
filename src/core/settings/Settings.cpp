#include "core/settings/Settings.h"

#include "core/access/PasswordStore.h"
#include "core/files/Environment.h"
#include "core/files/FileLock.h"
#include "core/files/IoError.h"


namespace {
const QString Section = QStringLiteral("Impostazioni");

const Settings::Row *RowOf(const char *key)
{
    for (const Settings::Row &row : Settings::Rows()) {
        if (qstrcmp(row.key, key) == 0)
            return &row;
    }
    return nullptr;
}
} // namespace

QString Settings::Path()
{
    return ProgramFolder() + QLatin1String(FileName);
}

QString Settings::LockPath(const QString &settingsPath)
{
    return settingsPath + QStringLiteral(".lck");
}

const QList<Settings::Row> &Settings::Rows()
{
    static const QList<Row> rows = {
        {MaxHoursInside, QStringLiteral("Permanenza massima all'interno (ore, 0 = nessun limite):"), 8, 0, 999},
        {DeadlineNoticeDays, QStringLiteral("Preavviso scadenze automezzi (giorni):"), 30, 0, 365},
        {PersonalDataMonths, QStringLiteral("Conservazione dei dati personali del registro (mesi, 0 = senza limite):"), 0, 0,
         1200},
    };
    return rows;
}

int Settings::Value(const char *key)
{
    const Row *row = RowOf(key);
    if (!row)
        return 0;
    QString text;
    try {
        text = ReadIniKey(Path(), Section, QLatin1String(key));
    } catch (const StoreError &) {
        return row->defaultValue;
    }
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= row->minimum && value <= row->maximum ? value : row->defaultValue;
}

void Settings::Store(const QMap<QString, int> &values)
{
    SideFileLock lock(LockPath());
    try {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            WriteIniKey(Path(), Section, it.key(), QString::number(it.value()));
    } catch (const StoreError &e) {
        throw IoError(QString::fromStdString(e.what()));
    }
}
