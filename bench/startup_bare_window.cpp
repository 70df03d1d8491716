// The floor of the start-up benchmark: a bare Qt window of the program's
// size, shown as the program shows its main window, marking its first frame
// the same way (StartupMark). Only QtWidgets and the mark are linked.

#include "StartupMark.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(320, 480);
    StartupMark::armFromEnvironment(&window);
    window.showFullScreen();
    return app.exec();
}
