// The real program on a private X server of its own, with a real window
// manager where placement matters: window sizes and places as the window
// manager frames them, the splash window's kind, the letter keys on a
// keyboard layout without Latin letters, and the texts drawn the same with
// the program's own fonts and theme settings as without them.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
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
#include "tests/e2e/x_driver.h"
#include "tests/e2e/x_server.h"

namespace {

using namespace std::chrono_literals;

constexpr QSize Screen{1024, 768};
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

// An X server with its own display number, optionally a window manager, and
// the game; all ended with the session.
class Desktop {
public:
    explicit Desktop(bool windowManager)
        : server_({.depth = 24, .windowManager = windowManager}),
          windowManager_(windowManager),
          env_(server_.Environment()) {
        env_.insert("QT_QPA_PLATFORM", "xcb");
        env_.insert("SDL_AUDIODRIVER", "dummy");
        env_.remove("QT_SCALE_FACTOR");
    }
    ~Desktop() { kubrano::e2e::Stop(game_); }

    void Set(const QString& name, const QString& value) { env_.insert(name, value); }

    bool Started() const { return server_.Running(); }
    QString Display() const { return server_.Display(); }

    QString Run(const char* program, const QStringList& args) const {
        QProcess p;
        p.setProcessEnvironment(env_);
        p.start(QString::fromUtf8(program), args);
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
        if (!window.isEmpty() && windowManager_) Run(XDOTOOL, {"windowactivate", "--sync", window});
        return window;
    }

    QStringList GameWindows() const {
        return Run(XDOTOOL, {"search", "--onlyvisible", "--name", "^Kubrano$"})
            .split('\n', Qt::SkipEmptyParts);
    }

    // The window's frame, title bar included, where a window manager has
    // framed it; the window itself otherwise.
    QRect Outer(const QString& window) const {
        const QString info = Run(XWININFO, {"-id", window});
        const auto number = [&](const char* label) {
            const QRegularExpression re(QString::fromUtf8(label) + QStringLiteral(":\\s+(-?\\d+)"));
            return re.match(info).captured(1).toInt();
        };
        const QRect client(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                           number("Height"));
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
    const bool windowManager_;
    QProcess game_;
    QProcessEnvironment env_;
};

QPoint CentredCorner(QSize outer) {
    return {(Screen.width() - outer.width()) / 2, (Screen.height() - outer.height()) / 2};
}

class DesktopPlacement : public ::testing::TestWithParam<bool> {};

TEST_P(DesktopPlacement, MainWindowIs230By384FrameIncludedAndCentred) {
    Desktop desktop(GetParam());
    ASSERT_TRUE(desktop.Started());
    const QString main = desktop.StartGame();
    ASSERT_FALSE(main.isEmpty()) << "the main window never appeared";
    const QRect expected(CentredCorner({230, 384}), QSize(230, 384));
    // Placed before it was mapped: no jump once the frame is there.
    const QRect firstSeen = desktop.Outer(main);
    QRect outer;
    const bool placed = WaitFor(5s, [&] { return (outer = desktop.Outer(main)) == expected; });
    EXPECT_TRUE(placed) << "outer " << outer.x() << "," << outer.y() << " " << outer.width() << " x "
                        << outer.height();
    EXPECT_EQ(firstSeen, expected) << "first seen at " << firstSeen.x() << "," << firstSeen.y() << " "
                                   << firstSeen.width() << " x " << firstSeen.height();
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, DesktopPlacement, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Openbox" : "NoWindowManager"; });

TEST(DesktopSplash, IsAToolWindowOfTheMainWindowOnTopCentredByItsOuterSize) {
    Desktop desktop(true);
    ASSERT_TRUE(desktop.Started());
    const QString main = desktop.StartGame();
    ASSERT_FALSE(main.isEmpty()) << "the main window never appeared";
    desktop.Run(XDOTOOL, {"key", "ctrl+s"});

    QString splash;
    ASSERT_TRUE(WaitFor(5s, [&] {
        for (const QString& w : desktop.GameWindows())
            if (w != main) splash = w;
        return !splash.isEmpty();
    })) << "Ctrl+S showed no splash window";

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
QRect ScoreCaption() { return {CentredCorner({230, 384}) + QPoint(144, 24), QSize(48, 40)}; }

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
    const QRect main(CentredCorner({230, 384}), QSize(230, 384));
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
