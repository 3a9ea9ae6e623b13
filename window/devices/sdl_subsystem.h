#pragma once
// Starting and stopping SDL subsystems from more than one thread.
//
// SDL keeps its subsystem counts and hints without locks, and the sound and
// the joystick each start theirs on a thread of their own; so they take turns.

#include <cstdint>
#include <functional>

namespace kubrano {

// Loads SDL if needed, then SDL_InitSubSystem for `flags`, one caller at a
// time, after `prepare` (hints) has run under the same turn. SDL keeps its
// hands off SIGINT and SIGTERM. A start that hangs in a device holds up the
// other thread's start, never the window's. Returns whether the subsystem runs.
bool StartSdlSubsystem(std::uint32_t flags, const std::function<void()>& prepare = {});

// SDL_QuitSubSystem for `flags`, in turn with the starts.
void StopSdlSubsystem(std::uint32_t flags);

// Other SDL work that reads hints (loading and converting sounds), in turn
// with the starts.
void InSdlTurn(const std::function<void()>& work);

}  // namespace kubrano
