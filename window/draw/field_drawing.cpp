#include "window/draw/field_drawing.h"

#include <utility>

#include "window/draw/raw_pixel.h"

namespace kubrano {

namespace {

constexpr int CellSize = 16;
constexpr int GameOverY = 160;  // over board row 11

}  // namespace

FieldDrawing::FieldDrawing(DrawSurface& board, DrawSurface& preview, PictureLoader loader)
    : board_(board), preview_(preview), loader_(std::move(loader)) {
    board_.SetSetupStep([this]() -> std::optional<QString> {
        pictures_ = loader_ ? loader_() : std::nullopt;
        if (!pictures_) return QStringLiteral("Picture list");
        return std::nullopt;
    });
    preview_.SetCoveredBy(&board_);
}

FieldDrawing::~FieldDrawing() {
    board_.SetSetupStep({});
    preview_.SetCoveredBy(nullptr);
}

void FieldDrawing::ZeichneFeld(const GameState& state) {
    if (!board_.ReadyToDraw() || !pictures_) return;
    const bool previewReady = preview_.ReadyToDraw();

    board_.FillRaw(BackgroundRaw);
    if (previewReady) preview_.FillRaw(BackgroundRaw);

    for (int y = FirstVisibleRow; y <= Board::MaxY; ++y)
        for (int x = Board::MinX; x <= Board::MaxX; ++x)
            pictures_->DrawPicture(state.Feld(x, y), board_, (x - 1) * CellSize, (y - 1) * CellSize);

    if (previewReady)
        for (int y = Preview::MinY; y <= Preview::MaxY; ++y)
            for (int x = Preview::MinX; x <= Preview::MaxX; ++x)
                pictures_->DrawPicture(state.Vorschau(x, y), preview_, (x - 1) * CellSize,
                                       (y - 1) * CellSize);

    board_.Present();
    if (previewReady) preview_.Present();
}

void FieldDrawing::DrawGameOver() {
    if (!board_.ReadyToDraw() || !pictures_) return;
    pictures_->DrawPicture(GameOverPicture, board_, 0, GameOverY);
    board_.Present();
}

void FieldDrawing::ClearBoardSurface() { board_.FillRaw(ClearedRaw); }

}  // namespace kubrano
