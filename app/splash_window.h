#pragma once
// The splash window FSplash: one picture, no behaviour of its own. A tool
// window of the main window, so it has no task-bar entry of its own.

#include <QWidget>

#include "shell/draw/picture_box.h"
#include "shell/look/first_placement.h"

namespace kubrano {

class TFSplash : public QWidget {
public:
    // `mainWindow` is the window it belongs to; it stays on top of it.
    explicit TFSplash(QWidget* mainWindow = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    PictureBox ISplash;
    FirstPlacement placement_{*this};  // centred on the first showing only
};

}  // namespace kubrano
