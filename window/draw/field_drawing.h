#pragma once
// The three drawing services the rules call, on the board and preview
// surfaces. The picture list is loaded while the board surface sets itself
// up; if it cannot be loaded the board's set-up fails as a whole.

#include <functional>
#include <optional>

#include "rules/game_state.h"
#include "window/draw/built_in_pictures.h"
#include "window/draw/draw_surface.h"
#include "window/draw/picture_list.h"

namespace kubrano {

class FieldDrawing {
public:
    using PictureLoader = std::function<std::optional<PictureList>()>;

    // Both surfaces belong to the caller and must outlive this object.
    FieldDrawing(DrawSurface& board, DrawSurface& preview, PictureLoader loader = LoadBuiltInPictures);
    ~FieldDrawing();
    FieldDrawing(const FieldDrawing&) = delete;
    FieldDrawing& operator=(const FieldDrawing&) = delete;

    // Fills both buffers with the background, draws visible rows 1..20 and the
    // preview cell by cell, presents board then preview. Does nothing while the
    // board is not ready; leaves the preview alone while it is not ready.
    void ZeichneFeld(const GameState& state);

    // Banner over board row 11, on top of the last redraw; presents the board.
    void DrawGameOver();

    // Board buffer to raw 0, not presented: the next redraw covers it.
    void ClearBoardSurface();

private:
    DrawSurface& board_;
    DrawSurface& preview_;
    PictureLoader loader_;
    std::optional<PictureList> pictures_;
};

}  // namespace kubrano
