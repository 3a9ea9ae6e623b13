#pragma once
// First frames on an X server that keeps no picture of its root window
// (Xwayland), or whose windows a window manager frames and composites, seen
// in the windows themselves: the window manager lists them
// on the root (_NET_CLIENT_LIST), and a line through the middle of one that
// is not black has been painted.

#include <string>

struct xcb_connection_t;

namespace kubrano::bench {

class XWindowFrames {
public:
    // Connects with the first cookie in `authorityFile`, or with none when it
    // is empty; throws when it cannot.
    XWindowFrames(const std::string& display, const std::string& authorityFile);
    ~XWindowFrames();
    XWindowFrames(const XWindowFrames&) = delete;
    XWindowFrames& operator=(const XWindowFrames&) = delete;

    // Whether any listed window shows anything but black.
    bool AnyPainted() const;
    // Whether the window manager lists any window.
    bool AnyWindow() const;

private:
    xcb_connection_t* connection_;
    unsigned root_;
    unsigned clientList_;
};

}  // namespace kubrano::bench
