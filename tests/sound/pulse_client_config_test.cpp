// Which client configuration files PulseAudio's library would read, so the
// game's own configuration can read the same ones after its one line.

#include "platform/sound/pulse_client_config.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <map>

namespace kubrano {
namespace {

namespace fs = std::filesystem;

// Each Case pairs a small file tree and environment with the list of files the lookup must return.
// The fixture supplies an empty temporary folder, the parameterised test builds the tree there and
// feeds the environment in through a callback, and results are compared relative to that folder.
// The two tests at the end check only the text built from such a list and need no files.
struct Case {
    const char* name;
    std::vector<std::string> files;                  // made under a fresh folder
    std::map<std::string, std::string> environment;  // values under that folder
    // nullopt means no list may be returned at all; an empty vector means a list is returned but
    // holds nothing.
    std::optional<std::vector<std::string>> read;    // expected, in order
};

// The first case lists 01-a before 00-b, so creation order cannot pass for name order. The empty
// result is spelled out as a vector because bare braces would make the optional nullopt.
const Case Cases[] = {
    {"SystemFileThenItsFolderInOrder",
     {"etc/client.conf", "etc/client.conf.d/01-a.conf", "etc/client.conf.d/00-b.conf", "etc/client.conf.d/notes.txt"},
     {{"HOME", "home"}},
     {{"etc/client.conf", "etc/client.conf.d/00-b.conf", "etc/client.conf.d/01-a.conf"}}},
    {"OldUserFolderBeforeConfigFolder",
     {"etc/client.conf", "home/.pulse/client.conf", "home/.config/pulse/client.conf"},
     {{"HOME", "home"}},
     {{"home/.pulse/client.conf"}}},
    {"UserFileWithItsOwnFolderOnly",
     {"etc/client.conf", "etc/client.conf.d/00-b.conf", "home/.config/pulse/client.conf",
      "home/.config/pulse/client.conf.d/x.conf"},
     {{"HOME", "home"}},
     {{"home/.config/pulse/client.conf", "home/.config/pulse/client.conf.d/x.conf"}}},
    {"ConfigPathBeforeHome",
     {"etc/client.conf", "cfg/client.conf", "home/.config/pulse/client.conf"},
     {{"HOME", "home"}, {"PULSE_CONFIG_PATH", "cfg"}},
     {{"cfg/client.conf"}}},
    {"ConfigPathWithoutFileFallsToSystemNotHome",
     {"etc/client.conf", "home/.config/pulse/client.conf"},
     {{"HOME", "home"}, {"PULSE_CONFIG_PATH", "cfg"}},
     {{"etc/client.conf"}}},
    {"NoMainFileNoFolder", {"etc/client.conf.d/a.conf"}, {{"HOME", "home"}}, {std::vector<std::string>{}}},
    {"FileNamedByTheUserIsLeftAlone",
     {"etc/client.conf", "mine.conf"},
     {{"HOME", "home"}, {"PULSE_CLIENTCONFIG", "mine.conf"}},
     std::nullopt},
};

class PulseClientConfig : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kubrano-pulse-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so root_ can be taken from pattern only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_P(PulseClientConfig, ReadsWhatTheLibraryReads) {
    const Case& c = GetParam();
    for (const std::string& file : c.files) {
        fs::create_directories((root_ / file).parent_path());
        // The temporary stream closes at the end of the statement, so the file is on disk before
        // the lookup runs.
        std::ofstream(root_ / file) << "; a setting\n";
    }
    const auto files = PulseClientConfigFiles(
        [&](const char* name) -> std::optional<std::string> {
            // Variables the case omits read as unset, whatever the real environment holds; HOME
            // given as "home" becomes root_/home.
            const auto found = c.environment.find(name);
            if (found == c.environment.end()) return std::nullopt;
            return (root_ / found->second).string();
        },
        root_ / "etc/client.conf");
    // Stopping here on a mismatch keeps *c.read below from being dereferenced when empty.
    ASSERT_EQ(files.has_value(), c.read.has_value());
    if (!files) return;
    std::vector<std::string> relative;
    for (const fs::path& file : *files) relative.push_back(file.lexically_relative(root_).string());
    EXPECT_EQ(relative, *c.read);
}

INSTANTIATE_TEST_SUITE_P(Lookup, PulseClientConfig, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(ConfigWithoutSharedMemory, SetsItFirstSoTheUsersOwnSettingWins) {
    // The space in "a b.conf" is expected unquoted and unescaped.
    EXPECT_EQ(ConfigWithoutSharedMemory({"/etc/pulse/client.conf", "/etc/pulse/client.conf.d/a b.conf"}),
              "enable-shm = no\n"
              ".include /etc/pulse/client.conf\n"
              ".include /etc/pulse/client.conf.d/a b.conf\n");
}

TEST(ConfigWithoutSharedMemory, LeavesAloneWhatItCannotInclude) {
    // In these files # and ; start comments, and a newline would split the directive in two.
    for (const char* path : {"/home/a#b/client.conf", "/home/a;b/client.conf", "/home/a\nb/client.conf",
                             "relative/client.conf"})
        EXPECT_EQ(ConfigWithoutSharedMemory({path}), std::nullopt) << path;
}

}  // namespace
}  // namespace kubrano
