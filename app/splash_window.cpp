#include "app/splash_window.h"

#include <QImage>

#include "assets/pictures/picture_resources.h"
#include "shell/look/texts.h"

namespace kubrano {

TFSplash::TFSplash(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                              Qt::MSWindowsFixedSizeDialogHint),
      ISplash(this) {
    setWindowTitle(texts::WindowCaption);
    setFixedSize(533, 216);
    // Natural size from the top-left corner: the last columns and row stay outside.
    ISplash.setGeometry(0, 0, 537, 217);
}

void TFSplash::showEvent(QShowEvent* event) {
    // Decoded when first wanted: the window is hidden at start, and decoding
    // would hold up the main window's first frame.
    if (!ISplash.HasPicture()) ISplash.SetPicture(QImage(QString::fromUtf8(SplashPath)));
    QWidget::showEvent(event);
}

}  // namespace kubrano
