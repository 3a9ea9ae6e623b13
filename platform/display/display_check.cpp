/*
 * Works out from the environment which display servers to try, and reports a problem when none of
 * them can be reached. CandidateDisplays makes the list in order of trial, and DisplayProblem runs
 * a connector over it until one succeeds. A Wayland connection is opened, asked for the
 * compositor's traits and closed again. An X11 connection stays open until Release, because
 * DesktopXSettings reads over it; that call therefore belongs between a successful Connect and
 * Release.
 */
#include "platform/display/display_check.h"

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

namespace kubrano {
namespace {

// "wayland;;xcb:a=b" gives "wayland" and "xcb": empty entries are skipped, and a name without a
// colon is kept whole.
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

// xdg-output, which no header of the system's carries: the manager's
// get_xdg_output and the output's logical_size, the rest unused.
const wl_interface* NoTypes[] = {nullptr, nullptr};
// Declared ahead because the table below points at it while its own definition needs tables that
// come later.
extern const wl_interface XdgOutputInterface;
const wl_interface* GetXdgOutputTypes[] = {&XdgOutputInterface, &wl_output_interface};
// A request's place in the table is its opcode, so get_xdg_output is 1, the number TraitsOf sends.
// Its signature "no" means a new object, then an object argument, typed in that order by
// GetXdgOutputTypes.
const wl_message XdgOutputManagerRequests[] = {{"destroy", "", NoTypes},
                                               {"get_xdg_output", "no", GetXdgOutputTypes}};
const wl_interface XdgOutputManagerInterface = {"zxdg_output_manager_v1", 2, 2,
                                                XdgOutputManagerRequests, 0, nullptr};
const wl_message XdgOutputRequests[] = {{"destroy", "", NoTypes}};
// Events are found by index, so all five stand here in protocol order even though one is used. The
// 2 in "2s" marks an event that exists since version 2.
const wl_message XdgOutputEvents[] = {{"logical_position", "ii", NoTypes},
                                      {"logical_size", "ii", NoTypes},
                                      {"done", "", NoTypes},
                                      {"name", "2s", NoTypes},
                                      {"description", "2s", NoTypes}};
const wl_interface XdgOutputInterface = {"zxdg_output_v1", 2, 1, XdgOutputRequests, 5, XdgOutputEvents};

// libwayland treats a listener as an array of function pointers indexed by event, so the members
// must keep the order of XdgOutputEvents and take the arguments of its signatures.
struct XdgOutputListener {
    void (*logicalPosition)(void*, wl_proxy*, std::int32_t, std::int32_t);
    void (*logicalSize)(void*, wl_proxy*, std::int32_t, std::int32_t);
    void (*done)(void*, wl_proxy*);
    void (*name)(void*, wl_proxy*, const char*);
    void (*description)(void*, wl_proxy*, const char*);
};

// One output as the compositor describes it.
struct Output {
    wl_output* output = nullptr;
    wl_proxy* xdgOutput = nullptr;
    int modeWidth = 0;
    int scale = 1;
    int logicalWidth = 0;  // 0: not told
};

// What the registry listener collects. Outputs are held by pointer because their addresses go to
// libwayland as listener data and must not move when the vector grows.
struct Globals {
    bool decorations = false;
    wl_proxy* xdgOutputManager = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;
};

constexpr wl_output_listener OutputListener = {
    [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char*,
       const char*, std::int32_t) {},
    [](void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t, std::int32_t) {
        // An output may announce several modes; only the one in use sets the width.
        if (flags & WL_OUTPUT_MODE_CURRENT) static_cast<Output*>(data)->modeWidth = width;
    },
    [](void*, wl_output*) {},
    [](void* data, wl_output*, std::int32_t factor) { static_cast<Output*>(data)->scale = factor; },
    [](void*, wl_output*, const char*) {},
    [](void*, wl_output*, const char*) {},
};

constexpr XdgOutputListener LogicalSizeListener = {
    [](void*, wl_proxy*, std::int32_t, std::int32_t) {},
    [](void* data, wl_proxy*, std::int32_t width, std::int32_t) {
        static_cast<Output*>(data)->logicalWidth = width;
    },
    [](void*, wl_proxy*) {},
    [](void*, wl_proxy*, const char*) {},
    [](void*, wl_proxy*, const char*) {},
};

constexpr wl_registry_listener RegistryListener = {
    [](void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
        auto& globals = *static_cast<Globals*>(data);
        if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) {
            // Being announced is enough, so the manager is never bound.
            globals.decorations = true;
        } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 2) {
            // Version 2 tells the scale.
            auto output = std::make_unique<Output>();
            output->output =
                static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
            // Attached before the next roundtrip, which delivers the mode and scale sent in answer
            // to the bind.
            wl_output_add_listener(output->output, &OutputListener, output.get());
            globals.outputs.push_back(std::move(output));
        } else if (std::strcmp(interface, XdgOutputManagerInterface.name) == 0 && version >= 2) {
            globals.xdgOutputManager =
                static_cast<wl_proxy*>(wl_registry_bind(registry, name, &XdgOutputManagerInterface, 2));
        }
    },
    [](void*, wl_registry*, std::uint32_t) {},
};

// Lists the compositor's globals and its outputs' scales and sizes.
CompositorTraits TraitsOf(wl_display* display) {
    // The listeners point into this, so it has to outlive every proxy made below.
    Globals globals;
    wl_registry* const registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &globals);
    // The globals, then the outputs' modes and scales.
    bool answered = wl_display_roundtrip(display) >= 0 && wl_display_roundtrip(display) >= 0;
    // Asked only now because the manager and the outputs may be announced in any order. This takes
    // a third roundtrip, which brings the logical sizes.
    if (answered && globals.xdgOutputManager) {
        for (const auto& output : globals.outputs) {
            // The null holds the place of the new object's id, which libwayland fills in.
            output->xdgOutput = wl_proxy_marshal_constructor(globals.xdgOutputManager, 1, &XdgOutputInterface,
                                                             nullptr, output->output);
            wl_proxy_add_listener(
                output->xdgOutput,
                reinterpret_cast<void (**)()>(const_cast<XdgOutputListener*>(&LogicalSizeListener)),
                output.get());
        }
        answered = wl_display_roundtrip(display) >= 0;
    }
    CompositorTraits traits;
    traits.drawsFrames = answered && globals.decorations;
    for (const auto& output : globals.outputs) {
        // Without xdg-output a scaled output is taken to be laid out in logical pixels, as most are.
        const bool logical = output->logicalWidth == 0 || output->logicalWidth < output->modeWidth;
        // At scale 2, a mode 3840 wide with a logical width of 1920 counts; a logical width of
        // 3840 does not. One output that counts is enough.
        if (answered && output->scale > 1 && logical) traits.scalesX11Windows = true;
        // This frees the client's side only and sends no destroy request; ConnectWayland closes
        // the connection right after.
        if (output->xdgOutput) wl_proxy_destroy(output->xdgOutput);
        wl_output_destroy(output->output);
    }
    if (globals.xdgOutputManager) wl_proxy_destroy(globals.xdgOutputManager);
    wl_registry_destroy(registry);
    return traits;
}

}  // namespace

// Owns one xcb connection and disconnects it even when connecting failed, since the error
// connection has to be released too.
struct DisplayCheck::XConnection {
    explicit XConnection(const std::string& name) : connection(xcb_connect(name.c_str(), &screen)) {}
    ~XConnection() { xcb_disconnect(connection); }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool Ok() const { return xcb_connection_has_error(connection) == 0; }

    // Must stay above the connection: members are initialized in this order, and xcb_connect
    // writes the screen number here, which a later initializer would reset to 0.
    int screen = 0;
    xcb_connection_t* const connection;  // never null: xcb hands out an error connection instead
};

DisplayCheck::DisplayCheck() = default;
DisplayCheck::~DisplayCheck() = default;

bool DisplayCheck::Connect(const DisplayCandidate& candidate) {
    // Cleared first, so that a failed or X11 attempt does not keep the traits of an earlier
    // compositor.
    compositor_ = {};
    const bool reached =
        candidate.kind == DisplayKind::Wayland ? ConnectWayland(candidate.name) : ConnectX11(candidate.name);
    if (reached) reached_ = candidate.kind;
    return reached;
}

bool DisplayCheck::ConnectX11(const std::string& name) {
    if (name.empty()) return false;
    auto x = std::make_unique<XConnection>(name);
    if (!x->Ok()) return false;
    // Kept only once it is known to work; a connection held before is closed by this assignment.
    held_ = std::move(x);
    return true;
}

bool DisplayCheck::ConnectWayland(const std::string& name) {
    // A launcher may hand over an open connection instead of a name; it is Qt's to take.
    if (ProcessEnvironment("WAYLAND_SOCKET")) return true;
    // Without a runtime folder libwayland could not find the socket, and would say so on stderr.
    const std::optional<std::string> runtime = ProcessEnvironment("XDG_RUNTIME_DIR");
    // A name that is an absolute path needs no runtime folder, while "wayland-1" is looked up
    // inside it.
    if (name.rfind('/', 0) != 0 && (!runtime || runtime->empty())) return false;
    // With a null name libwayland falls back to its default, "wayland-0", which is the name
    // DisplayProblem reports.
    wl_display* const display = wl_display_connect(name.empty() ? nullptr : name.c_str());
    if (display == nullptr) return false;
    compositor_ = TraitsOf(display);
    wl_display_disconnect(display);
    return true;
}

void DisplayCheck::Release() { held_.reset(); }

XSettings DisplayCheck::DesktopXSettings() const {
    // A Wayland attempt leaves an earlier X11 connection in place, so the kind reached last is
    // asked as well.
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
        // Options are already cut off here, so a plain comparison does for xcb. Wayland is matched
        // by prefix to take in variants such as "wayland-egl".
        if (platform == "xcb") {
            candidates.push_back({DisplayKind::X11, value("DISPLAY")});
        } else if (StartsWith(platform, "wayland")) {
            candidates.push_back({DisplayKind::Wayland, value("WAYLAND_DISPLAY")});
        } else {
            // Candidates gathered so far are dropped too: "xcb;offscreen" gives an empty list,
            // which DisplayProblem takes as no problem.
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
    // The first success ends the search, so later candidates are not connected to. When all fail,
    // the message names the first one, the preferred display.
    for (const DisplayCandidate& candidate : candidates)
        if (connect(candidate)) return std::nullopt;
    if (candidates.empty()) return std::nullopt;
    const DisplayCandidate& first = candidates.front();
    if (!first.name.empty()) return "cannot open display \"" + first.name + "\"";
    return first.kind == DisplayKind::X11 ? "cannot open display (DISPLAY is not set)"
                                          : "cannot open display \"wayland-0\"";
}

}  // namespace kubrano
