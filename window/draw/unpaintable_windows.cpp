#include "window/draw/unpaintable_windows.h"

#include <QEvent>
#include <QWidget>

#include "window/draw/pixel_format.h"

namespace kubrano {

bool UnpaintableWindows::eventFilter(QObject* watched, QEvent* event) {
    // A window is shown after its native window exists and before it is
    // mapped, so its first expose finds updates already off. That covers
    // message boxes, menus and the splash too.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && !PaintsAtAll(PixelFormatOf(*widget))) widget->setUpdatesEnabled(false);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kubrano
