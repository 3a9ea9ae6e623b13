#pragma once
// Windows on a screen that Qt cannot paint on (see PaintsAtAll) get no
// updates at all: every paint there would fail and print two warnings, for as
// long as the program runs. They still open, take keys and close.

#include <QObject>

namespace kubrano {

// Installed on the application, before the first window is shown.
class UnpaintableWindows : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kubrano
