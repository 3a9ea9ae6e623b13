/*
 * Takes the process from display check to settings in one pass: the same candidates and `connect`
 * serve the first check and the X11 fallback, and the route and GTK look then go to
 * ApplyProcessSettings together.
 */
#include "platform/process/process_start.h"

#include <QLibraryInfo>
#include <filesystem>

#include "platform/display/window_frames.h"
#include "platform/environment/environment.h"
#include "platform/process/process_settings.h"

namespace kubrano {

ProcessStart::ProcessStart() {
    const auto connect = [this](const DisplayCandidate& candidate) { return check_.Connect(candidate); };
    const std::vector<DisplayCandidate> candidates = CandidateDisplays(ProcessEnvironment);
    problem_ = DisplayProblem(candidates, connect);
    // With a problem no setting is made and gtkLook_ stays empty.
    if (problem_) return;
    const FrameRoute route = ChooseFrameRoute(check_.Reached(), check_.Compositor(), ProcessEnvironment, [&] {
        const auto x11 = X11Candidate(candidates);
        return x11 && connect(*x11);
    });
    std::optional<GtkLook> gtk;
    const bool onX11 = check_.Reached() == DisplayKind::X11;
    const std::string plugin =
        QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platformthemes/libqgtk3.so";
    // With an error code, exists answers false where it would otherwise throw, so a failed lookup
    // counts as no plugin.
    std::error_code error;
    if (onX11 && QtChoosesGtkTheme(ProcessEnvironment, std::filesystem::exists(plugin, error)))
        gtk =
            ReadGtkLook(check_.DesktopXSettings(), GtkSettingsFiles(ProcessEnvironment), ProcessEnvironment);
    gtkLook_ = ApplyProcessSettings(route, gtk);
}

}  // namespace kubrano
