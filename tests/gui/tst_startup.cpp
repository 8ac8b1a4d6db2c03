/*
 * Tests the program's start: Italian texts on the standard buttons, the calendar and the number
 * format; only the login window visible once the windows exist; HandOver maximising screens but
 * not the login window; and an interrupted backup restore undone at the next start. Each test that
 * builds windows uses its own temporary program folder and destroys the windows at its end.
 */
#include "core/backup/Backup.h"
#include "gui/kit/Navigator.h"
#include "gui/Startup.h"
#include "gui/access/TfrmAvvio.h"
#include "gui/access/TfrmPassword.h"

#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SetUpItalian(*qApp); }

    void standardButtonsAndCalendarSpeakItalian()
    {
        QMessageBox box(QMessageBox::Question, "t", "x", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Mnemonic '&' markers are removed, so the comparison sees only the visible text.
        auto text = [&](QMessageBox::StandardButton b) { return box.button(b)->text().remove(QLatin1Char('&')); };
        QCOMPARE(text(QMessageBox::Yes), QStringLiteral("Sì"));
        QCOMPARE(text(QMessageBox::No), QStringLiteral("No"));
        QCOMPARE(text(QMessageBox::Cancel), QStringLiteral("Annulla"));
        QCalendarWidget calendar;
        QCOMPARE(calendar.locale().monthName(3), QStringLiteral("marzo"));
        // A comma as decimal point shows the default locale is Italian too, not only the
        // translations.
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    }

    void onlyTheLoginIsVisibleAtStart()
    {
        TempProgramFolder dir;
        CreateWindows();
        Navigator::Screen(ScreenId::Login)->show();
        QWidgetList visible;
        // Every top-level widget is checked, not only Navigator's screens, so any stray visible
        // window fails the test.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                visible << w;
        }
        QCOMPARE(visible, QWidgetList{Navigator::Screen(ScreenId::Login)});
        DestroyWindows();
    }

    void handOverMaximisesScreensButNotFixedWindows()
    {
        TempProgramFolder dir;
        CreateWindows();
        QWidget *login = Navigator::Screen(ScreenId::Login);
        QWidget *menu = Navigator::Screen(ScreenId::StartMenu);
        HandOver(nullptr, login);
        HandOver(login, menu);
        QVERIFY(menu->isVisible() && !login->isVisible());
        QVERIFY(menu->windowState() & Qt::WindowMaximized);
        HandOver(menu, login);
        // The login window comes back unmaximised after a maximised screen hands over to it.
        QVERIFY(!(login->windowState() & Qt::WindowMaximized));
        DestroyWindows();
    }

    // A restore cut short on some workstation is undone at the next start,
    // which tells its user, once, over the login window.
    void aRestoreCutShortIsUndoneAndToldOnceAtTheStart()
    {
        TempProgramFolder dir;
        // The archive is backed up with one content, then overwritten with before, and the restore
        // of that backup is interrupted. Only if the start undoes the interrupted restore does the
        // file end up equal to before.
        const QByteArray before(1366 * 3, 'b');
        dir.write("2026.vis", QByteArray(1366, 'a'));
        QTemporaryDir stick;
        const QString copy = CreateBackup(dir.folder(), stick.path());
        dir.write("2026.vis", before);
        // CutShort confirms the restore stopped partway instead of finishing.
        QCOMPARE(RunCutShortAt(4, [&] { RestoreBackup(copy, dir.folder()); }), CutShort);

        for (const int start : {1, 2}) {
            // A fresh script for each start keeps the two starts' message lists apart: the warning
            // is shown on the first start only.
            ScriptedDialogs script;
            ShowVarcanto(*qApp);
            if (start == 1) {
                QCOMPARE(script.messages.size(), 1);
                QCOMPARE(script.messages[0].kind, MessageKind::Warning);
                QVERIFY(script.lastMessage().startsWith("Attenzione: un ripristino di una copia di sicurezza è stato "
                                                        "interrotto"));
            } else {
                QVERIFY(script.messages.isEmpty());
            }
            QVERIFY(Navigator::Screen(ScreenId::Login)->isVisible());
            DestroyWindows();
        }
        QCOMPARE(dir.bytes("2026.vis"), before);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
