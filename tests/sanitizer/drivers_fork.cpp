// The test drivers start other programs (the X server, the game, xdotool) from
// a process that already runs threads, and ThreadSanitizer ends such a forked
// child before it has run the program. Only the drivers allow it: the game
// never forks, and it runs under ThreadSanitizer's defaults.
extern "C" const char* __tsan_default_options() { return "die_after_fork=0"; }
