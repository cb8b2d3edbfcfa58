// The start-up benchmark's references: a bare Qt widgets program, an
// application object and one shown window, linked with Qt Widgets alone. It
// ends once the window is up, as the program is ended once its logon panel
// is. With --text the window holds a line of text and a text field, as any
// window with text does: what the fonts cost before the first text shows.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication app(argc, argv);
    QWidget window;
    if (text) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("A line of text"), &window));
        layout->addWidget(new QLineEdit(&window));
    }
    window.resize(640, 480);
    window.show();
    QMetaObject::invokeMethod(&app, [] { std::_Exit(0); }, Qt::QueuedConnection);
    return app.exec();
}
