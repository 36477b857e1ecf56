#pragma once
// The reward server's connection handling in front of the HTTP library's router.
//
// Connections are served by Boost.Beast over Asio: one I/O thread waits on every socket at
// once (epoll) and reads each request (line, headers and body) within deadlines and size
// limits, so a client that trickles or stalls costs a socket and a few KB until its deadline,
// never a thread. Only a complete request goes to a worker, which answers it from memory
// through the HTTP library's router. The connection cap follows the descriptors the process
// may open. What breaks a limit gets a JSON error reply, then the connection is drained for a
// moment and closed, so that the client reads the reply instead of a reset: 408 (too slow),
// 413 (body too large), 431 (headers too large or too many), 411 (no Content-Length), 400
// (unreadable length or request), 503 (too many connections).
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace rewardserver {

// The one body limit of every request, whatever its content type.
inline constexpr size_t kMaxRequestBodyBytes = size_t{1} << 20;

struct HttpLimits {
    // The request line and headers must be in within this time of the connection's start,
    // or of the previous reply on a kept-alive connection.
    std::chrono::milliseconds headerTimeout{5000};
    // The body must be in within this time after the headers.
    std::chrono::milliseconds bodyTimeout{10000};
    // A kept-alive connection that starts no new request in this time is closed.
    std::chrono::milliseconds keepAliveTimeout{2000};
    // A reply must be written within this time.
    std::chrono::milliseconds writeTimeout{5000};
    // Open connections at most, reading or being answered; more are refused with 503. 0: as
    // many as the descriptor limit allows (see DescriptorConnectionCap).
    size_t maxConnections = 0;
    // The request line and headers together, in bytes.
    size_t maxHeadBytes = 16 * 1024;
    size_t maxHeaderCount = 64;
    size_t maxBodyBytes = kMaxRequestBodyBytes;
    // Threads that answer complete requests.
    size_t workers = 8;
    // Requests on one connection before it is closed.
    size_t keepAliveMaxCount = 100;
};

// Descriptors kept back from the connection cap: the listener, the database, the log, the
// I/O thread's own, and refused connections while their 503 is read.
inline constexpr size_t kReservedDescriptors = 128;

// Raises the process's soft descriptor limit to its hard limit (once; later calls only read
// it) and returns the connections it leaves room for: the limit less kReservedDescriptors.
size_t DescriptorConnectionCap();

class HttpFront : public httplib::Server {
public:
    explicit HttpFront(HttpLimits limits);
    ~HttpFront() override;
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds and listens on host:port (0: any free port). The bound port, or 0 with `error`
    // set to the errno value of the failure.
    int Listen(const std::string& host, int port, int& error);
    // Starts the I/O thread and the workers on the listening socket.
    void Start();
    bool Running() const;
    // Stops accepting, closes every connection and ends the threads (after the requests
    // being answered). The destructor does it too.
    void Stop();

    // Connections open now (refused ones not counted).
    size_t OpenConnections() const;
    // Connections served at most at once.
    size_t ConnectionCap() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rewardserver
