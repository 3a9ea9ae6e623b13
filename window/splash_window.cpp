/*
 * Shows one picture in a fixed-size window that stays on top, and centres it through
 * CentreOnScreen when it is first shown.
 */
#include "window/splash_window.h"

#include <QPixmap>
#include <QShowEvent>

#include "assets/pictures/picture_resources.h"
#include "window/texts.h"
#include "window/window_look.h"

namespace kubrano {

TFSplash::TFSplash(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ISplash(this) {
    setWindowTitle(texts::WindowCaption);
    setFixedSize(533, 216);
    // Natural size from the top-left corner: the last columns and row stay outside.
    ISplash.setGeometry(0, 0, 537, 217);
    ISplash.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ISplash.setPixmap(QPixmap(QString::fromUtf8(SplashPath)));
}

void TFSplash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events come again after a hide, so the flag leaves a window the user has moved where it
    // is.
    if (placed_) return;
    placed_ = true;
    CentreOnScreen(*this);
}

}  // namespace kubrano
