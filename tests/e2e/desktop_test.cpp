// The real program on a private X server of its own, with a real window
// manager where placement matters: window sizes and places as the window
// manager frames them, the splash window's kind, the letter keys on a
// keyboard layout without Latin letters, and the texts drawn the same with
// the program's own fonts and theme settings as without them.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>

#include "tests/e2e/process_stop.h"
#include "tests/e2e/shown_pictures.h"
#include "tests/e2e/x_driver.h"
#include "tests/e2e/x_server.h"

namespace {

using namespace std::chrono_literals;

constexpr QSize Screen{1024, 768};
// The main window's outer size as the layout was made for it.
constexpr QSize Designed{230, 384};
using kubrano::e2e::ColumnsOf;
using kubrano::e2e::FallingTile;
constexpr QRgb FixedTile = qRgb(235, 55, 93);

// X11 scan codes of the letter keys on a PC keyboard (evdev code + 8).
constexpr int ScanR = 27;
constexpr int ScanT = 28;
constexpr int ScanK = 45;

// Polls until `done` holds, at most `limit`.
bool WaitFor(std::chrono::milliseconds limit, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// What the desktop is made of: a window manager or none, and the density
// the desktop tells X programs (Xft.dpi; 96 is scale 1) on a screen of `screen`.
struct DesktopKind {
    bool windowManager = true;
    int dpi = 96;
    QSize screen = Screen;
    QString windowManagerConfig = {};  // openbox's rc.xml, if not the user's

    double Scale() const { return dpi / 96.0; }
};

// An X server with its own display number, optionally a window manager, and
// the game; all ended with the session.
class Desktop {
public:
    explicit Desktop(bool windowManager) : Desktop(DesktopKind{.windowManager = windowManager}) {}
    explicit Desktop(const DesktopKind& kind)
        : server_({.depth = 24,
                   .screen = kind.screen,
                   .windowManager = kind.windowManager,
                   .windowManagerConfig = kind.windowManagerConfig}),
          kind_(kind),
          env_(server_.Environment()) {
        env_.insert("QT_QPA_PLATFORM", "xcb");
        env_.insert("SDL_AUDIODRIVER", "dummy");
        env_.remove("QT_SCALE_FACTOR");
        // As a desktop's settings daemon tells it, before any program starts.
        if (kind.dpi != 96 && Started()) Run(XRDB, {"-merge"}, QStringLiteral("Xft.dpi: %1\n").arg(kind.dpi));
    }
    ~Desktop() { kubrano::e2e::Stop(game_); }

    void Set(const QString& name, const QString& value) { env_.insert(name, value); }

    bool Started() const { return server_.Running(); }
    QString Display() const { return server_.Display(); }

    QString Run(const char* program, const QStringList& args, const QString& input = {}) const {
        QProcess p;
        p.setProcessEnvironment(env_);
        p.start(QString::fromUtf8(program), args);
        if (!input.isEmpty()) p.write(input.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // Starts the game and gives its main window, brought to the front.
    QString StartGame() {
        game_.setProcessEnvironment(env_);
        game_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        game_.start(QStringLiteral(KUBRANO_BINARY), {});
        QString window;
        WaitFor(20s, [&] { return !(window = GameWindows().value(0)).isEmpty(); });
        // Without a window manager nothing is in front but it anyway.
        if (!window.isEmpty() && kind_.windowManager) Run(XDOTOOL, {"windowactivate", "--sync", window});
        return window;
    }

    // Ctrl+S, and the splash window it shows beside `main`; empty if none came.
    QString ShowSplash(const QString& main) const {
        Run(XDOTOOL, {"key", "ctrl+s"});
        QString splash;
        WaitFor(5s, [&] {
            for (const QString& w : GameWindows())
                if (w != main) splash = w;
            return !splash.isEmpty();
        });
        return splash;
    }

    QStringList GameWindows() const {
        return Run(XDOTOOL, {"search", "--onlyvisible", "--name", "^Kubrano$"})
            .split('\n', Qt::SkipEmptyParts);
    }

    // The window's client area on the screen.
    QRect Client(const QString& window) const {
        const QString info = Run(XWININFO, {"-id", window});
        const auto number = [&](const char* label) {
            const QRegularExpression re(QString::fromUtf8(label) + QStringLiteral(":\\s+(-?\\d+)"));
            return re.match(info).captured(1).toInt();
        };
        return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                number("Height")};
    }

    // The window's frame, title bar included, where a window manager has
    // framed it; the window itself otherwise.
    QRect Outer(const QString& window) const {
        const QRect client = Client(window);
        const QStringList extents = Property(window, "_NET_FRAME_EXTENTS").split(", ");
        if (extents.size() != 4) return client;
        return client.adjusted(-extents[0].toInt(), -extents[2].toInt(), extents[1].toInt(),
                               extents[3].toInt());
    }

    // The value of a window property as xprop shows it, without its name.
    QString Property(const QString& window, const char* name) const {
        const QString line = Run(XPROP, {"-id", window, name});
        const int equals = line.indexOf(" = ");
        return equals < 0 ? QString() : line.mid(equals + 3);
    }

    QImage Shot() const {
        QProcess p;
        p.setProcessEnvironment(env_);
        p.start(QStringLiteral(IMPORT), {"-window", "root", "png:-"});
        p.waitForFinished(10000);
        return QImage::fromData(p.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
    }

private:
    kubrano::e2e::XServer server_;
    const DesktopKind kind_;
    QProcess game_;
    QProcessEnvironment env_;
};

QPoint CentredCorner(QSize outer, QSize screen = Screen) {
    return {(screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2};
}

std::string Describe(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + " x " +
           std::to_string(r.height());
}

struct PlacementCase {
    const char* name;
    DesktopKind kind;
};

class DesktopPlacement : public ::testing::TestWithParam<PlacementCase> {};

// The window's size by the rule, centred, the whole board inside it drawn
// exactly: at scale 1 on openbox (whose title bar leaves the board whole in
// 230 x 384) and without a window manager, and scaled by the Xft.dpi a
// desktop tells X programs.
TEST_P(DesktopPlacement, MainWindowShowsTheWholeBoardAtItsSizeCentred) {
    const DesktopKind& kind = GetParam().kind;
    Desktop desktop(kind);
    ASSERT_TRUE(desktop.Started());
    const QString main = desktop.StartGame();
    ASSERT_FALSE(main.isEmpty()) << "the main window never appeared";
    // Placed before it was mapped: no jump once the frame is there.
    const QRect firstSeen = desktop.Outer(main);
    QRect outer;
    // Qt places windows in its own pixels: a device pixel off on a scaled screen.
    const int slack = kind.dpi == 96 ? 0 : 1;
    const bool centred = WaitFor(5s, [&] {
        outer = desktop.Outer(main);
        const QPoint off = outer.topLeft() - CentredCorner(outer.size(), kind.screen);
        return std::abs(off.x()) <= slack && std::abs(off.y()) <= slack;
    });
    EXPECT_TRUE(centred) << "outer " << Describe(outer);
    EXPECT_EQ(firstSeen, outer) << "first seen at " << Describe(firstSeen);
    if (kind.dpi == 96) {
        EXPECT_EQ(outer.size(), Designed) << "the board fits in the designed size";
    }

    ASSERT_TRUE(kubrano::e2e::Focus(main, desktop.Display()));
    desktop.Run(XDOTOOL, {"key", "F2"});
    std::optional<kubrano::e2e::BoardSeen> seen;
    const bool playing = WaitFor(5s, [&] {
        const QImage shot = desktop.Shot().copy(desktop.Client(main));
        seen = kubrano::e2e::LookAtBoard(shot, kind.Scale());
        return seen && seen->Whole() && seen->Exact() &&
               kubrano::e2e::ColumnsOf(shot, seen->board, FallingTile).has_value();
    });
    ASSERT_TRUE(seen.has_value()) << "no board on the screen";
    EXPECT_TRUE(playing) << seen->Describe();
    std::string why;
    EXPECT_TRUE(kubrano::e2e::SizeByTheRule(*seen, outer.size(), kind.Scale(), &why))
        << "outer " << Describe(outer) << ": " << why << seen->Describe();
}

// The splash picture as crisp as it was drawn, at any scale.
TEST_P(DesktopPlacement, SplashIsACopyOfItsPicture) {
    const DesktopKind& kind = GetParam().kind;
    Desktop desktop(kind);
    ASSERT_TRUE(desktop.Started());
    const QString main = desktop.StartGame();
    ASSERT_FALSE(main.isEmpty()) << "the main window never appeared";
    ASSERT_TRUE(kubrano::e2e::Focus(main, desktop.Display()));
    const QString splash = desktop.ShowSplash(main);
    ASSERT_FALSE(splash.isEmpty()) << "Ctrl+S showed no splash window";
    std::optional<std::string> problem;
    const bool copied = WaitFor(5s, [&] {
        problem = kubrano::e2e::SplashMismatch(desktop.Shot().copy(desktop.Client(splash)), kind.Scale());
        return !problem;
    });
    EXPECT_TRUE(copied) << *problem;
}

// A window manager that changes its frame once the window is placed (a
// theme with a larger title font): the window follows it in place, to the
// least size that shows the whole board.
TEST(DesktopFrameChange, MainWindowFollowsATallerTitleBar) {
    QTemporaryDir dir;
    const QString config = dir.filePath("rc.xml");
    QFile defaults(QStringLiteral("/etc/xdg/openbox/rc.xml"));
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly)) << "openbox's rc.xml is missing";
    const QString theme = QString::fromUtf8(defaults.readAll());
    const auto writeFontSize = [&](int points) {
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QString(theme)
                       .replace(QRegularExpression("<size>\\d+</size>"),
                                QStringLiteral("<size>%1</size>").arg(points))
                       .toUtf8());
    };
    writeFontSize(8);
    Desktop desktop(DesktopKind{.windowManagerConfig = config});
    ASSERT_TRUE(desktop.Started());
    const QString main = desktop.StartGame();
    ASSERT_FALSE(main.isEmpty()) << "the main window never appeared";
    ASSERT_TRUE(WaitFor(5s, [&] { return desktop.Outer(main).size() == Designed; }))
        << "outer " << Describe(desktop.Outer(main));

    writeFontSize(20);
    desktop.Run(OPENBOX, {"--reconfigure"});
    QRect outer;
    const bool grown = WaitFor(5s, [&] { return (outer = desktop.Outer(main)).height() > 384; });
    EXPECT_TRUE(grown) << "outer " << Describe(outer) << ", frame "
                       << desktop.Property(main, "_NET_FRAME_EXTENTS").toStdString();

    ASSERT_TRUE(kubrano::e2e::Focus(main, desktop.Display()));
    desktop.Run(XDOTOOL, {"key", "F2"});
    std::optional<kubrano::e2e::BoardSeen> seen;
    std::string why;
    const bool byTheRule = WaitFor(5s, [&] {
        seen = kubrano::e2e::LookAtBoard(desktop.Shot().copy(desktop.Client(main)), 1);
        return seen && kubrano::e2e::SizeByTheRule(*seen, desktop.Outer(main).size(), 1, &why);
    });
    ASSERT_TRUE(seen.has_value()) << "no board on the screen";
    EXPECT_TRUE(byTheRule) << why << seen->Describe();
}

constexpr QSize Dense{2048, 1536};

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopPlacement,
                         ::testing::Values(PlacementCase{"Openbox", {}},
                                           PlacementCase{"NoWindowManager", {.windowManager = false}},
                                           PlacementCase{"OpenboxXftDpi192", {.dpi = 192, .screen = Dense}},
                                           PlacementCase{"OpenboxXftDpi144", {.dpi = 144, .screen = Dense}}),
                         [](const auto& info) { return info.param.name; });

TEST(DesktopSplash, IsAToolWindowOfTheMainWindowOnTopCentredByItsOuterSize) {
    Desktop desktop(true);
    ASSERT_TRUE(desktop.Started());
    const QString main = desktop.StartGame();
    ASSERT_FALSE(main.isEmpty()) << "the main window never appeared";
    const QString splash = desktop.ShowSplash(main);
    ASSERT_FALSE(splash.isEmpty()) << "Ctrl+S showed no splash window";

    // Transient for the main window and a utility window: task bars leave it out.
    const QString transientFor = desktop.Run(XPROP, {"-id", splash, "WM_TRANSIENT_FOR"});
    EXPECT_EQ(QRegularExpression("0x[0-9a-f]+").match(transientFor).captured().toULongLong(nullptr, 16),
              main.toULongLong())
        << transientFor.toStdString();
    EXPECT_TRUE(desktop.Property(splash, "_NET_WM_WINDOW_TYPE").startsWith("_NET_WM_WINDOW_TYPE_UTILITY"));
    EXPECT_TRUE(desktop.Property(splash, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"));
    EXPECT_EQ(desktop.Property(splash, "_NET_WM_NAME"), "\"Kubrano\"");
    EXPECT_FALSE(desktop.Property(main, "_NET_WM_STATE").contains("_NET_WM_STATE_SKIP_TASKBAR"));

    QRect outer;
    const bool centred = WaitFor(5s, [&] {
        outer = desktop.Outer(splash);
        return outer.topLeft() == CentredCorner(outer.size()) && outer.size() != QSize(533, 216);
    });
    EXPECT_TRUE(centred) << "outer " << outer.x() << "," << outer.y() << " " << outer.width() << " x "
                         << outer.height();
}

// The board's columns holding `colour`, from the screen: first and last, or nothing.
TEST(DesktopKeyboard, LetterKeysActByTheirPlaceOnARussianLayout) {
    Desktop desktop(true);
    ASSERT_TRUE(desktop.Started());
    desktop.Run(SETXKBMAP, {"-layout", "ru"});
    ASSERT_TRUE(desktop.Run(SETXKBMAP, {"-query"}).contains(QRegularExpression("layout:\\s+ru")));
    ASSERT_FALSE(desktop.StartGame().isEmpty()) << "the main window never appeared";
    const std::optional<QRect> found =
        kubrano::e2e::StartGameAndSeeAPieceFall(desktop.Display(), [&] { return desktop.Shot(); });
    ASSERT_TRUE(found.has_value()) << "F2 brought no falling piece";
    const QRect board = *found;

    // Held down, the key at R's place (К on this layout) moves the piece to
    // the left wall, the key at T's place (Е) to the right wall.
    const struct {
        int scanCode;
        std::function<bool(std::pair<int, int>)> reached;
        const char* what;
    } moves[] = {
        {ScanR, [](auto columns) { return columns.first == 0; }, "R's key did not move the piece left"},
        {ScanT, [](auto columns) { return columns.second == 7; }, "T's key did not move the piece right"},
    };
    for (const auto& move : moves) {
        desktop.Run(XDOTOOL, {"keydown", QString::number(move.scanCode)});
        const bool reached = WaitFor(2s, [&] {
            const auto columns = ColumnsOf(desktop.Shot(), board, FallingTile);
            return columns && move.reached(*columns);
        });
        desktop.Run(XDOTOOL, {"keyup", QString::number(move.scanCode)});
        EXPECT_TRUE(reached) << move.what;
    }

    // K's place (Л) drops the piece: it lies fixed at the floor at once, long
    // before it could have fallen there.
    desktop.Run(XDOTOOL, {"keydown", QString::number(ScanK)});
    const bool dropped = WaitFor(1s, [&] { return ColumnsOf(desktop.Shot(), board, FixedTile).has_value(); });
    desktop.Run(XDOTOOL, {"keyup", QString::number(ScanK)});
    EXPECT_TRUE(dropped) << "K's key did not drop the piece";
}

// The texts as they are drawn on a GNOME-like desktop: labels, the opened
// menu and the help box, in one picture each, the whole screen.
struct Texts {
    QImage labels, menu, box;
};

// Below the menu bar, whose height the font decides.
QRect ScoreCaption() { return {CentredCorner(Designed) + QPoint(144, 24), QSize(48, 40)}; }

std::size_t ColoursIn(const QImage& shot, const QRect& area) {
    std::set<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) colours.insert(shot.pixel(x, y));
    return colours.size();
}

Texts TextsDrawn(const QTemporaryDir& config, const QStringList& playersOwn) {
    Desktop desktop(false);
    if (!desktop.Started()) return {};
    desktop.Set("XDG_CURRENT_DESKTOP", "GNOME");
    desktop.Set("XDG_CONFIG_HOME", config.path());
    desktop.Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kubrano-test-bus");
    for (const QString& entry : playersOwn) desktop.Set(entry.section('=', 0, 0), entry.section('=', 1));
    const QString window = desktop.StartGame();
    if (window.isEmpty()) return {};
    const QRect main(CentredCorner(Designed), Designed);
    Texts texts;
    // Drawn once the caption "Score" is there and the screen holds still.
    WaitFor(5s, [&] {
        const QImage shot = desktop.Shot();
        const bool same = shot == texts.labels && ColoursIn(shot, ScoreCaption()) > 1;
        texts.labels = shot;
        return same;
    });
    desktop.Run(XDOTOOL,
                {"mousemove", QString::number(main.x() + 12), QString::number(main.y() + 8), "click", "1"});
    std::this_thread::sleep_for(700ms);
    texts.menu = desktop.Shot();
    desktop.Run(XDOTOOL, {"key", "Escape"});
    std::this_thread::sleep_for(300ms);
    desktop.Run(XDOTOOL, {"key", "ctrl+h"});
    std::this_thread::sleep_for(1000ms);
    texts.box = desktop.Shot();
    desktop.Run(XDOTOOL, {"key", "Return"});
    return texts;
}

// Before these settings, as a player who names them gets it: every installed
// font, Qt's GTK theme, Qt's input method. The user's fontconfig file turns
// antialiasing off, GTK's settings name a serif font for menus and boxes: the
// rendering settings and GTK's font must reach the texts either way.
TEST(DesktopLook, TextsAreDrawnAsWithoutTheProgramsOwnFontAndThemeSettings) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    ASSERT_TRUE(QDir(config.path()).mkpath("fontconfig") && QDir(config.path()).mkpath("gtk-3.0"));
    QFile fontconfig(config.path() + "/fontconfig/fonts.conf");
    ASSERT_TRUE(fontconfig.open(QIODevice::WriteOnly));
    fontconfig.write(
        "<?xml version=\"1.0\"?>\n<fontconfig><match target=\"font\"><edit name=\"antialias\" "
        "mode=\"assign\"><bool>false</bool></edit></match></fontconfig>\n");
    fontconfig.close();
    QFile gtk(config.path() + "/gtk-3.0/settings.ini");
    ASSERT_TRUE(gtk.open(QIODevice::WriteOnly));
    gtk.write("[Settings]\ngtk-font-name = DejaVu Serif 11\n");
    gtk.close();

    const Texts own = TextsDrawn(config, {});
    const Texts before = TextsDrawn(config, {"FONTCONFIG_FILE=/etc/fonts/fonts.conf",
                                             "QT_QPA_PLATFORMTHEME=gtk3", "QT_IM_MODULE=compose"});
    ASSERT_FALSE(own.labels.isNull() || own.menu.isNull() || own.box.isNull()) << "the game showed nothing";
    ASSERT_FALSE(before.labels.isNull() || before.menu.isNull() || before.box.isNull());
    EXPECT_TRUE(own.labels == before.labels) << "the labels are drawn differently";
    EXPECT_TRUE(own.menu == before.menu) << "the menu is drawn differently";
    EXPECT_TRUE(own.box == before.box) << "the help box is drawn differently";
    // The menu and the box are there, not the same empty screen twice.
    EXPECT_FALSE(own.menu == own.labels);
    EXPECT_FALSE(own.box == own.labels);

    // Not antialiased: the caption "Score" in the window's text and background colours only.
    EXPECT_EQ(ColoursIn(own.labels, ScoreCaption()), 2u) << "the user's rendering setting was not applied";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
