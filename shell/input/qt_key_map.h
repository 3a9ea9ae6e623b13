#pragma once
// Translation of Qt's key codes to the virtual-key codes of the bindings.

#include <cstdint>

#include <Qt>

namespace kubrano {

// The virtual-key code of a Qt key, or 0 for a key without one. The keypad
// modifier tells keypad digits and operators from those of the main block;
// with Num Lock off the keypad reports arrow keys, which map as arrows.
// A key that gives a letter of another script (a Cyrillic or Greek layout)
// counts as the key at its place on a US keyboard, found by its X11 scan
// code, so the letter bindings keep to the same keys on every layout.
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers, std::uint32_t scanCode = 0);

// The virtual-key code of the letter or punctuation key at an X11 scan code
// of the main block, as on a US keyboard; 0 for any other scan code.
int VirtualKeyAtPlace(std::uint32_t scanCode);

}  // namespace kubrano
