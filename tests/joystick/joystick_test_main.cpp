// SDL is loaded here as the program loads it: with the program's settings made
// first, before any thread exists.

#include <gtest/gtest.h>

#include "platform/process/process_settings.h"

int main(int argc, char** argv) {
    kubrano::ApplyProcessSettings();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
