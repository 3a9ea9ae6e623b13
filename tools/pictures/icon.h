#pragma once

#include <QImage>

namespace kubrano {

// The 32x32 program icon in 16 colours on a transparent ground: a round-bellied
// glass flask with a long neck, holding dark blue liquid.
QImage MakeIcon();

}  // namespace kubrano
