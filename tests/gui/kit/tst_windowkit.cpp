/*
 * Exercises the window-kit helpers by attaching them to a small fixture window and driving it with
 * simulated keys, mouse moves, accessibility queries and input-method events, then comparing
 * focus, text and visibility. The Fixture builds one QVBoxLayout window per test and wires every
 * behaviour in its constructor, so each test begins from a fresh, shown window. Further tests
 * print a list report to PDF and measure it with pdftotext, check through /proc that a large
 * CardListModel returns its memory, and steer the scripted and real Dialogs.
 */
#include "gui/kit/CardList.h"
#include "gui/kit/Dialogs.h"
#include "gui/kit/ClickableLabel.h"
#include "gui/report/Report.h"
#include "gui/kit/WindowKit.h"
#include "core/files/IoError.h"

#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QInputMethodEvent>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A small window with the kinds of controls the real windows attach
// behaviour to.
struct Fixture {
    // Declared first because default member initializers run in declaration order: each control
    // below calls add(), which needs window already constructed.
    QWidget window;
    // Each add call appends one control to the vertical layout, so the controls sit in declaration
    // order from top to bottom.
    QLineEdit *txtA = add<QLineEdit>("txtA");
    QLineEdit *txtB = add<QLineEdit>("txtB");
    QLineEdit *txtAnno = add<QLineEdit>("txtAnno");
    QPushButton *btnApri = add<QPushButton>("btnApri");
    QLineEdit *txtTarga = add<QLineEdit>("txtTarga");
    QLineEdit *txtData = add<QLineEdit>("txtData");
    QPushButton *btnHint = add<QPushButton>("btnHint");
    QLabel *lblPlain = add<QLabel>("lblPlain");
    QFrame *shpBand = add<QFrame>("shpBand");
    QLabel *panInfo = add<QLabel>("panInfo");
    // Counts calls of the picker callback given to AttachDatePickerField;
    // dateFieldEmptiesOrOpensThePicker reads it.
    int pickerOpened = 0;

    // Creates the layout on the first call only, then parents the widget to window and names it,
    // because the Attach helpers look controls up by object name.
    template <class W> W *add(const char *name)
    {
        if (!window.layout())
            new QVBoxLayout(&window);
        auto *w = new W(&window);
        w->setObjectName(QString::fromLatin1(name));
        // The minimum height of 24 keeps every control tall enough for the mouseMove targets and
        // the highlight geometry check.
        w->setMinimumHeight(24);
        window.layout()->addWidget(w);
        return w;
    }

    Fixture()
    {
        lblPlain->setText("etichetta");
        panInfo->setText("Pronto");
        // Each pair maps a field to the one Enter moves to, so Return on txtA focuses txtB and
        // Enter on txtB goes back to txtA.
        AttachEnterOrder(&window, {{"txtA", "txtB"}, {"txtB", "txtA"}});
        // highlightFollowsTheFocus expects this to add frames named effA and effB, each shown only
        // while txtA or txtB, respectively, has the focus.
        AttachHighlights(&window, {"A", "B"});
        // btnApri is where Return in txtAnno sends the focus, as digitsOnlyField checks.
        AttachDigitsOnly(txtAnno, btnApri);
        AttachPlateUpperCase(txtTarga);
        AttachDatePickerField(txtData, [this] { ++pickerOpened; });
        // The map pairs control names with the hint shown on hover; shpBand is listed apart and,
        // as statusHints checks, empties the line instead of leaving it alone.
        AttachStatusHints(&window, panInfo, {{"btnHint", "Suggerimento."}, {"txtData", "Data."}}, {"shpBand"});
        window.resize(300, 400);
        // The window is shown and activated so the key and focus tests can wait for
        // qWaitForWindowActive before sending input.
        window.show();
        window.activateWindow();
    }
};

// Returns the application-wide focus widget, so a check also fails when the focus has left the
// fixture window.
QWidget *focused()
{
    return QApplication::focusWidget();
}
} // namespace

class TestWindowKit : public QObject
{
    Q_OBJECT
    // Prints lines as a list report on A4 landscape (margins of 10 mm) and
    // reads back the height of the word BREVE; words gets every word's box.
    static double printedHeightOfBreve(const QStringList &lines, QString *words)
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageOrientation(QPageLayout::Landscape);
            printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
            QPainter painter(&printer);
            PaintListReport(painter, printer, QStringLiteral("Titolo"), lines, QStringLiteral("01/01/2026"));
        }
        QProcess reader;
        // With -bbox and "-" as the output, pdftotext writes each word with its box coordinates to
        // standard output.
        reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        // If the reader does not finish within 20 seconds, the result is 0 and no word boxes are
        // written.
        if (!reader.waitForFinished(20000))
            return 0;
        const QString boxes = QString::fromUtf8(reader.readAllStandardOutput());
        if (words)
            *words = boxes;
        // <word xMin=".." yMin=".." xMax=".." yMax="..">BREVE</word>
        static const QRegularExpression box(
            QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">BREVE<"));
        const QRegularExpressionMatch brief = box.match(boxes);
        // The height is yMax minus yMin of the first BREVE found; for yMin 100.5 and yMax 108.5 it
        // is 8. Without a match it is 0.
        return brief.hasMatch() ? brief.captured(2).toDouble() - brief.captured(1).toDouble() : 0;
    }

private slots:
    // The text stays "ab" after both keys, so neither Return nor Enter inserts anything while
    // moving the focus.
    void enterMovesAlongTheOrderAndTypesNothing()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.txtA->setFocus();
        QTest::keyClicks(f.txtA, "ab");
        QTest::keyClick(f.txtA, Qt::Key_Return);
        QCOMPARE(focused(), f.txtB);
        QTest::keyClick(f.txtB, Qt::Key_Enter);
        QCOMPARE(focused(), f.txtA);
        QCOMPARE(f.txtA->text(), QStringLiteral("ab"));
    }

    void highlightFollowsTheFocus()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        auto *effA = f.window.findChild<QFrame *>("effA");
        auto *effB = f.window.findChild<QFrame *>("effB");
        QVERIFY(effA && effB);
        f.btnApri->setFocus();
        // With the focus on a control outside the highlight list, both frames must be hidden.
        QVERIFY(!effA->isVisible() && !effB->isVisible());
        f.txtA->setFocus();
        QVERIFY(effA->isVisible() && !effB->isVisible());
        QVERIFY(effA->geometry().contains(f.txtA->geometry()));
        f.txtB->setFocus();
        QVERIFY(!effA->isVisible() && effB->isVisible());
    }

    void digitsOnlyField()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.txtAnno->setFocus();
        QTest::keyClicks(f.txtAnno, "2a0 b2-1");
        // Letters, the blank and the minus are dropped as they are typed, so "2a0 b2-1" becomes
        // "2021".
        QCOMPARE(f.txtAnno->text(), QStringLiteral("2021"));
        QTest::keyClick(f.txtAnno, Qt::Key_Left);
        QTest::keyClick(f.txtAnno, Qt::Key_Backspace);
        // Left puts the cursor between "2" and "1", so Backspace removes the second "2": "2021"
        // becomes "201", with the cursor at 2.
        QCOMPARE(f.txtAnno->text(), QStringLiteral("201"));
        QTest::keyClick(f.txtAnno, Qt::Key_Delete);
        // Delete removes the character after the cursor, the "1", leaving "20".
        QCOMPARE(f.txtAnno->text(), QStringLiteral("20"));
        QTest::keyClick(f.txtAnno, Qt::Key_V, Qt::ControlModifier);
        // Whatever the clipboard holds, the pasted text must not change the "20" already in the
        // field.
        QCOMPARE(f.txtAnno->text(), QStringLiteral("20"));
        QTest::keyClick(f.txtAnno, Qt::Key_Return);
        QCOMPARE(focused(), f.btnApri);
    }

    // Paste (keys or context menu), drop and the input method all insert
    // through the field's validator: non-digits never get in.
    void digitsOnlyFieldRefusesOtherTextByAnyRoute_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::newRow("path") << "../x"
                              << "20";
        QTest::newRow("letter inside") << "20a6"
                                       << "20";
        QTest::newRow("full-width digits") << QString::fromUtf8("２０２６") << "20";
        QTest::newRow("digits") << "26"
                                << "2026";
    }
    void digitsOnlyFieldRefusesOtherTextByAnyRoute()
    {
        QFETCH(QString, text);
        QFETCH(QString, after);
        Fixture f;
        // Route 0 pastes from the clipboard, route 1 calls insert(), route 2 commits through an
        // input-method event; each starts from "20" with the cursor at the end.
        for (int route = 0; route < 3; ++route) {
            f.txtAnno->setText("20");
            f.txtAnno->end(false);
            if (route == 0) {
                QApplication::clipboard()->setText(text);
                f.txtAnno->paste();
            } else if (route == 1) {
                f.txtAnno->insert(text);
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(text);
                QApplication::sendEvent(f.txtAnno, &commit);
            }
            // Only pure ASCII digits are appended: "26" gives "2026", while "../x", "20a6" and
            // full-width digits leave "20".
            QCOMPARE(f.txtAnno->text(), after);
        }
    }

    void enterOrSpaceOnAFocusedButtonPressesIt()
    {
        // Installed before the Fixture is built; Return, Enter and Space each count one click, for
        // 3, and a disabled button adds none.
        InstallButtonKeys();
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        int pressed = 0;
        QObject::connect(f.btnApri, &QPushButton::clicked, [&] { ++pressed; });
        f.btnApri->setFocus();
        QTest::keyClick(f.btnApri, Qt::Key_Return);
        QTest::keyClick(f.btnApri, Qt::Key_Enter);
        QTest::keyClick(f.btnApri, Qt::Key_Space);
        QCOMPARE(pressed, 3);
        f.btnApri->setEnabled(false);
        QTest::keyClick(f.btnApri, Qt::Key_Return);
        QCOMPARE(pressed, 3);
    }

    void editsArePicturesAndWindowsHaveAccessibleNames()
    {
        Fixture f;
        f.window.setWindowTitle(" Finestra");
        f.lblPlain->setText("Anno:");
        auto *picture = new ClickableLabel(&f.window);
        picture->setObjectName("imgApri");
        auto *hinted = new ClickableLabel(&f.window);
        hinted->setObjectName("imgHint");
        InstallClickableAccessibility();
        // lblPlain is paired with txtAnno, so the edit takes the label's text "Anno:" as its name;
        // imgApri gets an explicit name.
        AttachAccessibleNames(&f.window, {{"lblPlain", "txtAnno"}}, {{"imgApri", "Apri l'archivio"}});
        AttachStatusHints(&f.window, f.panInfo, {{"imgHint", "Suggerimento."}}, {});
        auto name = [](QObject *o) { return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name); };
        QCOMPARE(name(f.txtAnno), QStringLiteral("Anno:"));
        QCOMPARE(name(f.btnApri), f.btnApri->text());
        QCOMPARE(name(picture), QStringLiteral("Apri l'archivio"));
        // A ClickableLabel with no explicit name takes its status hint as its accessible name.
        QCOMPARE(name(hinted), QStringLiteral("Suggerimento."));
        // The window's name is its title as set, leading blank included.
        QCOMPARE(name(&f.window), QStringLiteral(" Finestra"));
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(picture);
        QCOMPARE(button->role(), QAccessible::Button);
        int clicks = 0;
        QObject::connect(picture, &ClickableLabel::clicked, [&] { ++clicks; });
        // The accessible press action on a ClickableLabel must emit clicked exactly once.
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicks, 1);
    }

    void plateIsUpperCasedAndTrimmedWhileTyping()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.txtTarga->setFocus();
        QTest::keyClicks(f.txtTarga, "ab12 cd");
        // Typed letters are upper-cased and a typed blank is dropped, so "ab12 cd" becomes
        // "AB12CD".
        QCOMPARE(f.txtTarga->text(), QStringLiteral("AB12CD"));
        // A blank typed at the end vanishes at once; one typed inside stays.
        QTest::keyClick(f.txtTarga, Qt::Key_Space);
        QCOMPARE(f.txtTarga->text(), QStringLiteral("AB12CD"));
        f.txtTarga->setCursorPosition(2);
        QTest::keyClick(f.txtTarga, Qt::Key_Space);
        // A blank inside the text is kept, and the cursor ends after it, at 3.
        QCOMPARE(f.txtTarga->text(), QStringLiteral("AB 12CD"));
        QCOMPARE(f.txtTarga->cursorPosition(), 3);
        QTest::sendKeyEvent(QTest::Click, f.txtTarga, Qt::Key_unknown, QStringLiteral("è"), Qt::NoModifier);
        // A key carrying only text, with no key code, is inserted at the cursor; the "è" is
        // expected unchanged.
        QCOMPARE(f.txtTarga->text(), QStringLiteral("AB è12CD"));
        // Text put there by the program is left as it is.
        f.txtTarga->setText(" x ");
        QCOMPARE(f.txtTarga->text(), QStringLiteral(" x "));
    }

    void dateFieldEmptiesOrOpensThePicker()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        // The field is read-only, so the keys below act only through the attached behaviour.
        QVERIFY(f.txtData->isReadOnly());
        f.txtData->setText("01/02/2021");
        f.txtData->setFocus();
        QTest::keyClick(f.txtData, Qt::Key_Backspace);
        // Backspace empties the date without opening the picker; a letter or Return opens it,
        // raising the count to 1 and then 2.
        QCOMPARE(f.txtData->text(), QString());
        QCOMPARE(f.pickerOpened, 0);
        QTest::keyClick(f.txtData, Qt::Key_A);
        QCOMPARE(f.pickerOpened, 1);
        QCOMPARE(f.txtData->text(), QString());
        QTest::keyClick(f.txtData, Qt::Key_Return);
        QCOMPARE(f.pickerOpened, 2);
    }

    void statusHints()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QCOMPARE(f.panInfo->text(), QStringLiteral("Pronto"));
        // A control with neither hint nor background role leaves the line alone.
        QTest::mouseMove(f.lblPlain);
        QCOMPARE(f.panInfo->text(), QStringLiteral("Pronto"));
        QTest::mouseMove(f.btnHint);
        QCOMPARE(f.panInfo->text(), QStringLiteral("Suggerimento."));
        QTest::mouseMove(f.txtA);
        // txtA has no hint, so moving over it keeps the previous hint.
        QCOMPARE(f.panInfo->text(), QStringLiteral("Suggerimento."));
        QTest::mouseMove(f.txtData);
        QCOMPARE(f.panInfo->text(), QStringLiteral("Data."));
        QTest::mouseMove(f.shpBand);
        QCOMPARE(f.panInfo->text(), QString());
        QTest::mouseMove(f.btnHint);
        QTest::mouseMove(&f.window, QPoint(1, 1));
        // Moving from btnHint to the window's own corner empties the line.
        QCOMPARE(f.panInfo->text(), QString());
    }

    // A list of millions of lines gives its memory back to the system when
    // it closes (the allocator would otherwise keep it for the process).
    // A printed list line too wide for the page makes the list smaller, but
    // never below 7 points: a 250-character line is cut at the edge.
    void printedListLinesStayReadable_data()
    {
        QTest::addColumn<int>("width");       // characters of the long line
        QTest::addColumn<double>("smallest"); // points of the font
        QTest::addColumn<double>("largest");
        QTest::addColumn<bool>("whole");
        // Rows give the long line's length and the font range in points: 150 characters fit at 8,
        // 170 force a smaller font, and 250 stop at 7 with the end cut off.
        QTest::newRow("fits at 8 points") << 150 << 7.9 << 8.1 << true;
        QTest::newRow("smaller to fit") << 170 << 7.1 << 7.9 << true;
        QTest::newRow("cut at 7 points") << 250 << 6.9 << 7.1 << false;
    }
    void printedListLinesStayReadable()
    {
        QFETCH(int, width);
        QFETCH(double, smallest);
        QFETCH(double, largest);
        QFETCH(bool, whole);
        QString longLine = QStringLiteral("INIZIO");
        while (longLine.size() < width - 5)
            longLine += QStringLiteral(" abcd");
        // The loop grows the line past width minus 5, the cut trims it to exactly that and " FINE"
        // adds 5: for 150, 145 plus 5 gives 150 characters.
        longLine = longLine.left(width - 5) + QStringLiteral(" FINE");
        // The size of the short line's font against the same line printed
        // alone, at the list's usual 8 points.
        QString boxes;
        const double alone = printedHeightOfBreve({QStringLiteral("BREVE")}, nullptr);
        const double points = 8 * printedHeightOfBreve({QStringLiteral("BREVE"), longLine}, &boxes) / alone;
        QVERIFY2(points >= smallest && points <= largest, qPrintable(QString::number(points)));
        QVERIFY(boxes.contains(QStringLiteral(">INIZIO<")));
        // FINE is printed only when the whole line fits, so it must appear exactly in the rows
        // marked whole.
        QCOMPARE(boxes.contains(QStringLiteral(">FINE<")), whole);
    }

    void closedLongListGivesItsMemoryBack()
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.exists())
            QSKIP("the resident memory is read from /proc on Linux only");
#ifdef __SANITIZE_ADDRESS__
        QSKIP("AddressSanitizer holds freed memory back on purpose");
#endif
        const auto residentMb = [&] {
            statm.open(QIODevice::ReadOnly);
            // The second field of statm is the resident page count; 4096-byte pages turn 51200
            // pages into 200 MB.
            const qint64 pages = statm.readAll().split(' ').value(1).toLongLong();
            statm.close();
            return pages * 4096 / (1024 * 1024);
        };
        const qint64 before = residentMb();
        auto *model = new CardListModel;
        {
            QList<ListLine> lines;
            for (int i = 0; i < 2000000; ++i)
                lines.append({QStringLiteral("05/03/2021 07:45  FIAT DUCATO  AB%1CD  ROSSI MARIO").arg(i), i + 1});
            // The list is moved into the model inside this scope, so after it only the model holds
            // the two million lines.
            model->SetLines(std::move(lines));
        }
        const qint64 filled = residentMb();
        // Filling must grow the resident size by more than 100 MB, so the release check below
        // measures something.
        QVERIFY2(filled - before > 100, qPrintable(QString::number(filled - before)));
        delete model;
        const qint64 after = residentMb();
        // After deletion less than a fifth of the growth may remain: with 500 MB added, at most 99
        // MB may stay.
        QVERIFY2(
            after - before < (filled - before) / 5,
            qPrintable(QStringLiteral("%1 MB before, %2 MB filled, %3 MB after").arg(before).arg(filled).arg(after)));
    }

    void scriptedDialogsRecordAndAnswer()
    {
        ScriptedDialogs script;
        // Only one answer is scripted: the first Ask gets No and returns false, and the test
        // expects the second, with nothing left to answer, to return true.
        script.answers = {QMessageBox::No};
        QVERIFY(!Dialogs::Ask(nullptr, "Procedere?"));
        QVERIFY(Dialogs::Ask(nullptr, "Ancora?"));
        Dialogs::ArchiveError(nullptr);
        QCOMPARE(script.messages.size(), 3);
        QCOMPARE(script.messages.last().kind, MessageKind::Error);
        // All three calls are recorded, the archive error last with kind Error and
        // ArchiveErrorText as its text.
        QCOMPARE(script.lastMessage(), ArchiveErrorText);
        QVERIFY(ArchiveErrorText.contains(QStringLiteral("archivio.\n\r\n\rAccertarsi")));
    }

    // A data file that is no file (a named pipe in an archive's place) is
    // named in the message, not told as an archive that cannot be opened.
    void anArchiveThatIsNoFileIsNamed()
    {
        ScriptedDialogs script;
        const NotAFile cause(QStringLiteral("/cartella/2026.vis"), false);
        // Only the file name "2026.vis" appears in the message, not its folder.
        Dialogs::ArchiveError(nullptr, &cause);
        QCOMPARE(script.lastMessage(),
                 QStringLiteral("Attenzione: 2026.vis non è un file ordinario (è una coda, un "
                                "dispositivo o una cartella) e non è stato letto."));
    }

    // The real save dialog: choosing the other file type turns the proposed
    // name's extension into that type's, and a name typed without an
    // extension gets the chosen type's.
    void saveDialogFollowsTheChosenFileType_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("proposed name") << QString() << "Ingressi.xlsx";
        QTest::newRow("name without extension") << "Registro"
                                                << "Registro.xlsx";
    }
    void saveDialogFollowsTheChosenFileType()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QTemporaryDir dir;
        const QStringList filters = {"Foglio di calcolo Excel 97 (*.xls)", "Cartella di lavoro Excel (*.xlsx)"};
        QString shownName;
        QTimer poll;
        // SaveFile blocks in its modal dialog, so this timer, firing every 20 ms, finds the dialog
        // once it is active, stops itself, and drives it from inside the dialog's event loop.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll.stop();
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Salva"));
            QCOMPARE(dialog->selectedNameFilter(), filters.first());
            // Down in the file-type box selects the second filter, which must turn the proposed
            // ".xls" name into ".xlsx".
            QTest::keyClick(dialog->findChild<QComboBox *>("fileTypeCombo"), Qt::Key_Down);
            auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
            shownName = name->text();
            if (!typed.isEmpty())
                name->setText(typed);
            // Return in the name field accepts the dialog; a typed name without an extension must
            // receive ".xlsx".
            QTest::keyClick(name, Qt::Key_Return); // Salva
        });
        poll.start(20);
        const std::optional<SaveFileChoice> chosen =
            Dialogs::SaveFile(nullptr, "Salva", dir.filePath("Ingressi.xls"), filters);
        QVERIFY(chosen);
        QCOMPARE(shownName, QStringLiteral("Ingressi.xlsx"));
        QCOMPARE(chosen->path, dir.filePath(saved));
        // The chosen filter is returned with the path, here the second one selected above.
        QCOMPARE(chosen->filter, filters.last());
    }
};

// Creates the QApplication the widgets need and runs the private slots in order.
QTEST_MAIN(TestWindowKit)
#include "tst_windowkit.moc"
