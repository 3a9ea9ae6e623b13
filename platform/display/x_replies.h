#pragma once
// What every question to the X server here needs: its reply, freed as xcb
// asks, and atoms interned together.

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace kubrano {

// A reply of the X server, freed with free() as xcb asks.
template <typename Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

// The atoms of `names`, asked all at once: one round trip, not one each.
// XCB_ATOM_NONE for a name the server gave no atom for (with `onlyIfExists`,
// also for one no client has made yet).
template <std::size_t N>
std::array<xcb_atom_t, N> InternAtoms(xcb_connection_t* connection, const std::string_view (&names)[N],
                                      bool onlyIfExists = false) {
    std::array<xcb_intern_atom_cookie_t, N> cookies{};
    for (std::size_t i = 0; i < N; ++i)
        cookies[i] = xcb_intern_atom(connection, onlyIfExists ? 1 : 0, static_cast<std::uint16_t>(names[i].size()),
                                     names[i].data());
    std::array<xcb_atom_t, N> atoms{};
    for (std::size_t i = 0; i < N; ++i) {
        const XReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[i], nullptr),
                                                    &std::free);
        atoms[i] = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
    return atoms;
}

}  // namespace kubrano
