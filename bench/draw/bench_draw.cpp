// A whole redraw of board and preview, without the vertical-blank waits.
// Run on the offscreen platform unless another is chosen.

#include <QApplication>

#include <benchmark/benchmark.h>

#include "bench/report/benchmark_figures.h"
#include "shell/draw/built_in_pictures.h"
#include "shell/draw/field_drawing.h"
#include "tests/draw/test_pictures.h"

namespace kubrano {
namespace {

// A late game: the lower half of the well well filled, a piece falling.
constexpr std::string_view LateBoard =
    " 3 ...o....\n"
    " 4 ..ooo...\n"
    "11 #.......\n"
    "12 #.#.....\n"
    "13 ##.#...#\n"
    "14 ###.#.##\n"
    "15 ##.#####\n"
    "16 ######.#\n"
    "17 #.######\n"
    "18 ########\n"
    "19 xxxxxxxx\n"
    "20 ########\n";

constexpr std::string_view FullBoard =
    " 1 ########\n"
    " 2 oooooooo\n"
    " 3 xxxxxxxx\n"
    " 4 ########\n"
    " 5 oooooooo\n"
    " 6 xxxxxxxx\n"
    " 7 ########\n"
    " 8 oooooooo\n"
    " 9 xxxxxxxx\n"
    "10 ########\n"
    "11 oooooooo\n"
    "12 xxxxxxxx\n"
    "13 ########\n"
    "14 oooooooo\n"
    "15 xxxxxxxx\n"
    "16 ########\n"
    "17 oooooooo\n"
    "18 xxxxxxxx\n"
    "19 ########\n"
    "20 oooooooo\n";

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
    // Two previews in turn, so that every present shows something new.
    const GameState states[] = {test::BoardFromText(board, "2 .o..\n3 ooo."),
                                test::BoardFromText(board, "2 oo..\n3 oo..")};
    std::size_t next = 0;
    for (auto _ : st) {
        surfaces.drawing.ZeichneFeld(states[next++ % 2]);
        benchmark::DoNotOptimize(surfaces.board.BackBuffer().constBits());
    }
}

void BM_ZeichneFeld_LateGame(benchmark::State& st) { Redraw(st, LateBoard, false); }
void BM_ZeichneFeld_FullBoard(benchmark::State& st) { Redraw(st, FullBoard, false); }
void BM_ZeichneFeld_LateGame_WithRepaint(benchmark::State& st) { Redraw(st, LateBoard, true); }

// What a repaint adds on a scaled screen: the board buffer scaled to the
// area's device pixels, against copying it unscaled.
void BM_ShowBoard_Unscaled(benchmark::State& st) {
    QImage buffer(128, 320, QImage::Format_RGB32);
    buffer.fill(Qt::darkBlue);
    for (auto _ : st) {
        QImage shown = buffer.copy();
        benchmark::DoNotOptimize(shown.constBits());
    }
}

void BM_ShowBoard_Scaled(benchmark::State& st) {
    const double ratio = static_cast<double>(st.range(0)) / 100.0;
    QImage buffer(128, 320, QImage::Format_RGB32);
    buffer.fill(Qt::darkBlue);
    QImage shown((QSizeF(buffer.size()) * ratio).toSize(), QImage::Format_RGB32);
    for (auto _ : st) {
        ScaleNearest(buffer, shown);
        benchmark::DoNotOptimize(shown.constBits());
    }
}

BENCHMARK(BM_ShowBoard_Unscaled);
BENCHMARK(BM_ShowBoard_Scaled)->Arg(125)->Arg(150)->Arg(175)->Arg(200);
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
