// Hostile play of the real program in its own X display with a window
// manager: random taps and holds of bound and unbound keys, the commands with
// their boxes closed again, the splash, menus pulled down with the mouse, and
// the focus taken away while keys are held. Afterwards a new game must start
// clean with a piece that falls straight, and F12 must end the program with
// status 0. Its memory must not grow once warmed up.
//
// Usage: hostile_play [--seed=N] [--seconds=N] [gtest flags]

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include "tests/e2e/private_display_main.h"
#include "tests/e2e/x_driver.h"

namespace {

using namespace std::chrono_literals;
using namespace kubrano::e2e;
using Clock = std::chrono::steady_clock;

unsigned g_seed = 0;
int g_seconds = 40;

const std::vector<QString> BoundKeys = {"Left",  "Right", "Up",   "Down", "r",    "t",    "p", "o",
                                        "space", "k",     "KP_4", "KP_6", "KP_8", "KP_2", "x", "Return"};
// Never F12 (quits), never Alt (the window manager closes windows with Alt+F4).
const std::vector<QString> UnboundKeys = {
    "a",   "z",      "q",      "Tab",     "BackSpace", "F1", "F3",   "F4",       "F6",     "F7",  "Home",
    "End", "Insert", "Delete", "Shift_L", "Control_L", "1",  "KP_5", "KP_Enter", "Escape", "Menu"};

long RssKb(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return 0;
}

// The piece as the board shows it: cells (column, row) that are not empty.
struct Cells {
    std::set<std::pair<int, int>> all;
    bool onlyFalling = true;  // every drawn cell shows the falling tile
};

Cells DrawnCells(const QImage& screen, const QRect& board) {
    Cells cells;
    for (int row = 0; row < 20; ++row)
        for (int col = 0; col < 8; ++col) {
            bool drawn = false, falling = false;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const QRgb p = screen.pixel(board.left() + col * 16 + x, board.top() + row * 16 + y);
                    drawn |= !Near(p, Background);
                    falling |= Near(p, FallingTile);
                }
            if (!drawn) continue;
            cells.all.insert({col, row});
            cells.onlyFalling &= falling;
        }
    return cells;
}

// Saves a screen that failed a check, for the one who reads the log, and says where.
std::string KeepShot(const QImage& shot, const QRect& board, const QString& moment) {
    const QString path = QDir::temp().filePath(QString("hostile-play-%1-%2.png").arg(g_seed).arg(moment));
    if (!shot.save(path)) return "the screen could not be saved";
    const QString where = board.isNull() ? QString() : QString(", board at %1,%2").arg(board.left()).arg(board.top());
    return QString("screen in %1%2").arg(path, where).toStdString();
}

class Player {
public:
    Player(QString game, QString other, std::mt19937& rng)
        : game_(std::move(game)), other_(std::move(other)), rng_(rng) {}

    void Act() {
        switch (Pick(10)) {
            case 0:
            case 1:
            case 2:
                Tap(RandomKey());
                break;
            case 3:
            case 4:
                Hold({RandomKey()});
                break;
            case 5:
                Hold({RandomKey(), RandomKey()});
                break;
            case 6:
                Box(Pick(2) ? "F5" : "ctrl+h");
                break;
            case 7:
                Pick(2) ? Tap("F2") : Splash();
                break;
            case 8:
                Menu();
                break;
            case 9:
                FocusAwayWhileHeld();
                break;
        }
    }

    // Back to a known state: no menu, no box, no splash, the game window in
    // front. On a loaded machine a box or the splash can come up after the
    // key meant to close it; the splash, on top, would hide the board.
    bool Settle() {
        for (int round = 0; round < 20; ++round) {
            Xdotool({"key", "Escape"});  // a menu
            const QString box = Visible("^kubrano\\.exe$");
            QString splash;
            for (const QString& w : Xdotool({"search", "--onlyvisible", "--name", "^Kubrano$"}).split('\n'))
                if (!w.isEmpty() && w != game_) splash = w;
            if (!box.isEmpty() || !splash.isEmpty()) {
                Activate(box.isEmpty() ? splash : box);
                Xdotool({"key", box.isEmpty() ? "alt+F4" : "Escape"});
                std::this_thread::sleep_for(200ms);
                continue;
            }
            Activate(game_);
            if (WaitActive([&](const QString& w) { return w == game_; })) return true;
        }
        return false;
    }

    int boxesClosed = 0;
    int splashesClosed = 0;

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    QString RandomKey() {
        const auto& keys = Pick(3) ? BoundKeys : UnboundKeys;
        return keys[static_cast<std::size_t>(Pick(static_cast<int>(keys.size())))];
    }
    std::chrono::milliseconds Some(int low, int high) {
        return std::chrono::milliseconds(std::uniform_int_distribution<int>(low, high)(rng_));
    }
    static QString Active() { return Xdotool({"getactivewindow"}); }
    static QString Visible(const QString& name) {
        return Xdotool({"search", "--onlyvisible", "--name", name}).section('\n', 0, 0);
    }
    static void Activate(const QString& window) { Xdotool({"windowactivate", "--sync", window}); }
    static bool WaitActive(const std::function<bool(const QString&)>& ok) {
        for (int i = 0; i < 40; ++i) {
            if (ok(Active())) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    void Tap(const QString& key) {
        Xdotool({"key", key});
        std::this_thread::sleep_for(Some(0, 150));
    }
    void Hold(const std::vector<QString>& keys) {
        for (const QString& k : keys) Xdotool({"keydown", k});
        std::this_thread::sleep_for(Some(50, 1500));
        for (const QString& k : keys) Xdotool({"keyup", k});
    }
    // F5 or Ctrl+H: a message box, closed again by Enter or Escape.
    void Box(const QString& command) {
        Xdotool({"key", command});
        if (!WaitActive([&](const QString& w) { return w != game_; })) return;
        std::this_thread::sleep_for(Some(0, 400));
        Xdotool({"key", Pick(2) ? "Return" : "Escape"});
        boxesClosed += WaitActive([&](const QString& w) { return w == game_; });
    }
    // Ctrl+S: the splash comes to the front; keys go to it; then it is closed.
    void Splash() {
        Xdotool({"key", "ctrl+s"});
        if (!WaitActive([&](const QString& w) { return w != game_; })) return;
        const QString splash = Active();
        for (int i = Pick(4); i > 0; --i) Tap(RandomKey());
        if (Active() == splash && splash != game_) {
            Xdotool({"key", "alt+F4"});
            ++splashesClosed;
        }
        std::this_thread::sleep_for(200ms);
        Activate(game_);
    }
    // A menu pulled down with the mouse, looked at, and closed with Escape.
    void Menu() {
        const QString geometry = Xdotool({"getwindowgeometry", "--shell", game_});
        int x = 0, y = 0;
        for (const QString& line : geometry.split('\n')) {
            if (line.startsWith("X=")) x = line.mid(2).toInt();
            if (line.startsWith("Y=")) y = line.mid(2).toInt();
        }
        Xdotool({"mousemove", QString::number(x + (Pick(2) ? 15 : 60)), QString::number(y + 10)});
        Xdotool({"click", "1"});
        std::this_thread::sleep_for(Some(100, 800));
        Xdotool({"key", "Escape"});
        Xdotool({"mousemove", QString::number(x + 300), QString::number(y + 300)});
        std::this_thread::sleep_for(100ms);
        if (Active() != game_) Activate(game_);
    }
    // Keys go down in the game, the focus moves to another client, they come up there.
    void FocusAwayWhileHeld() {
        const QString key = BoundKeys[static_cast<std::size_t>(Pick(static_cast<int>(BoundKeys.size())))];
        Xdotool({"keydown", key});
        std::this_thread::sleep_for(Some(50, 400));
        Activate(other_);
        std::this_thread::sleep_for(Some(50, 600));
        Xdotool({"keyup", key});
        std::this_thread::sleep_for(Some(0, 300));
        Activate(game_);
    }

    QString game_, other_;
    std::mt19937& rng_;
};

TEST(HostilePlay, SurvivesAndEndsCleanly) {
    std::printf("hostile play: seed %u, %d s (replay with --seed=%u --seconds=%d)\n", g_seed, g_seconds,
                g_seed, g_seconds);
    std::fflush(stdout);
    std::mt19937 rng(g_seed);

    const AnotherProgram other({20, 500, 200, 150});

    QProcess game;
    const QString window = StartGame(game);
    ASSERT_FALSE(window.isEmpty()) << "the main window never appeared";
    const QString otherId = other.Id();
    ASSERT_FALSE(otherId.isEmpty());
    Xdotool({"windowactivate", "--sync", window});
    Xdotool({"key", "F2"});

    Player player(window, otherId, rng);
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(g_seconds);
    const auto warm = start + std::chrono::seconds(g_seconds) / 4;
    std::vector<std::pair<Clock::time_point, long>> rss;
    int actions = 0;
    while (Clock::now() < end) {
        player.Act();
        ++actions;
        QGuiApplication::processEvents();
        ASSERT_EQ(game.state(), QProcess::Running)
            << "the program died after " << actions << " actions, seed " << g_seed;
        if (Clock::now() > warm) rss.emplace_back(Clock::now(), RssKb(game.processId()));
    }
    std::printf("hostile play: %d actions, %d boxes opened and closed, %d splashes closed\n", actions,
                player.boxesClosed, player.splashesClosed);

    // Memory: the last quarter may not lie wholly above the first after warm-up.
    ASSERT_GE(rss.size(), 8u);
    const std::size_t quarter = rss.size() / 4;
    long firstMax = 0, lastMin = LONG_MAX;
    for (std::size_t i = 0; i < quarter; ++i) firstMax = std::max(firstMax, rss[i].second);
    for (std::size_t i = rss.size() - quarter; i < rss.size(); ++i)
        lastMin = std::min(lastMin, rss[i].second);
    std::printf("hostile play: resident memory after warm-up %ld B, at the end at least %ld B\n", firstMax,
                lastMin);
#ifndef KUBRANO_SANITIZED
    EXPECT_LE(lastMin, firstMax + 2048) << "memory grew, seed " << g_seed;
#else
    // AddressSanitizer holds freed memory back for a while; its leak check at exit covers leaks here.
#endif

    // A new game: a clean board and a piece that falls straight down.
    ASSERT_TRUE(player.Settle()) << "no box or splash left open and the game in front, seed " << g_seed;
    const std::optional<QRect> board = StartGameAndSeeAPieceFall();
    ASSERT_TRUE(board.has_value()) << "F2 brought no falling piece, seed " << g_seed << "; "
                                   << KeepShot(Screen(), {}, "after-f2");
    Cells first;
    // Whole: it enters from the hidden rows above the well.
    ASSERT_TRUE(WaitFor(5s, [&](const QImage& s) { return (first = DrawnCells(s, *board)).all.size() == 4; }))
        << "no whole piece appeared after F2, seed " << g_seed;
    const auto columns = [](const Cells& c) {
        std::set<int> cols;
        for (const auto& [col, row] : c.all) cols.insert(col);
        return cols;
    };
    const int firstTop = first.all.begin()->second;
    int lastTop = firstTop;
    // Watched by the clock, not by a count of screens: a piece falls a row in
    // 180 ms and lands after more than three seconds, while taking a screen
    // can slow to a crawl on a loaded machine. Until then every drawn cell
    // must be the falling piece's.
    const auto watchedUntil = Clock::now() + 1200ms;
    for (int i = 0; Clock::now() < watchedUntil; ++i) {
        std::this_thread::sleep_for(100ms);
        const QImage shot = Screen();
        const Cells now = DrawnCells(shot, *board);
        ASSERT_FALSE(now.all.empty()) << "the piece vanished, seed " << g_seed;
        EXPECT_TRUE(now.onlyFalling) << "the new game's board is not clean, seed " << g_seed << "; "
                                     << KeepShot(shot, *board, QString("sample-%1").arg(i));
        EXPECT_LE(now.all.size(), 4u) << "seed " << g_seed;
        EXPECT_EQ(columns(now), columns(first))
            << "the piece moved sideways or turned: a key is stuck, seed " << g_seed;
        const int top = now.all.begin()->second;
        EXPECT_GE(top, lastTop) << "seed " << g_seed;
        lastTop = top;
    }
    EXPECT_GT(lastTop, firstTop) << "the piece did not fall, seed " << g_seed;

    Xdotool({"key", "F12"});
    ASSERT_TRUE(game.waitForFinished(10000)) << "F12 did not end the program, seed " << g_seed;
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0);
}

bool ReadFlag(const std::string& arg, const std::string& name, long min, long max, long& out) {
    if (arg.rfind(name + "=", 0) != 0) return false;
    const std::string text = arg.substr(name.size() + 1);
    std::size_t used = 0;
    long value = 0;
    try {
        value = std::stol(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty() || value < min || value > max) {
        std::fprintf(stderr, "%s takes a whole number from %ld to %ld\n", name.c_str(), min, max);
        std::exit(2);
    }
    out = value;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    long seed = static_cast<long>(std::random_device{}() & 0x7fffffff), seconds = g_seconds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::printf("Usage: %s [--seed=N] [--seconds=N] [gtest flags]\n", argv[0]);
            return 0;
        }
        if (!ReadFlag(arg, "--seed", 0, 0x7fffffff, seed) &&
            !ReadFlag(arg, "--seconds", 5, 24 * 3600, seconds)) {
            std::fprintf(stderr, "%s: unknown argument '%s'\n", argv[0], argv[i]);
            return 2;
        }
    }
    g_seed = static_cast<unsigned>(seed);
    g_seconds = static_cast<int>(seconds);

    return kubrano::e2e::RunOnPrivateDisplay(argc, argv, {.depth = 24, .windowManager = true},
                                             [] { return RUN_ALL_TESTS(); });
}
