#pragma once
// What Qt's GTK platform theme takes from GTK for a Qt program on X11, read
// without GTK: the font of menus and boxes, the icon theme, and whether the
// GTK theme is dark (where the theme gives Qt a dark palette).
//
// Qt 6.4 loads that theme on GTK-based desktops (GNOME, Xfce, Cinnamon,
// MATE, Unity, LXDE) where it is installed, and with it GTK 3: some fifty
// libraries, GTK's start and its own connections to the display and the
// accessibility bus, about 20 ms and 13 MB before the first frame.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/display/xsettings.h"
#include "platform/environment/environment.h"

namespace kubrano {

struct GtkLook {
    std::string fontName = "Sans 10";  // a Pango description, as GTK gives it: "Cantarell 11"
    std::string iconTheme = "Adwaita";
    bool dark = false;
};

// Whether Qt would load its GTK platform theme where the player names no
// theme (QT_QPA_PLATFORMTHEME): the desktop is GTK-based and the plugin exists.
bool QtChoosesGtkTheme(const EnvironmentLookup& environment, bool pluginInstalled);

// GTK's settings files in the order GTK reads them, later ones winning.
std::vector<std::filesystem::path> GtkSettingsFiles(const EnvironmentLookup& environment);

// The look GTK would give: the desktop's XSETTINGS over GTK's settings
// files over GTK's defaults; GTK_THEME over both for the theme.
GtkLook ReadGtkLook(const XSettings& desktop, const std::vector<std::filesystem::path>& files,
                    const EnvironmentLookup& environment);

}  // namespace kubrano
