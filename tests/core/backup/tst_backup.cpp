// Backup and restore of the program folder: a copy taken while another
// workstation saves is whole and matches its manifest, a restore gives back
// the very bytes, a damaged copy is refused by name, and a failure leaves no
// copy that looks complete.
#include "core/backup/Backup.h"
#include "core/history/CardHistory.h"
#include "core/files/ChangeJournal.h"
#include "core/files/FileStamp.h"
#include "core/register/VisitRecord.h"
#include "core/files/FileLock.h"
#include "core/files/FileWrites.h"

#include "TestFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
const QDateTime Now(QDate(2026, 3, 15), QTime(10, 30, 12));

QByteArray records(char fill, int count, int size = VisitRecord::Size)
{
    return QByteArray(qint64(size) * count, fill);
}

// Every file under a folder, relative path -> bytes.
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A program folder as the gate has it: data files, and beside them what is
// no data (the executable, exports, the manual, lock files).
void fillProgramFolder(const TempProgramFolder &dir)
{
    dir.write("2025.vis", records('a', 3));
    dir.write("2026.vis", records('b', 5));
    dir.write("2026.vis.storico", "2026-03-01 08:00:00\tnuova\n");
    dir.write("2025.vis.coda_20250305_074530", "loose");
    dir.write("Flotta_Automezzi.pro", records('f', 2, 3635));
    dir.write("Flotta_Automezzi.pro.storico", "2026-02-01 09:00:00\tmodifica\n");
    dir.write("Scadenze_Automezzi.dat", QByteArray(362, 's'));
    dir.write("Targhe_Segnalate.txt", "AB123CD\tfurto\t01/03/2026\r\n");
    dir.write("unins000.dll", "[Accesso]\r\nValore=00FF\r\n");
    dir.write("Impostazioni.ini", "[Impostazioni]\r\nPermanenzaMassimaOre=6\r\n");
    QDir(dir.folder()).mkpath("Documenti_Allegati/vecchi");
    dir.write("Documenti_Allegati/libretto.pdf", "%PDF libretto");
    dir.write("Documenti_Allegati/vecchi/polizza.pdf", "%PDF polizza");
    for (const char *other : {"varcanto", "Guida.pdf", "Ingressi_e_Uscite_Veicoli.xls", "Flotta_Automezzi.xlsx",
                              "Automezzo.pdf", "Impostazioni.ini.lck", "Targhe_Segnalate.lck"})
        dir.write(other, "not data");
}

const QStringList DataFiles = {
    "2025.vis",
    "2025.vis.coda_20250305_074530",
    "2026.vis",
    "2026.vis.storico",
    "Documenti_Allegati/libretto.pdf",
    "Documenti_Allegati/vecchi/polizza.pdf",
    "Flotta_Automezzi.pro",
    "Flotta_Automezzi.pro.storico",
    "Impostazioni.ini",
    "Scadenze_Automezzi.dat",
    "Targhe_Segnalate.txt",
    "unins000.dll",
};

QMap<QString, QByteArray> dataOf(const QString &folder)
{
    QMap<QString, QByteArray> data;
    const QMap<QString, QByteArray> all = filesUnder(folder);
    for (const QString &file : BackupDataFiles(folder))
        data.insert(file, all.value(file));
    return data;
}

// What a failed backup leaves: no folder in the destination, hidden or
// not, and no date of a backup.
void checkNothingLeft(const QString &destination, const TempProgramFolder &dir)
{
    QVERIFY(entriesOf(destination).isEmpty());
    QVERIFY(!LastBackupTime(dir.folder()));
}

void flipByte(const QString &path, qint64 at)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(at));
    char c = 0;
    QVERIFY(file.getChar(&c));
    QVERIFY(file.seek(at));
    QVERIFY(file.putChar(char(c ^ 0x01)));
}
} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { WriteFaults::Clear(); }

    // The copy holds the data files and nothing else, under a name of the
    // moment; its manifest is checked by sha256sum itself, names needing
    // escapes included. The moment is recorded for the start menu.
    void copyHoldsTheDataFilesWithAManifest()
    {
        TempProgramFolder dir;
        FixedClock clock(Now);
        fillProgramFolder(dir);
        // Names sha256sum writes escaped.
        dir.write("Documenti_Allegati/a\\b.pdf", "back slash");
        dir.write("Documenti_Allegati/riga\nnuova.pdf", "line feed");
        QTemporaryDir stick;

        const QString copy = CreateBackup(dir.folder(), stick.path());
        QCOMPARE(copy, stick.path() + "/Varcanto_copia_2026-03-15_1030");
        QCOMPARE(entriesOf(stick.path()), QStringList{"Varcanto_copia_2026-03-15_1030"});
        QStringList expected = DataFiles;
        expected << "Documenti_Allegati/a\\b.pdf"
                 << "Documenti_Allegati/riga\nnuova.pdf"
                 << "MANIFEST.sha256";
        expected.sort();
        QCOMPARE(filesUnder(copy).keys(), expected);
        for (const QString &file : DataFiles)
            QCOMPARE(filesUnder(copy).value(file), dir.bytes(file));
        QCOMPARE(VerifyBackup(copy).files.size(), DataFiles.size() + 2);

        const QString sha256sum = QStandardPaths::findExecutable("sha256sum");
        if (sha256sum.isEmpty())
            QSKIP("sha256sum is not installed");
        QProcess check;
        check.setWorkingDirectory(copy);
        check.start(sha256sum, {"--strict", "-c", "MANIFEST.sha256"});
        QVERIFY(check.waitForFinished(30000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());

        QCOMPARE(LastBackupTime(dir.folder()), std::optional<QDateTime>(Now));
    }

    // A backup cut short (the program killed, the stick pulled out) leaves
    // its hidden work folder; the next backup to that place removes it, but
    // not the one another workstation is still writing. An existing copy's
    // folder is never written into.
    void workLeftByABackupCutShortIsRemovedByTheNext()
    {
        TempProgramFolder dir;
        FixedClock clock(Now);
        fillProgramFolder(dir);
        QTemporaryDir stick;
        const QString work = ".Varcanto_copia_2026-03-15_1030_in_corso";
        const int code = RunCutShortAt(
            0, [&] { CreateBackup(dir.folder(), stick.path(), [](qint64, qint64) { ::_exit(CutShort); }); });
        QCOMPARE(code, CutShort);
        QCOMPARE(entriesOf(stick.path()), QStringList({work, work + ".lck"}));
        QVERIFY(!entriesOf(stick.path() + '/' + work).isEmpty());

        const QString otherWork = ".Varcanto_copia_2026-03-15_1029_in_corso";
        QVERIFY(QDir(stick.path()).mkdir(otherWork));
        LockHeldElsewhere other(stick.path() + '/' + otherWork + ".lck");
        QVERIFY(other.holding());
        QVERIFY(QDir(stick.path()).mkdir("Varcanto_copia_2026-03-15_1030"));
        QCOMPARE(CreateBackup(dir.folder(), stick.path()), stick.path() + "/Varcanto_copia_2026-03-15_1030_2");
        QCOMPARE(entriesOf(stick.path()),
                 QStringList({otherWork, otherWork + ".lck", "Varcanto_copia_2026-03-15_1030",
                              "Varcanto_copia_2026-03-15_1030_2"}));
    }

    // Another process appends 1,000 cards meanwhile, a millisecond apart:
    // each copy taken holds whole cards only and matches its manifest.
    void copiesTakenWhileCardsAreSavedAreWhole()
    {
        TempProgramFolder dir;
        fillProgramFolder(dir);
        const QString worker = QCoreApplication::applicationDirPath() + QStringLiteral("/append_worker");
        QVERIFY(QFile::exists(worker));
        QTemporaryDir stick;
        QProcess appender;
        appender.start(worker, {dir.path("2026.vis"), "W", "1000", "1"});
        QVERIFY(appender.waitForStarted());
        QStringList copies;
        int minute = 0;
        // A copy every tenth of a second until the last card is saved, and
        // three at least; in between the cards go on coming.
        bool finished = false;
        while (copies.size() < 3 || !finished) {
            FixedClock clock(Now.addSecs(60 * minute++));
            copies << CreateBackup(dir.folder(), stick.path());
            finished = appender.state() == QProcess::NotRunning || appender.waitForFinished(100);
        }
        QCOMPARE(appender.exitStatus(), QProcess::NormalExit);
        QCOMPARE(appender.exitCode(), 0);
        QCOMPARE(dir.bytes("2026.vis").size(), qint64(VisitRecord::Size) * 1005);

        bool taken = false;
        for (const QString &copy : copies) {
            const qint64 cards = QFileInfo(copy + "/2026.vis").size() / VisitRecord::Size;
            QVERIFY2(QFileInfo(copy + "/2026.vis").size() % VisitRecord::Size == 0, qPrintable(copy));
            VerifyBackup(copy);
            taken = taken || (cards > 5 && cards < 1005);
        }
        // Some copy was taken halfway through the cards.
        QVERIFY(taken);
    }

    // A copy waits for the lock every writer of that file takes: while
    // another workstation holds one too long it gives up and leaves nothing.
    void copyWaitsForTheLockOfEachFile_data()
    {
        QTest::addColumn<QString>("locked");
        QTest::newRow("year archive") << "2026.vis";
        QTest::newRow("fleet, with the deadlines") << "Flotta_Automezzi.pro";
        QTest::newRow("flagged plates") << "Targhe_Segnalate.lck";
        QTest::newRow("settings") << "Impostazioni.ini.lck";
    }
    void copyWaitsForTheLockOfEachFile()
    {
        QFETCH(QString, locked);
        TempProgramFolder dir;
        fillProgramFolder(dir);
        QTemporaryDir stick;
        LockHeldElsewhere other(dir.path(locked));
        QVERIFY(other.holding());
        ShortLockWait wait(std::chrono::milliseconds(200));
        QVERIFY_THROWS_EXCEPTION(ArchiveBusy, CreateBackup(dir.folder(), stick.path()));
        checkNothingLeft(stick.path(), dir);
    }

    // Another workstation rewrites the year whole into a new file and puts it
    // in the archive's place while the copy waits for the old file's lock:
    // the copy takes the archive the name now names.
    void archiveReplacedDuringTheWaitIsCopiedAsNow()
    {
        TempProgramFolder dir;
        fillProgramFolder(dir);
        QTemporaryDir stick;
        LockHeldElsewhere other(dir.path("2026.vis"), 600);
        QVERIFY(other.holding());
        dir.write("2026.vis.nuovo", records('r', 4));
        std::thread replace([&dir] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::rename(QFile::encodeName(dir.path("2026.vis.nuovo")).constData(),
                        QFile::encodeName(dir.path("2026.vis")).constData());
        });
        const QString copy = CreateBackup(dir.folder(), stick.path());
        replace.join();
        QVERIFY(other.released());
        QCOMPARE(filesUnder(copy).value("2026.vis"), records('r', 4));
    }

    // A program folder that cannot be written (a read-only share) is copied
    // all the same: nobody can write there, so no lock is waited for.
    void readOnlyProgramFolderIsCopied()
    {
        TempProgramFolder dir;
        fillProgramFolder(dir);
        QFile::remove(dir.path("Targhe_Segnalate.lck"));
        QFile::remove(dir.path("Impostazioni.ini.lck"));
        QTemporaryDir stick;
        QFile::setPermissions(stick.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                  | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
        for (const QString &file : entriesOf(dir.folder()))
            QFile::setPermissions(dir.path(file),
                                  QFileDevice::ReadOwner | QFileDevice::ReadOther | QFileDevice::ExeOwner
                                      | QFileDevice::ExeOther);
        QFile::setPermissions(dir.folder(),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                  | QFileDevice::ExeOther);
        QString copy;
        {
            AsOrdinaryUser user;
            copy = CreateBackup(dir.folder(), stick.path());
        }
        for (const QString &folder : {dir.folder(), dir.path("Documenti_Allegati")})
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(VerifyBackup(copy).files, DataFiles);
    }

    // A write that fails part-way, also for a full disk and also the
    // manifest's, leaves no copy folder at all, and no date of a backup.
    void failedWriteLeavesNoCopy_data()
    {
        QTest::addColumn<int>("write");
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("first file") << 1 << false;
        QTest::newRow("a file in the middle, disk full") << 6 << true;
        QTest::newRow("the manifest") << int(DataFiles.size()) + 1 << false;
    }
    void failedWriteLeavesNoCopy()
    {
        QFETCH(int, write);
        QFETCH(bool, diskFull);
        TempProgramFolder dir;
        fillProgramFolder(dir);
        QTemporaryDir stick;
        WriteFaults::FailWrite(write, 3, diskFull);
        if (diskFull)
            QVERIFY_THROWS_EXCEPTION(DiskFull, CreateBackup(dir.folder(), stick.path()));
        else
            QVERIFY_THROWS_EXCEPTION(IoError, CreateBackup(dir.folder(), stick.path()));
        checkNothingLeft(stick.path(), dir);
    }

    // A file the copy cannot hold fails the backup by its name, never left
    // out of a copy called complete: a document whose name is in another
    // code page (no valid UTF-8), a document, a folder of documents or an
    // archive that cannot be read.
    void uncopiableFileFailsTheBackupByName_data()
    {
        QTest::addColumn<QByteArray>("rawName");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("file");
        using F = UncopiableFile::Fault;
        QTest::newRow("a name in Windows-1252")
            << QByteArray("Documenti_Allegati/caff\xe8.pdf") << false << int(F::BadName)
            << QString("Documenti_Allegati/caff") + QChar::ReplacementCharacter + ".pdf";
        QTest::newRow("a document that cannot be read")
            << QByteArray("Documenti_Allegati/vecchi/polizza.pdf") << true << int(F::Unreadable)
            << "Documenti_Allegati/vecchi/polizza.pdf";
        QTest::newRow("an archive that cannot be read")
            << QByteArray("2025.vis") << true << int(F::Unreadable) << "2025.vis";
        QTest::newRow("a folder of documents that cannot be read")
            << QByteArray("Documenti_Allegati/vecchi") << true << int(F::Unreadable) << "Documenti_Allegati/vecchi";
    }
    void uncopiableFileFailsTheBackupByName()
    {
        QFETCH(QByteArray, rawName);
        QFETCH(bool, unreadable);
        QFETCH(int, fault);
        QFETCH(QString, file);
        TempProgramFolder dir;
        fillProgramFolder(dir);
        const QByteArray path = QFile::encodeName(dir.folder()) + '/' + rawName;
        if (unreadable) {
            QVERIFY(::chmod(path.constData(), 0) == 0);
        } else {
            const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, "%PDF", 4), ssize_t(4));
            ::close(fd);
        }
        QTemporaryDir stick;
        // Open to an ordinary user, as a workstation's folders are.
        const auto all = QFileDevice::Permissions(0x7777);
        QFile::setPermissions(stick.path(), all);
        QFile::setPermissions(dir.folder(), all & ~(QFileDevice::WriteOther | QFileDevice::WriteGroup));
        try {
            AsOrdinaryUser user;
            CreateBackup(dir.folder(), stick.path());
            QFAIL("a backup without the file was called complete");
        } catch (const UncopiableFile &e) {
            QCOMPARE(int(e.fault()), fault);
            QCOMPARE(e.file(), file);
            QVERIFY(UncopiableFileText(e).contains(file));
        }
        ::chmod(path.constData(), 0755);
        checkNothingLeft(stick.path(), dir);
    }

    // The data changed after the copy (a card rewritten, a new year, a plate
    // list gone, a new document): the restore puts back the very bytes of
    // the copy, and every file it replaced, exactly as it was, in a folder
    // of the moment; what is no data stays.
    void restoreGivesBackTheCopiedBytes()
    {
        TempProgramFolder dir;
        fillProgramFolder(dir);
        QTemporaryDir stick;
        const QString copy = CreateBackup(dir.folder(), stick.path());
        const QMap<QString, QByteArray> copied = dataOf(dir.folder());

        dir.write("2026.vis", records('x', 6));
        dir.write("2027.vis", records('n', 1));
        QFile::remove(dir.path("Targhe_Segnalate.txt"));
        dir.write("Documenti_Allegati/nuovo.pdf", "%PDF nuovo");
        dir.write("Ingressi_e_Uscite_Veicoli.xls", "export");
        const QMap<QString, QByteArray> before = dataOf(dir.folder());

        FixedClock clock(Now);
        RestoreBackup(copy, dir.folder());
        QCOMPARE(dataOf(dir.folder()), copied);
        const QString aside = dir.path("Varcanto_prima_del_ripristino_2026-03-15_1030");
        QCOMPARE(filesUnder(aside), before);
        QCOMPARE(dir.bytes("Ingressi_e_Uscite_Veicoli.xls"), QByteArray("export"));
        QCOMPARE(dir.bytes("varcanto"), QByteArray("not data"));
        // No work folder is left behind.
        for (const QString &entry : entriesOf(dir.folder()))
            QVERIFY2(!entry.startsWith('.'), qPrintable(entry));
    }

    // The copy and the restore keep each file's time of last write, so an
    // archive stays older than its history and the first save after a
    // restore enters only its own card.
    void copiesKeepTheTimeOfLastWrite()
    {
        TempProgramFolder dir;
        const QString archive = dir.path("2026.vis");
        WriteCardWithHistory(archive, VisitRecord::Size, 0, records('a', 1));
        WriteCardWithHistory(archive, VisitRecord::Size, 0, records('b', 1));
        const qint64 archiveTime = StampOf(archive).modified;
        const qint64 historyTime = StampOf(HistoryPath(archive)).modified;
        QVERIFY(archiveTime < historyTime);

        QTemporaryDir stick;
        const QString copy = CreateBackup(dir.folder(), stick.path());
        QCOMPARE(StampOf(copy + "/2026.vis").modified, archiveTime);
        QCOMPARE(StampOf(copy + "/2026.vis.storico").modified, historyTime);
        RestoreBackup(copy, dir.folder());
        QCOMPARE(StampOf(archive).modified, archiveTime);
        QCOMPARE(StampOf(HistoryPath(archive)).modified, historyTime);

        WriteCardWithHistory(archive, VisitRecord::Size, 1, records('c', 1));
        QList<HistoryEntry> entries;
        CardHistory::Walk(archive, [&](int, const HistoryEntry &entry, bool) { entries << entry; });
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.last().kind, QStringLiteral("modifica"));
        QCOMPARE(FirstAlteredHistoryEntry(archive), 0);
    }

    // A damaged copy is refused before anything changes, naming the first
    // file in the manifest's order that is wrong.
    void damagedCopyIsRefusedByName_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("file");
        using F = DamagedBackup::Fault;
        QTest::newRow("a byte of an archive") << "flip 2026.vis" << int(F::Altered) << "2026.vis";
        QTest::newRow("a byte of a document") << "flip Documenti_Allegati/vecchi/polizza.pdf" << int(F::Altered)
                                              << "Documenti_Allegati/vecchi/polizza.pdf";
        QTest::newRow("two files: the first is named")
            << "flip unins000.dll|flip 2025.vis" << int(F::Altered) << "2025.vis";
        QTest::newRow("a file missing") << "remove Impostazioni.ini" << int(F::Missing) << "Impostazioni.ini";
        QTest::newRow("no manifest") << "remove MANIFEST.sha256" << int(F::NoManifest) << "MANIFEST.sha256";
        QTest::newRow("a line not of sha256sum") << "line 1234 2026.vis" << int(F::BadManifest) << "MANIFEST.sha256";
        QTest::newRow("the program itself")
            << QString("line %1  varcanto").arg(QString(64, 'a')) << int(F::NotDataFile) << "varcanto";
        QTest::newRow("outside the program folder")
            << QString("line %1  Documenti_Allegati/../../x").arg(QString(64, 'a')) << int(F::NotDataFile)
            << "Documenti_Allegati/../../x";
        // A link whose target holds the very bytes listed: its sum matches,
        // but what it names lies outside the copy.
        QTest::newRow("an archive that is a link") << "link 2026.vis" << int(F::NotOrdinary) << "2026.vis";
        QTest::newRow("a document that is a link") << "link Documenti_Allegati/vecchi/polizza.pdf"
                                                   << int(F::NotOrdinary) << "Documenti_Allegati/vecchi/polizza.pdf";
        QTest::newRow("the documents' folder a link")
            << "link Documenti_Allegati" << int(F::NotOrdinary) << "Documenti_Allegati/libretto.pdf";
        QTest::newRow("an archive's line taken out of the manifest")
            << "unlist 2025.vis" << int(F::Unlisted) << "2025.vis";
        QTest::newRow("a document the manifest does not list")
            << "add Documenti_Allegati/vecchi/aggiunto.pdf" << int(F::Unlisted)
            << "Documenti_Allegati/vecchi/aggiunto.pdf";
    }
    void damagedCopyIsRefusedByName()
    {
        QFETCH(QString, damage);
        QFETCH(int, fault);
        QFETCH(QString, file);
        TempProgramFolder dir;
        fillProgramFolder(dir);
        QTemporaryDir stick;
        const QString copy = CreateBackup(dir.folder(), stick.path());
        QTemporaryDir elsewhere;
        for (const QString &step : damage.split('|')) {
            const QString what = step.section(' ', 1);
            if (step.startsWith("flip"))
                flipByte(copy + '/' + what, 7);
            else if (step.startsWith("remove"))
                QVERIFY(QFile::remove(copy + '/' + what));
            else if (step.startsWith("link")) {
                const QString target = elsewhere.filePath(QFileInfo(what).fileName());
                QVERIFY(QDir().rename(copy + '/' + what, target));
                QVERIFY(QFile::link(target, copy + '/' + what));
            } else if (step.startsWith("unlist")) {
                QFile manifest(copy + "/MANIFEST.sha256");
                QVERIFY(manifest.open(QIODevice::ReadWrite));
                QByteArray kept;
                for (const QByteArray &line : manifest.readAll().split('\n')) {
                    if (!line.isEmpty() && !line.endsWith("  " + what.toUtf8()))
                        kept += line + '\n';
                }
                QVERIFY(manifest.resize(0));
                manifest.write(kept);
            } else if (step.startsWith("add")) {
                QFile added(copy + '/' + what);
                QVERIFY(added.open(QIODevice::WriteOnly));
                added.write("%PDF aggiunto");
            } else {
                QFile manifest(copy + "/MANIFEST.sha256");
                QVERIFY(manifest.open(QIODevice::Append));
                manifest.write(what.toUtf8() + '\n');
            }
        }
        dir.write("2026.vis", records('x', 1));
        const QStringList entries = entriesOf(dir.folder());
        const QMap<QString, QByteArray> before = filesUnder(dir.folder());

        for (const bool restore : {false, true}) {
            try {
                if (restore)
                    RestoreBackup(copy, dir.folder());
                else
                    VerifyBackup(copy);
                QFAIL("a damaged copy was accepted");
            } catch (const DamagedBackup &e) {
                QCOMPARE(int(e.fault()), fault);
                QCOMPARE(e.file(), file);
                QVERIFY(DamagedBackupText(e).contains(file));
            }
        }
        QCOMPARE(entriesOf(dir.folder()), entries);
        QCOMPARE(filesUnder(dir.folder()), before);
    }

    // A restore cut short at any step (the program killed, the power gone)
    // is undone at the next start, which says so once; cut short once its
    // last file was in place, it is completed. Either way no work folder
    // and no journal are left.
    void restoreCutShortIsFinishedAtTheNextStart()
    {
        QTemporaryDir stick;
        QString copy;
        QMap<QString, QByteArray> copied;
        {
            TempProgramFolder original;
            fillProgramFolder(original);
            copy = CreateBackup(original.folder(), stick.path());
            copied = dataOf(original.folder());
        }
        bool undone = false, completed = false;
        for (int step = 1;; ++step) {
            TempProgramFolder dir;
            fillProgramFolder(dir);
            dir.write("2026.vis", records('x', 6));
            dir.write("2027.vis", records('n', 1));
            dir.write("Documenti_Allegati/nuovo.pdf", "%PDF nuovo");
            const QMap<QString, QByteArray> before = filesUnder(dir.folder());

            const int code = RunCutShortAt(step, [&] { RestoreBackup(copy, dir.folder()); });
            if (code == 0)
                break;
            QCOMPARE(code, CutShort);
            const std::optional<QString> told = FinishInterruptedRestore(dir.folder());
            QVERIFY2(told, qPrintable(QString::number(step)));
            if (told->startsWith("Attenzione: un ripristino")) {
                undone = true;
                QCOMPARE(filesUnder(dir.folder()), before);
            } else {
                completed = true;
                QCOMPARE(dataOf(dir.folder()), copied);
            }
            for (const QString &entry : entriesOf(dir.folder()))
                QVERIFY2(!entry.startsWith('.') && !entry.endsWith(".diario"), qPrintable(entry));
            QVERIFY(!FinishInterruptedRestore(dir.folder()));
        }
        QVERIFY(undone && completed);
    }

    // Opening a year while a restore cut short had it aside made an empty
    // archive in its place: the undoing puts the year back over it. A card
    // saved there meanwhile is kept where it is, and the user told.
    void restoreUndoneAroundFilesMadeSince()
    {
        for (const bool cardSaved : {false, true}) {
            TempProgramFolder dir;
            fillProgramFolder(dir);
            QTemporaryDir stick;
            const QString copy = CreateBackup(dir.folder(), stick.path());
            dir.write("2026.vis", records('x', 6));
            const QMap<QString, QByteArray> before = filesUnder(dir.folder());
            // Cut short after the current year went aside, before the copy's took its place.
            const int code = RunCutShortAt(1000, [&] {
                ChangeJournalSteps::SetHook([&] {
                    if (!QFile::exists(dir.path("2026.vis")))
                        ::_exit(CutShort);
                });
                RestoreBackup(copy, dir.folder());
            });
            QCOMPARE(code, CutShort);
            dir.write("2026.vis", cardSaved ? records('s', 1) : QByteArray());
            const std::optional<QString> told = FinishInterruptedRestore(dir.folder());
            QVERIFY(told);
            if (cardSaved) {
                QVERIFY2(told->contains("2026.vis"), qPrintable(*told));
                QCOMPARE(dir.bytes("2026.vis"), records('s', 1));
                QDirIterator aside(dir.folder(), {"2026.vis"}, QDir::Files, QDirIterator::Subdirectories);
                QStringList found;
                while (aside.hasNext())
                    found << QDir(dir.folder()).relativeFilePath(aside.next());
                QCOMPARE(found.size(), 2);
            } else {
                QCOMPARE(filesUnder(dir.folder()), before);
            }
        }
    }

    // A restore whose copying fails part-way (a full disk) changes nothing
    // and leaves no work folder.
    void failedRestoreChangesNothing()
    {
        TempProgramFolder dir;
        fillProgramFolder(dir);
        QTemporaryDir stick;
        const QString copy = CreateBackup(dir.folder(), stick.path());
        dir.write("2026.vis", records('x', 1));
        const QStringList entries = entriesOf(dir.folder());
        const QMap<QString, QByteArray> before = filesUnder(dir.folder());
        WriteFaults::FailWrite(4, 10, true);
        QVERIFY_THROWS_EXCEPTION(DiskFull, RestoreBackup(copy, dir.folder()));
        QCOMPARE(entriesOf(dir.folder()), entries);
        QCOMPARE(filesUnder(dir.folder()), before);
    }

    void startMenuLine_data()
    {
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QDateTime() << "Nessuna copia di sicurezza.";
        QTest::newRow("eight days") << Now.addDays(-8) << "Ultima copia di sicurezza: 07/03/2026, 8 giorni fa.";
        QTest::newRow("seven days") << Now.addDays(-7) << "";
        QTest::newRow("today") << Now << "";
    }
    void startMenuLine()
    {
        QFETCH(QDateTime, last);
        QFETCH(QString, text);
        const std::optional<QDateTime> when = last.isValid() ? std::optional(last) : std::nullopt;
        QCOMPARE(BackupReminderText(when, Now.date()), text);
    }

    void sizesAsTheUserReadsThem()
    {
        QCOMPARE(BackupSizeText(512), QStringLiteral("512 byte"));
        QCOMPARE(BackupSizeText(12595), QStringLiteral("12,3 KB"));
        QCOMPARE(BackupSizeText(qint64(273) * 1024 * 1024), QStringLiteral("273,0 MB"));
        QCOMPARE(BackupDoneText({{"a", "b"}, 2048}), QStringLiteral("Copia completata: 2 file, 2,0 KB."));
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
