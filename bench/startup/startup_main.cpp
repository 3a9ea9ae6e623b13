// Start-up of a program to its first painted frame, and its peak memory,
// measured from outside: the program is started on the current X display
// (black root window, no window manager) and the middle of the screen is
// watched until anything but black appears there; in a minimal setting and
// in one like a player's desktop (desktop_setting.h). Then the same on private
// headless Wayland compositors (sway, Weston, GNOME's mutter with and without
// its X server, KDE's KWin), where the first buffer the program attaches, read
// from its protocol trace, counts as its first frame, or, for a program that
// goes to the compositor's X server, the first line painted in its window; and
// in Plasma on X11, KWin managing a private Xvfb, by the first line painted in
// the program's window.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>

#include "bench/report/figure.h"
#include "bench/report/options.h"
#include "bench/startup/desktop_setting.h"
#include "bench/startup/private_compositor.h"
#include "bench/startup/start_watch.h"
#include "bench/startup/x_window_frames.h"

namespace {
using kubrano::bench::Median;

using kubrano::bench::FrameWatch;
using kubrano::bench::MeasureStart;
using kubrano::bench::Median;
using kubrano::bench::Start;

// Looks at one line through the middle of the screen, where both programs
// centre their windows: whole-screen grabs would keep the X server busy and
// slow down the very start being measured.
bool AnythingPainted(QScreen& screen) {
    const QRect area = screen.geometry();
    const QImage image = screen.grabWindow(0, 0, area.height() / 2, area.width(), 1)
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(line, line + image.width(), [](QRgb p) { return qRed(p) | qGreen(p) | qBlue(p); }))
            return true;
    }
    return false;
}

// The X11 watch: the middle line of the screen, black again after the end.
FrameWatch ScreenWatch(QScreen& screen) {
    FrameWatch watch;
    watch.seen = [&screen](const std::string&) { return AnythingPainted(screen); };
    watch.afterEnd = [&screen] {
        // The screen must be black again before the next start.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (AnythingPainted(screen) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    return watch;
}

// The Wayland watch: the first buffer attached to a surface, in the
// client's protocol trace (WAYLAND_DEBUG=client), or where the compositor
// runs an X server too, a window painted there.
FrameWatch TraceWatch(const std::shared_ptr<const kubrano::bench::XWindowFrames>& x) {
    FrameWatch watch;
    watch.readsStandardError = true;
    watch.seen = [trace = std::make_shared<std::string>(), x](const std::string& more) {
        *trace += more;
        return trace->find(".attach(wl_buffer@") != std::string::npos || (x && x->AnyPainted());
    };
    if (x) {
        watch.afterEnd = [x] {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (x->AnyWindow() && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        };
    }
    return watch;
}

struct Medians {
    double frameMs = 0;
    double memoryMb = 0;
};

// Both programs on a private compositor, alternating; the game's medians, or
// nothing when the compositor did not start or nothing was shown.
std::optional<Medians> MeasureOnCompositor(kubrano::bench::CompositorKind kind, const char* name,
                                           const std::string (&paths)[2], int runs,
                                           std::chrono::milliseconds settle) {
    using namespace kubrano::bench;
    const char* const programs[] = {"game", "bare window"};
    try {
        const PrivateCompositor compositor(kind);
        std::vector<std::string> environment = compositor.ClientEnvironment();
        environment.push_back("WAYLAND_DEBUG=client");
        std::shared_ptr<const XWindowFrames> x;
        if (!compositor.XDisplay().empty())
            x = std::make_shared<const XWindowFrames>(compositor.XDisplay(), compositor.XAuthority());
        std::vector<double> frame[2], memory[2];
        for (int run = 0; run < runs; ++run) {
            for (int p = 0; p < 2; ++p) {
                const Start s = MeasureStart(paths[p], environment, TraceWatch(x), settle);
                if (!s.painted) {
                    std::printf("start-up on %s: %s not measured (nothing shown)\n", name, programs[p]);
                    return std::nullopt;
                }
                frame[p].push_back(s.firstFrameMs);
                memory[p].push_back(s.peakMemoryMb);
            }
        }
        for (int p = 0; p < 2; ++p) {
            PrintFigure(std::string("start-up on ") + name + ": " + programs[p] + " to first frame shown",
                        Median(frame[p]), "ms");
            PrintFigure(std::string("start-up on ") + name + ": " + programs[p] + " peak memory",
                        Median(memory[p]), "MB");
        }
        return Medians{Median(frame[0]), Median(memory[0])};
    } catch (const std::exception& error) {
        std::printf("start-up on %s: not measured (%s)\n", name, error.what());
        return std::nullopt;
    }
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

    const char* const names[] = {"game", "bare window"};
    const std::string paths[] = {KUBRANO_BINARY, BARE_WINDOW_BINARY};
    const std::chrono::milliseconds settle(settleMs);
    // Both programs in one setting, alternating, so both see the same machine;
    // the game's medians, or nothing when a program showed nothing.
    const auto measureX11 = [&](const std::string& setting, std::vector<std::string> environment,
                                const char* timeTarget, const char* memoryTarget) -> std::optional<Medians> {
        environment.push_back("QT_QPA_PLATFORM=xcb");
        // Each once before measuring: a first start pays for what later ones
        // find ready, as a desktop's own programs have made it long before
        // the player's: libraries and font caches read from disk, and on a
        // fresh X server the first GTK program probes its GL visuals (Mesa
        // and LLVM loaded) and leaves them on the root window for the others.
        for (const std::string& path : paths) MeasureStart(path, environment, ScreenWatch(screen), {});
        std::vector<double> frame[2], memory[2];
        for (int run = 0; run < runs; ++run) {
            for (int p = 0; p < 2; ++p) {
                const Start s = MeasureStart(paths[p], environment, ScreenWatch(screen), settle);
                if (!s.painted) {
                    std::printf("start-up%s %s: not measured (nothing painted)\n", setting.c_str(), names[p]);
                    return std::nullopt;
                }
                frame[p].push_back(s.firstFrameMs);
                memory[p].push_back(s.peakMemoryMb);
            }
        }
        for (int p = 0; p < 2; ++p) {
            PrintFigure("start-up" + setting + " " + names[p] + " to first frame", Median(frame[p]), "ms");
            PrintFigure("start-up" + setting + " " + names[p] + " peak memory", Median(memory[p]), "MB");
        }
        PrintRatio("start-up time game / bare window" + setting, Median(frame[0]), Median(frame[1]),
                   timeTarget);
        PrintRatio("peak memory game / bare window" + setting, Median(memory[0]), Median(memory[1]),
                   memoryTarget);
        return Medians{Median(frame[0]), Median(memory[0])};
    };

    // The settings choose the fonts.
    unsetenv("FONTCONFIG_FILE");
    const QTemporaryDir minimalFolder;
    const std::vector<std::string> minimal = MinimalEnvironment(minimalFolder);
    std::printf("minimal setting: %d font faces (fc-list), no session bus, no desktop named\n",
                FontFaces(minimal));
    const auto x11 = measureX11("", minimal, "<= 1.2", "<= 1.3");
    if (!x11) return 0;
    try {
        const DesktopSetting desktop;
        std::printf("desktop-like setting: %s\n", desktop.Description().c_str());
        measureX11(", desktop-like", desktop.Environment(), "<= 0.6", "<= 1.0");
    } catch (const std::exception& error) {
        std::printf("start-up, desktop-like: not measured (%s)\n", error.what());
    }

    // The same on Wayland, beside the game on X11 in this run. sway draws the
    // frames, so the game must cost no more there; Weston leaves them to Qt,
    // whose frames cost what they cost.
    const double x11Frame = x11->frameMs, x11Memory = x11->memoryMb;
    if (const auto sway = MeasureOnCompositor(CompositorKind::Sway, "sway", paths, runs, settle)) {
        PrintRatio("start-up on sway / on X11, game", sway->frameMs, x11Frame, "<= 1.1");
        PrintRatio("peak memory on sway / on X11, game", sway->memoryMb, x11Memory, "<= 1.1");
    }
    if (const auto weston = MeasureOnCompositor(CompositorKind::Weston, "Weston", paths, runs, settle)) {
        PrintRatio("start-up on Weston / on X11, game (frames drawn by Qt)", weston->frameMs, x11Frame);
        PrintRatio("peak memory on Weston / on X11, game (frames drawn by Qt)", weston->memoryMb, x11Memory);
    }
    // GNOME as players have it: the game goes to its X server, where GNOME
    // draws the frames, and must cost no more than on X11. Without that X
    // server it stays on Wayland, where Qt draws the frames.
    if (const auto gnome =
            MeasureOnCompositor(CompositorKind::Gnome, "GNOME with Xwayland", paths, runs, settle)) {
        PrintRatio("start-up on GNOME with Xwayland / on X11, game", gnome->frameMs, x11Frame);
        PrintRatio("peak memory on GNOME with Xwayland / on X11, game", gnome->memoryMb, x11Memory, "<= 1.1");
    }
    if (const auto gnome =
            MeasureOnCompositor(CompositorKind::GnomeWithoutX11, "GNOME without X11", paths, runs, settle)) {
        PrintRatio("start-up on GNOME without X11 / on X11, game (frames drawn by Qt)", gnome->frameMs,
                   x11Frame);
        PrintRatio("peak memory on GNOME without X11 / on X11, game (frames drawn by Qt)", gnome->memoryMb,
                   x11Memory);
    }
    // Plasma: on Wayland KWin draws the frames, so the game must cost no more
    // there than on X11; on X11 KWin is the window manager, whose own work
    // before the first frame is no cost of the game's.
    if (const auto plasma =
            MeasureOnCompositor(CompositorKind::PlasmaWayland, "Plasma Wayland", paths, runs, settle)) {
        PrintRatio("start-up on Plasma Wayland / on X11, game", plasma->frameMs, x11Frame, "<= 1.1");
        PrintRatio("peak memory on Plasma Wayland / on X11, game", plasma->memoryMb, x11Memory, "<= 1.1");
    }
    if (const auto plasma =
            MeasureOnCompositor(CompositorKind::PlasmaX11, "Plasma X11", paths, runs, settle)) {
        PrintRatio("start-up on Plasma X11 / on X11, game", plasma->frameMs, x11Frame);
        PrintRatio("peak memory on Plasma X11 / on X11, game", plasma->memoryMb, x11Memory, "<= 1.1");
    }
    return 0;
}
