#pragma once
// The program's first step, before Qt and any thread exist: whether a display
// can be reached, which way the windows go there (window_frames.h), and every
// setting the program makes about its own process (process_settings.h).

#include <optional>
#include <string>

#include "platform/display/display_check.h"
#include "platform/display/gtk_look.h"

namespace kubrano {

class ProcessStart {
public:
    // Checks the display and, where one can be reached, makes the settings.
    ProcessStart();
    ProcessStart(const ProcessStart&) = delete;
    ProcessStart& operator=(const ProcessStart&) = delete;

    // Why no window can be shown, as one line for standard error (Qt would
    // abort with a misleading hint about reinstalling); nothing when one can.
    const std::optional<std::string>& Problem() const { return problem_; }

    // Qt has its own connection now: the check's, held until then, can go.
    void QtConnected() { check_.Release(); }

    // GTK's look, where the program stands in for Qt's GTK platform theme
    // (process_settings.h): for the application's font and icon theme.
    const std::optional<GtkLook>& GtkLookInsteadOfTheme() const { return gtkLook_; }

private:
    DisplayCheck check_;
    std::optional<std::string> problem_;
    std::optional<GtkLook> gtkLook_;
};

}  // namespace kubrano
