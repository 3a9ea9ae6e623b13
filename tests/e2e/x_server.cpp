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
    xvfb_.start(QStringLiteral(PRIVATE_XVFB),
                {QStringLiteral("--depth=%1").arg(options.depth),
                 QStringLiteral("--size=%1x%2").arg(options.screen.width()).arg(options.screen.height())});
    // The script ends the server itself when it does not come up in time, so
    // its standard output always ends: with the display, or without a line.
    while (!xvfb_.canReadLine() && xvfb_.waitForReadyRead(-1)) {
    }
    const QString display = QString::fromUtf8(xvfb_.readLine()).trimmed();
    if (!display.startsWith(':')) return;
    display_ = display;
    if (options.windowManager) StartWindowManager(options.windowManagerConfig);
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

void XServer::StartWindowManager(const QString& config) {
    windowManager_.setProcessEnvironment(Environment());
    QStringList args{"--sm-disable"};
    if (!config.isEmpty()) args << "--config-file" << config;
    windowManager_.start(QStringLiteral(OPENBOX), args);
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
