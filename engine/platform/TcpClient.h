#pragma once
// A small blocking TCP client for worker threads (the network-time worker): name lookup,
// connect with a time limit, then read everything until the peer closes. Never use it on
// the main thread: the name lookup itself has no time limit beyond the system's.
#include <cstddef>
#include <string>

namespace engine {

class TcpClient {
public:
    TcpClient() = default;
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // Resolves host and tries its addresses in order until one connects; false with error()
    // set when the lookup fails, every address refuses or timeoutMs (for all of them) runs out.
    bool Connect(const std::string& host, int port, int timeoutMs);
    // Reads until the peer closes the connection; false with error() set when no byte comes
    // for timeoutMs, on a read error, or past maxBytes. What came so far is in `out` either way.
    bool ReceiveAll(std::string& out, int timeoutMs, size_t maxBytes = 1 << 20);
    void Close();

    bool IsConnected() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

}  // namespace engine
