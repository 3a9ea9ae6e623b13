/*
 * Supplies the windows' shared look: background palette, fonts, centring and the arithmetic from
 * outer size to client size.
 */
#include "window/window_look.h"

#include <algorithm>

#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace kubrano {
namespace {

QFont Verdana(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

constexpr QSize OuterSize{230, 384};

}  // namespace

void ApplyDesktopBackground(QWidget& widget) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, DesktopColour);
    palette.setColor(QPalette::WindowText, Qt::black);
    widget.setPalette(palette);
    // A child widget does not fill its own background by default, so the palette colour alone
    // would not show.
    widget.setAutoFillBackground(true);
}

void CentreOnScreen(QWidget& window) {
    const QRect screen = window.screen()->geometry();
    const QSize outer = window.frameGeometry().size();
    window.move(screen.x() + std::max(0, (screen.width() - outer.width()) / 2),
                screen.y() + std::max(0, (screen.height() - outer.height()) / 2));
}

QFont CaptionFont() { return Verdana(13, true); }
QFont NumberFont() { return Verdana(12, false); }

QSize MainWindowClientSize() { return OuterSize; }

// A client of 230 x 384 in a frame of 236 x 430 has 6 x 46 of decoration, giving 224 x 338;
// expandedTo keeps each side at least 1.
QSize OuterSizeCorrection(QSize client, QSize frame) {
    const QSize decoration = frame - client;
    return (OuterSize - decoration).expandedTo(QSize(1, 1));
}

}  // namespace kubrano
