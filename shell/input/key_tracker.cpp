#include "shell/input/key_tracker.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "shell/input/qt_key_map.h"

namespace kubrano {

namespace {

// Stands for the physical key where the platform gives no scan code; a tag
// bit keeps these apart from scan codes.
HeldKeys::PhysicalKey QtKeyIdOf(const QKeyEvent& event) {
    return (HeldKeys::PhysicalKey{1} << 32) | static_cast<quint32>(event.key());
}

HeldKeys::PhysicalKey PhysicalKeyOf(const QKeyEvent& event) {
    return event.nativeScanCode() != 0 ? event.nativeScanCode() : QtKeyIdOf(event);
}

}  // namespace

KeyTracker::KeyTracker(QWidget& mainWindow) : mainWindow_(mainWindow) {
    QApplication::instance()->installEventFilter(this);
    QApplication::instance()->installNativeEventFilter(this);
}

KeyTracker::~KeyTracker() {
    if (QCoreApplication* app = QApplication::instance()) {
        app->removeNativeEventFilter(this);
        app->removeEventFilter(this);
    }
}

VirtualKeys KeyTracker::Down() const { return held_.Down(); }

bool KeyTracker::MainWindowActive() const { return QApplication::activeWindow() == mainWindow_.window(); }

void KeyTracker::ReleaseAll() { held_.Clear(); }

bool KeyTracker::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        // A key bound to a menu shortcut is taken by the shortcut before any
        // KeyPress is sent; the ShortcutOverride that precedes it still shows
        // the key going down.
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            Press(static_cast<const QKeyEvent&>(*event));
            break;
        case QEvent::KeyRelease:
            Release(static_cast<const QKeyEvent&>(*event));
            break;
        case QEvent::WindowDeactivate:
        case QEvent::ApplicationDeactivate:
        case QEvent::ApplicationStateChange:
            // Releases that go to another program never reach us, so whatever
            // is held when the main window loses the keyboard is let go.
            if (!MainWindowActive()) {
                held_.Clear();
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

bool KeyTracker::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_FOCUS_OUT) return false;
    const auto* focusOut = static_cast<const xcb_focus_out_event_t*>(message);
    // Sent only because the pointer is over the window, or the focus went to a
    // window inside it: the keys still come here.
    if (focusOut->detail == XCB_NOTIFY_DETAIL_POINTER || focusOut->detail == XCB_NOTIFY_DETAIL_INFERIOR)
        return false;
    const WId window = mainWindow_.window()->internalWinId();
    if (window != 0 && focusOut->event == window) held_.Clear();
    return false;
}

void KeyTracker::Press(const QKeyEvent& event) {
    // Key repeat is not a new press: a held key is seen at every sample anyway.
    if (event.isAutoRepeat() || !MainWindowActive()) {
        return;
    }
    if (event.type() == QEvent::KeyPress) {
        // A key press sent from within the program gets a ShortcutOverride
        // without the scan code ahead of it; the press itself stands for both.
        held_.Release(QtKeyIdOf(event));
    }
    held_.Press(PhysicalKeyOf(event), VirtualKeyOf(event.key(), event.modifiers(), event.nativeScanCode()));
}

void KeyTracker::Release(const QKeyEvent& event) {
    if (event.isAutoRepeat()) {
        return;
    }
    held_.Release(PhysicalKeyOf(event));
    // Also whatever that ShortcutOverride left when a shortcut took the press.
    held_.Release(QtKeyIdOf(event));
}

}  // namespace kubrano
