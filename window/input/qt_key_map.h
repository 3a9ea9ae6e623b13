#pragma once
// Translation of Qt's key codes to the virtual-key codes of the bindings.

#include <Qt>

namespace kubrano {

// The virtual-key code of a Qt key, or 0 for a key without one. The keypad
// modifier tells keypad digits and operators from those of the main block;
// with Num Lock off the keypad reports arrow keys, which map as arrows.
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace kubrano
