// How much of a core the whole game takes while it runs, drawing included,
// at the first interval of a game (60 ms) and at the shortest (12 ms).
// Runs on whatever display is set; offscreen when there is none.

#include <chrono>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "bench/process_cpu.h"
#include "bench/report/figure.h"
#include "bench/report/options.h"
#include "window/main_window.h"

namespace {

// Plays with no input for `seconds`, starting over whenever the game ends.
double CpuPercent(kubrano::TFAnwendung& window, int interval, int seconds) {
    const auto newGame = [&] {
        window.MMNewClick();
        window.Timer().SetInterval(interval);
    };
    newGame();
    QTimer keepGoing;
    QObject::connect(&keepGoing, &QTimer::timeout, [&] {
        if (!window.Timer().Enabled()) newGame();
    });
    keepGoing.start(200);

    const auto cpuBefore = kubrano::ProcessCpuTime();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, [] { QApplication::exit(0); });
    QApplication::exec();
    keepGoing.stop();
    window.Timer().SetEnabled(false);
    const auto cpu = kubrano::ProcessCpuTime() - cpuBefore;
    return 100.0 * static_cast<double>(cpu.count()) / static_cast<double>(wall.nsecsElapsed());
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 5;
    int settleMs = 1500;
    const kubrano::bench::IntOption options[] = {
        {"seconds", "length of the run at each interval", seconds, 1, 3600},
        {"settle-ms", "time the shown window runs before measuring (its devices start)", settleMs, 0, 60000}};
    if (const auto stop = kubrano::bench::ParseOptions(
            argc, argv, "CPU share of the whole game playing at 60 and at 12 ms, drawing included.", options))
        return *stop;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("kubrano.exe");
    kubrano::TFAnwendung window;
    window.show();
    window.activateWindow();
    // Sound and joystick start after the first frame; playing is measured, not starting.
    QTimer::singleShot(settleMs, [] { QApplication::exit(0); });
    QApplication::exec();

    for (const int interval : {60, 12}) {
        const double percent = CpuPercent(window, interval, seconds);
        kubrano::bench::PrintFigure("game cpu at " + std::to_string(interval) + " ms on " +
                                        QGuiApplication::platformName().toStdString(),
                                    percent, "%", interval == 60 ? "<= 1.5" : "<= 5");
    }
    return 0;
}
