#include "window/input/held_keys.h"

#include <gtest/gtest.h>

namespace kubrano {
namespace {

TEST(InputHeldKeys, ReleaseLiftsWhatThePhysicalKeyPressed) {
    HeldKeys keys;
    keys.Press(80, 0x68);  // keypad 8 with Num Lock on
    keys.Release(80);      // whatever the release now reports
    EXPECT_TRUE(keys.Down().none());
}

TEST(InputHeldKeys, TwoPhysicalKeysOfOneCodeAreHeldApart) {
    HeldKeys keys;
    keys.Press(36, 0x0D);   // main Enter
    keys.Press(104, 0x0D);  // keypad Enter
    keys.Release(36);
    keys.Release(36);  // the same release seen again on its way up the widgets
    EXPECT_TRUE(keys.Down().test(0x0D));
    keys.Release(104);
    EXPECT_TRUE(keys.Down().none());
}

TEST(InputHeldKeys, RepressWithoutCodeOrClearLetsGo) {
    HeldKeys keys;
    keys.Press(1, 'A');
    keys.Press(1, 0);
    EXPECT_TRUE(keys.Down().none());
    keys.Press(2, 'B');
    keys.Press(3, 'C');
    keys.Clear();
    EXPECT_TRUE(keys.Down().none());
}

}  // namespace
}  // namespace kubrano
