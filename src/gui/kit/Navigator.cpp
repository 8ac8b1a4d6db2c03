/*
 * Keeps a registry of screens by id, held as guarded pointers so a destroyed screen reads back as
 * null, plus one installable history opener and a flag set when the program ends. GoTo looks the
 * target up and passes both windows to HandOver, which shows the new window before hiding the old
 * one.
 */
#include "gui/kit/Navigator.h"

#include "gui/kit/Dialogs.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {
bool g_ended = false;

// Built on first use; Add under an id already present replaces the earlier screen.
QHash<ScreenId, QPointer<QWidget>> &screens()
{
    static QHash<ScreenId, QPointer<QWidget>> all;
    return all;
}

Navigator::HistoryOpener &historyOpener()
{
    static Navigator::HistoryOpener opener;
    return opener;
}
} // namespace

void Navigator::Add(ScreenId id, QWidget *screen)
{
    screens().insert(id, screen);
}

void Navigator::Clear()
{
    screens().clear();
}

void Navigator::SetHistoryOpener(HistoryOpener opener)
{
    historyOpener() = std::move(opener);
}

void Navigator::OpenHistory(QWidget *parent, const QString &archivePath, int cardNumber)
{
    // Asserts in debug builds; in release a missing opener makes the call do nothing.
    Q_ASSERT_X(historyOpener(), "Navigator::OpenHistory", "no history window installed");
    if (historyOpener())
        historyOpener()(parent, archivePath, cardNumber);
}

QWidget *Navigator::Screen(ScreenId id)
{
    // An unknown id gives a null QPointer, and a deleted screen's QPointer reads as null too.
    return screens().value(id);
}

bool Navigator::GoTo(QWidget *from, ScreenId to)
{
    QWidget *next = Screen(to);
    if (!next)
        return false;
    HandOver(from, next);
    return true;
}

void HandOver(QWidget *current, QWidget *next)
{
    if (next) {
        if (next->windowType() == Qt::Dialog)
            next->show();
        else
            next->showMaximized();
        next->raise();
        next->activateWindow();
    }
    // Hiding comes after showing, so a window stays visible throughout; a handover to the same
    // window only raises it.
    if (current && current != next)
        current->hide();
}

void EndApplication()
{
    // Set before the windows hide, so code reacting to the hide already sees ApplicationEnded as
    // true.
    g_ended = true;
    for (QWidget *window : QApplication::topLevelWidgets())
        window->hide();
    // Under a test script the test keeps its own event loop running.
    if (!ScriptedDialogs::current())
        QCoreApplication::exit(0);
}

bool ApplicationEnded()
{
    return g_ended;
}

void ResetApplicationEnded()
{
    g_ended = false;
}
