// The floor of the idle measurements: a bare Qt Widgets window with a menu
// and two labels, doing nothing.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("File"));
    menu->addAction(QStringLiteral("Quit"), &app, &QApplication::quit);
    QWidget content;
    QVBoxLayout layout(&content);
    QLabel first(QStringLiteral("Score"));
    QLabel second(QStringLiteral("0"));
    layout.addWidget(&first);
    layout.addWidget(&second);
    window.setCentralWidget(&content);
    window.resize(230, 384);
    window.show();
    return QApplication::exec();
}
