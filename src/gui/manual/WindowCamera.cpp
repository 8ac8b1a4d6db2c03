/*
 * Takes pictures of the real windows and writes the sample data they are shown on. Settle pumps
 * the event loop for a while. Picture shows a window, settles, grabs it and hides it again, and
 * both ScreenPicture and the dialog template in the header end in it. WriteSampleYear and
 * OpenSampleChart work on the program folder set at the time, so a caller sets that folder first.
 */
#include "WindowCamera.h"

#include "core/history/CardHistory.h"
#include "core/register/VisitRecord.h"
#include "core/register/YearArchive.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QWidget>
#include <algorithm>

void Settle(int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds, Qt::PreciseTimer);
    do {
        // Each pass waits for events no longer than the time left, never a negative time, and then
        // delivers deleteLater requests. The sleep of 0 to 10 ms keeps the loop from spinning, so
        // Settle(50) makes about five passes.
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(std::max<qint64>(0, deadline.remainingTime())));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(std::clamp<qint64>(deadline.remainingTime(), 0, 10));
    } while (!deadline.hasExpired());
}

QImage WindowCamera::ScreenPicture(ScreenId id, const std::function<void(QWidget *)> &prepare) const
{
    QWidget *screen = Navigator::Screen(id);
    if (!screen)
        return {};
    screen->show();
    // Dialogs keep their own size. Any other screen settles once and is then given screenArea, and
    // Picture settles it again before the grab.
    if (screen->windowType() != Qt::Dialog) {
        Settle(settleMs);
        screen->setGeometry(screenArea);
    }
    if (prepare)
        prepare(screen);
    return Picture(screen);
}

QImage WindowCamera::Picture(QWidget *window) const
{
    window->show();
    Settle(settleMs);
    const QImage image = window->grab().toImage();
    window->hide();
    return image;
}

void WriteSampleYear()
{
    const QString path = YearArchive::PathFor(QStringLiteral("2021"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        // Cards per month, January first. The day cycles from 01 to 28, so each date exists in
        // every month: February's card i = 29 is dated 02/02/2021. There are 661 cards in all.
        const int perMonth[12] = {42, 51, 63, 58, 71, 66, 48, 22, 69, 74, 60, 37};
        for (int m = 0; m < 12; ++m) {
            for (int i = 0; i < perMonth[m]; ++i) {
                VisitRecord card;
                card.DataEnt = QStringLiteral("%1/%2/2021")
                                   .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                                   .arg(m + 1, 2, 10, QLatin1Char('0'));
                card.OraEnt = QStringLiteral("08:30");
                card.Veicolo = QStringLiteral("Fiat Ducato");
                card.Targa = QStringLiteral("AB123CD");
                file.write(card.toBytes());
            }
        }
    }
    // The block has closed the file before the archive reads card 1 back. If the file could not be
    // opened, nothing is written at all.
    VisitRecord first = YearArchive::At(path).Read(1);
    first.DataUsc = first.DataEnt;
    first.OraUsc = QStringLiteral("10:05");
    first.OperatoreUsc = QStringLiteral("Rossi");
    WriteCardWithHistory(path, VisitRecord::Size, 1, first.toBytes());
}

void OpenSampleChart(QWidget *statistics, const char *kindButton)
{
    statistics->findChild<QPushButton *>(QLatin1String(kindButton))->click();
    statistics->findChild<QLineEdit *>(QStringLiteral("txtAnno"))->setText(QStringLiteral("2021"));
    statistics->findChild<QPushButton *>(QStringLiteral("btnApri"))->click();
}
