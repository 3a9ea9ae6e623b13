#pragma once
// The main() of a test program that drives the game on an X server of its own.

#include <functional>

#include "tests/e2e/x_server.h"

namespace kubrano::e2e {

// Starts the server, points this process and everything it starts at it,
// opens the GUI application and gives what `runTests` returns; 1 when the
// server did not start.
int RunOnPrivateDisplay(int& argc, char** argv, const XServerOptions& options,
                        const std::function<int()>& runTests);

}  // namespace kubrano::e2e
