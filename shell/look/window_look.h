#pragma once
// Colours, fonts, sizes and first placement of the program's windows.

#include <optional>

#include <QAbstractNativeEventFilter>
#include <QColor>
#include <QFont>
#include <QMargins>
#include <QObject>
#include <QRect>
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

// The main window's outer size: frame, title bar and menu bar included.
inline constexpr QSize MainWindowOuterSize{230, 384};
// Client area with menu before the frame is known: the outer size itself.
QSize MainWindowClientSize();

// Where a window of `outer` size stands centred on `screen` (never off its top-left).
QRect CentredOn(const QRect& screen, QSize outer);

// Places a window when it is first shown: centred on its screen, frame
// included, and, given an outer size, with the client area that makes frame
// and all that size. An X window manager frames the window only after it is
// mapped, and Qt's own frame on Wayland exists only once the window is shown,
// so the placement is made again once the frame is known.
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

    QWidget& window_;
    std::optional<QSize> outerSize_;
    Stage stage_ = Stage::Hidden;
    QMargins placedFor_;
};

}  // namespace kubrano
