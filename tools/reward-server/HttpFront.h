#pragma once
// The reward server's connection handling in front of the HTTP library's request parser.
//
// One reader thread takes in every connection's request (line, headers and body) without
// holding a worker, within deadlines and size limits; only a complete request goes to a
// worker, which parses and answers it from memory. So a client that trickles or stalls its
// headers holds one connection slot until its deadline and never a worker, and the number of
// open connections is capped. What breaks a limit gets a JSON error reply and the connection
// is closed: 408 (too slow), 413 (body too large), 431 (headers too large or too many), 411
// (no Content-Length), 400 (unreadable length), 503 (too many connections).
#include <httplib.h>

#include <atomic>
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
    // Open connections at most, reading or being answered; more are refused with 503.
    size_t maxConnections = 128;
    // The request line and headers together, in bytes.
    size_t maxHeadBytes = 16 * 1024;
    size_t maxHeaderCount = 64;
    size_t maxBodyBytes = kMaxRequestBodyBytes;
    // Threads that answer complete requests.
    size_t workers = 8;
    // Requests on one connection before it is closed.
    size_t keepAliveMaxCount = 100;
};

class HttpFront : public httplib::Server {
public:
    explicit HttpFront(HttpLimits limits);
    ~HttpFront() override;
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Closes every connection and ends the reader and the workers (after the requests being
    // answered). Call once stop() has ended the accept loop; the destructor does it too.
    void StopConnections();

    // Connections open now.
    size_t OpenConnections() const;

private:
    class Impl;

    // Called by the library's accept loop for each new connection.
    bool process_and_close_socket(socket_t sock) override;

    std::unique_ptr<Impl> impl_;
};

}  // namespace rewardserver
