/*
 * Tests the register export: its column layout, the rows read from a year archive, and a grid
 * filled from the same archive that must write the same spreadsheet bytes as the rows it shows.
 * Each test writes VisitRecord cards as raw bytes into a temporary program folder. It then reads
 * them back through RegisterExportRows or through the grid's Fill. A missing archive yields ten
 * blank rows and is created as a side effect. An archive path that cannot be opened throws IoError
 * and leaves the grid's earlier rows in place.
 */
#include "core/register/RegisterExport.h"
#include "core/register/VisitRecord.h"
#include "core/files/IoError.h"

#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// Every card shares the same entry date, time and vehicle, so the rows differ only by plate and
// note.
VisitRecord Card(const QString &plate, const QString &note = {})
{
    VisitRecord card;
    card.DataEnt = QStringLiteral("10/12/2026");
    card.OraEnt = QStringLiteral("08:30");
    card.Veicolo = QStringLiteral("Fiat Ducato");
    card.Targa = plate;
    card.Note = note;
    return card;
}
} // namespace

class TestRegisterExport : public QObject
{
    Q_OBJECT

private slots:
    // The layout is checked by position: sixteen columns, with headings and widths read at fixed
    // indexes, so reordering the columns breaks these indexes.
    void columnsWrittenAreTheExportsOwn()
    {
        const QList<SpreadsheetColumn> columns = RegisterExportColumns();
        QCOMPARE(columns.size(), 16);
        QCOMPARE(columns.at(3).heading, QStringLiteral("Marca e modello veicoli"));
        QCOMPARE(columns.at(4).width, 200);
        QCOMPARE(columns.at(15).heading, QStringLiteral("Operatore uscita"));
    }

    void rowsOfEveryCardInArchiveOrder()
    {
        TempProgramFolder dir;
        dir.write("2026.vis",
                  Card("AA111AA").toBytes() + Card("BB222BB", "<b>attesa</b>").toBytes() + Card("CC333CC").toBytes());
        // Rows come back in the order the cards are stored, one per card and sixteen texts each.
        // The note is kept exactly as typed, markup-like text included.
        const QList<QStringList> rows = RegisterExportRows(dir.path("2026.vis"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(1).size(), 16);
        QCOMPARE(rows.at(1).at(4), QStringLiteral("BB222BB"));
        QCOMPARE(rows.at(1).at(12), QStringLiteral("<b>attesa</b>"));
        QCOMPARE(rows.at(2).at(13), QString()); // no exit yet: listed all the same
    }

    void emptyOrMissingArchiveGivesTenEmptyRows()
    {
        TempProgramFolder dir;
        const QList<QStringList> rows = RegisterExportRows(dir.path("2026.vis"));
        // A missing archive gives ten rows of sixteen empty strings, not zero rows, and reading it
        // creates the file.
        QCOMPARE(rows, QList<QStringList>(10, QStringList(16, QString())));
        QVERIFY(QFile::exists(dir.path("2026.vis")));
    }

    // The grid keeps the archive's own bytes; its file must be exactly the
    // writer's file of the same texts, typed corrections included.
    void gridWritesTheSameFileAsItsTexts()
    {
        TempProgramFolder dir;
        // This card carries an accent, a euro sign, an ampersand, angle brackets and a control
        // byte in Persone, to check that the writer escapes each of them in the same way from both
        // sources.
        VisitRecord odd = Card("DD444DD", QString::fromUtf8("Tessera è € & <ok>"));
        odd.Persone = QStringLiteral("Luca\x01Verdi");
        dir.write("2026.vis", Card("AA111AA").toBytes() + odd.toBytes());
        auto grid = MakeRegisterGrid();
        grid->Fill(dir.path("2026.vis"));
        // Grid column 0 holds the 1-based card number ("2" on the second row), so archive field i
        // sits in grid column i + 1, and the note at export index 12 is grid column 13.
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->Text(1, 0), QStringLiteral("2"));
        QCOMPARE(grid->Text(1, 13), QString::fromUtf8("Tessera è € & <ok>"));

        // setData accepts the note and keeps its surrounding blanks in the grid text (checked
        // below). Only some columns are editable.
        QVERIFY(grid->setData(grid->index(0, 13), QString::fromUtf8("  nota ł  "))); // Note: editable
        QVERIFY(!grid->setData(grid->index(0, 4), QStringLiteral("altro veicolo"))); // Veicolo: read-only
        QVERIFY(!grid->setData(grid->index(0, 0), QStringLiteral("9")));             // number: read-only

        // The texts are gathered from columns 1 to 16, skipping the number column, so that they
        // line up with the sixteen export columns.
        QList<QStringList> texts;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList row;
            for (int c = 1; c <= 16; ++c)
                row << grid->Text(r, c);
            texts << row;
        }
        QCOMPARE(texts.at(0).at(12), QString::fromUtf8("  nota ł  "));
        const QByteArray expected = SpreadsheetBytes(RegisterExportSheetName, RegisterExportColumns(), texts);
        // Writing straight from the grid must give exactly the bytes of writing from its texts.
        QCOMPARE(SpreadsheetBytes(RegisterExportSheetName, RegisterExportColumns(), *grid), expected);
        // The written cell holds the note without its surrounding blanks, with ł escaped as a
        // numeric character reference. The \x01 byte in Persone is escaped as &#1;.
        QVERIFY(expected.contains(">nota &#322;</td>"));
        QVERIFY(expected.contains("Luca&#1;Verdi"));
    }

    void gridOfAnEmptyArchiveAndAfterAFailure()
    {
        TempProgramFolder dir;
        auto grid = MakeRegisterGrid();
        grid->Fill(dir.path("2026.vis"));
        // An empty archive fills the grid with ten rows whose number column is empty, matching the
        // ten blank export rows.
        QCOMPARE(grid->rowCount(), 10);
        QCOMPARE(grid->Text(0, 0), QString());
        QCOMPARE(SpreadsheetBytes(RegisterExportSheetName, RegisterExportColumns(), *grid),
                 SpreadsheetBytes(RegisterExportSheetName, RegisterExportColumns(),
                                  RegisterExportRows(dir.path("2026.vis"))));
        // An archive that cannot be opened: told by IoError, the blank rows stay.
        QDir(dir.folder()).mkdir("2027.vis");
        QVERIFY_THROWS_EXCEPTION(IoError, grid->Fill(dir.path("2027.vis")));
        QCOMPARE(grid->rowCount(), 10);
    }
};

QTEST_GUILESS_MAIN(TestRegisterExport)
#include "tst_registerexport.moc"
