#pragma once
// The keys held down at the moment, by physical key.

#include <cstdint>
#include <map>

#include "shell/input/virtual_keys.h"

namespace kubrano {

// Remembers which virtual key each physical key pressed, so that its
// release lifts that key even if the layout or Num Lock changed meanwhile
// and the release reports another code.
class HeldKeys {
public:
    using PhysicalKey = std::uint64_t;

    void Press(PhysicalKey key, int virtualKey);
    void Release(PhysicalKey key);
    void Clear();

    VirtualKeys Down() const;

private:
    std::map<PhysicalKey, int> held_;
};

}  // namespace kubrano
