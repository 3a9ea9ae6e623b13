#pragma once
// Everything the program sets about its own process, in one table
// (process_settings.cpp): defaults for the environment that Qt and the sound
// servers' client libraries read, SDL's hints, and settings of the process
// itself, each with why and the library version that needs it, so that a
// maintainer knows when it can go.
//
// A setting of the player's always wins: a variable already set is left as
// it is (only an empty QT_QPA_PLATFORM names nothing, to Qt as well), and
// SDL's own variables win over its hints, but for the one that keeps SIGINT
// and SIGTERM the program's.

#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/gtk_look.h"
#include "platform/display/window_frames.h"
#include "platform/fonts/font_selection.h"

namespace kubrano {

enum class SettingKind {
    Environment,  // a variable, made before Qt and any thread exist
    SdlHint,      // made when SDL is loaded, before any thread has its functions
    Process,      // the process's own
};

struct ProcessSetting {
    SettingKind kind;
    const char* name;
    const char* why;
    const char* neededBy;  // the library version that makes it necessary
};

// Every row of the table, in the order they are made.
std::vector<ProcessSetting> ProcessSettings();

// Makes the environment defaults, with Qt's platform and frame variables for
// the display `route`, and the process settings; hands SDL's hints and ALSA's
// error handler to the SDL loader for when it loads SDL. Once, before Qt and
// any thread exist: the environment is not thread-safe.
//
// `gtkLook`: GTK's look, where the windows go to X11 and Qt would load its
// GTK platform theme. Unless the player named a theme or GTK's is dark, Qt
// is told not to load it; the look the program then stands in with.
std::optional<GtkLook> ApplyProcessSettings(FrameRoute route = FrameRoute::AsQtChooses,
                                            const std::optional<GtkLook>& gtkLook = std::nullopt);

// Only the fonts the program draws `requests` and `text` with for Qt's font
// database, unless the player named fontconfig's file. Chosen on a thread of
// its own from when the application object exists, while the window thread
// goes on with what draws no text (the environment is no longer written to
// by then); Apply makes the choice before the first text is drawn.
class FontSettings {
public:
    FontSettings(std::vector<FontRequest> requests, std::u32string text);
    ~FontSettings();  // waits for the choice
    FontSettings(const FontSettings&) = delete;
    FontSettings& operator=(const FontSettings&) = delete;

    // Waits for the choice and makes it, once; whether it was made.
    bool Apply();

private:
    std::future<FontConfig> choice_;
};

}  // namespace kubrano
