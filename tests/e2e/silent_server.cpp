/*
 * Accepts clients on a thread of its own and keeps their descriptors in a list without a lock, so
 * the destructor joins that thread before it reads the list.
 */
#include "tests/e2e/silent_server.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kubrano::e2e {

SilentServer::SilentServer(std::filesystem::path socketPath) : path_(std::move(socketPath)) {
    // bind fails with EADDRINUSE while a file is at the path.
    std::filesystem::remove(path_);
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The last byte stays zero from the initialization and ends the path.
    path_.native().copy(address.sun_path, sizeof address.sun_path - 1);
    ok_ = listener_ >= 0 && bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
          listen(listener_, 16) == 0;
    if (ok_) accepting_ = std::thread([this] { Accept(); });
}

SilentServer::~SilentServer() {
    shutdown(listener_, SHUT_RDWR);  // wakes accept()
    if (accepting_.joinable()) accepting_.join();
    if (!holdConnections_)
        for (const int fd : accepted_) close(fd);
    close(listener_);
    std::filesystem::remove(path_);
}

void SilentServer::Accept() {
    for (;;) {
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // Any failure ends the thread, the destructor's shutdown included.
        if (fd < 0) return;
        accepted_.push_back(fd);  // held open, never read or answered
        ++connections_;
    }
}

}  // namespace kubrano::e2e
