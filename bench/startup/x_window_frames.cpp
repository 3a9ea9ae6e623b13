/*
 * Asks an X server over its own connection whether listed windows exist and whether one has been
 * painted. The constructor connects and looks up the root and the list's atom once; both queries
 * then read the list afresh on each call, so windows that open later are seen. Painting is judged
 * from one row of pixels per window. A request that fails counts as no window or no paint.
 */
#include "bench/startup/x_window_frames.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kubrano::bench {
namespace {

template <typename Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

struct Cookie {
    std::string name;
    std::string data;
};

// The first entry of an X authority file: records of family, address,
// display number, name and data, each field led by a big-endian length.
std::optional<Cookie> FirstCookie(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty, and the first field then fails its bounds
    // check.
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::size_t at = 2;  // the family
    const auto field = [&]() -> std::optional<std::string> {
        if (at + 2 > bytes.size()) return std::nullopt;
        // The high byte comes first: 0x00 0x12 gives 18, and the next field starts 20 bytes on.
        // The casts keep bytes above 0x7F from turning negative.
        const std::size_t length =
            (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
        if (at + 2 + length > bytes.size()) return std::nullopt;
        std::string value = bytes.substr(at + 2, length);
        at += 2 + length;
        return value;
    };
    // Declarators run left to right, which gives the file's order. A failed field leaves the
    // position unmoved, so those after it fail too.
    const auto address = field(), number = field(), name = field(), data = field();
    if (!address || !number || !name || !data) return std::nullopt;
    return Cookie{*name, *data};
}

std::vector<xcb_window_t> ListedWindows(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t list) {
    const XReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, root, list, XCB_ATOM_WINDOW, 0, 256), nullptr),
        &std::free);
    // A missing property comes with format 0 and a refused request with no reply; both give an
    // empty list. The value length is in bytes, so 12 bytes are 3 windows.
    if (!reply || reply->format != 32) return {};
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    return {windows, windows + xcb_get_property_value_length(reply.get()) / 4};
}

bool MiddleLinePainted(xcb_connection_t* connection, xcb_window_t window) {
    const XReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    if (!geometry || geometry->width == 0 || geometry->height == 0) return false;
    // Unmapped or still unframed windows refuse; they count as unpainted.
    const XReply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0,
                          static_cast<std::int16_t>(geometry->height / 2), geometry->width, 1, 0x00FFFFFF),
            nullptr),
        &std::free);
    if (!image) return false;
    const std::uint8_t* pixels = xcb_get_image_data(image.get());
    // The plane mask zeroes the top byte, so opaque black, 0xFF000000, in a 32-bit window still
    // counts as black.
    return std::any_of(pixels, pixels + xcb_get_image_data_length(image.get()),
                       [](std::uint8_t b) { return b != 0; });
}

}  // namespace

XWindowFrames::XWindowFrames(const std::string& display, const std::string& authorityFile) {
    if (authorityFile.empty()) {
        connection_ = xcb_connect(display.c_str(), nullptr);
    } else {
        const std::optional<Cookie> cookie = FirstCookie(authorityFile);
        if (!cookie) throw std::runtime_error("no cookie in " + authorityFile);
        // The struct only points into the cookie's strings, which must live until the connect call
        // returns.
        xcb_auth_info_t auth{static_cast<int>(cookie->name.size()), const_cast<char*>(cookie->name.data()),
                             static_cast<int>(cookie->data.size()), const_cast<char*>(cookie->data.data())};
        connection_ = xcb_connect_to_display_with_auth_info(display.c_str(), &auth, nullptr);
    }
    // Failure shows in this check, not in a null pointer, and a failed connection still has to be
    // released. The destructor does not run when the constructor throws, so that happens here.
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        throw std::runtime_error("cannot connect to " + display);
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const char name[] = "_NET_CLIENT_LIST";
    const XReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr),
        &std::free);
    clientList_ = atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

XWindowFrames::~XWindowFrames() { xcb_disconnect(connection_); }

bool XWindowFrames::AnyPainted() const {
    const std::vector<xcb_window_t> windows = ListedWindows(connection_, root_, clientList_);
    return std::any_of(windows.begin(), windows.end(),
                       [this](xcb_window_t window) { return MiddleLinePainted(connection_, window); });
}

bool XWindowFrames::AnyWindow() const { return !ListedWindows(connection_, root_, clientList_).empty(); }

}  // namespace kubrano::bench
