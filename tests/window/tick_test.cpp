/*
 * Checks what a single game tick does to the state, the timer and the window, without a real
 * window. The fixture bundles a game state, a fake window that records calls, a fixed piece
 * source, a held input set and a hand-moved clock into the parts that the tick function works on.
 * Most tests call the tick directly and so ignore due times; where the timing itself matters, the
 * tick comes through the timer's poll. Boards are written and compared as rows of text, with "o"
 * for the falling piece and "#" for landed cells.
 */
#include <gtest/gtest.h>

#include <map>

#include "board_text.h"
#include "fake_window.h"
#include "rules/pieces.h"
#include "window/game_tick.h"
#include "window/timer/game_timer.h"

namespace kubrano {
namespace {

using namespace std::chrono_literals;
using test::DrawRows;
using Calls = std::vector<std::string>;

// A clock that moves only when told to.
struct HandClock {
    // Starts at zero, so a test can give absolute times such as 125 ms. A sleep to a time already
    // past leaves it where it is.
    TimerTimePoint now{};
    TimerClock Clock() {
        return {[this] { return now; }, [this](TimerTimePoint t) { now = std::max(now, t); }};
    }
};

class Tick : public ::testing::Test {
protected:
    HandClock clock;
    test::FakeWindow window;
    PieceSource pieces = test::Always(1);
    GameState state;
    InputStates input;
    std::vector<std::pair<int, int>> shown;  // lines, score per tick
    // No interval is given, so the timer starts at its default of 75 ms. The handler reaches
    // `parts`, declared further down, when a tick runs and not during construction.
    GameTimer timer{[this] { Run(); }, clock.Clock()};
    // Runs inside the tick just before the input is sampled, which lets a test spend time between
    // the tick's start and its moves.
    std::function<void()> duringInput = [] {};

    void SetUp() override { timer.SetApplicationActive(true); }

    TickParts parts{state,
                    window,
                    pieces,
                    timer,
                    [this] {
                        duringInput();
                        return input;
                    },
                    [this](int lines, int score) { shown.emplace_back(lines, score); }};

    void Run() { DXMainTimerTimer(parts); }
    // Replaces whatever was held before. The parameter hides the game state of the same name.
    void Hold(InputState state) {
        input.reset();
        input.set(state);
    }
};

// The first change comes in tick 417 (420 - 3) and gives 56 ms; the twelfth comes in tick 5037 and
// gives 12 ms. Another step would fall in tick 5457, within the 6000 played, so the exact
// comparison also proves the lower limit.
TEST_F(Tick, GameSpeedsUpEvery420TicksDownTo12) {
    ResetGame(state);
    timer.SetInterval(60);
    std::map<int, int> speedUps;  // game tick -> new interval
    for (int tick = 1; tick <= 6000; ++tick) {
        const int before = timer.Interval();
        Run();
        if (timer.Interval() != before) speedUps[tick] = timer.Interval();
    }
    std::map<int, int> expected;
    for (int k = 1; k <= 12; ++k) expected[420 * k - 3] = 60 - 4 * k;
    EXPECT_EQ(speedUps, expected);
}

// From 75 ms, sixteen steps of 4 ms lead to 11 ms. At 420 ticks a step that takes about 6720
// ticks, so 9000 leave room for a further step to show up if the limit failed.
TEST_F(Tick, TicksBeforeTheFirstGameSpeedUpFrom75To11) {
    state.Ticks = 3;
    std::vector<int> intervals{timer.Interval()};
    for (int tick = 1; tick <= 9000; ++tick) {
        Run();
        if (timer.Interval() != intervals.back()) intervals.push_back(timer.Interval());
    }
    std::vector<int> expected;
    for (int ms = 75; ms >= 11; ms -= 4) expected.push_back(ms);
    EXPECT_EQ(intervals, expected);
}

// Gravity acts when the counter at the start of a tick is divisible by 3. After 99999 the counter
// goes on at 1 and not at 0, so the falls at 99999 and at 3 are still three ticks apart.
TEST_F(Tick, CounterWrapsKeepingGravityThreeTicksApart) {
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
    // The square already rests on the floor, and a counter of 3 makes gravity due, so the first
    // tick lands it.
    state = test::StateWith("19 ...oo...\n20 ...oo...", 1, 4, 19);
    state.NextBlock = 1;
    state.Ticks = 3;
    Run();  // lands the square: 100 points, shown only at the next tick
    Run();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::make_pair(0, 0));
    EXPECT_EQ(shown[1], std::make_pair(0, 100));
    EXPECT_EQ(window.calls.front(), "draw");
}

// The inputs of one sample act one after the other, each on the result of the one before. In the
// last case the move takes the centre from (5, 6) to (4, 6), and the turn keeps that cell in
// place.
TEST_F(Tick, HeldInputsActInOrderOnOneSample) {
    struct Case {
        const char* name;
        const char* board;  // rows 5..7, piece type 4 turning about (5, 6)
        std::vector<InputState> held;
        const char* after;
    };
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
        // Cleared in each pass, as the sample would otherwise still hold the inputs of the
        // previous case.
        input.reset();
        for (const InputState s : c.held) input.set(s);
        Run();
        EXPECT_EQ(DrawRows(state.Feld, 5, 7), c.after);
    }
}

// The tick begins at 60 ms and the turn comes at 70 ms. The turn restarts the timer, so the next
// tick is due at 130 ms.
TEST_F(Tick, TurnPutsTheNextTickOffByAFullInterval) {
    timer.SetInterval(60);
    // Stopping first is what sets a new reference; enabling a running timer would keep the old
    // one.
    timer.SetEnabled(false);
    timer.SetEnabled(true);  // reference at 0
    state = test::StateWith("5 ...o....\n6 ...oo...\n7 ....o...", 4, 5, 6);
    state.Ticks = 1;
    Hold(StateUp);
    duringInput = [this] { clock.now += 10ms; };  // the tick takes 10 ms up to its turn
    clock.now += 60ms;
    ASSERT_TRUE(timer.Poll());
    clock.now = TimerTimePoint{} + 125ms;
    EXPECT_FALSE(timer.Poll());  // 60 ms after the tick began, but not after the turn
    clock.now = TimerTimePoint{} + 130ms;
    EXPECT_TRUE(timer.Poll());
}

// The square has no room above the pile, so the drop ends the game at once. The restart that
// follows a normal drop must not happen here.
TEST_F(Tick, DropThatEndsTheGameLeavesTheTimerStopped) {
    state = test::StateWith("-1 ...oo...\n0 ...oo...\n1 ...##...\n2 ...##...", 1, 4, -1);
    state.Ticks = 3;  // gravity due as well: the end is found a second time
    timer.SetEnabled(true);
    Hold(StateButton1);
    Run();
    EXPECT_FALSE(timer.Enabled());
    // The drop and then gravity each find the end, so stop, banner and cue appear twice in the
    // same order.
    EXPECT_EQ(window.calls, (Calls{"draw", "stop", "banner", "cue1", "stop", "banner", "cue1"}));
}

// The counterpart to the drop that ends the game: the square falls from rows 0 and 1 to the floor,
// scores 100 points, and the timer is running again when the tick returns.
TEST_F(Tick, DropThatLandsRestartsTheTimer) {
    state = test::StateWith("0 ...oo...\n1 ...oo...", 1, 4, 0);
    state.NextBlock = 1;
    state.Ticks = 1;
    timer.SetEnabled(true);
    Hold(StateButton1);
    Run();
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(DrawRows(state.Feld, 19, 20), "19 ...##...\n20 ...##...\n");
    EXPECT_EQ(state.Score, 100);
}

}  // namespace
}  // namespace kubrano
