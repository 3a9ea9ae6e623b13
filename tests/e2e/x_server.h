#pragma once
// A private Xvfb started by scripts/private-xvfb, the one way tests and
// benchmarks start an X server of their own, optionally with openbox as
// window manager.

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>

namespace kubrano::e2e {

struct XServerOptions {
    int depth = 24;                    // bits per pixel of the screen: 24, 16, 15 or 8
    QSize screen{1024, 768};           // its size in pixels
    bool windowManager = false;        // openbox, ready to manage windows once the server is
    QString windowManagerConfig = {};  // openbox's rc.xml to read instead of the user's
};

class XServer {
public:
    // Check Running() afterwards.
    explicit XServer(const XServerOptions& options = {});
    // Ends the window manager, then the server, which removes its socket.
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Running() const { return xvfb_.state() == QProcess::Running && !display_.isEmpty(); }
    QString Display() const { return display_; }  // ":N"
    // This process's environment with DISPLAY naming this server.
    QProcessEnvironment Environment() const;
    // Kills the server without warning, as a crashed or lost display would go.
    void Kill();

private:
    void StartWindowManager(const QString& config);

    QProcess xvfb_;
    QProcess windowManager_;
    QString display_;
};

}  // namespace kubrano::e2e
