#pragma once
// Whether the program can reach a display before Qt tries: Qt aborts with a
// misleading hint about reinstalling when it cannot connect.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kubrano {

enum class DisplayKind { X11, Wayland };

struct DisplayCandidate {
    DisplayKind kind;
    std::string name;  // as the environment gives it; empty when not set
};

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
using DisplayConnector = std::function<bool(const DisplayCandidate&)>;

// The displays Qt will try, in its order; empty when the chosen platform
// needs none (offscreen, minimal, vnc and the like).
std::vector<DisplayCandidate> CandidateDisplays(const EnvironmentLookup& environment);

// "cannot open display ..." for the first candidate when none can be reached.
std::optional<std::string> DisplayProblem(const std::vector<DisplayCandidate>& candidates,
                                          const DisplayConnector& connect);

// The real connection attempts, and the process environment.
bool CanConnect(const DisplayCandidate& candidate);
std::optional<std::string> ProcessEnvironment(const char* name);

}  // namespace kubrano
