#include "platform/sound/server_buffering.h"

#include <cstdlib>
#include <string>

namespace kubrano {

void ExportServerBuffering() {
    // SDL asks the server to hold just one buffer, which the server then
    // refills in quarters (its least request is a quarter of what it holds):
    // SDL's thread woke for every quarter and the server's sink ran as often.
    // Four buffers make each request one whole buffer, and the sink runs once
    // per buffer. SDL still hands over a buffer every 10 ms, so a cue reaches
    // the server as soon as before; it is heard up to 40 ms later, which a
    // game's cue can afford.
    constexpr int keepTheUsers = 0;
    setenv("PULSE_LATENCY_MSEC", std::to_string(ServerHeldMs).c_str(), keepTheUsers);
}

}  // namespace kubrano
