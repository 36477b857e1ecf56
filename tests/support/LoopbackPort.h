#pragma once
// Loopback sockets for tests that play a server: a listening socket on a free port, and a
// port on which nothing listens.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

// A socket listening on 127.0.0.1 at a port the system chose; -1 when none could be made.
// The port goes to *port.
inline int ListenOnLoopback(int backlog, int* port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(addr.sin_port);
    return fd;
}

// A loopback port on which nothing listens (one the system just gave out and took back).
inline int ClosedLoopbackPort() {
    int port = 0;
    int fd = ListenOnLoopback(1, &port);
    if (fd >= 0) ::close(fd);
    return port;
}

}  // namespace testsupport
