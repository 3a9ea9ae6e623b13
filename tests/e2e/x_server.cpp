#include "tests/e2e/x_server.h"

#include <chrono>
#include <thread>

#include "tests/e2e/process_stop.h"

namespace kubrano::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

}  // namespace

XServer::XServer(const XServerOptions& options) {
    // -displayfd 1: the server takes a free number and writes it to its
    // standard output once it accepts clients. -noreset: without it the
    // server starts over whenever its last client leaves and drops whoever
    // connects meanwhile; the game's own display check is such a client,
    // leaving just before Qt connects.
    const QStringList arguments = {
        "-displayfd", "1",   "-screen", "0", QStringLiteral("1024x768x%1").arg(options.depth),
        "-nolisten",  "tcp", "-noreset"};
    xvfb_.start(QStringLiteral(XVFB), arguments);
    if (!xvfb_.waitForStarted(5000)) return;
    const auto end = Clock::now() + 10s;
    while (!xvfb_.canReadLine() && xvfb_.state() == QProcess::Running && Clock::now() < end)
        xvfb_.waitForReadyRead(100);
    if (!xvfb_.canReadLine()) return;
    const QString number = QString::fromUtf8(xvfb_.readLine()).trimmed();
    if (number.isEmpty()) return;
    display_ = ":" + number;
    if (options.windowManager) StartWindowManager();
}

XServer::~XServer() {
    Stop(windowManager_);
    Stop(xvfb_);
}

QProcessEnvironment XServer::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    return env;
}

void XServer::Kill() {
    if (xvfb_.state() == QProcess::NotRunning) return;
    xvfb_.kill();
    xvfb_.waitForFinished(5000);
}

void XServer::StartWindowManager() {
    windowManager_.setProcessEnvironment(Environment());
    windowManager_.start(QStringLiteral(OPENBOX), {"--sm-disable"});
    if (!windowManager_.waitForStarted(5000)) return;
    // Ready once it names itself on the root window as the manager of the screen.
    const auto end = Clock::now() + 10s;
    while (Clock::now() < end) {
        QProcess xprop;
        xprop.setProcessEnvironment(Environment());
        xprop.start(QStringLiteral(XPROP), {"-root", "_NET_SUPPORTING_WM_CHECK"});
        xprop.waitForFinished(5000);
        if (xprop.readAllStandardOutput().contains("window id")) return;
        std::this_thread::sleep_for(50ms);
    }
}

}  // namespace kubrano::e2e
