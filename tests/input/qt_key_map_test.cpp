/*
 * Checks VirtualKeyOf in two passes, first on hand-picked keys and then on the list of bound keys.
 * The calls pass no scan code, so each result rests on the Qt key and its modifiers.
 */
#include "shell/input/qt_key_map.h"

#include <gtest/gtest.h>

#include "shell/input/virtual_keys.h"
#include "tests/input/bound_keys.h"

namespace kubrano {
namespace {

TEST(InputQtKeyMap, MapsKeysToVirtualKeys) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // The keypad flag tells apart keys that share a Qt code: Key_8 gives '8' without it and
    // vk::Numpad8 with it, and Key_Minus gives vk::OemMinus or vk::Subtract. Key_Up gives vk::Up
    // either way.
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    const Case cases[] = {
        {Qt::Key_A, none, 'A'},
        {Qt::Key_P, Qt::ShiftModifier, 'P'},
        {Qt::Key_Z, none, 'Z'},
        {Qt::Key_0, none, '0'},
        {Qt::Key_8, none, '8'},
        {Qt::Key_8, keypad, vk::Numpad8},
        {Qt::Key_2, keypad, vk::Numpad2},
        {Qt::Key_0, keypad, vk::Numpad0},
        {Qt::Key_Up, none, vk::Up},
        {Qt::Key_Up, keypad, vk::Up},  // keypad 8 with Num Lock off
        {Qt::Key_Down, keypad, vk::Down},
        {Qt::Key_Left, none, vk::Left},
        {Qt::Key_Right, keypad, vk::Right},
        {Qt::Key_Space, none, vk::Space},
        {Qt::Key_Return, none, vk::Return},
        {Qt::Key_Enter, keypad, vk::Return},
        {Qt::Key_F1, none, vk::F1},
        {Qt::Key_F2, none, vk::F2},
        {Qt::Key_F12, none, 0x7B},
        {Qt::Key_Escape, none, vk::Escape},
        {Qt::Key_Clear, keypad, vk::Clear},
        {Qt::Key_Plus, keypad, vk::Add},
        {Qt::Key_Minus, none, vk::OemMinus},
        {Qt::Key_Minus, keypad, vk::Subtract},
        {Qt::Key_Control, Qt::ControlModifier, vk::Control},
        {Qt::Key_unknown, none, 0},
        {Qt::Key_VolumeUp, none, 0},
        {Qt::Key_Adiaeresis, none, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyOf(c.qtKey, c.modifiers), c.expected)
            << "Qt key 0x" << std::hex << c.qtKey << " modifiers 0x" << c.modifiers.toInt();
    }
}

TEST(InputQtKeyMap, EveryKeyOfTheTableMapsAsTabled) {
    // The binding tests start from the same key.virtualKey, so the two together cover the way from
    // a Qt key to its states.
    for (const test::BoundKey& key : test::BoundKeys()) {
        EXPECT_EQ(VirtualKeyOf(key.qtKey, key.modifiers), key.virtualKey) << key.name;
    }
}

}  // namespace
}  // namespace kubrano
