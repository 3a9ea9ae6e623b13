#include "shell/input/held_keys.h"

#include <gtest/gtest.h>

#include "tests/input/bound_keys.h"

namespace kubrano {
namespace {

namespace x11 = test::x11;

TEST(InputHeldKeys, ReleaseLiftsWhatThePhysicalKeyPressed) {
    HeldKeys keys;
    keys.Press(x11::Keypad8, vk::Numpad8);  // with Num Lock on
    keys.Release(x11::Keypad8);             // whatever the release now reports
    EXPECT_TRUE(keys.Down().none());
}

TEST(InputHeldKeys, TwoPhysicalKeysOfOneCodeAreHeldApart) {
    HeldKeys keys;
    keys.Press(x11::Return, vk::Return);
    keys.Press(x11::KeypadEnter, vk::Return);
    keys.Release(x11::Return);
    keys.Release(x11::Return);  // the same release seen again on its way up the widgets
    EXPECT_TRUE(keys.Down().test(vk::Return));
    keys.Release(x11::KeypadEnter);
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
