/*
 * Shows one empty, titled window and runs the event loop.
 */
#include <QApplication>
#include <QMainWindow>

#include "LeafVersion.h"

int main(int argc, char** argv)
{
    // Qt needs this before any widget is built.
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(LeafVersion::leafVersionString());
    window.resize(800, 600);
    window.show();
    return app.exec();
}
