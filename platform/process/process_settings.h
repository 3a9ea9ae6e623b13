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

#include <vector>

#include "platform/display/window_frames.h"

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
void ApplyProcessSettings(FrameRoute route = FrameRoute::AsQtChooses);

}  // namespace kubrano
