#pragma once
// Whether a cue player, with or without a device, stops SDL's audio alone.

#include <SDL.h>
#include <gtest/gtest.h>

#include "window/sound/cue_player.h"

namespace kubrano::test {

inline void ExpectPlayerLeavesOtherSubsystemsRunning(bool deviceOpens) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        const CuePlayer player;
        EXPECT_EQ(player.DeviceOpen(), deviceOpens);
    }
    EXPECT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace kubrano::test
