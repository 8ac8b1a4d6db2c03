// The fleet's lists and export without windows: the line of a vehicle, the
// search criteria, the available vehicles, and the rows and columns of the
// spreadsheet file.
#include "varcanto_core.h"

#include "TestFolder.h"

#include <QDir>
#include <QTest>

namespace {
// Builds a card of type Autovettura with only make, model and plate filled and marked as not
// available, so a test that wants it among the available vehicles must set Disponibile itself.
VehicleRecord Vehicle(const QString &marca, const QString &modello, const QString &targa)
{
    VehicleRecord v;
    v.Veicolo = QStringLiteral("Autovettura");
    v.Marca = marca;
    v.Modello = modello;
    v.Targa = targa;
    v.Disponibile = AvailableNo;
    return v;
}

// Goes through the card's stored bytes rather than its fields, so each expected line is what a
// card read back from the archive gives.
QString LineOf(const VehicleRecord &v)
{
    return FleetListLine(v.toBytes().constData());
}

// Keeps the order of the lines, so a comparison against a list also checks the sorting.
QStringList Texts(const ListLines &lines)
{
    QStringList texts;
    for (const ListLine &line : lines.lines)
        texts << line.text;
    return texts;
}

// Card numbers are the cards' places in the archive counted from 1, as the search over the archive
// below shows.
QList<int> Numbers(const ListLines &lines)
{
    QList<int> numbers;
    for (const ListLine &line : lines.lines)
        numbers << line.cardNumber;
    return numbers;
}
} // namespace

class TestFleetLists : public QObject
{
    Q_OBJECT

private slots:
    void lineLayout_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QString>("modello");
        QTest::addColumn<QString>("targa");
        QTest::addColumn<QString>("conducente");
        QTest::addColumn<QString>("recapito");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("line");
        // Layout read from these rows: make and model joined by one blank and held to 30 columns,
        // two blanks, "Targa: " and 12 columns of plate, two blanks, 25 columns of driver, two
        // blanks, "Tel. " and 15 columns of telephone, two blanks, then the notes uncut. Here
        // "AB123CD" takes 7 columns, so 5 blanks pad it and 2 more part it from the driver.
        QTest::newRow("ordinary") << "Fiat"
                                  << "Panda"
                                  << "AB123CD"
                                  << "Mario Rossi"
                                  << "0612345678"
                                  << "in sede"
                                  << "Fiat Panda                      Targa: AB123CD       Mario Rossi              "
                                     "  Tel. 0612345678       in sede";
        // The joining blank stays when the make is empty, so the line starts with it; an empty
        // telephone still leaves its label and its padded columns.
        QTest::newRow("empty make starts with a blank")
            << ""
            << "Daily"
            << "AB1"
            << ""
            << ""
            << ""
            << " Daily                          Targa: AB1                                      Tel.                  ";
        // Worked cuts: "Mercedes-Benz Sprinter 316 CDI Furgone Lungo" keeps its first 30
        // characters, ending at "CDI"; the 15-digit plate keeps 12, and the driver ends at
        // "Montema", 25 characters.
        QTest::newRow("make and model cut at 30, driver at 25, telephone at 15")
            << "Mercedes-Benz"
            << "Sprinter 316 CDI Furgone Lungo"
            << "123456789012345"
            << "Giovanni Battista "
               "Montemaggiore"
            << "+39 06 1234 5678 9"
            << "nota lunga senza limite di larghezza"
            << "Mercedes-Benz Sprinter 316 CDI  Targa: 123456789012  Giovanni Battista Montema  Tel. +39 06 1234 567"
               "  nota lunga senza limite di larghezza";
        // Make and model are cut together, not each on its own: 32 M's become 30 and the model
        // never appears.
        QTest::newRow("a make of 30 leaves no room for the model; the euro sign kept")
            << QString(32, 'M') << "Ducato"
            << "" << QString::fromUtf8("Nicolò € Ricci") << ""
            << ""
            << QString(30, 'M')
                + QString::fromUtf8("  Targa:               Nicolò € Ricci             Tel.                  ");
    }

    // Vehicle fills only make, model and plate, so the other three fields are set here before the
    // line is built.
    void lineLayout()
    {
        QFETCH(QString, marca);
        QFETCH(QString, modello);
        QFETCH(QString, targa);
        QFETCH(QString, conducente);
        QFETCH(QString, recapito);
        QFETCH(QString, note);
        QFETCH(QString, line);
        VehicleRecord v = Vehicle(marca, modello, targa);
        v.Conducente = conducente;
        v.Recapito = recapito;
        v.Note = note;
        QCOMPARE(LineOf(v), line);
    }

    void criteria_data()
    {
        // field indexes FleetSearchFields, every index from 0 to 9 being used below; the stored
        // text goes into the card field whose name matches that entry.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<bool>("listed");
        // Plain letters match in either case, and the criterion may lie anywhere in the field, as
        // "de pu" inside "Grande Punto"; an accented capital, though, does not find its small
        // letter.
        QTest::newRow("make FIAT finds Fiat") << 2 << "Fiat"
                                              << "FIAT" << true;
        QTest::newRow("inside the text") << 3 << "Grande Punto"
                                         << "de pu" << true;
        QTest::newRow("accented capital does not find its small letter")
            << 9 << QStringLiteral("così") << QStringLiteral("COSÌ") << false;
        QTest::newRow("accented small letter, same case")
            << 9 << QStringLiteral("così") << QStringLiteral("sì") << true;
        // The euro sign survives storing in the card and is found again when the criterion holds
        // it.
        QTest::newRow("euro sign (a byte of the 0x80 row)")
            << 9 << QStringLiteral("costo € 300") << QStringLiteral("€ 3") << true;
        // Stored as its look-alike "l", which the criterion does not ask for.
        QTest::newRow("character outside the code page finds nothing")
            << 6 << QStringLiteral("Łukasz") << QStringLiteral("ł") << false;
        // A blank in the criterion must meet a real blank: "Mario " finds "Mario Rossi" but not
        // "Mario", so the unused room after a field's text never matches as blanks.
        QTest::newRow("trailing blank is matched with the blank") << 6 << "Mario Rossi"
                                                                  << "Mario " << true;
        QTest::newRow("trailing blank not followed by a blank") << 6 << "Mario"
                                                                << "Mario " << false;
        QTest::newRow("absent") << 4 << "AB123CD"
                                << "ZZ" << false;
        // One row per search field shows that each of the ten is searched and that case is ignored
        // in every one.
        for (int i = 0; i < 10; ++i)
            QTest::addRow("field %s is searched", FleetSearchFields[i]) << i << "ValoreUnico"
                                                                        << "valoreunico" << true;
    }

    // Fills just the field under test by comparing each VehicleFields entry's name with the chosen
    // search field and writing through its member pointer, then matches on the stored bytes.
    void criteria()
    {
        QFETCH(int, field);
        QFETCH(QString, stored);
        QFETCH(QString, criterion);
        QFETCH(bool, listed);
        VehicleRecord v;
        for (const auto &f : VehicleFields) {
            if (qstrcmp(f.name, FleetSearchFields[field]) == 0)
                v.*(f.member) = stored;
        }
        const QByteArray record = v.toBytes();
        FleetCriteria criteria;
        criteria.text[field] = criterion;
        QCOMPARE(VehicleMatches(record.constData(), criteria), listed);
        // The same text under any other criterion finds nothing.
        FleetCriteria elsewhere;
        // (field + 1) % 10 puts the same text under the next criterion, wrapping from 9 to 0, so a
        // match can only come from the criterion's own field.
        elsewhere.text[(field + 1) % 10] = criterion;
        QVERIFY(!VehicleMatches(record.constData(), elsewhere));
    }

    // Criteria join with AND; a criterion of blanks only is not counted and
    // cannot stand in for a filled one that fails.
    void criteriaTogether()
    {
        VehicleRecord v = Vehicle("Fiat", "Panda", "AB123CD");
        v.Note = QStringLiteral("due parole");
        const QByteArray record = v.toBytes();
        FleetCriteria none;
        // No criteria count as none and let every vehicle through.
        QCOMPARE(CountCriteria(none), 0);
        QVERIFY(VehicleMatches(record.constData(), none));

        FleetCriteria both;
        both.text[2] = "fiat";
        both.text[3] = "panda";
        QVERIFY(VehicleMatches(record.constData(), both));
        // A third criterion, "XX" under field 4, is found nowhere in the card, so the count rises
        // to 3 and the card no longer matches: every counted criterion must match.
        both.text[4] = "XX";
        QCOMPARE(CountCriteria(both), 3);
        QVERIFY(!VehicleMatches(record.constData(), both));

        FleetCriteria blankNote;
        blankNote.text[2] = "Opel";
        // The note criterion of one blank is not counted, so the only counted one, "Opel", decides
        // and fails.
        blankNote.text[9] = " ";
        QCOMPARE(CountCriteria(blankNote), 1);
        QVERIFY(!VehicleMatches(record.constData(), blankNote));
    }

    void searchAndAvailableOverTheArchive()
    {
        TempProgramFolder dir;
        // A search over a missing archive lists nothing and creates the archive file.
        QVERIFY(SearchFleet(FleetArchive::Path(), {}).lines.isEmpty());
        QVERIFY(QFile::exists(dir.path("Flotta_Automezzi.pro")));

        QByteArray archive;
        // Only the exact AvailableYes mark counts as available: "si", "SÌ" and an empty mark do
        // not, so cards 5 and 1 alone are listed further down.
        const QStringList marks = {AvailableYes,         AvailableNo,  QString(),
                                   QStringLiteral("si"), AvailableYes, QStringLiteral("SÌ")};
        const QStringList makes = {"Opel", "Fiat", "Iveco", "Fiat", "", "Alfa"};
        for (int i = 0; i < marks.size(); ++i) {
            VehicleRecord v = Vehicle(makes[i], QStringLiteral("M%1").arg(i + 1), QStringLiteral("T%1").arg(i + 1));
            v.Disponibile = marks[i];
            archive += v.toBytes();
        }
        archive += QByteArray(100, 'x'); // an incomplete tail is no vehicle
        dir.write("Flotta_Automezzi.pro", archive);

        // Sorted by line; an empty make first; each line keeps its card number.
        const ListLines all = SearchFleet(FleetArchive::Path(), {});
        QVERIFY(!all.failed);
        // Worked order: " M5" (empty make, leading blank) sorts before "Alfa" (6), then Fiat M2
        // (2), Fiat M4 (4), Iveco (3), Opel (1); the trailing bytes add no card.
        QCOMPARE(Numbers(all), (QList<int>{5, 6, 2, 4, 3, 1}));
        QVERIFY(Texts(all).first().startsWith(" M5"));

        FleetCriteria fiat;
        fiat.text[2] = "FIAT";
        QCOMPARE(Numbers(SearchFleet(FleetArchive::Path(), fiat)), (QList<int>{2, 4}));

        // The available list keeps the same sorting, so card 5's line comes before card 1's
        // "Opel".
        const ListLines available = AvailableVehicles(FleetArchive::Path());
        QCOMPARE(Numbers(available), (QList<int>{5, 1}));

        QCOMPARE(FleetFoundText(6), QStringLiteral("Il presente riepilogo contiene 6 schede."));
    }

    // A folder where the archive should be cannot be read as one: the two lists report it through
    // failed instead of throwing, while the export throws IoError.
    void unreadableArchiveIsFlagged()
    {
        TempProgramFolder dir;
        QVERIFY(QDir().mkdir(dir.path("Flotta_Automezzi.pro")));
        QVERIFY(SearchFleet(FleetArchive::Path(), {}).failed);
        QVERIFY(AvailableVehicles(FleetArchive::Path()).failed);
        QVERIFY_THROWS_EXCEPTION(IoError, FleetExportRows(FleetArchive::Path()));
    }

    void exportColumnsAndRows()
    {
        const QList<SpreadsheetColumn> columns = FleetExportColumns();
        QCOMPARE(columns.size(), 25);
        QCOMPARE(columns[0].heading, QStringLiteral("Tipo veicolo"));
        QCOMPARE(columns[16].heading, QStringLiteral("Compatibilità ambientale"));
        QCOMPARE(columns[17].heading, QStringLiteral("Libretto circolazione e Certificato proprietà"));
        QCOMPARE(columns[17].width, 300);
        // Headings().mid(1) below shows the grid has one extra column in front, so its column 18
        // is export column 17, shown 250 wide while the export writes it 300 wide.
        QCOMPARE(FleetGridModel::Widths()[18], 250);
        QCOMPARE(columns[24].width, 350);
        QStringList headings;
        for (const auto &c : columns)
            headings << c.heading;
        QCOMPARE(FleetGridModel::Headings().mid(1), headings);

        TempProgramFolder dir;
        // With no cards the export still gives 10 rows, each of 25 empty cells.
        const QList<QStringList> empty = FleetExportRows(FleetArchive::Path());
        QCOMPARE(empty.size(), 10);
        for (const QStringList &row : empty)
            QCOMPARE(row, QStringList(25, QString()));

        VehicleRecord bought = Vehicle("Fiat", "Panda", "AB123CD");
        bought.DataAcq = QStringLiteral("10/03/2020");
        bought.PrezzoAcq = QStringLiteral("15000");
        // Peso is filled only to prove that it reaches no cell.
        bought.Peso = QStringLiteral("not exported");
        bought.CodFisc = QStringLiteral("RSSMRA85T10A562S");
        bought.Note = QStringLiteral("<b>nota</b>");
        VehicleRecord noMake = Vehicle("", "Daily", "CD456EF");
        noMake.Disponibile = AvailableYes;
        dir.write("Flotta_Automezzi.pro", bought.toBytes() + noMake.toBytes() + Vehicle("Iveco", "", "X").toBytes());
        const QList<QStringList> rows = FleetExportRows(FleetArchive::Path());
        QCOMPARE(rows.size(), 3);
        for (const QStringList &row : rows)
            QCOMPARE(row.size(), 25);
        QCOMPARE(rows[0][1], QStringLiteral("Fiat Panda"));
        // Purchase date and price share one cell; with both empty the labels stay, as the second
        // card's row shows.
        QCOMPARE(rows[0][10], QStringLiteral("Data: 10/03/2020  Prezzo: 15000"));
        QCOMPARE(rows[0][22], QStringLiteral("RSSMRA85T10A562S"));
        QVERIFY(!rows[0].contains(QStringLiteral("not exported")));
        // The export joins make and model like the list line, so an empty make leaves a leading
        // blank and an empty model a trailing one.
        QCOMPARE(rows[1][1], QStringLiteral(" Daily"));
        QCOMPARE(rows[1][10], QStringLiteral("Data:   Prezzo: "));
        QCOMPARE(rows[2][1], QStringLiteral("Iveco "));

        const QByteArray file = SpreadsheetBytes(FleetExportSheetName, columns, rows);
        // 4 rows are the heading plus the 3 cards; 75 = 3 × 25 puts the number format on every
        // data cell and none on the heading row.
        QCOMPARE(file.count("<tr"), 4);
        QCOMPARE(file.count("sdnum=\"1040;0;@\""), 75);
        // Notes are escaped as HTML text, so the tags appear as text and not as markup.
        QVERIFY(file.contains("&lt;b&gt;nota&lt;/b&gt;"));
        QVERIFY(file.contains("Flotta Automezzi"));
        // The export window's grid, joined columns and all, writes the same file.
        FleetGridModel grid;
        // Filling the grid from the same archive and writing it must give byte for byte the same
        // file as the rows from FleetExportRows.
        grid.Fill(FleetArchive::Path());
        QCOMPARE(SpreadsheetBytes(FleetExportSheetName, columns, grid), file);
    }
};

// QTEST_APPLESS_MAIN creates no application object; these tests need none.
QTEST_APPLESS_MAIN(TestFleetLists)
#include "tst_fleetlists.moc"
