#include "platform/sound/pulse_client_config.h"

#include <pwd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <system_error>

namespace kubrano {
namespace fs = std::filesystem;

namespace {

enum class Opened { Yes, Missing, Unreadable };

Opened TryOpen(const fs::path& file) {
    if (std::ifstream(file).is_open()) return Opened::Yes;
    std::error_code error;
    return fs::exists(file, error) || error ? Opened::Unreadable : Opened::Missing;
}

std::optional<std::string> HomeFolder(const EnvironmentLookup& environment) {
    if (auto home = environment("HOME")) return home;
    if (auto home = environment("USERPROFILE")) return home;
    if (const passwd* user = getpwuid(getuid())) return std::string(user->pw_dir);
    return std::nullopt;
}

// The library parses "<file>.d/*.conf" after the file, in alphabetical order.
std::vector<fs::path> DropIns(const fs::path& file) {
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(file.string() + ".d", error)) {
        if (entry.path().extension() == ".conf" && entry.is_regular_file(error))
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

std::optional<std::vector<fs::path>> PulseClientConfigFiles(const EnvironmentLookup& environment,
                                                            const fs::path& systemFile) {
    if (environment("PULSE_CLIENTCONFIG")) return std::nullopt;
    std::vector<fs::path> userFiles;
    if (const auto folder = environment("PULSE_CONFIG_PATH")) {
        userFiles.push_back(fs::path(*folder) / "client.conf");
    } else if (const auto home = HomeFolder(environment)) {
        userFiles.push_back(fs::path(*home) / ".pulse" / "client.conf");
        userFiles.push_back(fs::path(*home) / ".config" / "pulse" / "client.conf");
    }
    std::optional<fs::path> chosen;
    for (const fs::path& file : userFiles) {
        const Opened opened = TryOpen(file);
        if (opened == Opened::Yes) {
            chosen = file;
            break;
        }
        // The library reads no file at all then; so does the game's.
        if (opened == Opened::Unreadable && file == userFiles.back()) return std::nullopt;
    }
    if (!chosen) {
        // Without the main file the library skips its folder too.
        if (TryOpen(systemFile) != Opened::Yes) return std::vector<fs::path>{};
        chosen = systemFile;
    }
    std::vector<fs::path> files{*chosen};
    for (fs::path& dropIn : DropIns(*chosen)) files.push_back(std::move(dropIn));
    return files;
}

std::optional<std::string> ConfigWithoutSharedMemory(const std::vector<fs::path>& files) {
    std::string text = "enable-shm = no\n";
    for (const fs::path& file : files) {
        // The parser cuts a line at a comment sign.
        if (file.string().find_first_of("#;\n\r") != std::string::npos || !file.is_absolute())
            return std::nullopt;
        text += ".include " + file.string() + "\n";
    }
    return text;
}

std::optional<std::string> PulseClientConfigInMemory() {
    const auto files = PulseClientConfigFiles(ProcessEnvironment);
    if (!files) return std::nullopt;
    const auto text = ConfigWithoutSharedMemory(*files);
    if (!text) return std::nullopt;
    // Open for the whole run: the library reads the file at every connection.
    // Not closed on exec, so a child that inherits the variable can read it too.
    const int file = memfd_create("kubrano-pulse-client.conf", 0);
    if (file < 0) return std::nullopt;
    if (write(file, text->data(), text->size()) != static_cast<ssize_t>(text->size())) {
        close(file);
        return std::nullopt;
    }
    return "/proc/self/fd/" + std::to_string(file);
}

}  // namespace kubrano
