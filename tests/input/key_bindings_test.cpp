/*
 * Checks the key table by pressing each key of test::BoundKeys() alone through StatesOfKeys, and
 * by counting the filled slots of KeyboardAssigns(), where an added or dropped entry shows up.
 */
#include "shell/input/key_bindings.h"

#include <gtest/gtest.h>

#include "tests/input/bound_keys.h"

namespace kubrano {
namespace {

VirtualKeys KeysDown(std::initializer_list<int> codes) {
    VirtualKeys down;
    for (const int code : codes) {
        down.set(static_cast<std::size_t>(code));
    }
    return down;
}

TEST(InputKeyBindings, EveryBoundKeySetsItsStatesOnly) {
    for (const test::BoundKey& key : test::BoundKeys()) {
        EXPECT_EQ(StatesOfKeys(KeysDown({key.virtualKey})), key.states) << key.name;
    }
}

TEST(InputKeyBindings, OnlyTheTabledSlotsHoldKeys) {
    int used = 0;
    for (const KeySlots& keySlots : KeyboardAssigns()) {
        for (const int code : keySlots) {
            used += code != 0;
        }
    }
    EXPECT_EQ(used, 19);
    EXPECT_EQ(KeyboardAssigns()[StateButton(3)], (KeySlots{0, 0, 0}));
    EXPECT_EQ(KeyboardAssigns()[StateButton32], (KeySlots{0, 0, 0}));
}

TEST(InputKeyBindings, EmptySlotsAndOutOfRangeCodesNeverCount) {
    KeyBindings bindings{};
    // All virtual keys are down, so only the treatment of the codes 0, -5 and 300 themselves can
    // keep StateDown clear.
    bindings[StateDown] = {0, -5, 300};
    EXPECT_TRUE(StatesOfKeys(VirtualKeys{}.set(), bindings).none());
}

TEST(InputKeyBindings, KeysOfOneStateCountOnce) {
    // Three keys are down, but two of them share a state.
    const InputStates states = StatesOfKeys(KeysDown({'R', vk::Left, vk::Numpad4}));
    EXPECT_EQ(states.count(), 2u);  // StateLeft and StateButton4
}

}  // namespace
}  // namespace kubrano
