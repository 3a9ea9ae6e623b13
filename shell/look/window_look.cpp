#include "shell/look/window_look.h"

#include <QPalette>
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

}  // namespace

void ApplyDesktopBackground(QWidget& widget) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, DesktopColour);
    palette.setColor(QPalette::WindowText, Qt::black);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

QFont CaptionFont() { return Verdana(13, true); }
QFont NumberFont() { return Verdana(12, false); }

QSize MainWindowClientSize() { return MainWindowOuterSize; }

}  // namespace kubrano
