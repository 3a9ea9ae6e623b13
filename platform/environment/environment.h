#pragma once
// The process's environment as the start-up checks read it: through a lookup,
// so that tests can hand them an environment of their own.

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace kubrano {

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The real environment; nothing for a variable that is not set.
inline std::optional<std::string> ProcessEnvironment(const char* name) {
    const char* const value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace kubrano
