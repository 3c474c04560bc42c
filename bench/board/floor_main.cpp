// The floor program: the least a Qt program does to put the board's look on screen.
#include "floor_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FloorWindow window;
    window.show();
    return app.exec();
}
