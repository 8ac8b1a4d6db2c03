/*
 * Turns a save dialogue's answer into a path and a format, then hands the writing to the workbook
 * writer or to the HTML-table writer, which take the same columns, rows and progress.
 */
#include "core/export/SpreadsheetFile.h"

#include "core/export/SpreadsheetXlsx.h"

const QString SpreadsheetXlsFilter = QStringLiteral("Foglio di calcolo Excel 97 (*.xls)");
const QString SpreadsheetXlsxFilter = QStringLiteral("Cartella di lavoro Excel (*.xlsx)");

QStringList SpreadsheetFilters()
{
    return {SpreadsheetXlsFilter, SpreadsheetXlsxFilter};
}

SpreadsheetTarget SpreadsheetTargetFor(const QString &chosenPath, const QString &chosenFilter)
{
    // The name's own extension wins over the filter: "Dati.XLSX" chosen under the .xls filter
    // stays "Dati.XLSX" and is written as a workbook.
    if (chosenPath.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return {chosenPath, SpreadsheetFormat::Xlsx};
    if (chosenPath.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return {chosenPath, SpreadsheetFormat::Xls};
    // The filter must equal the workbook filter text exactly; with it, "dati" becomes "dati.xlsx".
    if (chosenFilter == SpreadsheetXlsxFilter)
        return {chosenPath + QStringLiteral(".xlsx"), SpreadsheetFormat::Xlsx};
    // Any other filter, an empty one included, gives the .xls table.
    return {chosenPath + QStringLiteral(".xls"), SpreadsheetFormat::Xls};
}

void WriteSpreadsheetFile(const SpreadsheetTarget &target, const QString &sheetName,
                          const QList<SpreadsheetColumn> &columns, const SpreadsheetRows &rows,
                          const std::function<void(int, int)> &progress)
{
    if (target.format == SpreadsheetFormat::Xlsx)
        WriteSpreadsheetXlsx(target.path, sheetName, columns, rows, progress);
    else
        WriteSpreadsheet(target.path, sheetName, columns, rows, progress);
}
