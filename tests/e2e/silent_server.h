#pragma once
// A sound server that takes every connection and never says a word: a
// client's connect succeeds and its first wait for an answer lasts for ever.

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

namespace kubrano::e2e {

class SilentServer {
public:
    // Listens on a Unix socket at `socketPath`, replacing any file there.
    explicit SilentServer(std::filesystem::path socketPath);
    // Stops listening and closes the connections, unless told to hold them.
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool Ok() const { return ok_; }
    int Connections() const { return connections_; }

    // Leaves the connections open when the server goes, to the end of the
    // process: a client thread hung on one then stays hung, as behind a server
    // that outlives the game, instead of waking in a test's teardown.
    void HoldConnectionsToTheEnd() { holdConnections_ = true; }

private:
    void Accept();

    std::filesystem::path path_;
    int listener_ = -1;
    bool ok_ = false;
    bool holdConnections_ = false;
    std::vector<int> accepted_;
    std::atomic<int> connections_{0};
    std::thread accepting_;
};

}  // namespace kubrano::e2e
