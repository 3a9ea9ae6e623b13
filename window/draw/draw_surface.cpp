/*
 * A widget that shows an off-screen RGB32 buffer. Its first show event allocates the buffer and
 * runs the setup step; until that succeeds, fills and presents do nothing and painting gives plain
 * black. After that, callers draw into the buffer, and Present waits for the vertical blank and
 * repaints, centring the buffer at a whole-number scale.
 */
#include "window/draw/draw_surface.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QGuiApplication>
#include <QPainter>

#include "window/draw/raw_pixel.h"

namespace kubrano {

DrawSurface::DrawSurface(QString name, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), waitForVBlank_([this] { WaitForVBlank(*this); }) {
    // The buffer covers the whole area; nothing behind it needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DrawSurface::SetSetupStep(SetupStep step) { setupStep_ = std::move(step); }
void DrawSurface::SetErrorReport(ErrorReport report) { report_ = std::move(report); }
void DrawSurface::SetVBlankWaiter(VBlankWaiter wait) { waitForVBlank_ = std::move(wait); }

bool DrawSurface::ReadyToDraw() const { return ready_; }

void DrawSurface::FillRaw(std::uint32_t raw) {
    if (ready_) backBuffer_.fill(RawToRgb(raw));
}

void DrawSurface::Present() {
    if (!ready_) return;
    if (waitForVBlank_) waitForVBlank_();
    // Paints before returning, where update() would leave it to the event loop and lose the blank
    // just waited for.
    repaint();
}

QImage& DrawSurface::BackBuffer() { return backBuffer_; }
const QImage& DrawSurface::BackBuffer() const { return backBuffer_; }

void DrawSurface::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!setupTried_) SetUp();
}

void DrawSurface::SetUp() {
    // Set before anything can fail, so a failed set-up is reported once and not repeated on later
    // shows.
    setupTried_ = true;
    QImage buffer(size(), QImage::Format_RGB32);
    std::optional<QString> failed;
    if (buffer.isNull()) {
        failed = name_;
    } else if (setupStep_) {
        failed = setupStep_();
    }
    if (failed) {
        if (report_) report_(QGuiApplication::applicationDisplayName(), SetupErrorText(*failed));
        return;
    }
    // A new buffer holds raw 0: black until the first redraw.
    buffer.fill(RawToRgb(ClearedRaw));
    // Stored only once the setup step has succeeded; a failed set-up leaves the member buffer
    // untouched.
    backBuffer_ = std::move(buffer);
    ready_ = true;
}

void DrawSurface::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (!ready_) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Work in device pixels so each buffer pixel becomes a whole block of them.
    const qreal ratio = devicePixelRatioF();
    const QSize area = (QSizeF(size()) * ratio).toSize();
    const int scale = WholePixelScale(ratio, area, backBuffer_.size());
    const QSize shown = backBuffer_.size() * scale;
    const QPoint offset((area.width() - shown.width()) / 2, (area.height() - shown.height()) / 2);

    // Undoes the painter's own scaling, so the coordinates below count device pixels.
    painter.scale(1.0 / ratio, 1.0 / ratio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (shown != area) painter.fillRect(QRect(QPoint(0, 0), area), Qt::black);
    painter.drawImage(QRect(offset, shown), backBuffer_);
}

// The rounded ratio, lowered to what fits but never below 1. At ratio 1.5 a 100x100 buffer in a
// 100x100 widget has 150x150 device pixels: 1.5 rounds to 2, only 1 fits, so it is shown at 1 with
// 25 black pixels on each side.
int WholePixelScale(double devicePixelRatio, QSize areaDevicePixels, QSize bufferPixels) {
    int scale = std::max(1, static_cast<int>(std::lround(devicePixelRatio)));
    if (bufferPixels.width() > 0 && bufferPixels.height() > 0) {
        const int fits = std::min(areaDevicePixels.width() / bufferPixels.width(),
                                  areaDevicePixels.height() / bufferPixels.height());
        scale = std::min(scale, std::max(1, fits));
    }
    return scale;
}

}  // namespace kubrano
