#pragma once
// The desktop's settings as an XSETTINGS manager (GNOME's, Xfce's, Cinnamon's,
// MATE's settings daemon) publishes them on the X display: the source GTK
// reads its font and theme from on X11.

#include <xcb/xcb.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace kubrano {

// Integers and strings by name; colours are left out.
using XSettings = std::map<std::string, std::variant<std::int32_t, std::string>>;

// The settings in the bytes of an _XSETTINGS_SETTINGS property; what a
// truncated or malformed property holds up to the fault.
XSettings ParseXSettings(std::string_view property);

// The settings of `screen`'s manager; none where no manager runs.
XSettings ReadXSettings(xcb_connection_t* connection, int screen);

// A string setting, or nothing.
const std::string* XSettingText(const XSettings& settings, const std::string& name);

}  // namespace kubrano
