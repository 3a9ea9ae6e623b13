/*
 * Drives the game loop one tick at a time from hand-set boards and checks its speed, gravity,
 * input order, drops and landings. The fixture replaces clock, pause, joystick, pieces and
 * services with fakes that a test controls or reads back. A test sets the state and the held
 * inputs, runs the tick and compares board, timer or recorded calls. State and timer are
 * references into the loop, so writing them changes the running game. A tick that starts with its
 * counter at a multiple of three brings gravity.
 */
#include <gtest/gtest.h>

#include <map>

#include <QLabel>

#include "game/game_loop.h"
#include "game/speeds.h"
#include "rules/pieces.h"
#include "tests/game/fakes.h"
#include "tests/rules/board_text.h"
#include "tests/rules/fake_window.h"
#include "tests/timer/fake_clock.h"

namespace kubrano {
namespace {

using namespace std::chrono_literals;
using test::DrawRows;
using Calls = std::vector<std::string>;

class Tick : public ::testing::Test {
protected:
    void SetUp() override {
        test::Activate(mainWindow);
        timer.SetApplicationActive(true);
    }

    void Run() { loop.DXMainTimerTimer(); }
    void Hold(std::initializer_list<InputState> states) {
        held.reset();
        for (const InputState s : states) held.set(s);
    }

    GameLoopSeams Seams() {
        GameLoopSeams seams;
        seams.pieces = test::Always(1);
        seams.clock = clock.AsClock();
        seams.pause = [this](std::chrono::milliseconds ms) { pauses.push_back(ms); };
        seams.services = test::Recording(recording);
        return seams;
    }

    test::FakeClock clock;
    test::RecordingCues cues;
    DrawSurface board{QStringLiteral("Board surface")};
    DrawSurface preview{QStringLiteral("Preview surface")};
    FieldDrawing drawing{board, preview};
    QWidget mainWindow;
    InputStates held;
    // Called at each joystick reading, so a test can let clock time pass in the middle of a tick.
    std::function<void()> duringInput = [] {};
    // The keyboard stays untouched; the joystick holds what the test holds.
    InputSampler input{mainWindow, [this] {
                           duringInput();
                           return held;
                       }};
    QLabel lLines, lScore;
    std::vector<std::chrono::milliseconds> pauses;
    // Must stay declared before loop, and services after it: members are initialised in that
    // order, and Seams() fills this pointer while loop is being built.
    test::RecordingServices* recording = nullptr;
    GameLoop loop{{drawing, cues, input, lLines, lScore}, Seams()};
    GameState& state = loop.State();
    GameTimer& timer = loop.Timer();
    test::RecordingServices& services = *recording;
};

TEST_F(Tick, GameSpeedsUpAtTheTabledTicksDownTo12) {
    ResetGame(state);
    timer.SetInterval(NewGameInterval);
    std::map<int, int> speedUps;  // game tick -> new interval
    for (int tick = 1; tick <= 6000; ++tick) {
        const int before = timer.Interval();
        Run();
        if (timer.Interval() != before) speedUps[tick] = timer.Interval();
    }
    // Each step takes 4 ms off, 420 ticks after the one before: 417 + 11 * 420 = 5037 reaches 12.
    // A thirteenth would come at 5457, inside the 6000 ticks, so the run also shows that 12 is the
    // floor.
    const std::map<int, int> expected{{417, 56},  {837, 52},  {1257, 48}, {1677, 44}, {2097, 40}, {2517, 36},
                                      {2937, 32}, {3357, 28}, {3777, 24}, {4197, 20}, {4617, 16}, {5037, 12}};
    EXPECT_EQ(speedUps, expected);
}

TEST_F(Tick, TicksBeforeTheFirstGameSpeedUpFrom75To11) {
    state.Ticks = 3;
    std::vector<int> intervals{timer.Interval()};
    // Sixteen steps of 4 lead from 75 to 11. This row of values never meets 12, so 15 still drops
    // to 11, and there it stays.
    for (int tick = 1; tick <= 9000; ++tick) {
        Run();
        if (timer.Interval() != intervals.back()) intervals.push_back(timer.Interval());
    }
    EXPECT_EQ(intervals,
              (std::vector<int>{75, 71, 67, 63, 59, 55, 51, 47, 43, 39, 35, 31, 27, 23, 19, 15, 11}));
}

TEST_F(Tick, CounterWrapsKeepingGravityThreeTicksApart) {
    // 99999 is a multiple of three and is followed by 1, not 0, so the next fall comes at 3, three
    // ticks later. Going on at 0 would give two falls in a row.
    state.Ticks = 99998;
    state.DrehY = 0;
    std::vector<int> falls;
    for (int tick = 0; tick < 7; ++tick) {
        const int before = state.DrehY;
        Run();
        falls.push_back(state.DrehY - before);
    }
    // Starts of ticks: 99998, 99999, 1, 2, 3, 4, 5.
    EXPECT_EQ(falls, (std::vector<int>{0, 1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(state.Ticks, 6);
}

TEST_F(Tick, DrawsAndShowsTheCountersBeforeMoving) {
    state = test::StateWith("19 ...oo...\n20 ...oo...", 1, 4, 19);
    state.NextBlock = 1;
    state.Ticks = 3;
    Run();  // lands the square: 100 points, shown only at the next tick
    EXPECT_EQ(lScore.text(), "0");
    EXPECT_EQ(lLines.text(), "0");
    EXPECT_EQ(services.calls.front(), "draw");
    Run();
    EXPECT_EQ(lScore.text(), "100");
    EXPECT_EQ(lLines.text(), "0");
}

TEST_F(Tick, HeldInputsActInOrderOnOneSample) {
    struct Case {
        const char* name;
        const char* board;  // rows 5..7, piece type 4 turning about (5, 6)
        std::initializer_list<InputState> held;
        const char* after;
    };
    // Left is tried before right: in the second case the wall refuses left and right still moves,
    // while the other order would end where it began. In the last case left takes the centre from
    // (5, 6) to (4, 6), and the turn goes about that cell.
    const Case cases[] = {
        {"left then right: back where it was",
         "5 ...o....\n6 ...oo...\n7 ....o...",
         {StateLeft, StateRight},
         "5 ...o....\n6 ...oo...\n7 ....o...\n"},
        {"left refused at the wall, right moves",
         "5 o.......\n6 oo......\n7 .o......",
         {StateLeft, StateRight},
         "5 .o......\n6 .oo.....\n7 ..o.....\n"},
        {"both turns cancel",
         "5 ...o....\n6 ...oo...\n7 ....o...",
         {StateUp, StateDown},
         "5 ...o....\n6 ...oo...\n7 ....o...\n"},
        {"move, then turn about the moved centre",
         "5 ...o....\n6 ...oo...\n7 ....o...",
         {StateLeft, StateUp},
         "5 ...oo...\n6 ..oo....\n7 ........\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state = test::StateWith(c.board, 4, 5, 6);
        state.Ticks = 1;  // no gravity in this tick
        Hold(c.held);
        Run();
        EXPECT_EQ(DrawRows(state.Feld, 5, 7), c.after);
    }
}

TEST_F(Tick, TurnPutsTheNextTickOffByAFullInterval) {
    timer.SetInterval(60);
    timer.SetEnabled(false);
    timer.SetEnabled(true);  // reference now
    const TimerTimePoint start = clock.Now();
    state = test::StateWith("5 ...o....\n6 ...oo...\n7 ....o...", 4, 5, 6);
    state.Ticks = 1;
    Hold({StateUp});
    // Counted from start, the tick begins at 60 ms and turns at 70, so the next is due at 130: not
    // at 125, but 5 ms later.
    duringInput = [this] { clock.Advance(10ms); };  // the tick takes 10 ms up to its turn
    clock.Advance(60ms);
    ASSERT_TRUE(timer.Poll());
    clock.Advance(start + 125ms - clock.Now());
    EXPECT_FALSE(timer.Poll());  // 60 ms after the tick began, but not after the turn
    clock.Advance(5ms);
    EXPECT_TRUE(timer.Poll());
}

TEST_F(Tick, DropThatEndsTheGameLeavesTheTimerStopped) {
    state = test::StateWith("-1 ...oo...\n0 ...oo...\n1 ...##...\n2 ...##...", 1, 4, -1);
    state.Ticks = 3;  // gravity due as well: the end is found a second time
    timer.SetEnabled(true);
    Hold({StateButton1});
    Run();
    EXPECT_FALSE(timer.Enabled());
    // The drop cannot move the piece, which rests on row 1 with its cells in rows -1 and 0, and
    // ends the game. Gravity in the same tick then finds the end again, so stop, banner and cue
    // come twice.
    EXPECT_EQ(services.calls, (Calls{"draw", "stop", "banner", "cue1", "stop", "banner", "cue1"}));
    EXPECT_EQ(cues.played, (std::vector<Cue>{CueOhoh, CueOhoh}));
    EXPECT_EQ(services.GamesEnded(), 2);
}

TEST_F(Tick, DropThatLandsRestartsTheTimer) {
    state = test::StateWith("0 ...oo...\n1 ...oo...", 1, 4, 0);
    state.NextBlock = 1;
    state.Ticks = 1;
    timer.SetEnabled(true);
    Hold({StateButton1});
    Run();
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(DrawRows(state.Feld, 19, 20), "19 ...##...\n20 ...##...\n");
    EXPECT_EQ(state.Score, 100);
}

TEST_F(Tick, ClearanceStartsItsCueAndPausesHalfASecond) {
    // The piece's cell in column 4 fills the one gap in row 20, so when gravity cannot move it
    // further, landing completes that row.
    state = test::StateWith("19 ...o....\n20 ###o####", 2, 4, 19);
    state.NextBlock = 1;
    state.Ticks = 3;
    Run();
    EXPECT_EQ(cues.played, std::vector<Cue>{CueSteineWeg});
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{500ms});
    EXPECT_EQ(state.Lines, 1);
    EXPECT_TRUE(timer.Enabled());
}

TEST_F(Tick, NothingIsReadWhileTheMainWindowIsNotActive) {
    QWidget other;
    // Takes activation from the main window, so the held left must not reach the piece.
    test::Activate(other);
    state = test::StateWith("5 ...oo...\n6 ...oo...", 1, 4, 5);
    state.Ticks = 1;
    Hold({StateLeft});
    Run();
    EXPECT_EQ(DrawRows(state.Feld, 5, 6), "5 ...oo...\n6 ...oo...\n");
}

}  // namespace
}  // namespace kubrano
