/*
 * Reads and stores whole-number settings in one INI section of the settings document, reached
 * through the current data source. Each call opens the document anew, every value read is checked
 * against its row's range, and a store rewrites the file from its content at that moment.
 */
#include "core/settings/Settings.h"

#include "core/files/Environment.h"
#include "core/files/IniFile.h"
#include "core/files/IoError.h"
#include "core/store/DataSource.h"

namespace {
const QString Section = QStringLiteral("Impostazioni");

// Keys are compared by content, so any equal text finds its row; an unknown key gives nullptr.
const Settings::Row *RowOf(const char *key)
{
    for (const Settings::Row &row : Settings::Rows()) {
        if (qstrcmp(row.key, key) == 0)
            return &row;
    }
    return nullptr;
}

std::unique_ptr<SiteDocument> settingsFile()
{
    return CurrentDataSource().Document(Settings::Path());
}
} // namespace

QString Settings::Path()
{
    return ProgramFolder() + QLatin1String(FileName);
}

QString Settings::LockPath(const QString &settingsPath)
{
    return FolderCatalogue::DocumentLockOf(settingsPath);
}

const QList<Settings::Row> &Settings::Rows()
{
    static const QList<Row> rows = {
        {MaxHoursInside, QStringLiteral("Permanenza massima all'interno (ore, 0 = nessun limite):"), 8, 0, 999},
        {DeadlineNoticeDays, QStringLiteral("Preavviso scadenze automezzi (giorni):"), 30, 0, 365},
        {PersonalDataMonths, QStringLiteral("Conservazione dei dati personali del registro (mesi, 0 = senza limite):"),
         0, 0, 1200},
    };
    return rows;
}

int Settings::Value(const char *key)
{
    const Row *row = RowOf(key);
    // A key with no row reads as 0, since there is no row default to fall back on.
    if (!row)
        return 0;
    QString text;
    try {
        // A missing file reads as empty bytes, so every key then falls back to its row's default.
        text = Ini::Value(settingsFile()->Read(Ini::MostBytes).value_or(QByteArray()), Section, QLatin1String(key));
    } catch (const IoError &) {
        return row->defaultValue;
    }
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // For MaxHoursInside, "12" gives 12, while "1000" (above 999) or "abc" gives the default 8.
    return ok && value >= row->minimum && value <= row->maximum ? value : row->defaultValue;
}

QString Settings::Unreadable()
{
    try {
        settingsFile()->Read(Ini::MostBytes);
    } catch (const NotAFile &e) {
        return e.Text();
    } catch (const IoError &) {
        return QStringLiteral("Attenzione: il file %1 non è leggibile: valgono le impostazioni predefinite.")
            .arg(QLatin1String(FileName));
    }
    return {};
}

void Settings::Store(const QMap<QString, int> &values)
{
    Ini::Values lines;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        lines.append({it.key(), QString::number(it.value())});
    // Change hands the lambda the file's current bytes and writes what it returns, so stored keys
    // absent from values keep their text.
    settingsFile()->Change(Ini::MostBytes, [&lines](const std::optional<QByteArray> &now) {
        return Ini::WithValues(now.value_or(QByteArray()), Section, lines);
    });
}
