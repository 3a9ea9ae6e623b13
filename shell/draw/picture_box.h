#pragma once
// A picture at its natural size from the widget's top-left corner. On a
// scaled screen each picture pixel fills its device pixels by the board's
// nearest mapping (ScaleNearest): an N x N block at a whole scale N, never a
// blend, so the picture stays as sharp as it was drawn.

#include <QImage>
#include <QWidget>

namespace kubrano {

class PictureBox : public QWidget {
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    bool HasPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;  // RGB32
    QImage shown_;    // at device size, made again when the scale changes
};

}  // namespace kubrano
