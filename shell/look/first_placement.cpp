#include "shell/look/first_placement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/display/frame_extents.h"
#include "shell/look/size_rule.h"

namespace kubrano {
namespace {

// Only a Wayland client draws its frames itself; an X window manager tells
// the frame it draws through the X server.
bool ToolkitDrawsFrames() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// The frame Qt draws around the client area on Wayland, in device pixels.
// None where Qt draws none: the compositor draws it, and does not tell.
std::optional<QMargins> ToolkitFrameOf(const QWidget& window) {
    const QRect client = window.geometry();
    const QRect outer = window.frameGeometry();
    const QMargins frame(client.left() - outer.left(), client.top() - outer.top(),
                         outer.right() - client.right(), outer.bottom() - client.bottom());
    if (frame.isNull()) return std::nullopt;
    return frame * window.devicePixelRatioF();
}

}  // namespace

FirstPlacement::FirstPlacement(QWidget& window, ClientSizing sizing)
    : window_(window), sizing_(std::move(sizing)) {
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
        // promises, so it appears where it belongs without a jump. An X window
        // without a window manager has no frame.
        Place(ToolkitDrawsFrames() ? ToolkitFrameOf(window_) : AskFrameExtents(window_).value_or(QMargins()));
        stage_ = Stage::AwaitingFrame;
        QCoreApplication::instance()->installNativeEventFilter(this);
        if (QWindow* native = window_.windowHandle()) native->installEventFilter(this);
    } else if (stage_ != Stage::AwaitingFrame) {
        return false;
    } else if (watched == &window_ && event->type() == QEvent::ShowToParent && ToolkitDrawsFrames()) {
        // Qt's own frame exists once the window is shown, before its first picture.
        if (const std::optional<QMargins> frame = ToolkitFrameOf(window_); frame != placedFor_) Place(frame);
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
    if (!frame) return;
    if (stage_ == Stage::Placed) {
        // Where the window is now is the window manager's or the user's choice.
        if (*frame == placedFor_) return;
        placedFor_ = frame;
        window_.resize(ClientSize(frame));
        return;
    }
    // The window manager's answer to the question at Show comes first, and
    // its frame for the window as it maps it may differ (a tool window's
    // title bar is lower): each counts until the window is on the screen.
    if (*frame != placedFor_) Place(frame);
    if (exposed_) Settle();
}

void FirstPlacement::Settle() {
    stage_ = Stage::Placed;
    if (QWindow* native = window_.windowHandle()) native->removeEventFilter(this);
    // Only a window that sizes itself by its frame needs to hear of later ones.
    if (!sizing_ || ToolkitDrawsFrames()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

QSize FirstPlacement::ClientSize(const std::optional<QMargins>& frame) const {
    return sizing_ ? sizing_(frame) : window_.size();
}

void FirstPlacement::Place(const std::optional<QMargins>& frame) {
    placedFor_ = frame;
    // Where a compositor draws the frame it also places the window.
    const QRect client = CentredClient(window_.screen()->geometry(), ClientSize(frame),
                                       frame.value_or(QMargins()), window_.devicePixelRatioF());
    // The client area's own place: the window manager puts its frame around it.
    window_.setGeometry(client);
}

}  // namespace kubrano
