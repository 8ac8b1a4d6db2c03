// The vehicle information sheet: the PDF as a viewer reads it back (one A4
// page, its properties, the 24 rows, the footer), a failed write that keeps
// the old file, and the preview window with its buttons and printing.
#include "varcanto_gui.h"

#include "TestSupport.h"
#include "gui/fleet/TfrmFlotta.h"
#include "gui/report/TfrmAnteprima.h"
#include "core/files/FileWrites.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>

namespace {
// Returns the tool's standard output. If it cannot start or does not end within 30 seconds the
// result is empty, so checks on its text fail instead of hanging.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The "-" sends the text to standard output, so no text file is left beside the PDF.
QString pdfText(const QString &path)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// Gives every field its name and a running number, so each value is distinct and can be looked
// for, or shown absent, in the extracted text. Five fields then get realistic values that the
// combined rows and the non-ASCII check rely on.
VehicleRecord fullCard()
{
    VehicleRecord v;
    int i = 0;
    for (const auto &f : VehicleFields)
        v.*(f.member) = QStringLiteral("%1 valore %2").arg(QString::fromLatin1(f.name)).arg(++i);
    v.Marca = QStringLiteral("Fiat");
    v.Modello = QStringLiteral("Ducato");
    v.DataAcq = QStringLiteral("01/02/2020");
    v.PrezzoAcq = QStringLiteral("25.000,00");
    v.Ambientale = QStringLiteral("Euro 6 è più");
    return v;
}

// A fixed print time, so the footer line can be compared word for word in every test.
const QDateTime PrintedAt(QDate(2026, 12, 10), QTime(9, 5, 7));
} // namespace

class TestVehicleSheet : public QObject
{
    Q_OBJECT
private slots:
    void pdfHoldsTheSheetAndItsProperties()
    {
        TempProgramFolder dir;
        const QString path = dir.path("Automezzo.pdf");
        QVERIFY(WriteVehicleSheetPdf(path, fullCard(), PrintedAt));
        const QString info = run("pdfinfo", {path});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
        // 595 x 841 points is A4 portrait; the fractional parts are left open.
        QVERIFY(info.contains(QRegularExpression("Page size:\\s+595.* x 841.*A4")));
        QVERIFY(info.contains(QRegularExpression("Title:\\s+Scheda informativa\\n")));
        QVERIFY(info.contains(QRegularExpression("Subject:\\s+Scheda informativa\\n")));
        QVERIFY(info.contains(QRegularExpression("Author:\\s+Quendal Software\\n")));
        QVERIFY(info.contains(QRegularExpression("Creator:\\s+Quendal Software\\n")));
        QVERIFY(info.contains(QRegularExpression("Encrypted:\\s+no")));
        // Page content is not compressed: the text operators are in the file.
        QVERIFY(dir.bytes("Automezzo.pdf").contains("(SCHEDA AUTOMEZZO) Tj"));

        // A text extractor guesses blanks from the glyphs' places: compare
        // with runs of blanks made one.
        const QString text = pdfText(path).simplified();
        QVERIFY(text.contains("SCHEDA AUTOMEZZO"));
        const VehicleRecord card = fullCard();
        // Every row the sheet builds must show both its label and its value, checked against the
        // same card the PDF was written from.
        for (const SheetRow &row : VehicleSheetRows(card)) {
            QVERIFY2(text.contains(row.label), qPrintable(row.label));
            QVERIFY2(text.contains(row.value.simplified()), qPrintable(row.value));
        }
        QVERIFY(text.contains(QString::fromUtf8("Euro 6 è più")));
        QVERIFY(text.contains("Fiat Ducato"));
        QVERIFY(text.contains("01/02/2020 - Prezzo: 25.000,00"));
        // These fields have no row on the sheet. Each holds a distinct value from fullCard, so
        // finding none of them shows they were left out.
        for (const QString &absent : {card.Peso, card.Uso, card.Assi, card.Officina, card.Disponibile, card.File01})
            QVERIFY2(!text.contains(absent), qPrintable(absent));
        QVERIFY(text.contains("Stampa eseguita in data 10/12/2026 alle ore 09:05:07"));
        QVERIFY(!text.contains("Campo 1") && !text.contains("Termine scheda"));
    }

    void emptyCardKeepsTheSeparatorsAndLongValuesAreCut()
    {
        TempProgramFolder dir;
        // An empty record still gives all 24 rows. Row 1 is only the blank that joins its two
        // empty parts, and row 10 only its separators and label.
        const QList<SheetRow> rows = VehicleSheetRows(VehicleRecord());
        QCOMPARE(rows.size(), 24);
        QCOMPARE(rows[1].value, QStringLiteral(" "));
        QCOMPARE(rows[10].value, QStringLiteral("  -  Prezzo: "));
        VehicleRecord card;
        // A 204-character note: its start must be printed and its last four characters must not.
        card.Note = QString(200, QLatin1Char('x')) + QStringLiteral("FINE");
        QVERIFY(WriteVehicleSheetPdf(dir.path("a.pdf"), card, PrintedAt));
        const QString text = pdfText(dir.path("a.pdf"));
        QVERIFY(text.contains("xxxxxxxxxx"));
        QVERIFY(!text.contains("FINE"));
    }

    void failedWriteKeepsTheOldFile()
    {
        TempProgramFolder dir;
        QVERIFY(WriteVehicleSheetPdf(dir.path("Automezzo.pdf"), fullCard(), PrintedAt));
        const QByteArray before = dir.bytes("Automezzo.pdf");
        // Owner and others lose write permission on the folder, so nothing can be created or
        // renamed in it.
        QFile::setPermissions(dir.folder(),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                  | QFileDevice::ExeOther);
        {
            // The write inside this scope is the one expected to be refused. The folder's write
            // bit comes back only after the scope ends, before the file is read.
            AsOrdinaryUser user;
            QVERIFY(!WriteVehicleSheetPdf(dir.path("Automezzo.pdf"), VehicleRecord(), PrintedAt));
        }
        QFile::setPermissions(dir.folder(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                  | QFileDevice::ReadOther | QFileDevice::ExeOther);
        QCOMPARE(dir.bytes("Automezzo.pdf"), before);
        // A path whose folders do not exist also gives false.
        QVERIFY(!WriteVehicleSheetPdf(dir.path("no/such/folder/Automezzo.pdf"), VehicleRecord(), PrintedAt));

        // A read-only PDF in a folder open to everybody, and a disk that fails
        // part-way through the write or at the flush: refused, the old PDF whole.
        const QString path = dir.path("Automezzo.pdf");
        // Now anyone may write in the folder, so the refusal below can come only from the file's
        // own read-only bits.
        QFile::setPermissions(dir.folder(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                  | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadOther);
        {
            AsOrdinaryUser user;
            QVERIFY(!WriteVehicleSheetPdf(path, VehicleRecord(), PrintedAt));
        }
        // Owner write comes back so that the next two refusals come from the injected faults, not
        // from permissions.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        // Makes a coming write fail after part of the PDF has gone out; the next fault makes the
        // flush fail instead.
        WriteFaults::FailWrite(1, 100);
        QVERIFY(!WriteVehicleSheetPdf(path, VehicleRecord(), PrintedAt));
        WriteFaults::FailFlush(1);
        QVERIFY(!WriteVehicleSheetPdf(path, VehicleRecord(), PrintedAt));
        QCOMPARE(dir.bytes("Automezzo.pdf"), before);
        // No half-written or temporary file, hidden ones included, is left beside the sheet.
        QCOMPARE(QDir(dir.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Automezzo.pdf"});
        // With no fault pending, the same call succeeds and the bytes change. This shows the
        // earlier refusals came from the faults.
        QVERIFY(WriteVehicleSheetPdf(path, VehicleRecord(), PrintedAt));
        QVERIFY(dir.bytes("Automezzo.pdf") != before);

        // A viewer that has the PDF open while it is written again goes on
        // reading the old one whole: the new PDF takes its place only when done.
        const QByteArray shown = dir.bytes("Automezzo.pdf");
        QFile viewer(path);
        QVERIFY(viewer.open(QIODevice::ReadOnly));
        QVERIFY(WriteVehicleSheetPdf(path, fullCard(), PrintedAt));
        QCOMPARE(viewer.readAll(), shown);
        QVERIFY(dir.bytes("Automezzo.pdf") != shown);
    }

    void previewShowsThePageAndPrintsIt()
    {
        TempProgramFolder dir;
        ScriptedDialogs script;
        // The preview gets the layout's orientation and a paint callback. The printed file's text
        // below can only come from that callback.
        const ReportLayout layout = VehicleSheetLayout(fullCard(), PrintedAt);
        TfrmAnteprima preview(nullptr, layout.orientation(),
                              [&](QPainter &painter, QPrinter &) { layout.paint(painter); });
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // The preview opens at 100 % and shows the single portrait page.
        QCOMPARE(preview.zoomPercent(), 100.0);
        auto *pages = control<QPrintPreviewWidget>(&preview, "prvPagine");
        QCOMPARE(pages->pageCount(), 1);
        QCOMPARE(pages->orientation(), QPageLayout::Portrait);

        // Each button toggles: a second click restores the single-page view, and the same holds
        // for full screen below.
        control<QPushButton>(&preview, "cmdMiniature")->click();
        QCOMPARE(pages->viewMode(), QPrintPreviewWidget::AllPagesView);
        control<QPushButton>(&preview, "cmdMiniature")->click();
        QCOMPARE(pages->viewMode(), QPrintPreviewWidget::SinglePageView);
        control<QPushButton>(&preview, "cmdSchermoIntero")->click();
        QVERIFY(preview.windowState() & Qt::WindowFullScreen);
        control<QPushButton>(&preview, "cmdSchermoIntero")->click();
        QVERIFY(!(preview.windowState() & Qt::WindowFullScreen));
        auto *zoom = control<QToolButton>(&preview, "cmdZoom");
        zoom->menu()->actions().at(4)->trigger(); // 200 %
        QCOMPARE(preview.zoomPercent(), 200.0);

        const QString printed = dir.path("stampa.pdf");
        // The scripted print dialog points the printer at a PDF file and accepts by returning
        // true, so what the button prints can be read back as text.
        script.onPrint = [&](QPrinter *printer) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printed);
            return true;
        };
        control<QPushButton>(&preview, "cmdStampa")->click();
        const QString text = pdfText(printed);
        QVERIFY2(text.contains("SCHEDA AUTOMEZZO"), qPrintable(text));
        QVERIFY(text.contains("Stampa eseguita in data 10/12/2026 alle ore 09:05:07"));
        control<QPushButton>(&preview, "cmdChiudi")->click();
        QVERIFY(!preview.isVisible());
    }

    // The editor's three commands: the sheet of what is on screen, saved or
    // not, dated at the click; the PDF question and the shell open.
    void editorPreviewPrintAndPdf()
    {
        // Holds the clock at the fixed print time, so the sheets made on each click carry that
        // footer.
        FixedClock clock(PrintedAt);
        ProgramWindows program;
        QWidget *editor = program.showFleet();
        control<QLineEdit>(editor, "txtTarga")->setText("ZZ999ZZ");

        int pages = 0;
        // Every modal dialog is handled here. The preview is shown long enough to count its pages,
        // then each dialog is rejected so the editor's call returns.
        program.script.onModal = [&](QDialog *dialog) {
            if (auto *preview = qobject_cast<TfrmAnteprima *>(dialog)) {
                preview->show();
                QVERIFY(QTest::qWaitForWindowExposed(preview));
                pages = control<QPrintPreviewWidget>(preview, "prvPagine")->pageCount();
            }
            dialog->reject();
        };
        control<QPushButton>(editor, "cmdAnteprima")->click();
        QCOMPARE(pages, 1);

        const QString printed = program.dir.path("stampa.pdf");
        program.script.onPrint = [&](QPrinter *printer) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printed);
            return true;
        };
        control<QPushButton>(editor, "cmdStampa")->click();
        QVERIFY(pdfText(printed).contains("ZZ999ZZ"));
        // Printing goes straight to the scripted dialog and must raise no message box.
        QVERIFY(program.script.messages.isEmpty());

        const QString question = QString::fromUtf8(
            "L'esportazione della scheda in PDF è terminata con successo.\r\n\r\nSi vuole aprire il file?");
        // The first question is answered No, so the file is written but not opened.
        program.script.answers = {QMessageBox::No};
        control<QPushButton>(editor, "cmdPDF")->click();
        QCOMPARE(program.script.lastMessage(), question);
        QVERIFY(program.script.shellOpens.isEmpty());
        QVERIFY(pdfText(program.dir.path("Automezzo.pdf")).contains("ZZ999ZZ"));

        // A second sheet replaces the first without a question of its own.
        control<QLineEdit>(editor, "txtTarga")->setText("AA111AA");
        control<QPushButton>(editor, "cmdPDF")->click();
        QCOMPARE(program.script.messages.size(), 2);
        QCOMPARE(program.script.shellOpens, QStringList{program.dir.path("Automezzo.pdf")});
        const QString text = pdfText(program.dir.path("Automezzo.pdf"));
        QVERIFY(text.contains("AA111AA") && !text.contains("ZZ999ZZ"));

        // A folder that refuses the file: told, no question, the old file kept.
        const QByteArray before = program.dir.bytes("Automezzo.pdf");
        QFile::setPermissions(program.dir.folder(),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                  | QFileDevice::ExeOther);
        {
            AsOrdinaryUser user;
            control<QPushButton>(editor, "cmdPDF")->click();
        }
        QFile::setPermissions(program.dir.folder(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                  | QFileDevice::ReadOther | QFileDevice::ExeOther);
        QCOMPARE(program.script.messages.size(), 3);
        QCOMPARE(program.script.messages.last().kind, MessageKind::Error);
        QVERIFY(
            program.script.lastMessage().startsWith("Attenzione: non è stato possibile creare il file Automezzo.pdf."));
        QCOMPARE(program.script.shellOpens.size(), 1);
        QCOMPARE(program.dir.bytes("Automezzo.pdf"), before);
    }
};

QTEST_MAIN(TestVehicleSheet)
#include "tst_vehiclesheet.moc"
