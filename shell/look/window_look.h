#pragma once
// Colours, fonts and sizes of the program's windows.

#include <QColor>
#include <QFont>
#include <QSize>
#include <string>
#include <vector>

#include "platform/fonts/font_selection.h"

class QWidget;

namespace kubrano {

// The classic desktop blue stands in for the system's desktop colour, which
// the window system here does not have.
inline const QColor DesktopColour{58, 110, 165};

void ApplyDesktopBackground(QWidget& widget);

// "Verdana" where installed, otherwise DejaVu Sans, otherwise the closest
// sans-serif face. They read Qt's font database: only once the fonts are
// chosen (FontsDrawnWith).
QFont CaptionFont();  // bold, 13-pixel characters
QFont NumberFont();   // regular, 12-pixel characters

// The fonts the program draws with, as Qt asks fontconfig for them: the
// labels' families and the application's font (menus and boxes).
std::vector<FontRequest> FontsDrawnWith();
// Every character the program shows: its words, the digits, and Qt's own in
// the menu's shortcuts and the boxes' button, in the translation installed.
std::u32string TextsShown();

// The main window's outer size as the layout was made for it: frame, title
// bar and menu bar included. The window keeps it where it shows every content
// whole (size_rule.h).
inline constexpr QSize MainWindowOuterSize{230, 384};
// Client area with menu before the frame is known: the outer size itself.
QSize MainWindowClientSize();

}  // namespace kubrano
