/*
 * Tests the fixed-size card record: reading a card built byte by byte, writing it back unchanged,
 * the archive path for a year and the year read back from an archive path. Each field is stored as
 * a length byte followed by its text, inside a fixed capacity padded with zeros. VisitFields gives
 * each field's member pointer and offset, so the tests can walk all sixteen fields in order.
 */
#include "varcanto_core.h"

#include "TestFolder.h"

#include <QTest>

namespace {
// Writes one field by hand, as a record of the register holds it.
void put(QByteArray &bytes, int offset, int capacity, const QByteArray &text)
{
    // Writes the length byte and then the text. The capacity is not checked, so callers keep the
    // text within it, and the bytes after the text stay zero from the buffer.
    bytes[offset] = char(text.size());
    bytes.replace(offset + 1, text.size(), text);
    Q_UNUSED(capacity);
}
} // namespace

class TestVisitRecord : public QObject
{
    Q_OBJECT
private slots:
    void readsAHandMadeCard()
    {
        // Each offset is the previous offset plus one length byte plus its capacity (0 + 1 + 10 =
        // 11, 11 + 1 + 5 = 17). The last field is at 1315 with capacity 50, so it ends at 1366.
        QByteArray bytes(1366, '\0');
        put(bytes, 0, 10, "05/03/2021");
        put(bytes, 11, 5, "07:45");
        put(bytes, 17, 50, "Rossi");
        put(bytes, 68, 50, "Fiat Ducato");
        put(bytes, 119, 30, "AB123CD");
        put(bytes, 150, 50, "Bianchi");
        put(bytes, 201, 250, "Verdi");
        put(bytes, 452, 250, "Pallet");
        put(bytes, 703, 50, "F-12");
        put(bytes, 754, 120, "T1 T2");
        put(bytes, 875, 120, "Magazzino");
        put(bytes, 996, 50, "333 1234567");
        put(bytes, 1047, 250, "Documento lasciato in portineria");
        put(bytes, 1298, 10, "05/03/2021");
        put(bytes, 1309, 5, "09:10");
        // The single byte 0xE8 must read back as è, so stored text is a single-byte encoding, not
        // UTF-8.
        put(bytes, 1315, 50, "Neri \xE8");
        const VisitRecord card = VisitRecord::fromBytes(bytes);
        const QStringList expected = {"05/03/2021",
                                      "07:45",
                                      "Rossi",
                                      "Fiat Ducato",
                                      "AB123CD",
                                      "Bianchi",
                                      "Verdi",
                                      "Pallet",
                                      "F-12",
                                      "T1 T2",
                                      "Magazzino",
                                      "333 1234567",
                                      "Documento lasciato in portineria",
                                      "05/03/2021",
                                      "09:10",
                                      "Neri è"};
        // Each field is read through its member pointer, in VisitFields order, which is the order
        // of the expected list.
        for (int i = 0; i < 16; ++i)
            QCOMPARE(card.*(VisitFields[i].member), expected[i]);
        // Written back, the card is byte for byte the hand-made one.
        QCOMPARE(card.toBytes(), bytes);
    }

    void cardWithOnlyMandatoryFieldsStoresEmptyOptionalFields()
    {
        VisitRecord card;
        card.DataEnt = "01/01/2022";
        // The time is stored as typed. No hh:mm format is required on writing.
        card.OraEnt = "8.30";
        card.Veicolo = "Panda";
        card.Targa = "ZZ999ZZ";
        const QByteArray bytes = card.toBytes();
        QCOMPARE(bytes.size(), 1366);
        // At offset 11: length byte 4, the four characters, then one zero byte, because the
        // capacity is 5.
        QCOMPARE(bytes.mid(11, 6),
                 QByteArray("\x04"
                            "8.30\0",
                            6));
        // The fields from index 5 on were never set, so each length byte is 0.
        for (int i = 5; i < 16; ++i)
            QCOMPARE(int(bytes[VisitFields[i].offset]), 0);
    }

    void archivePathIsYearPlusExtensionInTheProgramFolder()
    {
        TempProgramFolder dir;
        // The year is trimmed before it is joined with the .vis extension.
        QCOMPARE(YearArchive::PathFor(" 2021 "), dir.folder() + "2021.vis");
    }

    // The year is read from the archive's own name, never from the folders
    // above it or from a file beside it.
    void yearOfAnArchiveComesFromItsName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("year");
        QTest::newRow("in a folder") << "/sede/Varcanto/2021.vis" << 2021;
        // The year comes from the file name only, read as a number ("0999" gives 999), and 0 means
        // no year. The name must be exactly digits followed by ".vis".
        QTest::newRow("name alone") << "0999.vis" << 999;
        QTest::newRow("folder named as a year") << "/sede/2021.vis/2020.vis" << 2020;
        QTest::newRow("file inside a folder named as a year") << "/sede/2021.vis/registro" << 0;
        QTest::newRow("history beside it") << "/sede/2021.vis.storico" << 0;
        QTest::newRow("more than the year") << "/sede/x2021.vis" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void yearOfAnArchiveComesFromItsName()
    {
        QFETCH(QString, path);
        QFETCH(int, year);
        QCOMPARE(YearArchive::YearOf(path), year);
    }
};

QTEST_GUILESS_MAIN(TestVisitRecord)
#include "tst_visitrecord.moc"
