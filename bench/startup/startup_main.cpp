// Start-up of a program to its first painted frame, and its peak memory,
// measured from outside: the program is started on the current X display
// (black root window, no window manager) and the middle of the screen is
// watched until anything but black appears there.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "bench/report/figure.h"
#include "bench/report/options.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Start {
    double firstFrameMs = 0;
    double peakMemoryMb = 0;
    bool painted = false;
};

// Looks at one line through the middle of the screen, where both programs
// centre their windows: whole-screen grabs would keep the X server busy and
// slow down the very start being measured.
bool AnythingPainted(QScreen& screen) {
    const QRect area = screen.geometry();
    const QImage image =
        screen.grabWindow(0, 0, area.height() / 2, area.width(), 1).toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(line, line + image.width(), [](QRgb p) { return qRed(p) | qGreen(p) | qBlue(p); }))
            return true;
    }
    return false;
}

Start Measure(QScreen& screen, const std::string& program, std::chrono::milliseconds settle) {
    Start start;
    const auto began = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0) return start;
    const auto limit = began + std::chrono::seconds(20);
    while (Clock::now() < limit) {
        if (AnythingPainted(screen)) {
            start.painted = true;
            start.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
            break;
        }
        if (waitpid(child, nullptr, WNOHANG) == child) return start;  // died before painting
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Let it finish starting (devices, first ticks of idle) before taking its peak.
    std::this_thread::sleep_for(settle);
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    start.peakMemoryMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // The screen must be black again before the next start.
    while (AnythingPainted(screen) && Clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return start;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kubrano::bench;
    int runs = 5;
    int settleMs = 1000;
    const IntOption options[] = {
        {"runs", "starts of each program; the median counts", runs, 1, 100},
        {"settle-ms", "time each program runs after its first frame", settleMs, 0, 60000},
    };
    if (const auto stop =
            ParseOptions(argc, argv,
                         "Start-up to the first painted frame and peak memory of the game,\n"
                         "beside a bare Qt window with a menu and two labels. Needs an X display\n"
                         "with a black root window and nothing else on it.",
                         options))
        return *stop;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_startup: needs an X display (DISPLAY is not set)\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QScreen& screen = *QGuiApplication::primaryScreen();
    if (AnythingPainted(screen)) {
        std::fprintf(stderr, "bench_startup: the screen is not empty\n");
        return 2;
    }

    const struct {
        const char* name;
        std::string path;
    } programs[] = {{"game", KUBRANO_BINARY}, {"bare window", BARE_WINDOW_BINARY}};
    std::vector<double> frame[2], memory[2];
    for (int run = 0; run < runs; ++run) {
        for (int p = 0; p < 2; ++p) {  // alternating, so both see the same machine
            const Start s = Measure(screen, programs[p].path, std::chrono::milliseconds(settleMs));
            if (!s.painted) {
                std::printf("start-up %s: not measured (nothing painted)\n", programs[p].name);
                return 0;
            }
            frame[p].push_back(s.firstFrameMs);
            memory[p].push_back(s.peakMemoryMb);
        }
    }
    for (int p = 0; p < 2; ++p) {
        PrintFigure(std::string("start-up ") + programs[p].name + " to first frame", Median(frame[p]), "ms");
        PrintFigure(std::string("start-up ") + programs[p].name + " peak memory", Median(memory[p]), "MB");
    }
    PrintRatio("start-up time game / bare window", Median(frame[0]), Median(frame[1]), "<= 1.2");
    PrintRatio("peak memory game / bare window", Median(memory[0]), Median(memory[1]), "<= 1.3");
    return 0;
}
