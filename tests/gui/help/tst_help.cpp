// The help, information and credits windows: what the help memo shows, and
// what their links hand to the shell.
#include "gui/kit/Dialogs.h"
#include "core/files/Environment.h"
#include "gui/help/HelpTopics.h"
#include "gui/help/Maker.h"
#include "gui/Startup.h"
#include "TestSupport.h"
#include "gui/help/TfrmGuida.h"
#include "gui/help/TfrmInfo.h"
#include "gui/help/TfrmSplash.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

namespace {
const QColor DarkBlue(0, 0, 139);
const QColor Orange(255, 140, 0);

// Builds the window under test by kind. "help" and "information" pick their own classes, and any
// other string, such as "credits", falls through to the splash window, so a misspelt kind still
// yields a window and quietly tests the credits one.
std::unique_ptr<QDialog> makeDialog(const QString &kind)
{
    if (kind == QLatin1String("help"))
        return std::make_unique<TfrmGuida>();
    if (kind == QLatin1String("information"))
        return std::make_unique<TfrmInfo>();
    return std::make_unique<TfrmSplash>();
}

// Reads the text colour of the "lnkWeb" label, which each of the three windows has. The picture
// rows check this same label, because pressing the picture must recolour the text link too.
QColor linkColour(const QDialog &dialog)
{
    return dialog.findChild<QLabel *>("lnkWeb")->palette().color(QPalette::WindowText);
}
} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and destroyed in cleanup for every data row, so a folder switch or a manual
    // written by one row cannot leak into the next.
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<ScriptedDialogs> m_script;

private slots:
    void initTestCase() { SetUpItalian(*qApp); }

    void init()
    {
        m_folder = std::make_unique<TempProgramFolder>();
        m_script = std::make_unique<ScriptedDialogs>();
    }

    void cleanup()
    {
        // Torn down in the reverse of init's order: the script goes first, then the folder it may
        // point into.
        m_script.reset();
        m_folder.reset();
    }

    // Paragraphs come separated by "\r\n\r\n"; the memo shows exactly one
    // empty line between them and wraps each to its own width.
    void topicShowsParagraphsApartAndWrapped_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const HelpTopic intro = HelpStartMenu();
        QTest::newRow("start menu") << intro.title << intro.text;
        const HelpTopic exportTopic = HelpRegisterExport();
        QTest::newRow("register export") << exportTopic.title << exportTopic.text;
        // Two hundred words joined by single spaces and containing no "\r\n\r\n", so this row
        // expects exactly one block, and its wrapping can come only from the memo's width.
        QTest::newRow("one long paragraph") << "Prova." << QString("Parola ").repeated(200).trimmed();
    }

    void topicShowsParagraphsApartAndWrapped()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        QString shownTitle;
        QStringList blocks;
        bool wrapped = false;
        int horizontalRange = -1;
        // The memo is read inside the hook while the dialog is shown and exposed, because an
        // unshown widget has no real width, so line counts and the scroll range would mean
        // nothing. reject() then closes it so ShowHelp can return.
        m_script->onModal = [&](QDialog *dialog) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            shownTitle = dialog->findChild<QLabel *>("lblTitolo")->text();
            auto *memo = dialog->findChild<QPlainTextEdit *>("txtGuida");
            QVERIFY(memo->isReadOnly());
            QVERIFY(!memo->font().bold()); // paragraphs of plain text read easier than all bold
            // Each paragraph and each blank separator line should become one block. A block laid
            // out on more than one line proves that wrapping happened.
            for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
                blocks.append(b.text());
                if (b.layout() && b.layout()->lineCount() > 1)
                    wrapped = true;
            }
            // A maximum of 0 means there is nothing to scroll sideways: long lines wrap rather
            // than run off the right edge.
            horizontalRange = memo->horizontalScrollBar()->maximum();
            dialog->reject();
        };
        ShowHelp(nullptr, HelpTopic{title, text});

        // Builds the expected blocks. For example, "A\r\n\r\nB" splits into A and B and expects
        // ["A", "", "B"], while a text with no separator expects just itself.
        const QStringList paragraphs = text.split(QStringLiteral("\r\n\r\n"));
        QStringList expected;
        for (const QString &p : paragraphs) {
            if (!expected.isEmpty())
                expected.append(QString());
            expected.append(p);
        }
        QCOMPARE(shownTitle, title);
        QCOMPARE(blocks, expected);
        QVERIFY(wrapped);
        QCOMPARE(horizontalRange, 0);
    }

    // A click on the link or its picture opens the same thing; the help
    // manual's path is quoted so that a folder with blanks still works.
    void linksOpenExactly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("subfolder");
        QTest::addColumn<QString>("expected"); // %1: the program folder

        QTest::newRow("help link") << "help"
                                   << "lnkWeb"
                                   << ""
                                   << "%1Guida.pdf";
        QTest::newRow("help picture") << "help"
                                      << "imgPDF"
                                      << ""
                                      << "%1Guida.pdf";
        // The subfolder path contains spaces, so ProgramFolder() does too. The check at the end of
        // linksOpenExactly confirms that the expected path really holds a blank, so this row tests
        // what its name says.
        QTest::newRow("help, folder with blanks") << "help"
                                                  << "lnkWeb"
                                                  << "Programmi di portineria/Varcanto 1"
                                                  << "%1Guida.pdf";
        // The link and the picture of the information window must both hand the shell this same
        // mail URL, character for character.
        const QString mail = QStringLiteral("mailto:info@varcanto.it?subject=Software Varcanto&body=Salve, "
                                            "desidererei avere le seguenti informazioni sul software in oggetto:");
        QTest::newRow("information link") << "information"
                                          << "lnkWeb"
                                          << "" << mail;
        QTest::newRow("information picture") << "information"
                                             << "imgEmail"
                                             << "" << mail;
        QTest::newRow("credits link") << "credits"
                                      << "lnkWeb"
                                      << ""
                                      << "https://www.varcanto.it";
        QTest::newRow("credits picture") << "credits"
                                         << "imgWeb"
                                         << ""
                                         << "https://www.varcanto.it";
    }

    void linksOpenExactly()
    {
        QFETCH(QString, kind);
        QFETCH(QString, control);
        QFETCH(QString, subfolder);
        QFETCH(QString, expected);
        // The folder is created before SetProgramFolder switches to it. ProgramFolder() is read
        // only afterwards, so the expected path follows the switch.
        if (!subfolder.isEmpty()) {
            QDir().mkpath(m_folder->folder() + subfolder);
            SetProgramFolder(m_folder->folder() + subfolder);
        }
        if (expected.contains(QLatin1String("%1")))
            expected = expected.arg(ProgramFolder());
        // As missingManualIsTold shows, the help link hands nothing to the shell when the manual
        // is absent, so a file beginning with a PDF header is written first.
        if (kind == QLatin1String("help"))
            m_folder->write(QStringLiteral("Guida.pdf"), "%PDF-1.4\n");

        auto dialog = makeDialog(kind);
        QTest::mouseClick(dialog->findChild<QLabel *>(control), Qt::LeftButton);
        QCOMPARE(m_script->shellOpens, QStringList{expected});
        // After a complete click the link is back to dark blue.
        QCOMPARE(linkColour(*dialog), DarkBlue);
        if (!subfolder.isEmpty())
            QVERIFY(expected.contains(QLatin1Char(' ')));
    }

    // Without the manual in the program folder the link says so and hands
    // nothing to the shell.
    void missingManualIsTold()
    {
        // No manual is written in this test, and the folder is fresh from init, so the manual is
        // surely missing.
        auto dialog = makeDialog(QStringLiteral("help"));
        QTest::mouseClick(dialog->findChild<QLabel *>("imgPDF"), Qt::LeftButton);
        QVERIFY(m_script->shellOpens.isEmpty());
        QCOMPARE(m_script->messages.size(), 1);
        QCOMPARE(m_script->messages[0].kind, MessageKind::Warning);
        // The text must match the template filled with the program folder, and it must also name
        // the file, so the operator learns what to put where.
        QCOMPARE(m_script->messages[0].text, ManualMissingText.arg(ProgramFolder()));
        QVERIFY(m_script->messages[0].text.contains(QStringLiteral("Guida.pdf")));
        QCOMPARE(linkColour(*dialog), DarkBlue);
    }

    // Pressing turns the link orange; letting go turns it dark blue again,
    // and letting go away from it opens nothing.
    void pressAndReleaseOutsideOpenNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("control");
        QTest::newRow("help link") << "help"
                                   << "lnkWeb";
        QTest::newRow("help picture") << "help"
                                      << "imgPDF";
        QTest::newRow("information link") << "information"
                                          << "lnkWeb";
        QTest::newRow("information picture") << "information"
                                             << "imgEmail";
        QTest::newRow("credits link") << "credits"
                                      << "lnkWeb";
        QTest::newRow("credits picture") << "credits"
                                         << "imgWeb";
    }

    void pressAndReleaseOutsideOpenNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, control);
        auto dialog = makeDialog(kind);
        auto *target = dialog->findChild<QLabel *>(control);
        QCOMPARE(linkColour(*dialog), DarkBlue);
        QTest::mousePress(target, Qt::LeftButton);
        QCOMPARE(linkColour(*dialog), Orange);
        // The button is released 20 pixels right of the label's right edge and 20 above its top,
        // outside the label. A press followed by a release there is not a click, so nothing may
        // open.
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(target->width() + 20, -20));
        QCOMPARE(linkColour(*dialog), DarkBlue);
        QVERIFY(m_script->shellOpens.isEmpty());
    }

    void windowsAreFixedWithoutTitleBarButtons_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("help") << "help"
                              << " Guida all'utilizzo del software";
        QTest::newRow("information") << "information"
                                     << " Informazioni su Varcanto";
        QTest::newRow("credits") << "credits"
                                 << " Varcanto - © Varcanto";
    }

    void windowsAreFixedWithoutTitleBarButtons()
    {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        auto dialog = makeDialog(kind);
        // Each expected caption begins with a single space.
        QCOMPARE(dialog->windowTitle(), caption);
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        const Qt::WindowFlags flags = dialog->windowFlags();
        // With no close, minimise, maximise or system-menu hint, the "btnChiudi" button found next
        // is the window's own way to close.
        QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint)));
        QVERIFY(dialog->findChild<QWidget *>("btnChiudi"));
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
