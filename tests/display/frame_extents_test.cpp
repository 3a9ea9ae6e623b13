// The frame an X window manager tells, read from a real X server of the
// test's own (no window manager: the test sets the property as one would),
// and what watching for it costs the connection.

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <QApplication>
#include <QWidget>

#include "platform/display/frame_extents.h"
#include "tests/e2e/x_server.h"

namespace {

xcb_connection_t* Connection() {
    return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t Intern(const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(Connection(), xcb_intern_atom(Connection(), 0, std::strlen(name), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Requests made on the connection while `run` runs.
template <typename Run>
unsigned RequestsDuring(Run run) {
    const unsigned before = xcb_no_operation(Connection()).sequence;
    run();
    return xcb_no_operation(Connection()).sequence - before - 1;
}

xcb_property_notify_event_t PropertyChange(xcb_window_t window, xcb_atom_t atom) {
    xcb_property_notify_event_t event{};
    event.response_type = XCB_PROPERTY_NOTIFY;
    event.window = window;
    event.atom = atom;
    event.state = XCB_PROPERTY_NEW_VALUE;
    return event;
}

class FrameExtents : public testing::Test {
protected:
    void SetUp() override {
        window_.resize(100, 80);
        window_.show();
        id_ = static_cast<xcb_window_t>(window_.winId());
    }

    QWidget window_;
    xcb_window_t id_ = 0;
};

TEST_F(FrameExtents, ReadAsTheWindowManagerTellsThem) {
    EXPECT_EQ(kubrano::FrameExtentsOf(window_), std::nullopt) << "no window manager, no frame";
    EXPECT_EQ(kubrano::AskFrameExtents(window_), std::nullopt) << "nobody answers the request";

    // Left, right, top, bottom, as _NET_FRAME_EXTENTS has them.
    const std::uint32_t extents[] = {2, 3, 24, 5};
    xcb_change_property(Connection(), XCB_PROP_MODE_REPLACE, id_, Intern("_NET_FRAME_EXTENTS"),
                        XCB_ATOM_CARDINAL, 32, 4, extents);
    EXPECT_EQ(kubrano::FrameExtentsOf(window_), QMargins(2, 24, 3, 5));
}

TEST_F(FrameExtents, ChangeSeenOnlyForTheWindowsFrame) {
    const xcb_atom_t frame = Intern("_NET_FRAME_EXTENTS");
    const xcb_atom_t other = Intern("WM_NAME");
    const struct {
        xcb_window_t window;
        xcb_atom_t atom;
        const char* type;
        bool seen;
    } cases[] = {
        {id_, frame, "xcb_generic_event_t", true},
        {id_ + 1, frame, "xcb_generic_event_t", false},
        {id_, other, "xcb_generic_event_t", false},
        {id_, frame, "windows_generic_MSG", false},
    };
    for (const auto& c : cases) {
        const xcb_property_notify_event_t event = PropertyChange(c.window, c.atom);
        EXPECT_EQ(kubrano::IsFrameExtentsChange(c.type, &event, window_), c.seen)
            << "window " << c.window << ", atom " << c.atom << ", " << c.type;
    }
}

TEST_F(FrameExtents, WatchingAsksTheServerNothingPerEvent) {
    // Qt sets some thirty properties on a window as it maps it, and the
    // watch sees every change of them: a round trip each held up the first
    // frame by milliseconds.
    const xcb_atom_t names[] = {Intern("WM_NAME"), Intern("_NET_WM_NAME"), Intern("WM_HINTS"),
                                Intern("_NET_FRAME_EXTENTS")};
    const unsigned requests = RequestsDuring([&] {
        for (int i = 0; i < 100; ++i) {
            const xcb_property_notify_event_t event = PropertyChange(id_, names[i % std::size(names)]);
            kubrano::IsFrameExtentsChange("xcb_generic_event_t", &event, window_);
        }
    });
    EXPECT_LE(requests, 3u) << "the atoms are asked once, not per event";
}

// The server and the application, only when tests run (not to list them).
class OnPrivateDisplay : public testing::Environment {
public:
    void SetUp() override {
        server_ = std::make_unique<kubrano::e2e::XServer>();
        ASSERT_TRUE(server_->Running()) << "Xvfb did not start";
        qputenv("DISPLAY", server_->Display().toUtf8());
        qputenv("QT_QPA_PLATFORM", "xcb");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override {
        app_.reset();
        server_.reset();
    }

private:
    int argc_ = 1;
    char name_[16] = "frame_extents";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<kubrano::e2e::XServer> server_;
    std::unique_ptr<QApplication> app_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OnPrivateDisplay);
    return RUN_ALL_TESTS();
}
