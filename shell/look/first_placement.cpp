#include "shell/look/first_placement.h"

#include <algorithm>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/display/frame_extents.h"

namespace kubrano {
namespace {

// The frame around the client area as the toolkit sees it; used where the
// window system cannot tell (no X server), as under Wayland.
QMargins ToolkitFrameOf(const QWidget& window) {
    const QRect client = window.geometry();
    const QRect outer = window.frameGeometry();
    return {client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
            outer.bottom() - client.bottom()};
}

// Only a Wayland client draws its frames itself; an X window manager tells
// the frame it draws through the X server.
bool ToolkitDrawsFrames() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace

QRect CentredOn(const QRect& screen, QSize outer) {
    return {QPoint(screen.x() + std::max(0, (screen.width() - outer.width()) / 2),
                   screen.y() + std::max(0, (screen.height() - outer.height()) / 2)),
            outer};
}

FirstPlacement::FirstPlacement(QWidget& window, std::optional<QSize> outerSize)
    : window_(window), outerSize_(outerSize) {
    window_.installEventFilter(this);
}

FirstPlacement::~FirstPlacement() {
    window_.removeEventFilter(this);
    if (QWindow* native = window_.windowHandle()) native->removeEventFilter(this);
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool FirstPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (stage_ == Stage::Hidden && watched == &window_ && event->type() == QEvent::Show) {
        // Placed before it is mapped, with the frame the window manager
        // promises, so it appears where it belongs without a jump.
        Place(AskFrameExtents(window_).value_or(ToolkitFrameOf(window_)));
        stage_ = Stage::AwaitingFrame;
        QCoreApplication::instance()->installNativeEventFilter(this);
        if (QWindow* native = window_.windowHandle()) native->installEventFilter(this);
    } else if (stage_ != Stage::AwaitingFrame) {
        return false;
    } else if (watched == &window_ && event->type() == QEvent::ShowToParent && ToolkitDrawsFrames()) {
        // Qt's own frame exists once the window is shown, before its first picture.
        if (const QMargins frame = ToolkitFrameOf(window_); frame != placedFor_) Place(frame);
        Settle();
    } else if (watched == window_.windowHandle() && event->type() == QEvent::Expose) {
        // The frame as the window manager mapped the window with it; the last look.
        exposed_ = true;
        CheckFrame();
    }
    return false;
}

bool FirstPlacement::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    if (IsFrameExtentsChange(eventType, message, window_))
        QTimer::singleShot(0, this, [this] { CheckFrame(); });
    return false;
}

void FirstPlacement::CheckFrame() {
    // Without a window manager no frame comes, and the first placement stands.
    const std::optional<QMargins> frame = FrameExtentsOf(window_);
    if (stage_ != Stage::AwaitingFrame || !frame) return;
    // The window manager's answer to the question at Show comes first, and
    // its frame for the window as it maps it may differ (a tool window's
    // title bar is lower): each counts until the window is on the screen.
    if (*frame != placedFor_) Place(*frame);
    if (exposed_) Settle();
}

void FirstPlacement::Settle() {
    stage_ = Stage::Placed;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    if (QWindow* native = window_.windowHandle()) native->removeEventFilter(this);
}

void FirstPlacement::Place(QMargins frame) {
    placedFor_ = frame;
    const QSize decoration(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize client = outerSize_ ? (*outerSize_ - decoration).expandedTo(QSize(1, 1)) : window_.size();
    const QRect outer = CentredOn(window_.screen()->geometry(), client + decoration);
    // The client area's own place: the window manager puts its frame around it.
    window_.setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), client));
}

}  // namespace kubrano
