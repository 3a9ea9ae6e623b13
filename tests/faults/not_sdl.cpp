// A library under SDL's file name that has none of SDL's functions.
extern "C" int kubrano_not_sdl() { return 0; }
