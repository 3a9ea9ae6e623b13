/*
 * Keeps a private X server running on the stack for as long as the tests run.
 */
#include "tests/e2e/private_display_main.h"

#include <cstdio>

#include <QGuiApplication>

namespace kubrano::e2e {

int RunOnPrivateDisplay(int& argc, char** argv, const XServerOptions& options,
                        const std::function<int()>& runTests) {
    const XServer server(options);
    if (!server.Running()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    // Both are set before the QGuiApplication is built, because its constructor reads them.
    qputenv("DISPLAY", server.Display().toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    const QGuiApplication app(argc, argv);
    return runTests();
}

}  // namespace kubrano::e2e
