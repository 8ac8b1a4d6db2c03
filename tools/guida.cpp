// Builds the user manual Guida.pdf from the help topics and pictures of the
// real windows, rendered offscreen on sample archives:
//   varcanto_guida <output.pdf>
#include "varcanto_gui.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: varcanto_guida <output.pdf>\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    SetUpItalian(app);
    if (!WriteManual(output)) {
        std::fprintf(stderr, "varcanto_guida: %s not written\n", qPrintable(output));
        return 1;
    }
    return 0;
}
