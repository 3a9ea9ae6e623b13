#pragma once
// Starting and stopping SDL subsystems from more than one thread.
//
// SDL keeps its subsystem counts without locks, and a subsystem's start adds
// to the list of hints that every SDL call may read; the sound and the
// joystick each start theirs on a thread of their own, so they take turns.

#include <cstdint>
#include <functional>

namespace kubrano {

// Loads SDL if needed, then SDL_InitSubSystem for `flags`, one caller at a
// time. A start that hangs in a device holds up the other thread's start,
// never the window's. Returns whether the subsystem runs.
bool StartSdlSubsystem(std::uint32_t flags);

// Starts SDL's audio on the named driver only, unless the user named one in
// SDL_AUDIODRIVER. Returns whether it runs on that driver; either way SDL's
// own choice is back for the next start. SDL takes the name only as its
// driver hint, which this sets for the one start: the process's settings
// made the hint at load, so only its value changes (process_settings.cpp).
bool StartSdlAudioOn(const char* driver);

// SDL_QuitSubSystem for `flags`, in turn with the starts.
void StopSdlSubsystem(std::uint32_t flags);

// Any other SDL call from a device thread (loading and converting sounds,
// opening and closing the stream), in turn with the starts: SDL reads its
// hints and device lists without locks while a start adds to them. The window
// thread's joystick polling needs no turn: it begins once the joystick's start
// is over and reads only what that start made.
void InSdlTurn(const std::function<void()>& work);

}  // namespace kubrano
