// The baseline for start-up time and memory: a bare Qt Widgets window of the
// game's size with a menu and two labels, and nothing else.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.menuBar()->addMenu(QStringLiteral("Game"))->addAction(QStringLiteral("New"));
    window.menuBar()->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("Keys"));
    QWidget content;
    QLabel score(QStringLiteral("Score"), &content);
    QLabel lines(QStringLiteral("000000"), &content);
    lines.move(0, 40);
    window.setCentralWidget(&content);
    window.resize(230, 384);
    window.move(QGuiApplication::primaryScreen()->geometry().center() - window.rect().center());
    window.show();
    return QApplication::exec();
}
