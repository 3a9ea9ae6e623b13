#include "platform/process/process_end.h"

#include <cstdio>
#include <cstdlib>

#include <QGuiApplication>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace kubrano {

int EndProgram(int status) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return status;
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();  // what exit() would have done; fails the run on a leak
#endif
    std::_Exit(status);
}

}  // namespace kubrano
