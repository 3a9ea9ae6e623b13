/*
 * Draws the cells of a game state into the board and preview buffers and presents them. Both
 * surfaces share one record of vertical-blank waits, which is settled at the end of each redraw.
 * The pictures arrive through the board's setup step, so nothing is drawn until that has run.
 * Ahead of a redraw, FirstShow works out when it would first become visible, and CountWaitsFrom
 * gives the waits a start time that lasts for one redraw.
 */
#include "window/draw/field_drawing.h"

#include <utility>

#include <QScreen>

#include "window/draw/raw_pixel.h"

namespace kubrano {

namespace {

constexpr int CellSize = 16;
constexpr int GameOverY = 160;  // over board row 11

}  // namespace

FieldDrawing::FieldDrawing(DrawSurface& board, DrawSurface& preview, PictureLoader loader)
    : board_(board),
      preview_(preview),
      loader_(std::move(loader)),
      waits_([this] { return Period(); }) {
    // A redraw that shows nothing on the board sleeps once, to the preview's
    // blank, instead of once per surface.
    board_.ShareVBlankWaits(&waits_);
    preview_.ShareVBlankWaits(&waits_);
    // Runs when the board sets itself up, not here. Without pictures it returns a name, which
    // makes the board's set-up fail.
    board_.SetSetupStep([this]() -> std::optional<QString> {
        pictures_ = loader_ ? loader_() : std::nullopt;
        if (!pictures_) return QStringLiteral("Picture list");
        return std::nullopt;
    });
    preview_.SetCoveredBy(&board_);
}

FieldDrawing::~FieldDrawing() {
    // The surfaces outlive this object, while the setup step captures this and both surfaces point
    // at waits_, so each link is undone here.
    board_.SetSetupStep({});
    preview_.SetCoveredBy(nullptr);
    board_.ShareVBlankWaits(nullptr);
    preview_.ShareVBlankWaits(nullptr);
}

void FieldDrawing::ZeichneFeld(const GameState& state) {
    if (!board_.ReadyToDraw() || !pictures_) return;
    const bool previewReady = preview_.ReadyToDraw();

    DrawBoard(state, board_.BackBuffer());
    if (previewReady) preview_.FillRaw(BackgroundRaw);

    if (previewReady)
        for (int y = Preview::MinY; y <= Preview::MaxY; ++y)
            for (int x = Preview::MinX; x <= Preview::MaxX; ++x)
                pictures_->DrawPicture(state.Vorschau(x, y), preview_, (x - 1) * CellSize,
                                       (y - 1) * CellSize);

    board_.Present();
    if (previewReady) preview_.Present();
    Finish();
}

void FieldDrawing::DrawGameOver() {
    if (!board_.ReadyToDraw() || !pictures_) return;
    pictures_->DrawPicture(GameOverPicture, board_, 0, GameOverY);
    board_.Present();
    Finish();
}

void FieldDrawing::ClearBoardSurface() { board_.FillRaw(ClearedRaw); }

std::chrono::nanoseconds FieldDrawing::Period() const {
    const QScreen* screen = board_.screen();
    return RefreshPeriod(screen != nullptr ? screen->refreshRate() : 0.0);
}

void FieldDrawing::DrawBoard(const GameState& state, QImage& into) const {
    into.fill(RawToRgb(BackgroundRaw));
    // Rows above the first visible one are skipped. Cells count from 1, so column 3 of row 2 lands
    // at pixel (32, 16).
    for (int y = FirstVisibleRow; y <= Board::MaxY; ++y)
        for (int x = Board::MinX; x <= Board::MaxX; ++x)
            pictures_->DrawPicture(state.Feld(x, y), into, (x - 1) * CellSize, (y - 1) * CellSize);
}

void FieldDrawing::Finish() {
    waits_.Settle();
    waits_.CountFrom(std::nullopt);  // a late start is the first redraw's only
}

// Gives back start unchanged when the board cannot be drawn or owes no waits; otherwise the answer
// is the board's next blank or the one after it.
FieldDrawing::TimePoint FieldDrawing::FirstShow(TimePoint start, const GameState& state) {
    if (!board_.ReadyToDraw() || !pictures_ || !board_.OwesVBlankWaits()) return start;
    const TimePoint boardBlank = NextVBlank(start, Period());
    if (!preview_.ReadyToDraw()) return boardBlank;
    // A board that would come out as it is shown is not shown again: the
    // redraw's first act that shows is the preview's, a blank later.
    if (scratch_.size() != board_.BackBuffer().size()) scratch_ = QImage(board_.BackBuffer().size(), QImage::Format_RGB32);
    // Drawn into a spare image, so the prediction leaves the board's own buffer as it is.
    DrawBoard(state, scratch_);
    return board_.Shows(scratch_) ? NextVBlank(boardBlank, Period()) : boardBlank;
}

void FieldDrawing::CountWaitsFrom(std::optional<TimePoint> start) { waits_.CountFrom(start); }

}  // namespace kubrano
