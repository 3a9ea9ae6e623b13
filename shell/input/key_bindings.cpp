#include "shell/input/key_bindings.h"

namespace kubrano {

namespace {

KeyBindings MakeAssigns() {
    KeyBindings b{};  // every slot 0: no key
    b[StateUp] = {vk::Letter('P'), vk::Up, vk::Numpad8};
    b[StateDown] = {vk::Letter('O'), vk::Down, vk::Numpad2};
    b[StateLeft] = {vk::Letter('R'), vk::Left, vk::Numpad4};
    b[StateRight] = {vk::Letter('T'), vk::Right, vk::Numpad6};
    b[StateButton(1)] = {vk::Space, vk::Letter('K'), 0};
    // The full table of bindings as the game has always had it, kept whole: no
    // rule reads buttons 2, 4, 5 or 9, so these keys set states that change
    // nothing. F2 starts a new game through the menu's shortcut, not through here.
    b[StateButton(2)] = {vk::Letter('X'), vk::Return, 0};
    b[StateButton(4)] = {vk::Letter('R'), 0, 0};
    b[StateButton(5)] = {vk::Letter('T'), 0, 0};
    b[StateButton(9)] = {vk::F2, 0, 0};
    return b;
}

}  // namespace

const KeyBindings& KeyboardAssigns() {
    static const KeyBindings assigns = MakeAssigns();
    return assigns;
}

InputStates StatesOfKeys(const VirtualKeys& down, const KeyBindings& bindings) {
    InputStates states;
    for (int state = 0; state < InputStateCount; ++state) {
        for (const int code : bindings[state]) {
            // 0 is an empty slot; anything outside 1..255 names no key.
            if (code > 0 && code < VirtualKeyCount && down.test(code)) {
                states.set(state);
                break;
            }
        }
    }
    return states;
}

}  // namespace kubrano
