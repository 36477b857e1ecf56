/*
 * Fetches a whole reply over TCP, with its socket waits bounded by poll. Connect resolves the name
 * and tries the addresses against one shared deadline; ReceiveAll then gathers bytes until the
 * peer closes. The socket in fd_ is the only connection state, -1 meaning none, so ReceiveAll
 * needs a Connect that succeeded. Failures leave their text in error_.
 */
#include "engine/platform/TcpClient.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Rounds down to whole milliseconds and stops at 0, because poll takes a negative timeout as no
// limit. With 2.7 ms left it answers 2.
int MsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

TcpClient::~TcpClient() {
    Close();
}

// Resetting to -1 makes a second call do nothing, such as the destructor's after an explicit
// Close.
void TcpClient::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool TcpClient::Connect(const std::string& host, int port, int timeoutMs) {
    Close();
    error_.clear();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list);
    if (rc != 0 || !list) {
        error_ = "name lookup of " + host + " failed: " + ::gai_strerror(rc);
        return false;
    }
    // The clock starts after the lookup and all addresses share it: if the first uses 800 of 1000
    // ms, the second has 200.
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string lastError = "no address";
    for (addrinfo* a = list; a && fd_ < 0; a = a->ai_next) {
        // Non-blocking, so connect can return EINPROGRESS and the wait happens in poll, under the
        // deadline.
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) {
            lastError = std::strerror(errno);
            continue;
        }
        int r = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (r != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int ready = ::poll(&p, 1, MsLeft(deadline));
            if (ready == 1) {
                // Writable only means the attempt has ended; SO_ERROR tells whether it succeeded.
                int soError = 0;
                socklen_t len = sizeof soError;
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
                r = soError == 0 ? 0 : -1;
                errno = soError;
            } else {
                r = -1;
                errno = ready == 0 ? ETIMEDOUT : errno;
            }
        }
        if (r == 0) {
            fd_ = fd;
        } else {
            // Read before the close below, which may change errno.
            lastError = errno == ETIMEDOUT ? "connection timed out" : std::strerror(errno);
            ::close(fd);
        }
        if (MsLeft(deadline) == 0 && fd_ < 0) break;
    }
    ::freeaddrinfo(list);
    if (fd_ < 0) {
        error_ = "cannot connect to " + host + ":" + std::to_string(port) + ": " + lastError;
        return false;
    }
    return true;
}

bool TcpClient::ReceiveAll(std::string& out, int timeoutMs, size_t maxBytes) {
    error_.clear();
    if (fd_ < 0) {
        error_ = "not connected";
        return false;
    }
    char buffer[1024];
    while (true) {
        pollfd p{fd_, POLLIN, 0};
        // The limit applies to each wait, so it starts again whenever bytes arrive.
        int ready = ::poll(&p, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            error_ = "receive timed out";
            return false;
        }
        if (ready < 0) {
            error_ = std::string("receive failed: ") + std::strerror(errno);
            return false;
        }
        ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n == 0) return true;  // the peer closed
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            error_ = std::string("receive failed: ") + std::strerror(errno);
            return false;
        }
        out.append(buffer, static_cast<size_t>(n));
        // Checked after appending, so the bytes that broke the limit stay in out.
        if (out.size() > maxBytes) {
            error_ = "reply longer than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
    }
}

}  // namespace engine
