#include "platform/display/display_check.h"

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace kubrano {
namespace {

std::vector<std::string> SplitPlatforms(const std::string& list) {
    std::vector<std::string> names;
    std::istringstream in(list);
    for (std::string name; std::getline(in, name, ';');) {
        // "xcb:option=value" carries options after the name.
        name = name.substr(0, name.find(':'));
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Lists the compositor's globals: whether it offers to draw window frames.
bool OffersServerSideFrames(wl_display* display) {
    static constexpr wl_registry_listener Listener = {
        [](void* offered, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
            if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
                *static_cast<bool*>(offered) = true;
        },
        [](void*, wl_registry*, std::uint32_t) {},
    };
    bool offered = false;
    wl_registry* const registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &Listener, &offered);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    return answered && offered;
}

}  // namespace

struct DisplayCheck::XConnection {
    explicit XConnection(const std::string& name) : connection(xcb_connect(name.c_str(), &screen)) {}
    ~XConnection() { xcb_disconnect(connection); }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool Ok() const { return xcb_connection_has_error(connection) == 0; }

    int screen = 0;
    xcb_connection_t* const connection;  // never null: xcb hands out an error connection instead
};

DisplayCheck::DisplayCheck() = default;
DisplayCheck::~DisplayCheck() = default;

bool DisplayCheck::Connect(const DisplayCandidate& candidate) {
    compositorDrawsFrames_ = false;
    const bool reached =
        candidate.kind == DisplayKind::Wayland ? ConnectWayland(candidate.name) : ConnectX11(candidate.name);
    if (reached) reached_ = candidate.kind;
    return reached;
}

bool DisplayCheck::ConnectX11(const std::string& name) {
    if (name.empty()) return false;
    auto x = std::make_unique<XConnection>(name);
    if (!x->Ok()) return false;
    held_ = std::move(x);
    return true;
}

bool DisplayCheck::ConnectWayland(const std::string& name) {
    // A launcher may hand over an open connection instead of a name; it is Qt's to take.
    if (ProcessEnvironment("WAYLAND_SOCKET")) return true;
    // Without a runtime folder libwayland could not find the socket, and would say so on stderr.
    const std::optional<std::string> runtime = ProcessEnvironment("XDG_RUNTIME_DIR");
    if (name.rfind('/', 0) != 0 && (!runtime || runtime->empty())) return false;
    wl_display* const display = wl_display_connect(name.empty() ? nullptr : name.c_str());
    if (display == nullptr) return false;
    compositorDrawsFrames_ = OffersServerSideFrames(display);
    wl_display_disconnect(display);
    return true;
}

void DisplayCheck::Release() { held_.reset(); }

XSettings DisplayCheck::DesktopXSettings() const {
    return held_ && reached_ == DisplayKind::X11 ? ReadXSettings(held_->connection, held_->screen)
                                                 : XSettings{};
}

std::vector<DisplayCandidate> CandidateDisplays(const EnvironmentLookup& environment) {
    const auto value = [&](const char* name) { return environment(name).value_or(std::string()); };
    std::vector<std::string> platforms = SplitPlatforms(value("QT_QPA_PLATFORM"));
    if (platforms.empty()) {
        // Qt's own default here: Wayland first in a Wayland session, else X11.
        if (value("XDG_SESSION_TYPE") == "wayland") platforms.push_back("wayland");
        platforms.push_back("xcb");
    }
    std::vector<DisplayCandidate> candidates;
    for (const std::string& platform : platforms) {
        if (platform == "xcb") {
            candidates.push_back({DisplayKind::X11, value("DISPLAY")});
        } else if (StartsWith(platform, "wayland")) {
            candidates.push_back({DisplayKind::Wayland, value("WAYLAND_DISPLAY")});
        } else {
            return {};  // a platform that needs no display server
        }
    }
    return candidates;
}

std::optional<DisplayCandidate> X11Candidate(const std::vector<DisplayCandidate>& candidates) {
    for (const DisplayCandidate& candidate : candidates)
        if (candidate.kind == DisplayKind::X11) return candidate;
    return std::nullopt;
}

std::optional<std::string> DisplayProblem(const std::vector<DisplayCandidate>& candidates,
                                          const DisplayConnector& connect) {
    for (const DisplayCandidate& candidate : candidates)
        if (connect(candidate)) return std::nullopt;
    if (candidates.empty()) return std::nullopt;
    const DisplayCandidate& first = candidates.front();
    if (!first.name.empty()) return "cannot open display \"" + first.name + "\"";
    return first.kind == DisplayKind::X11 ? "cannot open display (DISPLAY is not set)"
                                          : "cannot open display \"wayland-0\"";
}

}  // namespace kubrano
