#pragma once
// Every speed of the game: the timer's intervals and the rhythm of the tick.

namespace kubrano {

// Interval stored with the game timer; it paces only ticks started before the first game.
inline constexpr int StoredInterval = 75;  // ms
// Interval a new game starts with.
inline constexpr int NewGameInterval = 60;  // ms

// The landing check and a gravity step run on every third tick.
inline constexpr int GravityPeriod = 3;
// Every 420 ticks the interval shrinks by 4 ms while it is above 13 ms, so a game
// ends up at 12 ms.
inline constexpr int SpeedUpPeriod = 420;
inline constexpr int SpeedUpStep = 4;    // ms
inline constexpr int SpeedUpBound = 13;  // ms
// The tick counter starts over at 1 when it reaches this.
inline constexpr int TicksWrap = 100000;

}  // namespace kubrano
