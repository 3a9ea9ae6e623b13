#include "platform/display/frame_extents.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QWidget>

#include "platform/display/x_replies.h"

namespace kubrano {
namespace {

xcb_connection_t* XConnection() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The atoms the frame is told by. Each asking is a round trip to the X
// server, and the frame watch looks at every property change of the window:
// they are asked once, all in one round trip, for the toolkit's connection
// (an atom stands for the server's life). On the window thread only.
enum class FrameAtom { Supported, RequestExtents, Extents, Count };

xcb_atom_t Atom(xcb_connection_t* connection, FrameAtom which) {
    static xcb_connection_t* askedOn = nullptr;
    static std::array<xcb_atom_t, static_cast<std::size_t>(FrameAtom::Count)> atoms{};
    if (askedOn != connection) {
        // In FrameAtom's order; a count that differs does not compile.
        atoms = InternAtoms(connection, {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"});
        askedOn = connection;
    }
    return atoms[static_cast<std::size_t>(which)];
}

xcb_window_t RootOf(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The window manager says it answers requests for the frame extents.
bool AnswersFrameRequests(xcb_connection_t* connection) {
    const xcb_atom_t request = Atom(connection, FrameAtom::RequestExtents);
    const XReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, RootOf(connection), Atom(connection, FrameAtom::Supported),
                             XCB_ATOM_ATOM, 0, 1024),
            nullptr),
        &std::free);
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, request) != atoms + count;
}

std::optional<QMargins> ReadExtents(xcb_connection_t* connection, xcb_window_t window) {
    const XReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, Atom(connection, FrameAtom::Extents),
                                                XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    // Left, right, top, bottom.
    const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                    static_cast<int>(e[3]));
}

}  // namespace

std::optional<QMargins> FrameExtentsOf(const QWidget& window) {
    xcb_connection_t* connection = XConnection();
    if (!connection || !window.internalWinId()) return std::nullopt;
    return ReadExtents(connection, static_cast<xcb_window_t>(window.internalWinId()));
}

std::optional<QMargins> AskFrameExtents(const QWidget& window) {
    using namespace std::chrono_literals;
    xcb_connection_t* connection = XConnection();
    if (!connection || !window.internalWinId() || !AnswersFrameRequests(connection)) return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = Atom(connection, FrameAtom::RequestExtents);
    xcb_send_event(connection, 0, RootOf(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    // A window manager answers at once; one that does not is not waited for long.
    const auto end = std::chrono::steady_clock::now() + 250ms;
    do {
        if (auto extents = ReadExtents(connection, id)) return extents;
        std::this_thread::sleep_for(2ms);
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

bool IsFrameExtentsChange(const QByteArray& eventType, const void* message, const QWidget& window) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    xcb_connection_t* connection = XConnection();
    return connection && change->window == window.internalWinId() &&
           change->atom == Atom(connection, FrameAtom::Extents);
}

}  // namespace kubrano
