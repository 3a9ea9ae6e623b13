#pragma once
// Follows the keyboard through the application's key events.

#include <QAbstractNativeEventFilter>
#include <QObject>

#include "shell/input/held_keys.h"
#include "shell/input/virtual_keys.h"

class QKeyEvent;
class QWidget;

namespace kubrano {

// An application-wide event filter that keeps the up/down state of every
// key while the main window is the active window. It only watches: every
// event goes on to its receiver, so menu shortcuts keep working.
class KeyTracker : public QObject, public QAbstractNativeEventFilter {
public:
    explicit KeyTracker(QWidget& mainWindow);
    ~KeyTracker() override;
    KeyTracker(const KeyTracker&) = delete;
    KeyTracker& operator=(const KeyTracker&) = delete;

    VirtualKeys Down() const;
    bool MainWindowActive() const;
    void ReleaseAll();

    // The X server's FocusOut for the main window lets go of every key, at
    // once: Qt reports the loss only once no FocusIn followed within 100 ms,
    // and keys let go in another program meanwhile would stay held.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Press(const QKeyEvent& event);
    void Release(const QKeyEvent& event);

    QWidget& mainWindow_;
    HeldKeys held_;
};

}  // namespace kubrano
