// Takes a picture of every screen and dialog, as a user sees them, into a
// folder: run under a real X server of the wanted size, for example
//   xvfb-run -s "-screen 0 1920x1080x24" build/varcanto_shots /tmp/shots
#include "varcanto_gui.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    SetUpItalian(app);
    if (!WriteWindowPictures(folder)) {
        std::fprintf(stderr, "varcanto_shots: not every picture was written into %s\n", qPrintable(folder));
        return 1;
    }
    return 0;
}
