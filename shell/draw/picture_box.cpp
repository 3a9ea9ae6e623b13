/*
 * Paints one picture without smoothing: directly at scale 1, otherwise through a nearest-scaled
 * copy kept between paints.
 */
#include "shell/draw/picture_box.h"

#include <QPainter>

#include "shell/draw/draw_surface.h"

namespace kubrano {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::SetPicture(const QImage& picture) {
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    // The paint check compares only size and ratio, so without this reset a new picture of equal
    // size would leave the old one on a scaled screen.
    shown_ = QImage();
    update();
}

void PictureBox::paintEvent(QPaintEvent* /*event*/) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    if (ratio == 1.0) {
        painter.drawImage(QPoint(0, 0), picture_);
        return;
    }
    const QSize device = (QSizeF(picture_.size()) * ratio).toSize();
    if (shown_.size() != device || shown_.devicePixelRatio() != ratio) {
        shown_ = QImage(device, QImage::Format_RGB32);
        ScaleNearest(picture_, shown_);
        shown_.setDevicePixelRatio(ratio);
    }
    painter.drawImage(QPointF(0, 0), shown_);
}

}  // namespace kubrano
