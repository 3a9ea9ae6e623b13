#pragma once
// Colours, fonts and sizes of the main window.

#include <QColor>
#include <QFont>
#include <QSize>

class QWidget;

namespace kubrano {

// The classic desktop blue stands in for the system's desktop colour, which
// the window system here does not have.
inline const QColor DesktopColour{58, 110, 165};

void ApplyDesktopBackground(QWidget& widget);

// "Verdana" where installed, otherwise the closest sans-serif face.
QFont CaptionFont();  // bold, 13-pixel characters
QFont NumberFont();   // regular, 12-pixel characters

// Centres the window, frame included, on its screen (never off its top-left).
void CentreOnScreen(QWidget& window);

// Client area with menu for an outer size of 230 x 384 once the frame is known.
QSize MainWindowClientSize();
// After the first show: the size that makes frame, title and menu 230 x 384 in all.
QSize OuterSizeCorrection(QSize client, QSize frame);

}  // namespace kubrano
