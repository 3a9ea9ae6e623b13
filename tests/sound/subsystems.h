#pragma once
// Helpers for the cue player tests: waiting for the sound thread, and whether
// a player, with or without a device, starts and stops SDL's audio alone.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/sound/cue_player.h"

namespace kubrano::test {

// Polls `done` until it holds, at most `limit`.
inline bool Eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Whether the sound thread has finished starting SDL's audio, either way.
inline bool Settled(const CuePlayer& player) {
    return Eventually([&] { return player.Output() != SoundOutput::Starting; });
}

inline void ExpectPlayerLeavesOtherSubsystemsRunning(SoundOutput settled) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        CuePlayer player;
        player.Start();
        ASSERT_TRUE(Settled(player));
        EXPECT_EQ(player.Output(), settled);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO) != 0, settled != SoundOutput::Unavailable);
    }
    EXPECT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace kubrano::test
