/*
 * Exercises TcpClient over real loopback sockets, with a small server thread playing the peer. The
 * server picks a free port and is already listening when its constructor returns, so a test can
 * connect straight away. The tests cover a peer that closes, one that stays silent, a refused port
 * and a failing name lookup, and check the text left in error() after the failures.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/platform/TcpClient.h"

using engine::TcpClient;

namespace {

// A one-connection loopback server: accepts, sends `reply`, then closes (or, when `hold`,
// keeps the connection open until the client closes it, however long the client takes).
class OneShotServer {
public:
    // Port 0 in the zeroed address lets the kernel pick a free port, which getsockname then reads
    // back. listen() runs before the thread starts, so a client that connects before accept() is
    // reached waits in the backlog instead of being refused.
    OneShotServer(std::string reply, bool hold) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 1);
        thread_ = std::thread([this, reply = std::move(reply), hold] {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            size_t sent = 0;
            while (sent < reply.size()) {
                // send() may take only part of the buffer, hence the loop. MSG_NOSIGNAL turns a
                // write to a closed connection into an error return, where SIGPIPE would end the
                // whole test program.
                ssize_t n = ::send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            char byte;
            if (hold) (void)::recv(c, &byte, 1, 0);  // returns once the client closes
            ::close(c);
        });
    }
    // On Linux the shutdown wakes a thread still blocked in accept(), so the join can finish even
    // if no client came. The descriptor is closed only after the join, because the thread uses it.
    ~OneShotServer() {
        ::shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace

TEST(TcpClient, ReceivesEverythingUntilThePeerCloses) {
    std::string line = "61386 26-12-17 08:05:09 00 0 0  45.7 UTC(NIST) * \n";
    std::string big(5000, 'x');  // more than one read
    OneShotServer server(line + big, false);
    TcpClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.port(), 2000)) << client.error();
    std::string out;
    ASSERT_TRUE(client.ReceiveAll(out, 2000)) << client.error();
    EXPECT_EQ(out, line + big);
}

TEST(TcpClient, NameLookupOfLocalhost) {
    OneShotServer server("hello", false);
    TcpClient client;
    ASSERT_TRUE(client.Connect("localhost", server.port(), 2000)) << client.error();
    std::string out;
    EXPECT_TRUE(client.ReceiveAll(out, 2000));
    EXPECT_EQ(out, "hello");
}

TEST(TcpClient, ASilentPeerEndsInAReceiveTimeoutKeepingWhatCame) {
    OneShotServer server("partial", true);
    TcpClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.port(), 2000));
    std::string out;
    // The error says it was the time limit, not the peer's close, that ended the read.
    EXPECT_FALSE(client.ReceiveAll(out, 200));
    EXPECT_EQ(client.error(), "receive timed out");
    EXPECT_EQ(out, "partial");
    // The holding server thread sits in recv() until this close, and the server's destructor joins
    // that thread.
    client.Close();
}

TEST(TcpClient, RefusedConnectionsAndBadNamesFail) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    TcpClient client;
    EXPECT_FALSE(client.Connect("127.0.0.1", ntohs(addr.sin_port), 1000));
    EXPECT_NE(client.error().find("refused"), std::string::npos) << client.error();
    EXPECT_FALSE(client.IsConnected());
    EXPECT_FALSE(client.Connect("not a host name", 13, 1000));
    EXPECT_NE(client.error().find("name lookup"), std::string::npos) << client.error();
    std::string out;
    EXPECT_FALSE(client.ReceiveAll(out, 10));
    EXPECT_EQ(client.error(), "not connected");
}
