/*
 * Works out which GTK look a Qt program on X11 should take, without loading GTK. QtChoosesGtkTheme
 * decides from the environment whether the question arises. GtkSettingsFiles then lists the key
 * files from least to most important, and ReadGtkLook reads them in that order, so a later value
 * replaces an earlier one. XSETTINGS values go on top, and the dark flag is settled last, once the
 * theme's final name is known.
 */
#include "platform/display/gtk_look.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

namespace kubrano {
namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // The carriage return is cut only at the end, for files with CRLF line ends.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    // Empty parts are dropped, so "a::b" gives two parts and an empty text gives none.
    for (std::string part; std::getline(in, part, separator);)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// As Qt tells the desktop: XDG_CURRENT_DESKTOP, else the older variables.
std::vector<std::string> DesktopNames(const EnvironmentLookup& environment) {
    const std::string current = environment("XDG_CURRENT_DESKTOP").value_or("");
    // Upper case, to compare with the list in QtChoosesGtkTheme: "ubuntu:GNOME" becomes UBUNTU and
    // GNOME.
    if (!current.empty()) return Split(Upper(current), ':');
    if (!environment("KDE_FULL_SESSION").value_or("").empty()) return {"KDE"};
    if (!environment("GNOME_DESKTOP_SESSION_ID").value_or("").empty()) return {"GNOME"};
    std::string session = environment("DESKTOP_SESSION").value_or("");
    // The variable may hold a path: "/usr/share/xsessions/gnome" becomes "gnome". Without a slash,
    // npos + 1 wraps to 0 and the whole text stays.
    session = session.substr(session.find_last_of('/') + 1);
    if (session == "gnome") return {"GNOME"};
    if (session == "xfce") return {"XFCE"};
    return {};
}

// A key file's "[Settings]" values, as GTK reads them.
void ReadSettingsFile(const std::filesystem::path& file, GtkLook& look, std::optional<bool>& preferDark,
                      std::optional<std::string>& theme) {
    // A file that is missing or cannot be opened yields no lines, so the values from earlier files
    // stand.
    std::ifstream in(file);
    bool inSettings = false;
    for (std::string line; std::getline(in, line);) {
        line = Trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            inSettings = line == "[Settings]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inSettings || equals == std::string::npos) continue;
        // Split at the first equals sign only; later ones stay in the value.
        const std::string key = Trimmed(line.substr(0, equals)), value = Trimmed(line.substr(equals + 1));
        if (key == "gtk-font-name") look.fontName = value;
        if (key == "gtk-icon-theme-name") look.iconTheme = value;
        if (key == "gtk-theme-name") theme = value;
        // Any other value stores false rather than nothing, so a later file can take back an
        // earlier file's true.
        if (key == "gtk-application-prefer-dark-theme") preferDark = value == "true" || value == "1";
    }
}

// Qt's test of a theme's name: "[:-]dark", in any case.
bool DarkName(const std::string& name) {
    // The separator counts: "Adwaita-dark" and "Adwaita:dark" match, "Darkly" does not.
    const std::string upper = Upper(name);
    return upper.find("-DARK") != std::string::npos || upper.find(":DARK") != std::string::npos;
}

}  // namespace

bool QtChoosesGtkTheme(const EnvironmentLookup& environment, bool pluginInstalled) {
    if (!pluginInstalled) return false;
    static const char* const gtkBased[] = {"GNOME", "X-CINNAMON", "UNITY", "MATE", "XFCE", "LXDE"};
    const std::vector<std::string> names = DesktopNames(environment);
    // One matching name is enough, but it must match whole.
    return std::any_of(names.begin(), names.end(), [](const std::string& name) {
        return std::find(std::begin(gtkBased), std::end(gtkBased), name) != std::end(gtkBased);
    });
}

std::vector<std::filesystem::path> GtkSettingsFiles(const EnvironmentLookup& environment) {
    const auto value = [&](const char* name) { return environment(name).value_or(""); };
    // System-wide files come first because they are the weakest.
    std::vector<std::filesystem::path> files{"/usr/share/gtk-3.0/settings.ini", "/etc/gtk-3.0/settings.ini"};
    // For "/a:/b" the loop below adds /b's file and then /a's, so /a wins.
    std::vector<std::string> systemDirs = Split(value("XDG_CONFIG_DIRS"), ':');
    if (systemDirs.empty()) systemDirs = {"/etc/xdg"};
    // The first of them is the most important, so it comes last.
    for (auto dir = systemDirs.rbegin(); dir != systemDirs.rend(); ++dir)
        files.push_back(std::filesystem::path(*dir) / "gtk-3.0" / "settings.ini");
    const std::string configHome = value("XDG_CONFIG_HOME");
    // HOME is consulted only when XDG_CONFIG_HOME is unset or empty; with neither, no user file is
    // listed.
    if (!configHome.empty()) {
        files.push_back(std::filesystem::path(configHome) / "gtk-3.0" / "settings.ini");
    } else if (!value("HOME").empty()) {
        files.push_back(std::filesystem::path(value("HOME")) / ".config" / "gtk-3.0" / "settings.ini");
    }
    return files;
}

GtkLook ReadGtkLook(const XSettings& desktop, const std::vector<std::filesystem::path>& files,
                    const EnvironmentLookup& environment) {
    // Starts from the defaults in GtkLook; each later source writes only what it has.
    GtkLook look;
    std::optional<bool> preferDark;
    std::optional<std::string> theme;
    for (const auto& file : files) ReadSettingsFile(file, look, preferDark, theme);
    // A setting that is absent or not a string gives null and leaves the files' value alone.
    if (const std::string* font = XSettingText(desktop, "Gtk/FontName")) look.fontName = *font;
    if (const std::string* icons = XSettingText(desktop, "Net/IconThemeName")) look.iconTheme = *icons;
    if (const std::string* name = XSettingText(desktop, "Net/ThemeName")) theme = *name;
    // Qt's rule: GTK_THEME decides alone; then the dark preference; then the theme's name.
    if (const auto forced = environment("GTK_THEME"); forced && !forced->empty()) {
        // With GTK_THEME=Adwaita the look is light even where a file prefers dark.
        look.dark = DarkName(*forced);
    } else {
        // A preference of false does not veto a dark name: false with "Adwaita-dark" is still
        // dark. With no theme named anywhere, "Adwaita" stands in and counts as light.
        look.dark = preferDark.value_or(false) || DarkName(theme.value_or("Adwaita"));
    }
    return look;
}

}  // namespace kubrano
