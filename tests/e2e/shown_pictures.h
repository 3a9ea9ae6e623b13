#pragma once
// What a screenshot shows of the game's pictures: the whole board inside
// the window, each picture an exact copy (an N x N block for each of its
// pixels at a whole scale N, a pixel near its place at other scales), and
// the margins the window leaves around the contents. The end-to-end tests
// of every desktop use it, the shell tests through the board_check program.

#include <optional>
#include <string>

#include <QImage>
#include <QRect>
#include <QSize>

namespace kubrano::e2e {

struct BoardSeen {
    QRect board;                       // device pixels of the shot; its height is what can be seen
    QSize expected;                    // the board's full size at the scale
    std::optional<QPoint> firstWrong;  // a pixel of the board or preview that is no copy of a picture
    int below = -1;                    // window background below the board down to the client area's edge
    int right = -1;                    // window background right of the preview to the client area's edge

    bool Whole() const { return board.size() == expected; }
    bool Exact() const { return !firstWrong; }
    // One line for a test's log: where, how much, and what is wrong.
    std::string Describe() const;
};

// Looks for the board (the dark area furthest up and left) in `shot` drawn at
// `scale`; nothing when there is none of the right width. Checks the pictures
// of the board and the preview against the game's own as the cells show them.
std::optional<BoardSeen> LookAtBoard(const QImage& shot, double scale);

// Whether the window's size is by the rule: in each direction the designed
// length (230 x 384 at scale 1) where the contents are whole in it, else the
// least that holds them with the 8-pixel margin. `outer` is the outer size in
// device pixels, frame included; none where the frame is unknown, where the
// client area must be the least one.
bool SizeByTheRule(const BoardSeen& seen, std::optional<QSize> outer, double scale, std::string* why);

// What is wrong with `shown` (the splash window's client area, device
// pixels) as a copy of the splash picture from its top-left corner at
// `scale`, or nothing.
std::optional<std::string> SplashMismatch(const QImage& shown, double scale);

}  // namespace kubrano::e2e
