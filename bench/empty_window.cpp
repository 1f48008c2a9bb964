// The yardstick for start-up time and memory: the least a Qt Widgets program
// with a main window of the program's size can do. It is shown the same way
// as the real main window (resized, moved, then maximized), so the platform
// does the same work for both.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("empty"));
    window.resize(784, 450);
    window.move(385, 183);
    window.showMaximized();
    return app.exec();
}
