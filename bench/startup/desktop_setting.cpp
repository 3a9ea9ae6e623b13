#include "bench/startup/desktop_setting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace kubrano::bench {
namespace {

using namespace std::chrono_literals;

QStringList Entries(const std::vector<std::string>& environment) {
    QStringList entries;
    for (const std::string& entry : environment) entries << QString::fromStdString(entry);
    return entries;
}

// The fonts Debian 12's GNOME desktop installs: task-gnome-desktop with its
// Recommends, as the installer's default desktop brings it (apt-get -s from
// an empty system). It has no Noto but the mono face and the emoji, no CJK.
constexpr const char* DesktopFontPackages[] = {
    "fonts-cantarell",   "fonts-dejavu-core",      "fonts-dejavu-extra", "fonts-droid-fallback",
    "fonts-liberation2", "fonts-noto-color-emoji", "fonts-noto-mono",    "fonts-opensymbol",
    "fonts-quicksand",   "fonts-symbola",          "fonts-urw-base35",
};

std::string XmlEscaped(const QString& text) { return text.toHtmlEscaped().toStdString(); }

// Every other font file: globs of their names, not of the folders, which
// fontconfig would then not look into at all.
std::string RejectedFontFiles() {
    std::string rejected = "    <rejectfont>";
    for (const char* folder : {"/usr/share/fonts/", "/usr/local/share/fonts/"})
        for (const char* ending : {"ttf", "TTF", "otf", "OTF", "ttc", "otc", "t1", "pfb", "pfa", "pcf",
                                   "pcf.gz", "bdf", "otb", "woff", "woff2", "dfont"})
            rejected += std::string("<glob>") + folder + "*." + ending + "</glob>";
    return rejected + "</rejectfont>\n";
}

// The system's fontconfig file as Debian has it, with only the font files
// of `packages` accepted: the configuration both programs read as their
// default one, named by FONTCONFIG_PATH. Gives the packages not installed.
std::vector<std::string> WriteDesktopFonts(const QString& folder) {
    std::vector<std::string> missing;
    std::string accepted;
    for (const char* package : DesktopFontPackages) {
        const auto files = e2e::RunForOutput(QStringLiteral("dpkg"), {QStringLiteral("-L"), package},
                                             QProcessEnvironment::systemEnvironment(), 10s);
        bool any = false;
        for (const QString& line : files ? QString::fromUtf8(*files).split('\n') : QStringList()) {
            if (!line.startsWith(QLatin1String("/usr/share/fonts/")) || !QFileInfo(line).isFile()) continue;
            accepted += "    <acceptfont><glob>" + XmlEscaped(line) + "</glob></acceptfont>\n";
            any = true;
        }
        if (!any) missing.emplace_back(package);
    }
    QFile config(folder + "/fonts.conf");
    if (config.open(QIODevice::WriteOnly)) {
        config.write(("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                      "<fontconfig>\n"
                      "  <dir>/usr/share/fonts</dir>\n  <dir>/usr/local/share/fonts</dir>\n"
                      "  <dir prefix=\"xdg\">fonts</dir>\n"
                      "  <cachedir>/var/cache/fontconfig</cachedir>\n"
                      "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
                      "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                      "  <selectfont>\n" +
                      accepted + RejectedFontFiles() + "  </selectfont>\n</fontconfig>\n")
                         .c_str());
    }
    return missing;
}

}  // namespace

std::vector<std::string> MinimalEnvironment(const QTemporaryDir& folder) {
    // The system's rules and rendering settings, the fonts of fonts-dejavu-core and -extra only.
    const QString file = folder.path() + "/fonts.conf";
    QFile config(file);
    if (config.open(QIODevice::WriteOnly)) {
        config.write(
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM "
            "\"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
            "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
            "  <cachedir>/var/cache/fontconfig</cachedir>\n"
            "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
            "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
            "</fontconfig>\n");
    }
    return {"FONTCONFIG_FILE=" + file.toStdString(),
            "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bench-bus",
            "XDG_CURRENT_DESKTOP=", "XDG_SESSION_DESKTOP=", "DESKTOP_SESSION="};
}

DesktopSetting::DesktopSetting() {
    if (!runtime_.isValid()) throw std::runtime_error("no temporary folder");
    const QString dir = runtime_.path();
    missingFonts_ = WriteDesktopFonts(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", dir);
    bus_.emplace(dir, QStringLiteral("--session"), env);
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus_->Address());
    // As a desktop session starts it: at once, not on the first program's request.
    accessibility_.emplace(QStringLiteral(AT_SPI_BUS_LAUNCHER), QStringList{"--launch-immediately"}, env);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!QDir(dir + "/at-spi").exists() || QDir(dir + "/at-spi").entryList(QDir::System).isEmpty()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the accessibility bus did not start");
        std::this_thread::sleep_for(10ms);
    }
    std::this_thread::sleep_for(200ms);  // its root window property follows the socket
}

std::vector<std::string> DesktopSetting::Environment() const {
    const std::string dir = runtime_.path().toStdString();
    return {"XDG_RUNTIME_DIR=" + dir,    "DBUS_SESSION_BUS_ADDRESS=" + bus_->Address().toStdString(),
            "FONTCONFIG_PATH=" + dir,    "XDG_CURRENT_DESKTOP=GNOME",
            "XDG_SESSION_DESKTOP=gnome", "DESKTOP_SESSION=gnome"};
}

std::string DesktopSetting::Description() const {
    const bool gtkTheme =
        QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platformthemes/libqgtk3.so");
    std::string fonts = std::to_string(FontFaces(Environment())) + " font faces (fc-list) of GNOME's desktop";
    for (const std::string& package : missingFonts_)
        fonts += (&package == &missingFonts_.front() ? ", missing " : " ") + package;
    return fonts + ", session and accessibility buses, XDG_CURRENT_DESKTOP=GNOME, GTK platform theme " +
           (gtkTheme ? "installed" : "missing");
}

int FontFaces(const std::vector<std::string>& environment) {
    const auto env = e2e::WithEntries(QProcessEnvironment::systemEnvironment(), Entries(environment));
    const auto listed = e2e::RunForOutput(QStringLiteral("fc-list"), {}, env, 20s);
    return listed ? static_cast<int>(listed->count('\n')) : -1;
}

}  // namespace kubrano::bench
