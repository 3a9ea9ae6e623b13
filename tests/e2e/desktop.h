#pragma once
// The player's side of a virtual X display: xdotool, screen grabs and finding
// the game's board on them. Needs a QGuiApplication on that display.

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

namespace kubrano::desktop {

inline constexpr QRgb Background = qRgb(0, 0, 41);
inline constexpr QRgb FallingTile = qRgb(174, 201, 228);
inline constexpr QRgb BannerYellow = qRgb(247, 255, 17);

// Runs xdotool with `args`; its output, trimmed.
QString Xdotool(const QStringList& args);

// The first window whose name matches the regular expression, waiting up to
// `limit` for it; empty if none came.
QString WaitForWindow(const QString& namePattern, std::chrono::milliseconds limit);

QImage Screen();

// The board is the dark area furthest up and left (the preview lies right of it).
std::optional<QRect> FindBoard(const QImage& screen);

// Topmost row of the board holding the colour, or -1.
int TopRowOf(const QImage& screen, const QRect& board, QRgb colour);

// Polls the screen until `seen` holds, at most `limit`.
bool WaitFor(std::chrono::milliseconds limit, const std::function<bool(const QImage&)>& seen);

// Starts a game in the focused game window and waits until a piece has
// appeared on the board and fallen; the board, or nothing if that never happened.
std::optional<QRect> StartGameAndSeeAPieceFall();

}  // namespace kubrano::desktop
