#pragma once
// Driving the real program in an X display like a player: keys and mouse via
// xdotool, and what the screen shows.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWindow>

namespace kubrano::e2e {

// Colours of the built-in pictures as they reach the screen.
inline constexpr QRgb Background = qRgb(0, 0, 41);
inline constexpr QRgb FallingTile = qRgb(174, 201, 228);
inline constexpr QRgb BannerYellow = qRgb(247, 255, 17);

// Runs xdotool and returns what it printed; on `display` when one is named.
QString Xdotool(const QStringList& args, const QString& display = {});

// A picture of the whole screen of this process's display.
QImage Screen();

// How a driver sees a screen: Screen, or a grab of another display.
using ScreenShot = std::function<QImage()>;

// The same colour as far as a screen of 16 bits per pixel can show it.
bool Near(QRgb a, QRgb b);

// The board is the dark area furthest up and left (the preview lies right of it).
std::optional<QRect> FindBoard(const QImage& screen);

// Topmost row of the board holding the colour, or -1.
int TopRowOf(const QImage& screen, const QRect& board, QRgb colour);

// Another X client of this process, to take the keyboard away from the game.
class AnotherProgram {
public:
    explicit AnotherProgram(const QRect& place);
    AnotherProgram(const AnotherProgram&) = delete;
    AnotherProgram& operator=(const AnotherProgram&) = delete;
    ~AnotherProgram();
    // Its X window id for xdotool; empty when it never appeared.
    QString Id() const;

private:
    std::unique_ptr<QWindow> window_;
};

// The first and last board column (of 16 px) showing exactly `colour`, if any does.
std::optional<std::pair<int, int>> ColumnsOf(const QImage& shot, const QRect& board, QRgb colour);

// Polls the screen until `seen` holds, at most `limit`.
bool WaitFor(std::chrono::milliseconds limit, const std::function<bool(const QImage&)>& seen,
             const ScreenShot& shoot = Screen);

// The first mapped window whose name matches the regular expression, waiting up to
// `limit` for it; empty if none came. On `display` when one is named.
QString WaitForWindow(const QString& namePattern, std::chrono::milliseconds limit,
                      const QString& display = {});

// Gives `window` the keyboard focus and checks that it has it; false if it
// never took it.
bool Focus(const QString& window, const QString& display = {});

// Starts a game in the focused game window and waits until a piece has
// appeared on the board and fallen; the board, or nothing if that never happened.
// On `display`, seen through `shoot`, when one is named.
std::optional<QRect> StartGameAndSeeAPieceFall(const QString& display = {}, const ScreenShot& shoot = Screen);

// Starts the game with SDL's dummy sound output and `channels` as its output;
// false if it did not start. `extraEnvironment` as for StartGame.
bool LaunchGame(QProcess& game, const QStringList& extraEnvironment,
                QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels);

// Launches the game with its output passed through and waits up to 10 s for its window. `extraEnvironment` ("NAME=value", or "NAME="
// to unset) may name another DISPLAY. Returns the window's id, empty if none came.
QString StartGame(QProcess& game, const QStringList& extraEnvironment = {});

}  // namespace kubrano::e2e
