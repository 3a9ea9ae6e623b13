#include "shell/draw/draw_surface.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include <QGuiApplication>
#include <QPainter>

#include "shell/draw/pixel_format.h"
#include "shell/draw/raw_pixel.h"

namespace kubrano {

DrawSurface::DrawSurface(QString name, QWidget* parent) : QWidget(parent), name_(std::move(name)) {
    // The buffer covers the whole area; nothing behind it needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DrawSurface::SetSetupStep(SetupStep step) { setupStep_ = std::move(step); }
void DrawSurface::SetErrorReport(ErrorReport report) { report_ = std::move(report); }
void DrawSurface::SetVBlankWaiter(VBlankWaiter wait) { waitForVBlank_ = std::move(wait); }
void DrawSurface::ShareVBlankWaits(VBlankWaits* waits) { sharedWaits_ = waits; }
bool DrawSurface::OwesVBlankWaits() const { return !waitForVBlank_ && sharedWaits_ != nullptr; }
void DrawSurface::SetCoveredBy(DrawSurface* main) { coveredBy_ = main; }

bool DrawSurface::ReadyToDraw() const { return ready_; }
bool DrawSurface::SetupFailed() const { return setupTried_ && !ready_; }

void DrawSurface::FillRaw(std::uint32_t raw) {
    if (ready_) backBuffer_.fill(RawToRgb(raw));
}

void DrawSurface::Present() { Show(std::nullopt); }
void DrawSurface::PresentChanged(const QRect& changed) { Show(changed); }

void DrawSurface::Show(std::optional<QRect> known) {
    if (!ready_) return;
    if (waitForVBlank_)
        waitForVBlank_();
    else if (sharedWaits_)
        sharedWaits_->Wait();
    else
        WaitForVBlank(*this);
    if (!isVisible()) return;
    // A repaint sends its area to the display server, and most ticks change
    // nothing on the board or a few rows of it; comparing costs a fraction of
    // that. Only the rows that changed are sent.
    QRect changed = backBuffer_.rect();
    if (presented_.size() != backBuffer_.size()) {
        presented_ = QImage(backBuffer_.size(), backBuffer_.format());
    } else {
        const std::optional<QRect> rows = known ? std::optional(known->intersected(backBuffer_.rect()))
                                                : ChangedRows(presented_, backBuffer_);
        if (!rows || rows->isEmpty()) return;
        // Whole rows: the copy below goes by rows.
        changed = QRect(0, rows->top(), backBuffer_.width(), rows->height());
    }
    if (sharedWaits_) sharedWaits_->Settle();
    const auto bytes =
        static_cast<std::size_t>(backBuffer_.bytesPerLine()) * static_cast<std::size_t>(changed.height());
    std::memcpy(presented_.scanLine(changed.top()), backBuffer_.constScanLine(changed.top()), bytes);
    repaint(changed);
}

bool DrawSurface::Shows(const QImage& image) const {
    return presented_.size() == image.size() && presented_.format() == image.format() &&
           std::memcmp(presented_.constBits(), image.constBits(),
                       static_cast<std::size_t>(image.sizeInBytes())) == 0;
}

QImage& DrawSurface::BackBuffer() { return backBuffer_; }
const QImage& DrawSurface::BackBuffer() const { return backBuffer_; }

void DrawSurface::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (setupTried_) return;
    if (isWindow()) {
        SetUp();
        return;
    }
    // Inside a window, set-up waits for the window's own show: it comes after
    // every child is shown and before the window is mapped. An error box shown
    // while Qt is still showing the children would run its event loop in the
    // middle of that, and Qt does not survive it.
    window()->installEventFilter(this);
}

bool DrawSurface::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::Show) {
        watched->removeEventFilter(this);
        if (!setupTried_) SetUp();
    }
    return QWidget::eventFilter(watched, event);
}

void DrawSurface::SetUp() {
    setupTried_ = true;
    if (coveredBy_ && !coveredBy_->setupTried_ && coveredBy_->isVisible()) coveredBy_->SetUp();
    QImage buffer(size(), QImage::Format_RGB32);
    std::optional<QString> failed;
    // Checked before anything is drawn: on such a screen every picture would
    // come out in other colours, or not at all.
    if (buffer.isNull() || !HoldsRawPixels(PixelFormatOf(*this))) {
        failed = name_;
    } else if (setupStep_) {
        failed = setupStep_();
    }
    if (failed) {
        if (report_ && !(coveredBy_ && coveredBy_->SetupFailed()))
            report_(QGuiApplication::applicationDisplayName(), SetupErrorText(*failed));
        return;
    }
    // A new buffer holds raw 0: black until the first redraw.
    buffer.fill(RawToRgb(ClearedRaw));
    backBuffer_ = std::move(buffer);
    ready_ = true;
}

void DrawSurface::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (!ready_) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    if (ratio == 1.0) {
        painter.drawImage(QPoint(0, 0), backBuffer_);
        return;
    }
    // On a scaled screen the buffer fills the whole area in device pixels,
    // each pixel repeated, never blended, so tiles keep their exact colours.
    const QSize area = (QSizeF(size()) * ratio).toSize();
    if (shown_.size() != area) shown_ = QImage(area, QImage::Format_RGB32);
    ScaleNearest(backBuffer_, shown_);
    shown_.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(0, 0), shown_);
}

std::optional<QRect> ChangedRows(const QImage& before, const QImage& after) {
    const auto bytes = static_cast<std::size_t>(after.bytesPerLine());
    const auto differs = [&](int y) {
        return std::memcmp(before.constScanLine(y), after.constScanLine(y), bytes) != 0;
    };
    int top = 0;
    while (top < after.height() && !differs(top)) ++top;
    if (top == after.height()) return std::nullopt;
    int bottom = after.height() - 1;
    while (!differs(bottom)) --bottom;
    return QRect(0, top, after.width(), bottom - top + 1);
}

int SourcePixel(int device, int deviceLength, int bufferLength) {
    return static_cast<int>(static_cast<std::int64_t>(device) * bufferLength / deviceLength);
}

void ScaleNearest(const QImage& source, QImage& target) {
    if (source.isNull() || target.isNull()) return;
    const int width = target.width();
    std::vector<int> columns(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        columns[static_cast<std::size_t>(x)] = SourcePixel(x, width, source.width());
    for (int y = 0; y < target.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(
            source.constScanLine(SourcePixel(y, target.height(), source.height())));
        auto* to = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < width; ++x) to[x] = from[columns[static_cast<std::size_t>(x)]];
    }
}

}  // namespace kubrano
