#pragma once
// Follows the keyboard through the application's key events.

#include <QObject>

#include "window/input/held_keys.h"
#include "window/input/virtual_keys.h"

class QKeyEvent;
class QWidget;

namespace kubrano {

// An application-wide event filter that keeps the up/down state of every
// key while the main window is the active window. It only watches: every
// event goes on to its receiver, so menu shortcuts keep working.
class KeyTracker : public QObject {
public:
    explicit KeyTracker(QWidget& mainWindow);
    ~KeyTracker() override;
    KeyTracker(const KeyTracker&) = delete;
    KeyTracker& operator=(const KeyTracker&) = delete;

    VirtualKeys Down() const;
    bool MainWindowActive() const;
    void ReleaseAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Press(const QKeyEvent& event);
    void Release(const QKeyEvent& event);

    QWidget& mainWindow_;
    HeldKeys held_;
};

}  // namespace kubrano
