#pragma once

#include <QByteArray>
#include <QImage>

namespace kubrano {

// The 32x32 program icon in 16 colours on a transparent ground: a round-bellied
// glass flask with a long neck, holding dark blue liquid.
QImage MakeIcon();

// The same flask drawn afresh at `size` pixels for the desktop's icon theme:
// RGBA, smoothed edges, and from 48 pixels up a margin of a sixteenth of the size.
QImage MakeThemeIcon(int size);

// The same flask as a scalable SVG document, with the margin of the large icons.
QByteArray MakeIconSvg();

}  // namespace kubrano
