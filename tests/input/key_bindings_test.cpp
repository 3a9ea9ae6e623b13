#include "window/input/key_bindings.h"

#include <gtest/gtest.h>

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
    struct Case {
        int code;
        InputStates expected;
    };
    const auto states = [](std::initializer_list<int> list) {
        InputStates s;
        for (const int state : list) s.set(state);
        return s;
    };
    const Case cases[] = {
        {'P', states({StateUp})},
        {vk::Up, states({StateUp})},
        {vk::Numpad8, states({StateUp})},
        {'O', states({StateDown})},
        {vk::Down, states({StateDown})},
        {vk::Numpad2, states({StateDown})},
        {'R', states({StateLeft, StateButton(4)})},
        {vk::Left, states({StateLeft})},
        {vk::Numpad4, states({StateLeft})},
        {'T', states({StateRight, StateButton(5)})},
        {vk::Right, states({StateRight})},
        {vk::Numpad6, states({StateRight})},
        {vk::Space, states({StateButton(1)})},
        {'K', states({StateButton(1)})},
        {'X', states({StateButton(2)})},
        {vk::Return, states({StateButton(2)})},
        {vk::F2, states({StateButton(9)})},
        {'A', states({})},
        {vk::Numpad0, states({})},
        {vk::F1, states({})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatesOfKeys(KeysDown({c.code})), c.expected) << "key 0x" << std::hex << c.code;
    }
}

TEST(InputKeyBindings, OnlyTheTabledSlotsHoldKeys) {
    int used = 0;
    for (const KeySlots& slots : KeyboardAssigns()) {
        for (const int code : slots) {
            used += code != 0;
        }
    }
    EXPECT_EQ(used, 19);
    EXPECT_EQ(KeyboardAssigns()[StateButton(3)], (KeySlots{0, 0, 0}));
    EXPECT_EQ(KeyboardAssigns()[StateButton32], (KeySlots{0, 0, 0}));
}

TEST(InputKeyBindings, EmptySlotsAndOutOfRangeCodesNeverCount) {
    KeyBindings bindings{};
    bindings[StateDown] = {0, -5, 300};
    EXPECT_TRUE(StatesOfKeys(VirtualKeys{}.set(), bindings).none());
}

TEST(InputKeyBindings, KeysOfOneStateCountOnce) {
    const InputStates states = StatesOfKeys(KeysDown({'R', vk::Left, vk::Numpad4}));
    EXPECT_EQ(states.count(), 2u);  // StateLeft and StateButton4
}

}  // namespace
}  // namespace kubrano
