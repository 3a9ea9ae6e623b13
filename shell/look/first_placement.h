#pragma once
// Where the program's windows first appear: centred on the screen, frame
// included, at the size the frame they get leaves them.

#include <functional>
#include <optional>

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QSize>

class QWidget;

namespace kubrano {

// The client area, in Qt's pixels, that a window takes inside `frame`
// (device pixels; none where the compositor draws a frame it does not tell).
using ClientSizing = std::function<QSize(const std::optional<QMargins>& frame)>;

// Places a window when it is first shown: centred on its screen, frame
// included, and, given a sizing, at the client size it gives for the frame.
// An X window manager tells the frame it draws only as it maps the window,
// and Qt's own frame on Wayland exists only once the window is shown: the
// placement is made again for each frame told until the window is on the
// screen. Later frames the window manager tells resize the window in place.
class FirstPlacement : public QObject, private QAbstractNativeEventFilter {
public:
    explicit FirstPlacement(QWidget& window, ClientSizing sizing = {});
    ~FirstPlacement() override;
    FirstPlacement(const FirstPlacement&) = delete;
    FirstPlacement& operator=(const FirstPlacement&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Stage { Hidden, AwaitingFrame, Placed };

    // Watches the window system's events about the window for its frame.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void CheckFrame();
    QSize ClientSize(const std::optional<QMargins>& frame) const;
    void Place(const std::optional<QMargins>& frame);
    // The frame is final: no more placements; a sizing still follows the frame.
    void Settle();

    QWidget& window_;
    ClientSizing sizing_;
    Stage stage_ = Stage::Hidden;
    std::optional<QMargins> placedFor_;
    bool exposed_ = false;  // the window is on the screen
};

}  // namespace kubrano
