#pragma once
// Where the program's windows first appear: centred on the screen, frame
// included, at the outer size asked for.

#include <optional>

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace kubrano {

// Where a window of `outer` size stands centred on `screen` (never off its top-left).
QRect CentredOn(const QRect& screen, QSize outer);

// Places a window when it is first shown: centred on its screen, frame
// included, and, given an outer size, with the client area that makes frame
// and all that size. An X window manager tells the frame it draws only as it
// maps the window, and Qt's own frame on Wayland exists only once the window
// is shown: the placement is made again for each frame told until the window
// is on the screen.
class FirstPlacement : public QObject, private QAbstractNativeEventFilter {
public:
    explicit FirstPlacement(QWidget& window, std::optional<QSize> outerSize = std::nullopt);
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
    void Place(QMargins frame);
    // The frame is final: no more placements.
    void Settle();

    QWidget& window_;
    std::optional<QSize> outerSize_;
    Stage stage_ = Stage::Hidden;
    QMargins placedFor_;
    bool exposed_ = false;  // the window is on the screen
};

}  // namespace kubrano
