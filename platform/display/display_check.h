#pragma once
// Whether the program can reach a display before Qt tries: Qt aborts with a
// misleading hint about reinstalling when it cannot connect.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/xsettings.h"
#include "platform/environment/environment.h"

namespace kubrano {

enum class DisplayKind { X11, Wayland };

// What a Wayland compositor offers that decides where the windows go.
struct CompositorTraits {
    // It offers to draw window frames itself (xdg-decoration).
    bool drawsFrames = false;
    // It lays a scaled output out in logical pixels (its logical size is
    // smaller than its mode), so the windows of its X server, which know no
    // scale, are drawn at scale 1 and enlarged, blurred.
    bool scalesX11Windows = false;
};

struct DisplayCandidate {
    DisplayKind kind;
    std::string name;  // as the environment gives it; empty when not set
};

using DisplayConnector = std::function<bool(const DisplayCandidate&)>;

// The displays Qt will try, in its order; empty when the chosen platform
// needs none (offscreen, minimal, vnc and the like).
std::vector<DisplayCandidate> CandidateDisplays(const EnvironmentLookup& environment);

// The X11 display among the candidates, if Qt would try one.
std::optional<DisplayCandidate> X11Candidate(const std::vector<DisplayCandidate>& candidates);

// "cannot open display ..." for the first candidate when none can be reached.
std::optional<std::string> DisplayProblem(const std::vector<DisplayCandidate>& candidates,
                                          const DisplayConnector& connect);

// The real connection attempts. The last X11 connection made stays open
// until Release() or the end of the object: an X server whose last client
// leaves starts over, and refuses whoever connects meanwhile (Qt, just after
// the check). Hold it until Qt has connected.
class DisplayCheck {
public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    bool Connect(const DisplayCandidate& candidate);
    void Release();
    // The kind of the display last reached.
    DisplayKind Reached() const { return reached_; }
    // What the display last reached offers, if it is a Wayland compositor.
    const CompositorTraits& Compositor() const { return compositor_; }
    // The desktop's XSETTINGS on the X display held; none where none is.
    XSettings DesktopXSettings() const;

private:
    bool ConnectWayland(const std::string& name);
    bool ConnectX11(const std::string& name);

    struct XConnection;
    std::unique_ptr<XConnection> held_;
    DisplayKind reached_ = DisplayKind::X11;
    CompositorTraits compositor_;
};

}  // namespace kubrano
