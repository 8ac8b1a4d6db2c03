/*
 * Exercises FlaggedPlates, which keeps the flagged-plate list as a tab-separated text file. Read
 * returns the plates plus the lines it could not parse, while Add and Remove rewrite the file and
 * return the new list. Each test works in a TempProgramFolder and compares the file's bytes, so
 * encoding, line ends, unknown columns and unreadable lines must survive a rewrite. Failures come
 * out as IoError, NotAFile or DiskFull and must leave the file unchanged, and two worker processes
 * check that concurrent Adds lose nothing.
 */
#include "core/register/FlaggedPlates.h"
#include "core/files/FileWrites.h"
#include "core/files/IoError.h"

#include "TestFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <sys/stat.h>

class TestFlaggedPlates : public QObject
{
    Q_OBJECT

private slots:
    // Added, replaced (a look-alike is the same plate), found, removed; the
    // file reads back the same.
    void addFindRemove()
    {
        TempProgramFolder dir;
        const QString path = dir.path("Targhe_Segnalate.txt");
        // Reading a missing list yields an empty one and does not create the file.
        QVERIFY(FlaggedPlates::Read(path).plates.isEmpty());
        QVERIFY(!QFile::exists(path));

        // Add trims and uppercases the plate. In the reason, the tab becomes a space and the final
        // line break is dropped. A new file gets CRLF line ends.
        FlaggedPlates::Add({" ab12o ", "Accesso\tvietato\n", "01/03/2021"}, path);
        FlaggedPlates::Add({"XY 999", "Furto", "02/03/2021"}, path);
        QCOMPARE(dir.bytes("Targhe_Segnalate.txt"),
                 QByteArray("AB12O\tAccesso vietato\t01/03/2021\r\nXY 999\tFurto\t02/03/2021\r\n"));
        // AB-120 looks like AB12O (0 for O), so it takes that entry's place at index 0 instead of
        // adding a third entry; the plate is stored as typed, with its dash.
        const FlaggedPlates::List replaced = FlaggedPlates::Add({"AB-120", "Ditta sospesa", "03/03/2021"}, path);
        QCOMPARE(replaced.plates.size(), 2);
        QCOMPARE(replaced.plates[0], (FlaggedPlate{"AB-120", "Ditta sospesa", "03/03/2021"}));
        QCOMPARE(FlaggedPlates::Read(path).plates, replaced.plates);

        const QList<FlaggedPlate> plates = FlaggedPlates::Read(path).plates;
        // Find ignores blanks, dots and case and also accepts look-alikes, yet a longer plate or a
        // blank needle finds nothing.
        QCOMPARE(FlaggedPlates::Find(plates, "ab 12O")->reason, QStringLiteral("Ditta sospesa"));
        QCOMPARE(FlaggedPlates::Find(plates, "xy.999")->plate, QStringLiteral("XY 999"));
        QVERIFY(FlaggedPlates::Find(plates, "XY9990") == std::nullopt);
        QVERIFY(FlaggedPlates::Find(plates, " ") == std::nullopt);

        QCOMPARE(FlaggedPlates::Remove("AB120", path).plates.size(), 1);
        QCOMPARE(FlaggedPlates::Read(path).plates.value(0).plate, QStringLiteral("XY 999"));
        // A plate that is empty once blanks and dashes are dropped is refused with IoError.
        QVERIFY_THROWS_EXCEPTION(IoError, FlaggedPlates::Add({" - ", "x", "01/03/2021"}, path));
    }

    // Lines that name no plate are not shown but stay in the file.
    void damagedLinesAreKept()
    {
        TempProgramFolder dir;
        const QString path = dir.path("Targhe_Segnalate.txt");
        dir.write("Targhe_Segnalate.txt",
                  QByteArray("AA111\tmotivo\t01/01/2021\n\t\tsenza targa\n\xff\xfe\x01garbage\n\nBB222\n"));
        // A line holding only a plate reads back with an empty reason and date.
        const FlaggedPlates::List read = FlaggedPlates::Read(path);
        QCOMPARE(read.plates.size(), 2);
        QCOMPARE(read.plates[1], (FlaggedPlate{"BB222", "", ""}));
        QCOMPARE(read.unreadable.size(), 2);
        // The rewrite done by Add keeps the unreadable lines as they were.
        FlaggedPlates::Add({"CC333", "nuova", "02/01/2021"}, path);
        const FlaggedPlates::List after = FlaggedPlates::Read(path);
        QCOMPARE(after.plates.size(), 3);
        QCOMPARE(after.unreadable, read.unreadable);
    }

    // The list as a text editor saves it is read as meant, and a change
    // writes it back in the same encoding and line ends, keeping the lines
    // it cannot read byte for byte and the columns it does not know.
    void filesAsPeopleWriteThem_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("added"); // the line of CC333 as the file holds it
        const QString text = QStringLiteral("AA111\tSosta vietata là\t01/01/2021\tnota del custode\n"
                                            "BB222\tCorriere\t02/01/2021\n");
        // Builds UTF-16 bytes starting with the byte-order mark, then writes each code unit's two
        // bytes in the chosen order.
        const auto utf16 = [](const QString &t, bool little) {
            QByteArray bytes = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
            for (const QChar c : t) {
                const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
                bytes.append(little ? lo : hi).append(little ? hi : lo);
            }
            return bytes;
        };
        // Each row holds the same two entries, the first with an unknown fourth column. The added
        // line must follow in the file's own encoding and line end.
        QTest::newRow("Windows-1252") << QByteArray("AA111\tSosta vietata l\xE0\t01/01/2021\tnota del custode\r\n"
                                                    "BB222\tCorriere\t02/01/2021\r\n")
                                      << QByteArray("CC333\tPi\xF9 volte\t03/01/2021\r\n");
        QTest::newRow("UTF-8 with its mark")
            << QByteArray("\xEF\xBB\xBF") + QString(text).replace("\n", "\r\n").toUtf8()
            << QString("CC333\tPiù volte\t03/01/2021\r\n").toUtf8();
        // mid(2) drops the mark, which belongs only at the start of the file.
        QTest::newRow("UTF-16") << utf16(QString(text).replace("\n", "\r\n"), true)
                                << utf16("CC333\tPiù volte\t03/01/2021\r\n", true).mid(2);
        QTest::newRow("UTF-16, big end first")
            << utf16(text, false) << utf16("CC333\tPiù volte\t03/01/2021\n", false).mid(2);
        QTest::newRow("old Mac line ends")
            << QString(text).replace("\n", "\r").toUtf8() << QString("CC333\tPiù volte\t03/01/2021\r").toUtf8();
    }
    void filesAsPeopleWriteThem()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, added);
        TempProgramFolder dir;
        const QString path = dir.path("Targhe_Segnalate.txt");
        dir.write("Targhe_Segnalate.txt", file);
        const FlaggedPlates::List read = FlaggedPlates::Read(path);
        QCOMPARE(read.plates.size(), 2);
        // The fourth column is kept as an extra field so that a rewrite can put it back.
        QCOMPARE(read.plates[0], (FlaggedPlate{"AA111", "Sosta vietata là", "01/01/2021", {"nota del custode"}}));
        QCOMPARE(read.plates[1], (FlaggedPlate{"BB222", "Corriere", "02/01/2021"}));
        QVERIFY(read.unreadable.isEmpty());
        QVERIFY(FlaggedPlates::Find(read.plates, "aa 111"));

        FlaggedPlates::Add({"CC333", "Più volte", "03/01/2021"}, path);
        QCOMPARE(dir.bytes("Targhe_Segnalate.txt"), file + added);
    }

    // Lines of another encoding or of no text at all, amid the list.
    void unreadableLinesStayByteForByte()
    {
        TempProgramFolder dir;
        const QString path = dir.path("Targhe_Segnalate.txt");
        const QByteArray damaged("\x01\x02\x03\x80\x81"
                                 "binary\r\n");
        dir.write("Targhe_Segnalate.txt", QByteArray("AA111\tuno\t01/01/2021\r\n") + damaged);
        // The damaged line is kept without its CRLF, and the rewrite restores it.
        QCOMPARE(FlaggedPlates::Read(path).unreadable, QList<QByteArray>{damaged.chopped(2)});
        FlaggedPlates::Remove("AA111", path);
        // With the only plate removed, the file holds exactly the damaged line.
        QCOMPARE(dir.bytes("Targhe_Segnalate.txt"), damaged);
    }

    // A named pipe or a device in the list's place is refused at once (no
    // wait for a writer that never comes), and a list too large for one is
    // not read whole.
    void onlyAnOrdinaryFileIsRead()
    {
        TempProgramFolder dir;
        const QString path = dir.path("Targhe_Segnalate.txt");
        // mkfifo puts a named pipe in the list's place; opening it for reading would block until a
        // writer came.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QVERIFY_THROWS_EXCEPTION(NotAFile, FlaggedPlates::Read(path));
        QVERIFY_THROWS_EXCEPTION(NotAFile, FlaggedPlates::Add({"AA111", "uno", "01/01/2021"}, path));
        QVERIFY_THROWS_EXCEPTION(NotAFile, FlaggedPlates::Read("/dev/zero"));
        QVERIFY(QFile::remove(path));
        QFile big(path);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // A file of 1 << 30 bytes is refused as well, without reading it.
        QVERIFY(big.resize(qint64(1) << 30)); // sparse: takes no room
        big.close();
        QVERIFY_THROWS_EXCEPTION(NotAFile, FlaggedPlates::Read(path));
    }

    // A full disk is told as such, and the list stays as it was.
    void aFullDiskIsTold()
    {
        TempProgramFolder dir;
        const QString path = dir.path("Targhe_Segnalate.txt");
        FlaggedPlates::Add({"AA111", "uno", "01/01/2021"}, path);
        const QByteArray before = dir.bytes("Targhe_Segnalate.txt");
        // The injected write fault makes this Add fail as a full disk; Clear removes the fault so
        // later writes are not disturbed.
        WriteFaults::FailWrite(1, 5, true);
        QVERIFY_THROWS_EXCEPTION(DiskFull, FlaggedPlates::Add({"BB222", "due", "01/01/2021"}, path));
        WriteFaults::Clear();
        QCOMPARE(dir.bytes("Targhe_Segnalate.txt"), before);
    }

    // A failed write leaves the list as it was.
    void readOnlyFileIsNotChanged()
    {
        TempProgramFolder dir;
        const QString path = dir.path("Targhe_Segnalate.txt");
        FlaggedPlates::Add({"AA111", "uno", "01/01/2021"}, path);
        const QByteArray before = dir.bytes("Targhe_Segnalate.txt");
        AsOrdinaryUser ordinary;
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        QVERIFY_THROWS_EXCEPTION(IoError, FlaggedPlates::Add({"BB222", "due", "01/01/2021"}, path));
        QCOMPARE(dir.bytes("Targhe_Segnalate.txt"), before);
        // Write permission is given back so the file is writable again after the test.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Two workstations flagging plates at the same moment keep every plate.
    void twoWorkstationsKeepBoth()
    {
        TempProgramFolder dir;
        const QString path = dir.path("Targhe_Segnalate.txt");
        const QString worker = QCoreApplication::applicationDirPath() + QStringLiteral("/append_worker");
        // Each worker flags this many plates, so 2 × 40 = 80 distinct plates must be read back; a
        // lost or overwritten line between the two writers would leave fewer.
        constexpr int Plates = 40;
        QList<QProcess *> processes;
        for (const char *name : {"A", "B"}) {
            auto *p = new QProcess(this);
            p->start(worker, {path, QStringLiteral("flag"), QLatin1String(name), QString::number(Plates)});
            processes << p;
        }
        for (QProcess *p : processes) {
            // Each worker gets up to 60 s and must exit with code 0.
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
        }
        QSet<QString> plates;
        for (const FlaggedPlate &p : FlaggedPlates::Read(path).plates)
            plates << p.plate;
        QCOMPARE(plates.size(), 2 * Plates);
    }
};

// Runs the slots with a core application only, which also supplies applicationDirPath for finding
// the worker.
QTEST_GUILESS_MAIN(TestFlaggedPlates)
#include "tst_flaggedplates.moc"
