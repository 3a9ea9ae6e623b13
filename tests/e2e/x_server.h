#pragma once
// A private Xvfb on a free display number (it picks one itself), optionally
// with openbox as window manager, for tests that start their own display.

#include <QProcess>
#include <QString>

namespace kubrano::e2e {

class XServer {
public:
    // `depth` 24 or 16 bits per pixel. Check Running() afterwards.
    explicit XServer(int depth = 24, bool windowManager = false);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Running() const { return xvfb_.state() == QProcess::Running && !display_.isEmpty(); }
    QString Display() const { return display_; }  // ":N"
    // Kills the server without warning, as a crashed or lost display would go.
    void Kill();

private:
    QProcess xvfb_;
    QProcess windowManager_;
    QString display_;
};

}  // namespace kubrano::e2e
