// A whole redraw of board and preview, without the vertical-blank waits.
// Run on the offscreen platform unless another is chosen.

#include <QApplication>

#include <benchmark/benchmark.h>

#include "bench/report/benchmark_figures.h"
#include "test_pictures.h"
#include "window/draw/built_in_pictures.h"
#include "window/draw/field_drawing.h"

namespace kubrano {
namespace {

// A late game: the lower half of the well well filled, a piece falling.
constexpr std::string_view LateBoard =
    "........ ........ ...o.... ..ooo... ........ ........ ........ ........ ........ ........"
    "#....... #.#..... ##.#...# ###.#.## ##.##### ######.# #.###### ######## xxxxxxxx ########";

constexpr std::string_view FullBoard =
    "######## oooooooo xxxxxxxx ######## oooooooo xxxxxxxx ######## oooooooo xxxxxxxx ########"
    "oooooooo xxxxxxxx ######## oooooooo xxxxxxxx ######## oooooooo xxxxxxxx ######## oooooooo";

struct Surfaces {
    // `visible`: presenting repaints through the platform; otherwise the
    // present is only the seam (the surfaces are set up, then hidden).
    explicit Surfaces(bool visible) {
        board.resize(128, 320);
        preview.resize(64, 64);
        board.SetVBlankWaiter([] {});
        preview.SetVBlankWaiter([] {});
        board.show();
        preview.show();
        if (!visible) {
            board.hide();
            preview.hide();
        }
    }
    DrawSurface board{QStringLiteral("Board surface")};
    DrawSurface preview{QStringLiteral("Preview surface")};
    FieldDrawing drawing{board, preview, [] {
                             auto builtIn = LoadBuiltInPictures();
                             return builtIn ? builtIn : test::TestPictures();
                         }};
};

void Redraw(benchmark::State& st, std::string_view board, bool visible) {
    Surfaces surfaces(visible);
    if (!surfaces.board.ReadyToDraw()) {
        st.SkipWithError("board surface not set up");
        return;
    }
    const GameState state = test::BoardFromText(board, "....\n.o..\nooo.\n....");
    for (auto _ : st) {
        surfaces.drawing.ZeichneFeld(state);
        benchmark::DoNotOptimize(surfaces.board.BackBuffer().constBits());
    }
}

void BM_ZeichneFeld_LateGame(benchmark::State& st) { Redraw(st, LateBoard, false); }
void BM_ZeichneFeld_FullBoard(benchmark::State& st) { Redraw(st, FullBoard, false); }
void BM_ZeichneFeld_LateGame_WithRepaint(benchmark::State& st) { Redraw(st, LateBoard, true); }

BENCHMARK(BM_ZeichneFeld_LateGame);
BENCHMARK(BM_ZeichneFeld_FullBoard);
BENCHMARK(BM_ZeichneFeld_LateGame_WithRepaint);

}  // namespace
}  // namespace kubrano

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kubrano::bench::RunBenchmarksAsFigures(
        argc, argv,
        {
            {"BM_ZeichneFeld_LateGame", "redraw late game", "us", "<= 30", {}},
            {"BM_ZeichneFeld_FullBoard", "redraw full board", "us", "<= 30", {}},
            {"BM_ZeichneFeld_LateGame_WithRepaint", "redraw late game with repaint", "us", {}, {}},
        });
}
