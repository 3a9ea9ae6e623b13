#pragma once
// A single-shot wake-up of the thread's Qt event loop, precise to the
// microsecond where the system allows it.

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace kubrano {

// On Linux a timer file descriptor watched by the loop: the loop's own sleep
// ends at the moment, so no second sleep is needed to make up for Qt's whole
// milliseconds. Elsewhere (or without descriptors left) a precise QTimer that
// wakes up to a few milliseconds early.
class LoopWake : public QObject {
public:
    using Handler = std::function<void()>;

    explicit LoopWake(Handler onWake, QObject* parent = nullptr);
    ~LoopWake() override;
    LoopWake(const LoopWake&) = delete;
    LoopWake& operator=(const LoopWake&) = delete;

    // Calls the handler once, `after` from now (at once when not positive);
    // replaces a start not yet due.
    void Start(std::chrono::nanoseconds after);
    void Stop();

private:
    void Fired();

    Handler onWake_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer fallback_;
    bool armed_ = false;
};

}  // namespace kubrano
