#include "platform/sound/stream_watch.h"

#include <gtest/gtest.h>

namespace kubrano {
namespace {

using namespace std::chrono_literals;

const StreamClock::time_point T0 = StreamClock::time_point{} + 1h;

// A stream opened at T0 whose cue still sounds; its last buffer came at T0 + 2 s.
OpenStream Sounding() {
    return {.toHear = true,
            .lastSounding = T0 + 2s,
            .lastAnswer = T0 + 2s,
            .watchedSince = T0,
            .closeAfter = std::chrono::milliseconds(1000)};
}

struct Case {
    const char* name;
    OpenStream stream;
    StreamClock::duration now;  // after T0
    StreamAction action;
    std::optional<StreamClock::duration> until;  // after T0
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

OpenStream With(OpenStream stream, auto change) {
    change(stream);
    return stream;
}

const OpenStream PipeWire = With(Sounding(), [](OpenStream& s) { s.lostInSilence = true; });

class StreamWatchSteps : public testing::TestWithParam<Case> {};

TEST_P(StreamWatchSteps, NextStepFollowsWhatTheStreamDid) {
    const Case& c = GetParam();
    const StreamStep step = NextStep(c.stream, T0 + c.now);
    EXPECT_EQ(step.action, c.action);
    if (c.until) {
        ASSERT_TRUE(step.until.has_value());
        EXPECT_EQ(*step.until - T0, *c.until);
    } else {
        EXPECT_FALSE(step.until.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StreamWatchSteps,
    testing::Values(
        // SDL said the device is gone: whatever else holds.
        Case{"SdlSaidLost", With(Sounding(), [](OpenStream& s) { s.lost = s.muted = true; }), 2100ms,
             StreamAction::Lose, std::nullopt},
        Case{"Muted", With(Sounding(), [](OpenStream& s) { s.muted = true; }), 2100ms, StreamAction::Close,
             std::nullopt},
        // A sounding cue keeps the stream until the close is due, then waits for the next buffer.
        Case{"SoundingBeforeTheCloseIsDue", Sounding(), 2100ms, StreamAction::Wait, 3s},
        Case{"SoundingWhenTheCloseIsDue", Sounding(), 3s, StreamAction::AwaitBuffer, std::nullopt},
        // An output that asks for nothing for an hour under a cue, on a driver
        // that says when its server goes: suspended, and waited for at no cost.
        Case{"SuspendedUnderACue", Sounding(), 3600s, StreamAction::AwaitBuffer, std::nullopt},
        Case{"SilentAfterTheCue", With(Sounding(), [](OpenStream& s) { s.toHear = false; }), 3s,
             StreamAction::Close, std::nullopt},
        // On PipeWire an output that stops asking is lost, a second after its last buffer.
        Case{"PipeWireSoundingBeforeTheCloseIsDue", PipeWire, 2100ms, StreamAction::Wait, 3s},
        Case{"PipeWireAMomentBeforeItIsLate", PipeWire, 3s - 1ms, StreamAction::Wait, 3s},
        Case{"PipeWireAnswersNoMore", PipeWire, 3s, StreamAction::Lose, std::nullopt},
        Case{"PipeWireCloseDueWhileItAnswers",
             With(PipeWire, [](OpenStream& s) { s.lastAnswer = T0 + 2500ms; }), 3s, StreamAction::AwaitBuffer,
             3500ms},
        // Nothing to hear: an output that asks for nothing is only closed, as usual.
        Case{"PipeWireSilentAfterTheCue", With(PipeWire, [](OpenStream& s) { s.toHear = false; }), 10s,
             StreamAction::Close, std::nullopt},
        // The process was stopped for a minute: the stream gets its full time from the continue.
        Case{"PipeWireAfterTheProcessWasStopped",
             With(PipeWire, [](OpenStream& s) { s.watchedSince = T0 + 62s; }), 62s, StreamAction::AwaitBuffer,
             63s}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(StreamWatch, AWaitThatEndedLongAfterItsTimeRestartsTheWatch) {
    const StreamClock::time_point before = T0;
    EXPECT_EQ(WatchedSince(before, T0 + 1s, T0 + 1s + 20ms), before) << "a busy machine wakes a little late";
    EXPECT_EQ(WatchedSince(before, T0 + 1s, T0 + 11s), T0 + 11s) << "the process was stopped";
}

}  // namespace
}  // namespace kubrano
