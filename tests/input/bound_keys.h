/*
 * Supplies the input tests with key data: scan codes that name physical keys, and a table pairing
 * each key as Qt reports it with the states it must set. One test walks the table, sending each
 * row as a press and a release and comparing the sample with the row's states; others use the scan
 * codes directly. Everything is inline, so several test files can include the header.
 */
#pragma once
// The keys the input tests press, written once: how X11 and Qt report each and
// what it must set.

#include <initializer_list>
#include <vector>

#include <Qt>

#include "rules/input_state.h"
#include "shell/input/virtual_keys.h"

namespace kubrano::test {

// X11 scan codes (the evdev key code plus 8) of a PC keyboard.
namespace x11 {
// A code names the physical key and does not change with Num Lock: keypad 8 is 80 whether Qt
// reports it as 8 or as Up. Return and keypad Enter have codes of their own, 36 and 104, though
// they share one virtual key.
inline constexpr quint32 Digit8 = 17;
inline constexpr quint32 R = 27;
inline constexpr quint32 T = 28;
inline constexpr quint32 O = 32;
inline constexpr quint32 P = 33;
inline constexpr quint32 Return = 36;
inline constexpr quint32 A = 38;
inline constexpr quint32 K = 45;
inline constexpr quint32 X = 53;
inline constexpr quint32 Space = 65;
inline constexpr quint32 F1 = 67;
inline constexpr quint32 F2 = 68;
inline constexpr quint32 Keypad8 = 80;
inline constexpr quint32 Keypad4 = 83;
inline constexpr quint32 Keypad6 = 85;
inline constexpr quint32 Keypad2 = 88;
inline constexpr quint32 Keypad0 = 90;
inline constexpr quint32 KeypadEnter = 104;
inline constexpr quint32 Up = 111;
inline constexpr quint32 Left = 113;
inline constexpr quint32 Right = 114;
inline constexpr quint32 Down = 116;
}  // namespace x11

// Takes int so that state names and StateButton(n) can stand in one list; an empty list gives no
// states, as the unbound keys need.
inline InputStates StatesOf(std::initializer_list<int> list) {
    InputStates states;
    for (const int state : list) states.set(static_cast<std::size_t>(state));
    return states;
}

// States are compared for equality, so a row must list every state its key sets: R sets left and
// button 4 together.
struct BoundKey {
    const char* name;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;
    int virtualKey;
    InputStates states;  // what holding it alone sets
};

// Every bound key, some of them as Num Lock or Shift changes them, and a few unbound ones.
inline const std::vector<BoundKey>& BoundKeys() {
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    // Built on the first call and shared afterwards, so the returned reference stays valid. The
    // main-block 8 has the same Qt key as keypad 8 but not the keypad modifier, and must set
    // nothing.
    static const std::vector<BoundKey> keys{
        {"P", Qt::Key_P, none, x11::P, vk::Letter('P'), StatesOf({StateUp})},
        {"up arrow", Qt::Key_Up, none, x11::Up, vk::Up, StatesOf({StateUp})},
        {"keypad 8", Qt::Key_8, keypad, x11::Keypad8, vk::Numpad8, StatesOf({StateUp})},
        {"keypad 8 without Num Lock", Qt::Key_Up, keypad, x11::Keypad8, vk::Up, StatesOf({StateUp})},
        {"O", Qt::Key_O, none, x11::O, vk::Letter('O'), StatesOf({StateDown})},
        {"down arrow", Qt::Key_Down, none, x11::Down, vk::Down, StatesOf({StateDown})},
        {"keypad 2", Qt::Key_2, keypad, x11::Keypad2, vk::Numpad2, StatesOf({StateDown})},
        {"R", Qt::Key_R, none, x11::R, vk::Letter('R'), StatesOf({StateLeft, StateButton(4)})},
        {"left arrow", Qt::Key_Left, none, x11::Left, vk::Left, StatesOf({StateLeft})},
        {"keypad 4", Qt::Key_4, keypad, x11::Keypad4, vk::Numpad4, StatesOf({StateLeft})},
        {"Shift+T", Qt::Key_T, Qt::ShiftModifier, x11::T, vk::Letter('T'),
         StatesOf({StateRight, StateButton(5)})},
        {"right arrow", Qt::Key_Right, none, x11::Right, vk::Right, StatesOf({StateRight})},
        {"keypad 6", Qt::Key_6, keypad, x11::Keypad6, vk::Numpad6, StatesOf({StateRight})},
        {"keypad 6 without Num Lock", Qt::Key_Right, keypad, x11::Keypad6, vk::Right, StatesOf({StateRight})},
        {"space", Qt::Key_Space, none, x11::Space, vk::Space, StatesOf({StateButton(1)})},
        {"K", Qt::Key_K, none, x11::K, vk::Letter('K'), StatesOf({StateButton(1)})},
        {"X", Qt::Key_X, none, x11::X, vk::Letter('X'), StatesOf({StateButton(2)})},
        {"Return", Qt::Key_Return, none, x11::Return, vk::Return, StatesOf({StateButton(2)})},
        {"keypad Enter", Qt::Key_Enter, keypad, x11::KeypadEnter, vk::Return, StatesOf({StateButton(2)})},
        {"F2", Qt::Key_F2, none, x11::F2, vk::F2, StatesOf({StateButton(9)})},
        {"main-block 8", Qt::Key_8, none, x11::Digit8, vk::Digit0 + 8, StatesOf({})},
        {"A", Qt::Key_A, none, x11::A, vk::Letter('A'), StatesOf({})},
        {"keypad 0", Qt::Key_0, keypad, x11::Keypad0, vk::Numpad0, StatesOf({})},
        {"F1", Qt::Key_F1, none, x11::F1, vk::F1, StatesOf({})},
    };
    return keys;
}

}  // namespace kubrano::test
