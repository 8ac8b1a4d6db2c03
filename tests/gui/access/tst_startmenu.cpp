// The start menu: where each picture leads, and how the program ends from it.
#include "gui/kit/Dialogs.h"
#include "gui/help/Maker.h"
#include "gui/kit/Navigator.h"
#include "gui/Startup.h"
#include "TestSupport.h"
#include "gui/access/TfrmAvvio.h"
#include "gui/help/TfrmGuida.h"
#include "gui/help/TfrmInfo.h"
#include "gui/register/TfrmMenuRegistro.h"
#include "gui/register/TfrmRegistro.h"
#include "gui/help/TfrmSplash.h"
#include "gui/kit/WindowKit.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <QAccessible>
#include <memory>

class TestStartMenu : public QObject
{
    Q_OBJECT

private:
    // Created fresh in init and destroyed in cleanup, so each test starts with new windows. Its
    // script takes the place of modal dialogs through onModal and records in shellOpens what would
    // have been opened.
    std::unique_ptr<ProgramWindows> program;
    // Set only when no fleet editor was registered and the test had to register a plain QWidget.
    // Cleanup deletes it, and deleting null does nothing.
    QWidget *m_fakeFleet = nullptr;

    // Looked up through Navigator on every call, so it follows whatever widget is registered for
    // StartMenu at that moment.
    QWidget *menu() const { return Navigator::Screen(ScreenId::StartMenu); }
    // Finds the label by object name, so each name used by a test or data row must match an object
    // name in the start menu.
    QLabel *picture(const char *name) const { return menu()->findChild<QLabel *>(QString::fromLatin1(name)); }
    // Hands over from no window, so only the start menu is shown. HandOver(from, to) is used
    // elsewhere to leave one screen for another.
    void showMenu() { HandOver(nullptr, menu()); }

private slots:
    // Runs once for the whole test case. Every expected caption and accessible name below is
    // Italian.
    void initTestCase() { SetUpItalian(*qApp); }

    void init() { program = std::make_unique<ProgramWindows>(); }

    void cleanup()
    {
        // Deleted before program is reset, while Navigator may still hold it for ScreenId::Fleet.
        delete m_fakeFleet;
        m_fakeFleet = nullptr;
        program.reset();
    }

    // Screen readers and UI automation find each control by the name a user
    // would read: pictures by their action, edits by their label, buttons and
    // windows by their captions.
    void everythingAUserActsOnHasAnAccessibleName_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        // The column holds ints, so each ScreenId is stored as an int and turned back into a
        // ScreenId in the test body.
        const int start = int(ScreenId::StartMenu);
        QTest::newRow("register picture") << start << "imgRegistro"
                                          << "Ingressi e Uscite Veicoli";
        QTest::newRow("register button picture") << start << "btnRegistro"
                                                 << "Ingressi e Uscite Veicoli";
        QTest::newRow("fleet picture") << start << "imgAutoparco"
                                       << "Parco Automezzi";
        QTest::newRow("help") << start << "imgGuida"
                              << "Guida";
        QTest::newRow("information") << start << "imgInfo"
                                     << "Informazioni";
        QTest::newRow("credits") << start << "imgCopyright"
                                 << "Riconoscimenti";
        QTest::newRow("web site") << start << "imgSito"
                                  << "Sito web";
        QTest::newRow("exit") << start << "imgEsci"
                              << "Esci";
        QTest::newRow("login field") << int(ScreenId::Login) << "txtPassword"
                                     << "Immetti la password e premi OK.";
        QTest::newRow("year field") << int(ScreenId::YearMenu) << "txtAnnoFatture"
                                    << "Anno:";
        QTest::newRow("plate") << int(ScreenId::Register) << "txtTarga"
                               << "Targa:";
        QTest::newRow("save") << int(ScreenId::Register) << "btnSalva"
                              << "Salva";
        QTest::newRow("arrow") << int(ScreenId::Register) << "cmdUltimo"
                               << "Visualizza l'ultima scheda in archivio.";
        QTest::newRow("fleet plate") << int(ScreenId::Fleet) << "txtTarga"
                                     << "Targa:";
        QTest::newRow("fleet type, a combo") << int(ScreenId::Fleet) << "txtVeicolo"
                                             << "Tipo veicolo:";
        QTest::newRow("fleet code check") << int(ScreenId::Fleet) << "btnCodFisc"
                                          << "Controlla il codice fiscale";
        // An empty control name means the window itself is checked. The expected caption starts
        // with a space.
        QTest::newRow("fleet window") << int(ScreenId::Fleet) << ""
                                      << " Varcanto - Parco Automezzi";
        QTest::newRow("fleet chassis") << int(ScreenId::Fleet) << "txtTelaio"
                                       << "Telaio:";
        QTest::newRow("statistics year") << int(ScreenId::Statistics) << "txtAnno"
                                         << "Indicare l'anno solare e premere Apri.";
        QTest::newRow("window") << int(ScreenId::YearMenu) << ""
                                << " Varcanto - Ingressi e Uscite Veicoli";
    }
    void everythingAUserActsOnHasAnAccessibleName()
    {
        QFETCH(int, screen);
        QFETCH(QString, control);
        QFETCH(QString, name);
        QWidget *window = Navigator::Screen(ScreenId(screen));
        // An empty name selects the window. Otherwise the first child widget with that object name
        // is taken, so "txtTarga" is looked up separately in each screen.
        QObject *target = control.isEmpty() ? window : window->findChild<QWidget *>(control);
        QVERIFY(target);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(target);
        QVERIFY(accessible);
        // Compares the name Qt accessibility reports, which is what screen readers see, not the
        // object name.
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

    void registerPicturesOpenTheYearMenu_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("large picture") << "imgRegistro";
        QTest::newRow("button picture") << "btnRegistro";
    }

    void registerPicturesOpenTheYearMenu()
    {
        QFETCH(QString, name);
        showMenu();
        // picture() takes a const char*, so the QString from the data row is converted to Latin-1
        // first.
        QTest::mouseClick(picture(name.toLatin1().constData()), Qt::LeftButton);
        // One click hands over from the menu to the year menu: the year menu is shown, the menu is
        // hidden, and the program keeps running.
        QVERIFY(Navigator::Screen(ScreenId::YearMenu)->isVisible());
        QVERIFY(!menu()->isVisible());
        QVERIFY(!ApplicationEnded());
    }

    // Without a fleet editor the fleet pictures would lead nowhere: they are
    // hidden; once there is one, they lead to it.
    void fleetPicturesFollowTheFleetEditor()
    {
        // Keeps whatever is registered for Fleet, possibly null, so it can be registered again
        // after the empty-registration check.
        QWidget *realFleet = Navigator::Screen(ScreenId::Fleet);
        Navigator::Add(ScreenId::Fleet, nullptr);
        showMenu();
        QVERIFY(!picture("imgAutoparco")->isVisible());
        QVERIFY(!picture("btnAutoparco")->isVisible());
        QVERIFY(picture("imgRegistro")->isVisible());

        // The menu is hidden before the editor is registered, so the next showMenu is a new
        // showing after the change.
        menu()->hide();
        // With no fleet editor in the program, an empty QWidget is registered instead. m_fakeFleet
        // owns it so cleanup can delete it.
        if (!realFleet)
            realFleet = m_fakeFleet = new QWidget();
        Navigator::Add(ScreenId::Fleet, realFleet);
        // Both fleet pictures are checked in turn. Hiding the editor at the end of each round lets
        // the next round start from the menu alone.
        for (const char *name : {"imgAutoparco", "btnAutoparco"}) {
            showMenu();
            QVERIFY(picture(name)->isVisible());
            QTest::mouseClick(picture(name), Qt::LeftButton);
            QVERIFY2(realFleet->isVisible(), name);
            QVERIFY(!menu()->isVisible());
            realFleet->hide();
        }
    }

    void exitAndTitleBarCloseEndTheProgram_data()
    {
        QTest::addColumn<bool>("titleBar");
        QTest::newRow("exit picture") << false;
        QTest::newRow("title-bar close") << true;
    }

    // Also while the register editor sits hidden with a card in it.
    void exitAndTitleBarCloseEndTheProgram()
    {
        QFETCH(bool, titleBar);
        showMenu();
        // Going into the year menu and back means exit happens after another screen has been
        // created and hidden.
        QTest::mouseClick(picture("imgRegistro"), Qt::LeftButton);
        HandOver(Navigator::Screen(ScreenId::YearMenu), menu());
        QVERIFY(menu()->isVisible());

        if (titleBar)
            menu()->close();
        else
            QTest::mouseClick(picture("imgEsci"), Qt::LeftButton);
        QVERIFY(ApplicationEnded());
        // Every top-level widget must be hidden, not just the menu. A failure names the window
        // still shown by its object name.
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    void helpPictureShowsTheIntroduction()
    {
        QString title, text;
        QWidget *owner = nullptr;
        // Takes the place of running the dialog. It records owner, title and text, then rejects
        // the dialog so the click handler can return.
        program->script.onModal = [&](QDialog *dialog) {
            QVERIFY(qobject_cast<TfrmGuida *>(dialog));
            owner = dialog->parentWidget();
            title = dialog->findChild<QLabel *>("lblTitolo")->text();
            text = ControlText(dialog->findChild<QWidget *>("txtGuida"));
            dialog->reject();
        };
        showMenu();
        QTest::mouseClick(picture("imgGuida"), Qt::LeftButton);
        // The guide is parented to the start menu, and the menu stays visible once the guide is
        // closed.
        QCOMPARE(owner, menu());
        QCOMPARE(title, QStringLiteral("Uno sguardo a Varcanto."));
        // The guide text includes the first-access password constant.
        QVERIFY(text.contains(QLatin1String(FirstAccessPassword)));
        QVERIFY(menu()->isVisible());
    }

    // Each opening is a fresh window owned by the start menu, gone once closed:
    // a link left pressed in one opening is dark blue again in the next.
    void infoAndCreditsOpenFreshEachTime_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("information") << "imgInfo"
                                     << " Informazioni su Varcanto";
        QTest::newRow("credits") << "imgCopyright"
                                 << " Varcanto - © Varcanto";
    }

    void infoAndCreditsOpenFreshEachTime()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        // A QPointer turns null once its dialog is deleted, so the check at 228 shows that each
        // opening's window is gone after closing.
        QList<QPointer<QDialog>> opened;
        QList<QColor> linkColours;
        program->script.onModal = [&](QDialog *dialog) {
            opened.append(dialog);
            QCOMPARE(dialog->parentWidget(), menu());
            QCOMPARE(dialog->windowTitle(), caption);
            auto *link = dialog->findChild<QLabel *>("lnkWeb");
            linkColours.append(link->palette().color(QPalette::WindowText));
            // Only a press, with no release, is sent on the link. The next opening must still
            // start with the link in its unpressed colour.
            QTest::mousePress(link, Qt::LeftButton);
            dialog->reject();
        };
        showMenu();
        QTest::mouseClick(picture(name.toLatin1().constData()), Qt::LeftButton);
        QTest::mouseClick(picture(name.toLatin1().constData()), Qt::LeftButton);
        QCOMPARE(opened.size(), 2);
        QVERIFY(opened[0].isNull() && opened[1].isNull());
        // Both openings must report dark blue (0, 0, 139), so the pressed state of the first
        // window does not carry over to the second.
        QCOMPARE(linkColours, QList<QColor>({QColor(0, 0, 139), QColor(0, 0, 139)}));
        // A press without a release must not open the site.
        QVERIFY(program->script.shellOpens.isEmpty());
    }

    void webPictureOpensTheMakersSite()
    {
        showMenu();
        QTest::mouseClick(picture("imgSito"), Qt::LeftButton);
        // The site address is recorded in shellOpens exactly once, and the menu stays visible.
        QCOMPARE(program->script.shellOpens, QStringList{QString::fromLatin1(MakerWebSite)});
        QVERIFY(menu()->isVisible());
    }
};

QTEST_MAIN(TestStartMenu)
#include "tst_startmenu.moc"
