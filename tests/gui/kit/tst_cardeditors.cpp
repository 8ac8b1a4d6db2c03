// What both card editors do alike, run on the register card editor and on
// the vehicle card editor from one table: append then rewrite in place, the
// question when another workstation changed the card, and a save or an arrow
// that fails (a folder or a read-only file in the archive's place, another
// workstation holding the lock, a disk filling up) leaving the card on
// screen and the archive whole.
#include "core/fleet/FleetArchive.h"
#include "core/history/CardHistory.h"
#include "core/fleet/VehicleRecord.h"
#include "core/register/VisitRecord.h"
#include "core/register/YearArchive.h"
#include "core/files/FileWrites.h"
#include "gui/Startup.h"
#include "gui/fleet/TfrmFlotta.h"
#include "gui/register/TfrmRegistro.h"

#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {
const QString Inserted = QStringLiteral("La scheda corrente è stata inserita in archivio.");
const QString Rewritten = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");

// How each editor is reached and filled.
template <class Record> struct Kind;

template <> struct Kind<VisitRecord> {
    static constexpr const char *File = "2021.vis";
    static constexpr const char *Save = "btnSalva";
    static constexpr const char *History = "btnStorico";
    static QWidget *Show(ProgramWindows &program) { return program.showRegister(QStringLiteral("2021")); }
    static void FillValid(QWidget *editor)
    {
        control<QLineEdit>(editor, "txtDataEnt")->setText("05/03/2021");
        control<QLineEdit>(editor, "txtOraEnt")->setText("07:45");
        control<QLineEdit>(editor, "txtVeicolo")->setText("Fiat Ducato");
        control<QLineEdit>(editor, "txtTarga")->setText("AB123CD");
    }
    static bool Load(QWidget *editor, int n) { return static_cast<TfrmRegistro *>(editor)->LoadCard(n); }
    static VisitRecord Card(int k)
    {
        VisitRecord card;
        card.DataEnt = QStringLiteral("0%1/02/2021").arg(k);
        card.OraEnt = QStringLiteral("08:00");
        card.Veicolo = QStringLiteral("Auto %1").arg(k);
        card.Targa = QStringLiteral("TG00%1").arg(k);
        return card;
    }
};

template <> struct Kind<VehicleRecord> {
    static constexpr const char *File = FleetArchive::FileName;
    static constexpr const char *Save = "cmdSalva";
    static constexpr const char *History = "cmdStorico";
    static QWidget *Show(ProgramWindows &program) { return program.showFleet(); }
    static void FillValid(QWidget *editor)
    {
        control<QComboBox>(editor, "txtVeicolo")->setEditText("Autovettura");
        control<QLineEdit>(editor, "txtMarca")->setText("Fiat");
        control<QLineEdit>(editor, "txtModello")->setText("Ducato");
        control<QLineEdit>(editor, "txtTarga")->setText("AB123CD");
    }
    static bool Load(QWidget *editor, int n) { return static_cast<TfrmFlotta *>(editor)->LoadCard(n); }
    static VehicleRecord Card(int k)
    {
        VehicleRecord card;
        card.Veicolo = QStringLiteral("Autocarro");
        card.Marca = QStringLiteral("Iveco");
        card.Modello = QStringLiteral("Daily %1").arg(k);
        card.Targa = QStringLiteral("TG00%1").arg(k);
        card.Disponibile = QStringLiteral("No");
        return card;
    }
};

template <class Record> struct Bench {
    using K = Kind<Record>;
    ProgramWindows program;
    QWidget *editor = K::Show(program);

    QString path() const { return program.dir.path(K::File); }
    CardArchive<Record> archive() const { return CardArchive<Record>(path()); }
    QByteArray bytes() const { return program.dir.bytes(K::File); }
    void write(int cards) const
    {
        QByteArray all;
        for (int k = 1; k <= cards; ++k)
            all += K::Card(k).toBytes();
        program.dir.write(K::File, all);
    }
    // One card, of the plate FillValid types (so a stored card filled again
    // is the same vehicle, rewritten without the question of a new plate).
    void writeFirstWithPlate(const QString &plate) const
    {
        Record first = K::Card(1);
        first.Targa = plate;
        program.dir.write(K::File, first.toBytes());
    }
    QString text(const char *name) const { return control<QLineEdit>(editor, name)->text(); }
    void setText(const char *name, const QString &text) const { control<QLineEdit>(editor, name)->setText(text); }
    QString position() const { return control<QLabel>(editor, "lblPosizione")->text(); }
    void click(const char *name) const { QTest::mouseClick(control(editor, name), Qt::LeftButton); }
    void save() const { click(K::Save); }
    QList<ShownMessage> &messages() { return program.script.messages; }
};

template <class Record> void AppendThenRewrite()
{
    Bench<Record> b;
    Kind<Record>::FillValid(b.editor);
    b.save();
    QCOMPARE(b.program.script.lastMessage(), Inserted);
    QCOMPARE(b.position(), QStringLiteral("1"));
    b.setText("txtNote", "seconda versione");
    b.save();
    QCOMPARE(b.program.script.lastMessage(), Rewritten);
    QCOMPARE(b.position(), QStringLiteral("1"));
    QCOMPARE(b.bytes().size(), Record::Size);
    QCOMPARE(b.archive().Read(1).Note, QStringLiteral("seconda versione"));
}

// Another workstation changes the plate of card 2 after it was loaded here,
// where the note was edited. Sì writes the card on screen over it; No loads
// the card as it is now. Either way the next save goes through unasked.
template <class Record> void ChangedElsewhereAsks(bool overwrite)
{
    Bench<Record> b;
    b.write(3);
    QVERIFY(Kind<Record>::Load(b.editor, 2));
    b.setText("txtNote", "nota di qui");
    Record other = b.archive().Read(2);
    other.Targa = QStringLiteral("ALTRA");
    b.archive().Rewrite(2, other);
    const QByteArray before = b.bytes();

    b.program.script.answers << (overwrite ? QMessageBox::Yes : QMessageBox::No);
    b.save();
    QCOMPARE(b.messages().size(), overwrite ? 2 : 1);
    QCOMPARE(b.messages()[0].kind, MessageKind::Question);
    QCOMPARE(b.messages()[0].text, CardChangedElsewhereText);
    QCOMPARE(b.position(), QStringLiteral("2"));
    QCOMPARE(b.archive().Read(1), Kind<Record>::Card(1));
    QCOMPARE(b.archive().Read(3), Kind<Record>::Card(3));
    if (overwrite) {
        QCOMPARE(b.messages()[1].text, Rewritten);
        QCOMPARE(b.archive().Read(2).Note, QStringLiteral("nota di qui"));
        QCOMPARE(b.archive().Read(2).Targa, QStringLiteral("TG002"));
    } else {
        QCOMPARE(b.bytes(), before);
        QCOMPARE(b.text("txtNote"), QString());
        QCOMPARE(b.text("txtTarga"), QStringLiteral("ALTRA"));
    }

    b.setText("txtNote", "ancora");
    b.save();
    QCOMPARE(b.program.script.lastMessage(), Rewritten);
    QCOMPARE(b.messages().size(), overwrite ? 3 : 2);
    QCOMPARE(b.archive().Read(2).Note, QStringLiteral("ancora"));
    QCOMPARE(b.archive().Read(2).Targa, overwrite ? QStringLiteral("TG002") : QStringLiteral("ALTRA"));
}

// The operator forgets Nuovo and types the next vehicle over card 2, just
// saved. Sì appends it as a new card and card 2 stays as it was; No
// rewrites card 2; Annulla writes nothing and keeps the screen.
template <class Record> void NextVehicleTypedOverAStoredCard(QMessageBox::StandardButton answer)
{
    Bench<Record> b;
    b.write(3);
    QVERIFY(Kind<Record>::Load(b.editor, 2));
    const QByteArray before = b.bytes();
    b.setText("txtTarga", "  ZZ999ZZ ");
    b.setText("txtNote", "prossimo veicolo");
    b.program.script.answers << answer;
    b.save();
    QCOMPARE(b.messages()[0].kind, MessageKind::Question);
    QCOMPARE(b.messages()[0].text,
             QStringLiteral("La targa della scheda n. 2 è cambiata da TG002 a ZZ999ZZ.\n\r\n\r"
                            "Salvare come nuova scheda?"));
    switch (answer) {
    case QMessageBox::Yes:
        QCOMPARE(b.program.script.lastMessage(), Inserted);
        QCOMPARE(b.position(), QStringLiteral("4"));
        QCOMPARE(b.bytes().left(3 * Record::Size), before);
        QCOMPARE(b.archive().Read(4).Targa, QStringLiteral("ZZ999ZZ"));
        QCOMPARE(b.archive().Read(4).Note, QStringLiteral("prossimo veicolo"));
        break;
    case QMessageBox::No:
        QCOMPARE(b.program.script.lastMessage(), Rewritten);
        QCOMPARE(b.position(), QStringLiteral("2"));
        QCOMPARE(b.bytes().size(), 3 * Record::Size);
        QCOMPARE(b.archive().Read(2).Targa, QStringLiteral("ZZ999ZZ"));
        break;
    default:
        QCOMPARE(b.messages().size(), 1);
        QCOMPARE(b.bytes(), before);
        QCOMPARE(b.position(), QStringLiteral("2"));
        QCOMPARE(b.text("txtNote"), QStringLiteral("prossimo veicolo"));
        return;
    }
    // The card on screen is now stored as saved: the next Salva asks nothing.
    b.save();
    QCOMPARE(b.messages().last().kind, MessageKind::Information);
    QCOMPARE(b.messages().size(), 3);
}

// Salva pressed again on a card just saved: the message as ever, but not a
// byte written, to the archive or to its history.
template <class Record> void UnchangedSaveWritesNothing()
{
    Bench<Record> b;
    Kind<Record>::FillValid(b.editor);
    b.save();
    b.setText("txtNote", "uscito");
    b.save();
    const QString history = QFileInfo(HistoryPath(b.path())).fileName();
    const QByteArray historyBefore = b.program.dir.bytes(history);
    const QDateTime writtenBefore = QFileInfo(b.path()).lastModified();
    b.save();
    QCOMPARE(b.program.script.lastMessage(), Rewritten);
    QCOMPARE(b.program.dir.bytes(history), historyBefore);
    QCOMPARE(QFileInfo(b.path()).lastModified(), writtenBefore);
    QCOMPARE(b.archive().Read(1).Note, QStringLiteral("uscito"));
}

// A folder in the archive's place, or a save to a read-only archive: told,
// the card on screen kept, the archive untouched.
template <class Record> void ArchiveFailureKeepsTheCard(bool folder, const char *action)
{
    Bench<Record> b;
    if (folder) {
        QVERIFY(QDir().mkdir(b.path()));
    } else {
        b.write(1);
        QVERIFY(QFile::setPermissions(b.path(), QFileDevice::ReadOwner));
    }
    Kind<Record>::FillValid(b.editor);
    {
        AsOrdinaryUser user;
        b.click(qstrcmp(action, "save") == 0 ? Kind<Record>::Save : action);
    }
    QCOMPARE(b.messages().size(), 1);
    QCOMPARE(b.messages()[0].kind, MessageKind::Error);
    // A folder is named for what it is, a read-only archive told as such.
    QCOMPARE(b.messages()[0].text,
             folder ? QStringLiteral("Attenzione: %1 non è un file ordinario (è una coda, un dispositivo o una "
                                     "cartella) e non è stato letto.")
                          .arg(QFileInfo(b.path()).fileName())
                    : ArchiveErrorText);
    QCOMPARE(b.position(), QString());
    QCOMPARE(b.text("txtTarga"), QStringLiteral("AB123CD"));
    if (!folder)
        QCOMPARE(b.archive().Read(1), Kind<Record>::Card(1));
}

// Another workstation holds the archive's lock for longer than a save waits.
template <class Record> void BusyArchiveKeepsTheCard(bool stored)
{
    Bench<Record> b;
    b.writeFirstWithPlate("AB123CD");
    if (stored)
        QVERIFY(Kind<Record>::Load(b.editor, 1));
    Kind<Record>::FillValid(b.editor);
    const QString number = b.position();
    const QByteArray before = b.bytes();

    ShortLockWait shorter(std::chrono::milliseconds(2000));
    LockHeldElsewhere other(b.path());
    QVERIFY(other.holding());
    b.save();
    QCOMPARE(b.messages().size(), 1);
    QCOMPARE(b.messages()[0].kind, MessageKind::Error);
    QCOMPARE(b.messages()[0].text, ArchiveBusyText);
    QCOMPARE(b.position(), number);
    QCOMPARE(b.text("txtTarga"), QStringLiteral("AB123CD"));
    QCOMPARE(b.bytes(), before);
}

// A write fails in the middle of a save (a share that drops, a disk that
// fills up, named as such): the archive as it was, the card still on
// screen, and the next save works.
template <class Record> void WriteFailingPartWayKeepsTheArchiveWhole(bool stored, bool diskFull)
{
    Bench<Record> b;
    b.writeFirstWithPlate("AB123CD");
    if (stored)
        QVERIFY(Kind<Record>::Load(b.editor, 1));
    Kind<Record>::FillValid(b.editor);
    const QByteArray before = b.bytes();
    WriteFaults::FailWrite(1, 100, diskFull);
    b.save();
    WriteFaults::Clear();
    QCOMPARE(b.messages().size(), 1);
    QCOMPARE(b.messages()[0].text,
             diskFull ? QStringLiteral("Attenzione: spazio su disco esaurito. La scheda non è stata salvata.\n\r\n\r"
                                       "Liberare spazio sul disco che ospita la cartella del programma e riprovare.")
                      : ArchiveErrorText);
    QCOMPARE(b.bytes(), before);
    QCOMPARE(b.position(), stored ? QStringLiteral("1") : QString());
    QCOMPARE(b.text("txtTarga"), QStringLiteral("AB123CD"));

    b.save();
    QCOMPARE(b.program.script.lastMessage(), stored ? Rewritten : Inserted);
    QCOMPARE(b.bytes().size(), (stored ? 1 : 2) * Record::Size);
    QCOMPARE(b.archive().Read(stored ? 1 : 2).Targa, QStringLiteral("AB123CD"));
}

// Storico shows the card's entries newest first, and says so, in crimson,
// when the archive's history was tampered with.
template <class Record> void HistoryOfTheCard()
{
    Bench<Record> b;
    b.click(Kind<Record>::History);
    QCOMPARE(b.program.script.lastMessage(),
             QStringLiteral("La scheda corrente non è ancora stata salvata in archivio: non ha uno storico."));
    Kind<Record>::FillValid(b.editor);
    b.save();
    b.setText("txtNote", "seconda versione");
    b.save();

    QStringList lines;
    QString altered;
    b.program.script.onModal = [&](QDialog *dialog) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->objectName(), QStringLiteral("TfrmStorico"));
        const auto *list = control<QListView>(dialog, "lstRecords");
        lines.clear();
        for (int row = 0; row < list->model()->rowCount(); ++row)
            lines << list->model()->index(row, 0).data().toString();
        const auto *warning = control<QLabel>(dialog, "lblAlterato");
        altered = warning->isVisibleTo(dialog) ? warning->text() : QString();
    };
    b.click(Kind<Record>::History);
    QVERIFY2(lines.value(0).endsWith(QStringLiteral("modifica")), qPrintable(lines.join('|')));
    QCOMPARE(lines.value(1), QStringLiteral("    Note: da \"\" a \"seconda versione\""));
    QVERIFY(lines.value(2).endsWith(QStringLiteral("nuova")));
    QVERIFY(lines.contains(QStringLiteral("    Targa: \"AB123CD\"")));
    QCOMPARE(altered, QString());

    // Someone edits the first entry with a text editor.
    const QString history = HistoryPath(b.path());
    QByteArray text = b.program.dir.bytes(QFileInfo(history).fileName());
    text.replace("AB123CD", "ZZ999ZZ");
    b.program.dir.write(QFileInfo(history).fileName(), text);
    b.click(Kind<Record>::History);
    QCOMPARE(altered, QStringLiteral("Lo storico di questo archivio è stato alterato a partire dalla voce 1."));
}

template <class Record> void Run(const QString &behaviour)
{
    if (behaviour == "append then rewrite") {
        AppendThenRewrite<Record>();
    } else if (behaviour == "changed elsewhere") {
        ChangedElsewhereAsks<Record>(true);
        ChangedElsewhereAsks<Record>(false);
    } else if (behaviour == "archive failure") {
        for (const char *action : {"save", "cmdPrimo", "cmdAvanti"})
            ArchiveFailureKeepsTheCard<Record>(true, action);
        // A read-only archive is read (the arrows work), but not saved to.
        ArchiveFailureKeepsTheCard<Record>(false, "save");
    } else if (behaviour == "busy archive") {
        BusyArchiveKeepsTheCard<Record>(false);
        BusyArchiveKeepsTheCard<Record>(true);
    } else if (behaviour == "next vehicle over a stored card") {
        for (const auto answer : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            NextVehicleTypedOverAStoredCard<Record>(answer);
    } else if (behaviour == "unchanged save") {
        UnchangedSaveWritesNothing<Record>();
    } else if (behaviour == "history") {
        HistoryOfTheCard<Record>();
    } else if (behaviour == "write failing part-way") {
        for (const bool diskFull : {false, true}) {
            WriteFailingPartWayKeepsTheArchiveWhole<Record>(false, diskFull);
            WriteFailingPartWayKeepsTheArchiveWhole<Record>(true, diskFull);
        }
    } else {
        QFAIL("unknown behaviour");
    }
}
} // namespace

class TestCardEditors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SetUpItalian(*qApp); }

    void behaviour_data()
    {
        QTest::addColumn<bool>("fleet");
        QTest::addColumn<QString>("behaviour");
        for (const char *behaviour :
             {"append then rewrite", "changed elsewhere", "archive failure", "busy archive", "write failing part-way",
              "history", "next vehicle over a stored card", "unchanged save"}) {
            QTest::addRow("register, %s", behaviour) << false << QString::fromLatin1(behaviour);
            QTest::addRow("fleet, %s", behaviour) << true << QString::fromLatin1(behaviour);
        }
    }
    void behaviour()
    {
        QFETCH(bool, fleet);
        QFETCH(QString, behaviour);
        if (fleet)
            Run<VehicleRecord>(behaviour);
        else
            Run<VisitRecord>(behaviour);
    }
};

QTEST_MAIN(TestCardEditors)
#include "tst_cardeditors.moc"
