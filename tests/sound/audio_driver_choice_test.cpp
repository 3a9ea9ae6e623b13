// Where the game looks for PipeWire, as PipeWire's client library does, and
// when it asks SDL for PipeWire's own driver first.

#include "platform/sound/audio_driver_choice.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>

#include "tests/environment_table.h"

namespace kubrano {
namespace {

namespace fs = std::filesystem;

using Environment = EnvironmentTable;

// A `socket` of std::nullopt means the lookup must report no place at all, which is different from
// an empty path.
struct SocketCase {
    const char* name;
    Environment environment;
    std::optional<std::string> socket;
};

// The folder comes from the first of PIPEWIRE_RUNTIME_DIR, XDG_RUNTIME_DIR and USERPROFILE that is
// set; HOME alone yields nothing. A remote starting with a slash is taken whole, any other is
// appended to the folder: "studio" under "/xdg" gives "/xdg/studio".
const SocketCase SocketCases[] = {
    {"RuntimeFolderOfPipeWireFirst",
     {{"PIPEWIRE_RUNTIME_DIR", "/pw"}, {"XDG_RUNTIME_DIR", "/xdg"}},
     "/pw/pipewire-0"},
    {"ThenTheSessionsRuntimeFolder",
     {{"XDG_RUNTIME_DIR", "/xdg"}, {"USERPROFILE", "/home"}},
     "/xdg/pipewire-0"},
    {"ThenTheUsersProfile", {{"USERPROFILE", "/home"}}, "/home/pipewire-0"},
    {"RemoteNamedInTheFolder", {{"PIPEWIRE_REMOTE", "studio"}, {"XDG_RUNTIME_DIR", "/xdg"}}, "/xdg/studio"},
    {"RemoteGivenAsAPathNeedsNoFolder", {{"PIPEWIRE_REMOTE", "/run/pw/socket"}}, "/run/pw/socket"},
    {"EmptyRemoteIsTheDefault", {{"PIPEWIRE_REMOTE", ""}, {"XDG_RUNTIME_DIR", "/xdg"}}, "/xdg/pipewire-0"},
    {"NowhereToLook", {{"HOME", "/home"}}, std::nullopt},
};

// CTest lists a case by its name rather than its bytes.
void PrintTo(const SocketCase& c, std::ostream* out) { *out << c.name; }

class PipeWireSocketLookup : public ::testing::TestWithParam<SocketCase> {};

TEST_P(PipeWireSocketLookup, FindsWhereTheClientLibraryLooks) {
    const auto found = PipeWireSocket(LookupIn(GetParam().environment));
    // Stops the test on a mismatch, so the expected socket dereferenced below is known to hold a
    // value.
    ASSERT_EQ(found.has_value(), GetParam().socket.has_value());
    if (found) {
        EXPECT_EQ(found->string(), *GetParam().socket);
    }
}

// The case name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Lookup, PipeWireSocketLookup, ::testing::ValuesIn(SocketCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A runtime folder with a listening socket where PipeWire's would be, and a
// plain file in another.
class PipeWireFirstChoice : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kubrano-pw-XXXXXX").string();
        // mkdtemp replaces the six X in place, so the string must be writable and holds the real
        // folder name only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "running");
        fs::create_directories(root_ / "stale");
        std::ofstream(root_ / "stale" / "pipewire-0") << "not a socket";
        listening_ = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(listening_, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (root_ / "running" / "pipewire-0").string();
        // Strictly less, because the copy below also takes the terminating null.
        ASSERT_LT(path.size(), sizeof(address.sun_path));
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        ASSERT_EQ(bind(listening_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        // bind alone leaves a socket file that refuses connections; listening is what makes it
        // answer. Nothing here accepts, so a client's connection just waits in the backlog.
        ASSERT_EQ(listen(listening_, 1), 0);
    }
    // Also runs when an assertion in SetUp has failed, hence the check for a descriptor that was
    // never opened. Closing does not delete the socket's file; removing the tree does.
    void TearDown() override {
        if (listening_ >= 0) close(listening_);
        fs::remove_all(root_);
    }
    std::string Folder(const char* name) const { return (root_ / name).string(); }

    fs::path root_;
    int listening_ = -1;
};

TEST_F(PipeWireFirstChoice, OnlyWhereItListensAndTheUserNamedNoDriver) {
    // Built inside the test because the folders exist only once SetUp has run. The "stale" case
    // shows that a file of the right name is not enough.
    const struct {
        const char* what;
        Environment environment;
        bool first;
    } cases[] = {
        {"PipeWire listens", {{"XDG_RUNTIME_DIR", Folder("running")}}, true},
        {"an empty SDL_AUDIODRIVER names none",
         {{"XDG_RUNTIME_DIR", Folder("running")}, {"SDL_AUDIODRIVER", ""}},
         true},
        {"the user named a driver",
         {{"XDG_RUNTIME_DIR", Folder("running")}, {"SDL_AUDIODRIVER", "pulseaudio"}},
         false},
        {"nothing there", {{"XDG_RUNTIME_DIR", root_.string()}}, false},
        {"a file left where the socket was", {{"XDG_RUNTIME_DIR", Folder("stale")}}, false},
        {"no folder", {}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(PipeWireFirst(LookupIn(c.environment)), c.first) << c.what;
}

}  // namespace
}  // namespace kubrano
