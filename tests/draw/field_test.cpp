// The drawing services on real surfaces (offscreen), checked on back-buffer
// pixels for small boards written as text.

#include <QCoreApplication>
#include <QFile>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>

#include "tests/draw/test_pictures.h"
#include "shell/draw/built_in_pictures.h"
#include "shell/draw/field_drawing.h"
#include "shell/draw/vblank.h"

namespace kubrano {
namespace {

using test::BoardFromText;
using test::ExpectedBoard;
using test::ExpectedPreview;
using test::FirstDifference;

// Boards written as text become GameStates, FieldDrawing draws them on a board and a preview
// surface, and the resulting back buffers are compared with pictures worked out by the test
// helpers. A surface is set up when it is shown, so it is sized first, then shown, then drawn on.
// DrawField puts counters in place of the vertical-blank waits, which tells which surface was
// presented. DrawFirstShow leaves the waits to the drawing, because the time FirstShow gives
// depends on who waits.
constexpr std::string_view EmptyBoard = "";

// Corners, neighbours touching on every side, all three tile kinds, a full
// row 11 and a half-filled one for the banner.
constexpr std::string_view MixedBoard =
    " 1 o......#\n"
    " 3 ...oo...\n"
    " 4 ....o...\n"
    "10 #.#.x.o.\n"
    "11 ##..xx.o\n"
    "18 #......#\n"
    "19 xxxxxxxx\n"
    "20 ##.###o#\n";

constexpr std::string_view TPiece = "2 .o..\n3 ooo.";

QImage Solid(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class DrawField : public ::testing::Test {
protected:
    // 128 x 320 pixels hold 8 columns and 20 rows of 16-pixel cells, 64 x 64 hold 4 by 4. The body
    // runs after the member initialisers, so drawing already has both surfaces when the waiters
    // and reports go in.
    DrawField() {
        board.resize(128, 320);
        preview.resize(64, 64);
        board.SetVBlankWaiter([this] { ++boardPresents; });
        preview.SetVBlankWaiter([this] { ++previewPresents; });
        board.SetErrorReport([this](const QString&, const QString&) { ++reports; });
        preview.SetErrorReport([this](const QString&, const QString&) { ++reports; });
    }
    // Runs after each test body while the members still exist, so a set-up error fails the test
    // even where the body does not look for one.
    ~DrawField() override { EXPECT_EQ(reports, 0); }

    void ShowBoth() {
        board.show();
        preview.show();
    }

    DrawSurface board{QStringLiteral("Board surface")};
    DrawSurface preview{QStringLiteral("Preview surface")};
    int boardPresents = 0;
    int previewPresents = 0;
    int reports = 0;
    FieldDrawing drawing{board, preview, test::TestPictures};
};

TEST_F(DrawField, NewSurfacesAreBlackUntilTheFirstRedraw) {
    EXPECT_FALSE(board.ReadyToDraw());
    ShowBoth();
    ASSERT_TRUE(board.ReadyToDraw());
    ASSERT_TRUE(preview.ReadyToDraw());
    EXPECT_EQ(board.BackBuffer(), Solid({128, 320}, test::Black));
    EXPECT_EQ(preview.BackBuffer(), Solid({64, 64}, test::Black));
}

TEST_F(DrawField, EmptyBoardIsBackgroundEverywhere) {
    ShowBoth();
    drawing.ZeichneFeld(BoardFromText(EmptyBoard));
    EXPECT_EQ(board.BackBuffer(), Solid({128, 320}, test::Background));
    EXPECT_EQ(preview.BackBuffer(), Solid({64, 64}, test::Background));
}

TEST_F(DrawField, EachTileSitsInItsCellWithABackgroundBorder) {
    ShowBoth();
    GameState state = BoardFromText(MixedBoard, TPiece);
    // Hidden rows are never drawn, not even over the top of the well.
    state.Feld(1, 0) = Block;
    // Row r starts at y = (r - 1) * 16, so row 0 would start at -16 and row -4 at -80, both above
    // the surface.
    state.Feld(8, -4) = Block;
    drawing.ZeichneFeld(state);
    EXPECT_EQ(FirstDifference(board.BackBuffer(), ExpectedBoard(state)), std::nullopt);
    EXPECT_EQ(FirstDifference(preview.BackBuffer(), ExpectedPreview(state)), std::nullopt);
}

TEST_F(DrawField, RedrawReplacesThePreviousPictureWhole) {
    ShowBoth();
    drawing.ZeichneFeld(BoardFromText(MixedBoard, TPiece));
    // The T and the O piece share only cell (2,2), so the T's whole row 3 has to go back to
    // background while the O's other three cells appear.
    const GameState later = BoardFromText(EmptyBoard, "1 oo..\n2 oo..");
    drawing.ZeichneFeld(later);
    EXPECT_EQ(FirstDifference(board.BackBuffer(), ExpectedBoard(later)), std::nullopt);
    EXPECT_EQ(FirstDifference(preview.BackBuffer(), ExpectedPreview(later)), std::nullopt);
}

TEST_F(DrawField, BannerLiesOverRowElevenWithTilesBetweenTheLetters) {
    ShowBoth();
    const GameState state = BoardFromText(MixedBoard, TPiece);
    drawing.ZeichneFeld(state);
    const QImage before = board.BackBuffer();
    const QImage previewBefore = preview.BackBuffer();
    const int previewPresentsBefore = previewPresents;

    drawing.DrawGameOver();

    const QImage& after = board.BackBuffer();
    int tilePixelsBetweenLetters = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 128; ++x) {
            // Row 11 covers y from (11 - 1) * 16 = 160 to 175, so y - 160 is the line within the
            // banner. Where BannerPixel has no value the banner is see-through and the earlier
            // board pixel must still be there.
            const auto banner = (y >= 160 && y < 176) ? test::BannerPixel(x, y - 160) : std::nullopt;
            const QRgb want = banner ? *banner : before.pixel(x, y);
            ASSERT_EQ(after.pixel(x, y), want) << x << "," << y;
            // Counts tile pixels that show through inside the box around the letters. With none
            // there, the loop would pass without ever testing a see-through pixel over a tile.
            if (!banner && y >= 163 && y <= 172 && x >= 12 && x <= 114 && want != test::Background)
                ++tilePixelsBetweenLetters;
        }
    EXPECT_GT(tilePixelsBetweenLetters, 0);  // the board's row 11 has tiles there
    EXPECT_EQ(preview.BackBuffer(), previewBefore);
    EXPECT_EQ(previewPresents, previewPresentsBefore);
}

TEST_F(DrawField, ClearedBoardIsBlackAndTheNextRedrawLeavesNoBlack) {
    ShowBoth();
    const GameState state = BoardFromText(MixedBoard, TPiece);
    drawing.ZeichneFeld(state);
    const QImage previewBefore = preview.BackBuffer();

    drawing.ClearBoardSurface();
    EXPECT_EQ(board.BackBuffer(), Solid({128, 320}, test::Black));
    EXPECT_EQ(preview.BackBuffer(), previewBefore);

    // This is the state drawn before the clear. A redraw that skipped its work because the game
    // state had not changed would leave black pixels behind.
    drawing.ZeichneFeld(state);
    const QImage& after = board.BackBuffer();
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 128; ++x) ASSERT_NE(after.pixel(x, y), test::Black) << x << "," << y;
}

struct PresentCase {
    const char* service;
    void (*run)(FieldDrawing&);
    int board;
    int preview;
};

TEST_F(DrawField, EachServicePresentsOnlyWhatItChanged) {
    ShowBoth();
    const PresentCase cases[] = {
        {"ZeichneFeld", [](FieldDrawing& d) { d.ZeichneFeld(BoardFromText(MixedBoard)); }, 1, 1},
        {"DrawGameOver", [](FieldDrawing& d) { d.DrawGameOver(); }, 1, 0},
        {"ClearBoardSurface", [](FieldDrawing& d) { d.ClearBoardSurface(); }, 0, 0},
    };
    for (const PresentCase& c : cases) {
        // Zeroed for each case, so the table holds counts per call and not running totals. The
        // pictures do carry over: the banner goes on the board the case before has drawn.
        boardPresents = previewPresents = 0;
        c.run(drawing);
        EXPECT_EQ(boardPresents, c.board) << c.service;
        EXPECT_EQ(previewPresents, c.preview) << c.service;
    }
}

// The board's readiness decides for both surfaces: without it even a preview that is ready is left
// as it was. The next test shows that it does not work the other way round.
TEST_F(DrawField, BoardNotReadyChangesNothingOnEitherSurface) {
    preview.show();  // the board was never shown, so never set up
    const QImage previewBefore = preview.BackBuffer();
    drawing.ZeichneFeld(BoardFromText(MixedBoard, TPiece));
    drawing.DrawGameOver();
    drawing.ClearBoardSurface();
    EXPECT_TRUE(board.BackBuffer().isNull());
    EXPECT_EQ(preview.BackBuffer(), previewBefore);
    EXPECT_EQ(boardPresents + previewPresents, 0);
}

TEST_F(DrawField, PreviewNotReadyStillDrawsTheBoard) {
    board.show();
    const GameState state = BoardFromText(MixedBoard, TPiece);
    drawing.ZeichneFeld(state);
    EXPECT_EQ(FirstDifference(board.BackBuffer(), ExpectedBoard(state)), std::nullopt);
    EXPECT_TRUE(preview.BackBuffer().isNull());
    EXPECT_EQ(boardPresents, 1);
    EXPECT_EQ(previewPresents, 0);
}

TEST_F(DrawField, PaintingShowsTheBackBufferAsItStands) {
    ShowBoth();
    drawing.ZeichneFeld(BoardFromText(MixedBoard, TPiece));
    drawing.DrawGameOver();
    // A repaint request shows the buffer again, banner included; on a scaled
    // screen each buffer pixel becomes a whole, unsmoothed block.
    for (DrawSurface* surface : {&board, &preview}) {
        const QImage shown = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage& buffer = surface->BackBuffer();
        const int scale = qRound(surface->devicePixelRatioF());
        ASSERT_EQ(shown.size(), buffer.size() * scale);
        EXPECT_EQ(FirstDifference(shown,
                                  buffer.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)),
                  std::nullopt);
    }
}

// Counts the paint events a widget gets.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    // The comparison adds 1 for a paint event and 0 for others. Returning false passes the event
    // on; with true the widget would never get it and would not paint.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

TEST_F(DrawField, PresentingAnUnchangedBufferWaitsButSendsNothing) {
    ShowBoth();
    // Deals with paint events still queued from showing, so that they are not counted against the
    // first step.
    QCoreApplication::processEvents();
    const PaintCount boardPaints(board), previewPaints(preview);
    const GameState first = BoardFromText(MixedBoard, TPiece);
    // Shares its preview with first and its board with nextPiece, so each move between them
    // changes one surface only.
    const GameState cleared = BoardFromText(EmptyBoard, TPiece);
    const GameState nextPiece = BoardFromText(EmptyBoard, "2 oo..\n3 oo..");
    struct Step {
        const char* what;
        std::function<void()> run;
        int boardPaints, previewPaints;  // in total so far
    };
    // A repeated state adds no paint, so its totals stay at 1 and 1. The last step redraws the
    // state from two steps before and still takes the board from 3 to 4: what counts is the
    // picture on the screen, banner included, not the last state drawn.
    const Step steps[] = {
        {"first redraw", [&] { drawing.ZeichneFeld(first); }, 1, 1},
        {"the same state again", [&] { drawing.ZeichneFeld(first); }, 1, 1},
        {"another board", [&] { drawing.ZeichneFeld(cleared); }, 2, 1},
        {"another preview", [&] { drawing.ZeichneFeld(nextPiece); }, 2, 2},
        {"game over banner", [&] { drawing.DrawGameOver(); }, 3, 2},
        {"redraw over the banner", [&] { drawing.ZeichneFeld(nextPiece); }, 4, 2},
    };
    int presents = 0;
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(boardPaints.paints, step.boardPaints) << step.what;
        EXPECT_EQ(previewPaints.paints, step.previewPaints) << step.what;
        // presents is the count from before the step. It must rise even at the second step, where
        // nothing is painted.
        EXPECT_GT(boardPresents, presents) << step.what << ": no vertical-blank wait";
        presents = boardPresents;
    }
}

TEST(DrawChangedRows, BandFromTheFirstToTheLastRowThatDiffers) {
    struct Case {
        const char* name;
        std::vector<int> changedRows;
        std::optional<QRect> band;
    };
    // Rows 3 and 6 give top 3 and height 6 - 3 + 1 = 4, taking in rows 4 and 5 although they are
    // equal.
    const Case cases[] = {
        {"equal", {}, std::nullopt},
        {"one row", {5}, QRect(0, 5, 8, 1)},
        {"first and last row", {0, 9}, QRect(0, 0, 8, 10)},
        {"two rows apart, the rows between kept", {3, 6}, QRect(0, 3, 8, 4)},
    };
    const QImage before = Solid({8, 10}, test::Black);
    for (const Case& c : cases) {
        QImage after = before.copy();
        for (const int y : c.changedRows) after.setPixel(7, y, qRgb(1, 2, 3));
        EXPECT_EQ(ChangedRows(before, after), c.band) << c.name;
    }
}

// Surfaces that owe their waits to the drawing, as in the game.
class DrawFirstShow : public ::testing::Test {
protected:
    DrawFirstShow() {
        board.resize(128, 320);
        preview.resize(64, 64);
        board.show();
        preview.show();
    }
    using TimePoint = FieldDrawing::TimePoint;
    // The result lies strictly after the given time, so feeding a blank back in gives the
    // following one: with a 10 ms period a start at 1 ns gives 10 ms, and Blank(Blank(start)) 20
    // ms.
    TimePoint Blank(TimePoint after) const {
        return NextVBlank(after, RefreshPeriod(board.screen()->refreshRate()));
    }

    DrawSurface board{QStringLiteral("Board surface")};
    DrawSurface preview{QStringLiteral("Preview surface")};
    FieldDrawing drawing{board, preview, test::TestPictures};
    const TimePoint start = std::chrono::steady_clock::now();
};

TEST_F(DrawFirstShow, IsTheBoardsBlankWhenTheBoardChangesElseThePreviewsBlank) {
    const GameState first = BoardFromText(MixedBoard, TPiece);
    const GameState other = BoardFromText(EmptyBoard, TPiece);
    EXPECT_EQ(drawing.FirstShow(start, first), Blank(start)) << "nothing shown yet";
    drawing.ZeichneFeld(first);
    // The board needs no change, so the first thing to appear is the preview, one blank after the
    // board's own.
    EXPECT_EQ(drawing.FirstShow(start, first), Blank(Blank(start))) << "the board as it is shown";
    EXPECT_EQ(drawing.FirstShow(start, other), Blank(start)) << "another board";
    drawing.DrawGameOver();
    // The last state drawn was this one, but the banner now covers part of it, so the board has to
    // change again.
    EXPECT_EQ(drawing.FirstShow(start, first), Blank(start)) << "the banner goes";
}

// FirstShow's drawing and earlier redraws are kept and reused: whatever came
// before, a redraw leaves exactly the board asked for, and shows it.
TEST_F(DrawFirstShow, ARedrawAfterAnyStepsShowsItsOwnBoard) {
    const GameState a = BoardFromText(MixedBoard, TPiece);
    const GameState b = BoardFromText(EmptyBoard, TPiece);
    struct Case {
        const char* steps;
        std::function<void(FieldDrawing&)> run;
    };
    const Case cases[] = {
        {"first show of another board", [&](FieldDrawing& d) { d.FirstShow(start, b); }},
        {"first show of the same board", [&](FieldDrawing& d) { d.FirstShow(start, a); }},
        {"redraw, banner", [&](FieldDrawing& d) { d.ZeichneFeld(a), d.DrawGameOver(); }},
        {"redraw, cleared", [&](FieldDrawing& d) { d.ZeichneFeld(a), d.ClearBoardSurface(); }},
        {"banner, first show", [&](FieldDrawing& d) { d.DrawGameOver(), d.FirstShow(start, a); }},
        {"first show and redraw of another, first show",
         [&](FieldDrawing& d) { d.ZeichneFeld(a), d.FirstShow(start, b), d.ZeichneFeld(b), d.FirstShow(start, a); }},
        {"first show, its redraw, another redraw",
         [&](FieldDrawing& d) { d.FirstShow(start, a), d.ZeichneFeld(a), d.ZeichneFeld(b); }},
        {"first show, redraw of another",
         [&](FieldDrawing& d) { d.FirstShow(start, a), d.ZeichneFeld(b); }},
    };
    for (const Case& c : cases) {
        // Fresh surfaces for each case, hiding the fixture's members of the same name. Blank still
        // asks the fixture's board for the refresh rate.
        DrawSurface board{QStringLiteral("Board surface")};
        DrawSurface preview{QStringLiteral("Preview surface")};
        FieldDrawing drawing{board, preview, test::TestPictures};
        board.resize(128, 320);
        preview.resize(64, 64);
        board.show();
        preview.show();
        // Starts each case from a board other than a, so the last redraw has something to replace
        // unless the steps draw a themselves.
        drawing.ZeichneFeld(b);
        c.run(drawing);
        drawing.ZeichneFeld(a);
        EXPECT_EQ(FirstDifference(board.BackBuffer(), ExpectedBoard(a)), std::nullopt) << c.steps;
        // The back buffer alone would not reveal a missed present, so what was sent to the screen
        // is checked as well.
        EXPECT_TRUE(board.Shows(ExpectedBoard(a))) << c.steps << ": not what the screen has";
        EXPECT_EQ(drawing.FirstShow(start, a), Blank(Blank(start))) << c.steps << ": shown as it is";
    }
}

TEST_F(DrawFirstShow, IsTheStartWhereTheBoardWaitsOnItsOwn) {
    // With a waiter of its own the board no longer leaves its wait to the drawing, so FirstShow
    // adds no blank to start.
    board.SetVBlankWaiter([] {});
    EXPECT_EQ(drawing.FirstShow(start, BoardFromText(MixedBoard, TPiece)), start);
}

TEST(DrawBuiltInPictures, KeyOutTheirBackgroundAndShowTilesBetweenTheLetters) {
    if (!QFile::exists(QStringLiteral(":/pictures/gameover.png"))) GTEST_SKIP() << "pictures not built in";
    DrawSurface board{QStringLiteral("Board surface")};
    DrawSurface preview{QStringLiteral("Preview surface")};
    board.resize(128, 320);
    preview.resize(64, 64);
    board.SetVBlankWaiter([] {});
    preview.SetVBlankWaiter([] {});
    FieldDrawing drawing{board, preview};
    board.show();
    preview.show();
    // A picture list that cannot be loaded fails the board's set-up, so this also shows that the
    // pictures were read.
    ASSERT_TRUE(board.ReadyToDraw());

    drawing.ZeichneFeld(BoardFromText(EmptyBoard));
    EXPECT_EQ(board.BackBuffer(), Solid({128, 320}, test::Background));

    // The tile sets are the game's own, so the pixel oracle of the test set applies.
    const GameState state = BoardFromText(MixedBoard, TPiece);
    drawing.ZeichneFeld(state);
    EXPECT_EQ(FirstDifference(board.BackBuffer(), ExpectedBoard(state)), std::nullopt);
    EXPECT_EQ(FirstDifference(preview.BackBuffer(), ExpectedPreview(state)), std::nullopt);

    const QImage before = board.BackBuffer();
    drawing.DrawGameOver();
    const QImage& after = board.BackBuffer();
    int yellow = 0;
    int tilesKept = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 128; ++x) {
            const bool bannerRows = y >= 160 && y < 176;
            // The banner picture has no pixel-by-pixel pattern here, only a box: x 12 to 114 and y
            // 162 to 173. Outside it the board must be as before.
            if (!bannerRows || x < 12 || x > 114 || y < 162 || y > 173) {
                ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
                continue;
            }
            if (after.pixel(x, y) == test::Yellow) ++yellow;
            if (after.pixel(x, y) == before.pixel(x, y) && before.pixel(x, y) != test::Background)
                ++tilesKept;
        }
    // Lower limits, not exact counts: of the box's 103 * 12 = 1236 pixels, more than 100 must be
    // yellow and more than 100 kept tile.
    EXPECT_GT(yellow, 100);
    EXPECT_GT(tilesKept, 100);
}

}  // namespace
}  // namespace kubrano
