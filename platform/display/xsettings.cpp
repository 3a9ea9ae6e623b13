/*
 * Fetches the desktop's settings from the X server and decodes them. ReadXSettings finds the
 * manager as the owner of a per-screen selection, reads the property on its window and passes the
 * bytes to ParseXSettings. That walks the entries with a bounds-checked Reader and keeps what it
 * has decoded when a read fails. XSettingText then looks up single strings in the resulting map.
 */
#include "platform/display/xsettings.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/display/x_replies.h"

namespace kubrano {
namespace {

// Reads the property's fields in its own byte order.
class Reader {
public:
    // Holds only a view, so the bytes must outlive the reader.
    Reader(std::string_view bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    std::optional<std::uint32_t> Number(int size) {
        if (at_ + size > bytes_.size()) return std::nullopt;
        std::uint32_t value = 0;
        // Takes the most significant byte first in either order: the bytes 01 02 give 258 when
        // big-endian, 513 when little-endian.
        for (int i = 0; i < size; ++i) {
            const auto byte = static_cast<unsigned char>(bytes_[at_ + (bigEndian_ ? i : size - 1 - i)]);
            value = (value << 8) | byte;
        }
        at_ += size;
        return value;
    }
    std::optional<std::string> Text(std::uint32_t length) {
        // at_ never passes the end, so this subtraction cannot wrap, whereas adding a huge length
        // to at_ might.
        if (length > bytes_.size() - at_) return std::nullopt;
        std::string text(bytes_.substr(at_, length));
        // Strings are padded to a multiple of four: a length of 13 moves on by 16. Missing padding
        // fails the read too.
        return Skip((length + 3) / 4 * 4) ? std::optional(std::move(text)) : std::nullopt;
    }
    bool Skip(std::size_t count) {
        if (count > bytes_.size() - at_) return false;
        at_ += count;
        return true;
    }

private:
    std::string_view bytes_;
    bool bigEndian_;
    std::size_t at_ = 0;
};

}  // namespace

XSettings ParseXSettings(std::string_view property) {
    XSettings settings;
    if (property.empty()) return settings;
    Reader in(property, property[0] != 0);              // 0: least significant byte first
    if (!in.Skip(4) || !in.Number(4)) return settings;  // byte order, padding, serial
    const auto count = in.Number(4);
    // A count larger than the data is harmless to the loop: the first read past the end returns.
    for (std::uint32_t i = 0; count && i < *count; ++i) {
        const auto type = in.Number(1);
        // The skipped byte is padding between the type and the 16-bit name length.
        const auto nameLength = in.Skip(1) ? in.Number(2) : std::nullopt;
        const auto name = nameLength ? in.Text(*nameLength) : std::nullopt;
        if (!type || !name || !in.Number(4)) return settings;  // the last change's serial
        if (*type == 0) {
            const auto value = in.Number(4);
            if (!value) return settings;
            // Stored as signed: 0xFFFFFFFF becomes -1.
            settings[*name] = static_cast<std::int32_t>(*value);
        } else if (*type == 1) {
            const auto length = in.Number(4);
            const auto value = length ? in.Text(*length) : std::nullopt;
            if (!value) return settings;
            settings[*name] = *value;
        } else if (*type != 2 || !in.Skip(8)) {  // a colour: four 16-bit channels
            return settings;
        }
    }
    return settings;
}

XSettings ReadXSettings(xcb_connection_t* connection, int screen) {
    const std::string selectionName = "_XSETTINGS_S" + std::to_string(screen);
    const auto [selection, property] =
        InternAtoms(connection, {selectionName, "_XSETTINGS_SETTINGS"}, /*onlyIfExists=*/true);
    // If either atom was never made, no manager can have published settings, and the remaining
    // round trips are spared.
    if (selection == XCB_ATOM_NONE || property == XCB_ATOM_NONE) return {};
    const XReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr),
        &std::free);
    if (!owner || owner->owner == XCB_WINDOW_NONE) return {};
    // The length counts 32-bit units, so up to 262144 bytes are read.
    const XReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, owner->owner, property, property, 0, 1 << 16),
                               nullptr),
        &std::free);
    // A property that does not exist comes back with format 0 and ends here as well.
    if (!reply || reply->format != 8) return {};
    // The view points into the reply, which lives until the return; the map holds its own copies.
    return ParseXSettings({static_cast<const char*>(xcb_get_property_value(reply.get())),
                           static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))});
}

const std::string* XSettingText(const XSettings& settings, const std::string& name) {
    const auto found = settings.find(name);
    // The pointer leads into the map and is valid only while that entry exists; an integer setting
    // gives null.
    return found == settings.end() ? nullptr : std::get_if<std::string>(&found->second);
}

}  // namespace kubrano
