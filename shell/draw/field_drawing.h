#pragma once
// The three drawing services the rules call, on the board and preview
// surfaces. The picture list is loaded while the board surface sets itself
// up; if it cannot be loaded the board's set-up fails as a whole.

#include <chrono>
#include <functional>
#include <optional>

#include "rules/game_state.h"
#include "shell/draw/built_in_pictures.h"
#include "shell/draw/draw_surface.h"
#include "shell/draw/picture_list.h"
#include "shell/draw/vblank_waits.h"

namespace kubrano {

class FieldDrawing {
public:
    using PictureLoader = std::function<std::optional<PictureList>()>;

    // Both surfaces belong to the caller and must outlive this object. Their
    // vertical-blank waits, unless a surface has a waiter of its own, are owed
    // and slept together on the board's screen's grid.
    FieldDrawing(DrawSurface& board, DrawSurface& preview, PictureLoader loader = LoadBuiltInPictures);
    ~FieldDrawing();
    FieldDrawing(const FieldDrawing&) = delete;
    FieldDrawing& operator=(const FieldDrawing&) = delete;

    // Fills both buffers with the background, draws visible rows 1..20 and the
    // preview cell by cell, presents board then preview, and returns once
    // their vertical blanks have passed. Does nothing while the board is not
    // ready; leaves the preview alone while it is not ready.
    void ZeichneFeld(const GameState& state);

    // Banner over board row 11, on top of the last redraw; presents the board.
    void DrawGameOver();

    // Board buffer to raw 0, not presented: the next redraw covers it.
    void ClearBoardSurface();

    using TimePoint = std::chrono::steady_clock::time_point;
    // When a redraw of `state` begun at `start` first shows anything: the
    // board's vertical blank, or the preview's when the board's visible rows
    // are those shown. `start` itself where the board cannot draw or waits on
    // its own. Draws nothing.
    TimePoint FirstShow(TimePoint start, const GameState& state);
    // The next redraw counts its vertical blanks from `start`, already past:
    // the thread slept through to FirstShow in one go. None: from now.
    void CountWaitsFrom(std::optional<TimePoint> start);

private:
    std::chrono::nanoseconds Period() const;
    // Background and visible rows 1..20, cell by cell.
    void DrawBoard(const GameState& state, QImage& into) const;
    // Ends a redraw: after its last vertical blank, counted from now again.
    void Finish();

    DrawSurface& board_;
    DrawSurface& preview_;
    PictureLoader loader_;
    std::optional<PictureList> pictures_;
    VBlankWaits waits_;
    // The board each picture was drawn from; none when it holds anything else
    // (black, the banner). The shown one is what the screen has.
    std::optional<Board> backDrawn_;
    std::optional<Board> shownDrawn_;
};

}  // namespace kubrano
