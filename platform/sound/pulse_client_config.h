#pragma once
// The samples' way to a PulseAudio server. Through shared memory, the server
// answers each buffer twice (a request for more, then the release of the
// block), and SDL's sound thread wakes for each answer; through the socket it
// wakes once per buffer. PulseAudio's client library takes that choice only
// from its configuration file, so the game hands it a file of its own that
// turns shared memory off and then reads the user's files as before.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/environment/environment.h"

namespace kubrano {

// The client configuration files the library reads, in its order: the user's
// or else the system's file, then the .conf files of its ".d" folder.
// Nothing when the user named the file (PULSE_CLIENTCONFIG): the game leaves
// that alone, as it does when the user's file cannot be read.
std::optional<std::vector<std::filesystem::path>> PulseClientConfigFiles(
    const EnvironmentLookup& environment, const std::filesystem::path& systemFile = "/etc/pulse/client.conf");

// A configuration that turns shared memory off and then reads `files`, so a
// setting of the user's, shared memory included, still wins. Nothing when a
// path cannot be written into the file (a comment sign or a line break in it).
std::optional<std::string> ConfigWithoutSharedMemory(const std::vector<std::filesystem::path>& files);

// That configuration for the user's files, kept in memory for the process:
// the path for PULSE_CLIENTCONFIG. Nothing where the user named the file, or
// where the configuration cannot be made.
std::optional<std::string> PulseClientConfigInMemory();

}  // namespace kubrano
