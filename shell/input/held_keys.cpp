#include "shell/input/held_keys.h"

namespace kubrano {

void HeldKeys::Press(PhysicalKey key, int virtualKey) {
    if (virtualKey > 0 && virtualKey < VirtualKeyCount) {
        held_[key] = virtualKey;
    } else {
        held_.erase(key);
    }
}

// Qt hands one key event to the window and then to each widget on its way,
// so a release may come more than once; the repeats find nothing to lift.
void HeldKeys::Release(PhysicalKey key) { held_.erase(key); }

void HeldKeys::Clear() { held_.clear(); }

VirtualKeys HeldKeys::Down() const {
    VirtualKeys down;
    for (const auto& [key, virtualKey] : held_) {
        down.set(static_cast<std::size_t>(virtualKey));
    }
    return down;
}

}  // namespace kubrano
