#include "tests/e2e/x_server.h"

#include <thread>

namespace kubrano::e2e {

XServer::XServer(int depth, bool windowManager) {
    // -displayfd 1: the server chooses a free number and writes it to its standard output.
    xvfb_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0",
                                         QStringLiteral("1024x768x%1").arg(depth), "-nolisten", "tcp"});
    if (!xvfb_.waitForStarted(5000)) return;
    for (int i = 0; i < 100 && !xvfb_.canReadLine(); ++i) xvfb_.waitForReadyRead(100);
    const QString number = QString::fromUtf8(xvfb_.readLine()).trimmed();
    if (number.isEmpty()) return;
    display_ = ":" + number;
    if (!windowManager) return;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    windowManager_.setProcessEnvironment(env);
    windowManager_.start(QStringLiteral("openbox"), {});
    windowManager_.waitForStarted(5000);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let it take over the screen
}

XServer::~XServer() {
    windowManager_.terminate();
    windowManager_.waitForFinished(2000);
    Kill();
}

void XServer::Kill() {
    if (xvfb_.state() == QProcess::NotRunning) return;
    xvfb_.kill();
    xvfb_.waitForFinished(5000);
}

}  // namespace kubrano::e2e
