#include "shell/draw/field_drawing.h"

#include <utility>

#include <QScreen>

#include "shell/draw/raw_pixel.h"

namespace kubrano {

namespace {

constexpr int CellSize = 16;
constexpr int GameOverY = 160;  // over board row 11

bool RowDiffers(const Board& a, const Board& b, int y) {
    for (int x = Board::MinX; x <= Board::MaxX; ++x)
        if (a(x, y) != b(x, y)) return true;
    return false;
}

// Each cell state has a picture of its own: boards with equal visible rows
// are drawn with equal pixels.
bool SameVisibleRows(const Board& a, const Board& b) {
    for (int y = FirstVisibleRow; y <= Board::MaxY; ++y)
        if (RowDiffers(a, b, y)) return false;
    return true;
}

// The band of pixel rows where boards drawn from `a` and `b` differ; empty
// where they would look the same.
QRect ChangedBand(const Board& a, const Board& b, int width) {
    int top = FirstVisibleRow;
    while (top <= Board::MaxY && !RowDiffers(a, b, top)) ++top;
    if (top > Board::MaxY) return {};
    int bottom = Board::MaxY;
    while (!RowDiffers(a, b, bottom)) --bottom;
    return QRect(0, (top - 1) * CellSize, width, (bottom - top + 1) * CellSize);
}

}  // namespace

FieldDrawing::FieldDrawing(DrawSurface& board, DrawSurface& preview, PictureLoader loader)
    : board_(board), preview_(preview), loader_(std::move(loader)), waits_([this] { return Period(); }) {
    // A redraw that shows nothing on the board sleeps once, to the preview's
    // blank, instead of once per surface.
    board_.ShareVBlankWaits(&waits_);
    preview_.ShareVBlankWaits(&waits_);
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
    board_.ShareVBlankWaits(nullptr);
    preview_.ShareVBlankWaits(nullptr);
}

void FieldDrawing::ZeichneFeld(const GameState& state) {
    if (!board_.ReadyToDraw() || !pictures_) return;
    const bool previewReady = preview_.ReadyToDraw();

    // Most ticks leave the visible rows as they were: nothing to draw.
    if (!backDrawn_ || !SameVisibleRows(*backDrawn_, state.Feld)) DrawBoard(state, board_.BackBuffer());
    backDrawn_ = state.Feld;
    if (previewReady) preview_.FillRaw(BackgroundRaw);

    if (previewReady)
        for (int y = Preview::MinY; y <= Preview::MaxY; ++y)
            for (int x = Preview::MinX; x <= Preview::MaxX; ++x)
                pictures_->DrawPicture(state.Vorschau(x, y), preview_, (x - 1) * CellSize,
                                       (y - 1) * CellSize);

    // Known boards on both sides tell the changed rows without comparing pixels.
    if (backDrawn_ && shownDrawn_)
        board_.PresentChanged(ChangedBand(*shownDrawn_, *backDrawn_, board_.BackBuffer().width()));
    else
        board_.Present();
    if (board_.isVisible()) shownDrawn_ = backDrawn_;
    if (previewReady) preview_.Present();
    Finish();
}

void FieldDrawing::DrawGameOver() {
    if (!board_.ReadyToDraw() || !pictures_) return;
    pictures_->DrawPicture(GameOverPicture, board_, 0, GameOverY);
    backDrawn_.reset();
    board_.Present();
    if (board_.isVisible()) shownDrawn_.reset();
    Finish();
}

void FieldDrawing::ClearBoardSurface() {
    board_.FillRaw(ClearedRaw);
    backDrawn_.reset();
}

std::chrono::nanoseconds FieldDrawing::Period() const {
    const QScreen* screen = board_.screen();
    return RefreshPeriod(screen != nullptr ? screen->refreshRate() : 0.0);
}

void FieldDrawing::DrawBoard(const GameState& state, QImage& into) const {
    into.fill(RawToRgb(BackgroundRaw));
    for (int y = FirstVisibleRow; y <= Board::MaxY; ++y)
        for (int x = Board::MinX; x <= Board::MaxX; ++x)
            pictures_->DrawPicture(state.Feld(x, y), into, (x - 1) * CellSize, (y - 1) * CellSize);
}

void FieldDrawing::Finish() {
    waits_.Settle();
    waits_.CountFrom(std::nullopt);  // a late start is the first redraw's only
}

FieldDrawing::TimePoint FieldDrawing::FirstShow(TimePoint start, const GameState& state) {
    if (!board_.ReadyToDraw() || !pictures_ || !board_.OwesVBlankWaits()) return start;
    const TimePoint boardBlank = NextVBlank(start, Period());
    if (!preview_.ReadyToDraw()) return boardBlank;
    // A board that would come out as it is shown is not shown again: the
    // redraw's first act that shows is the preview's, a blank later.
    const bool shownAsItIs = shownDrawn_ && SameVisibleRows(*shownDrawn_, state.Feld);
    return shownAsItIs ? NextVBlank(boardBlank, Period()) : boardBlank;
}

void FieldDrawing::CountWaitsFrom(std::optional<TimePoint> start) { waits_.CountFrom(start); }

}  // namespace kubrano
