#include "platform/sound/stream_watch.h"

#include <algorithm>

namespace kubrano {

StreamStep NextStep(const OpenStream& stream, StreamClock::time_point now) {
    if (stream.lost) return {StreamAction::Lose, std::nullopt};
    if (stream.muted) return {StreamAction::Close, std::nullopt};
    // The stream's time runs only while this thread could have seen a buffer come.
    std::optional<StreamClock::time_point> lostAt;
    if (stream.lostInSilence && stream.toHear) {
        lostAt = std::max(stream.lastAnswer, stream.watchedSince) + Unanswered;
        if (now >= *lostAt) return {StreamAction::Lose, std::nullopt};
    }
    const auto closeAt = stream.lastSounding + stream.closeAfter;
    if (now < closeAt) return {StreamAction::Wait, lostAt ? std::min(closeAt, *lostAt) : closeAt};
    if (!stream.toHear) return {StreamAction::Close, std::nullopt};
    // The next buffer takes the starts, or goes on with the playbacks, and
    // moves the close on; an output that is slow to ask for it must not cut a
    // cue short. It says when it comes: an output suspended under a cue asks
    // for nothing, perhaps for hours, and looking again and again would cost
    // all that time.
    return {StreamAction::AwaitBuffer, lostAt};
}

StreamClock::time_point WatchedSince(StreamClock::time_point before, StreamClock::time_point due,
                                     StreamClock::time_point now) {
    return now - due > Unanswered / 2 ? now : before;
}

}  // namespace kubrano
