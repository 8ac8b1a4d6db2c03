#pragma once
// Pictures of the program's windows as the user sees them, for the manual
// and for the screenshots: the real windows, shown, given a moment to paint,
// grabbed and hidden again.
#include "gui/kit/Navigator.h"

#include <QImage>
#include <QRect>
#include <functional>

class QString;
class QWidget;

// Lets the windows handle their events and paint for about `milliseconds`.
void Settle(int milliseconds);

struct WindowCamera {
    // Where a screen is laid out: without a window manager nothing
    // maximises, so a screen is given this area by hand.
    QRect screenArea;
    // How long a window is given to paint before its picture.
    int settleMs = 50;

    // A screen as the program shows it, after `prepare`; null when the
    // screen is not part of the program.
    QImage ScreenPicture(ScreenId id, const std::function<void(QWidget *)> &prepare = {}) const;

    // A dialog opened by its owner screen, as a fresh instance with what the
    // owner hands it (args after the owner), after `prepare`.
    template <class Dialog, class... Args>
    QImage DialogPicture(ScreenId owner, const std::function<void(Dialog &)> &prepare, Args... args) const
    {
        Dialog window(Navigator::Screen(owner), args...);
        if (prepare)
            prepare(window);
        return Picture(&window);
    }

    // Shows the window, lets it paint, grabs it and hides it again.
    QImage Picture(QWidget *window) const;
};

// The sample year 2021 in the program folder: cards entered over the twelve
// months, so the statistics show a chart, and the first card's exit saved as
// the register saves it, so its history has an entry to show.
void WriteSampleYear();

// On the statistics screen, the chart of the sample year 2021 opened with the
// chart kind's button (btnTorta, btnBarre).
void OpenSampleChart(QWidget *statistics, const char *kindButton);
