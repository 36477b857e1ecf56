#include "tools/reward-server/HttpFront.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Log.h"

namespace rewardserver {
namespace {

using Clock = std::chrono::steady_clock;

// How long a refused connection is drained before it is closed, so that the client reads
// the error reply instead of a reset.
constexpr std::chrono::milliseconds kLinger{500};

// The accept loop hands each connection straight to the reader, on its own thread.
class InlineQueue : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

const char* Reason(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 408:
            return "Request Timeout";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 503:
            return "Service Unavailable";
    }
    return "Error";
}

std::string ErrorReply(int status, const std::string& why) {
    std::string body = nlohmann::json{{"result", "error"}, {"retMsg", why}}.dump();
    return "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
           "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::string AddressText(const sockaddr_storage& addr, socklen_t length, int* port) {
    char host[NI_MAXHOST] = "";
    char service[NI_MAXSERV] = "";
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&addr), length, host, sizeof host, service,
                    sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
        return "";
    }
    if (port) *port = std::atoi(service);
    return host;
}

std::string PeerText(int fd) {
    sockaddr_storage addr{};
    socklen_t length = sizeof addr;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) return "?";
    int port = 0;
    std::string host = AddressText(addr, length, &port);
    return host + ":" + std::to_string(port);
}

// One try, never waiting: for short replies to connections that are being dropped.
void SendNow(int fd, const std::string& text) {
    ssize_t ignored = send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    (void)ignored;
}

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

int Milliseconds(Clock::duration d) {
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
    return static_cast<int>(std::clamp<long long>(ms, 0, 60'000));
}

struct Connection {
    enum class Phase { Head, Body, Closing };

    int fd = -1;
    std::string peer;
    // The request being read; after a kept-alive reply it may already hold the next one's start.
    std::string data;
    Phase phase = Phase::Head;
    // Head: line and headers; then the body; then the drain of a refused connection.
    Clock::time_point deadline;
    // A connection that has sent nothing of its next request is closed quietly at this time.
    Clock::time_point quietDeadline;
    size_t requestEnd = 0;
    size_t served = 0;
};

// One request in memory, read by the HTTP library; replies go straight to the socket.
class MemoryStream : public httplib::Stream {
public:
    MemoryStream(int fd, std::string_view request, Clock::time_point writeDeadline)
        : fd_(fd), request_(request), writeDeadline_(writeDeadline) {}

    bool is_readable() const override { return read_ < request_.size(); }
    bool is_writable() const override { return !writeFailed_; }

    ssize_t read(char* ptr, size_t size) override {
        size_t n = std::min(size, request_.size() - read_);
        std::copy_n(request_.data() + read_, n, ptr);
        read_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        size_t sent = 0;
        while (sent < size && !writeFailed_) {
            ssize_t n = send(fd_, ptr + sent, size - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                auto left = writeDeadline_ - Clock::now();
                pollfd p{fd_, POLLOUT, 0};
                if (left > Clock::duration::zero() && poll(&p, 1, Milliseconds(left)) > 0) continue;
            }
            writeFailed_ = true;
        }
        return writeFailed_ ? -1 : static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage addr{};
        socklen_t length = sizeof addr;
        if (getpeername(fd_, reinterpret_cast<sockaddr*>(&addr), &length) == 0) ip = AddressText(addr, length, &port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage addr{};
        socklen_t length = sizeof addr;
        if (getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &length) == 0) ip = AddressText(addr, length, &port);
    }

    socket_t socket() const override { return fd_; }

    bool WriteFailed() const { return writeFailed_; }

private:
    int fd_;
    std::string_view request_;
    size_t read_ = 0;
    Clock::time_point writeDeadline_;
    bool writeFailed_ = false;
};

}  // namespace

class HttpFront::Impl {
public:
    Impl(HttpFront& front, HttpLimits limits) : front_(front), limits_(limits) {
        wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        reader_ = std::thread([this] { ReadLoop(); });
        for (size_t i = 0; i < std::max<size_t>(1, limits_.workers); ++i)
            workers_.emplace_back([this] { WorkLoop(); });
    }

    ~Impl() {
        Stop();
        if (wake_ >= 0) close(wake_);
    }

    size_t Open() const { return open_.load(); }

    void Accept(int fd) {
        int flags = fcntl(fd, F_GETFL, 0);
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        int yes = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        std::string peer = PeerText(fd);
        // Only this thread adds connections, so the count cannot pass the cap between check and add.
        if (open_.load() >= limits_.maxConnections) {
            engine::Log::Error("reward-server: refused " + peer + ": " + std::to_string(limits_.maxConnections) +
                               " connections are open already (503)");
            SendNow(fd, ErrorReply(503, "too many connections; try again shortly"));
            close(fd);
            return;
        }
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        c->peer = std::move(peer);
        ++open_;
        Hand(std::move(c));
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            if (stopped_) return;
            stopping_ = true;
        }
        Wake();
        workReady_.notify_all();
        if (reader_.joinable()) reader_.join();
        for (auto& t : workers_)
            if (t.joinable()) t.join();
        std::lock_guard lock(mutex_);
        for (auto& c : incoming_) CloseNow(*c);
        for (auto& c : ready_) CloseNow(*c);
        incoming_.clear();
        ready_.clear();
        stopped_ = true;
    }

private:
    // Gives a connection to the reader for its next request (new, or kept alive after a reply).
    void Hand(std::unique_ptr<Connection> c) {
        {
            std::lock_guard lock(mutex_);
            if (!stopping_) {
                incoming_.push_back(std::move(c));
                c = nullptr;
            }
        }
        if (c)
            CloseNow(*c);
        else
            Wake();
    }

    void Wake() {
        uint64_t one = 1;
        ssize_t ignored = write(wake_, &one, sizeof one);
        (void)ignored;
    }

    void CloseNow(Connection& c) {
        if (c.fd < 0) return;
        close(c.fd);
        c.fd = -1;
        --open_;
    }

    void Begin(Connection& c, Clock::time_point now) {
        c.phase = Connection::Phase::Head;
        c.requestEnd = 0;
        c.deadline = now + limits_.headerTimeout;
        c.quietDeadline = c.served == 0 ? c.deadline : std::min(c.deadline, now + limits_.keepAliveTimeout);
    }

    Clock::time_point Due(const Connection& c) const {
        return c.phase == Connection::Phase::Head && c.data.empty() ? c.quietDeadline : c.deadline;
    }

    void ReadLoop() {
        std::vector<std::unique_ptr<Connection>> reading;
        std::vector<pollfd> fds;
        while (true) {
            std::vector<std::unique_ptr<Connection>> fresh;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                fresh.swap(incoming_);
            }
            Clock::time_point now = Clock::now();
            for (auto& c : fresh) {
                Begin(*c, now);
                // A kept-alive connection may hold a whole pipelined request already.
                if (!c->data.empty()) Advance(c, now);
                if (c) reading.push_back(std::move(c));
            }

            fds.assign(1, pollfd{wake_, POLLIN, 0});
            int timeout = -1;
            for (auto& c : reading) {
                fds.push_back(pollfd{c->fd, POLLIN, 0});
                int left = Milliseconds(Due(*c) - now);
                timeout = timeout < 0 ? left : std::min(timeout, left);
            }
            if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
                engine::Log::Error(std::string("reward-server: connection poll failed: ") + std::strerror(errno));
                break;
            }
            if (fds[0].revents & POLLIN) {
                uint64_t count = 0;
                ssize_t ignored = read(wake_, &count, sizeof count);
                (void)ignored;
            }
            now = Clock::now();
            for (size_t i = 0; i < reading.size(); ++i) {
                auto& c = reading[i];
                if (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) {
                    if (!Receive(*c)) {
                        CloseNow(*c);
                        c = nullptr;
                        continue;
                    }
                    Advance(c, now);
                } else if (now >= Due(*c)) {
                    Expire(c, now);
                }
            }
            std::erase(reading, nullptr);
        }
        for (auto& c : reading) CloseNow(*c);
    }

    // Reads what has come; false when the peer is gone.
    bool Receive(Connection& c) {
        if (c.phase == Connection::Phase::Closing) {
            char discard[4096];
            ssize_t n = recv(c.fd, discard, sizeof discard, 0);
            return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
        }
        size_t want = c.phase == Connection::Phase::Head
                          ? limits_.maxHeadBytes + 1 - std::min(c.data.size(), limits_.maxHeadBytes)
                          : c.requestEnd - c.data.size();
        want = std::clamp<size_t>(want, 1, 64 * 1024);
        size_t old = c.data.size();
        c.data.resize(old + want);
        ssize_t n = recv(c.fd, c.data.data() + old, want, 0);
        c.data.resize(old + static_cast<size_t>(std::max<ssize_t>(n, 0)));
        if (n > 0) return true;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
    }

    // Moves the request on after new bytes: reads the head's limits, then waits for the body,
    // then hands the whole request to a worker (`c` becomes null).
    void Advance(std::unique_ptr<Connection>& c, Clock::time_point now) {
        if (c->phase == Connection::Phase::Head && !ReadHead(*c, now)) return;
        if (c->phase == Connection::Phase::Body && c->data.size() >= c->requestEnd) {
            {
                std::lock_guard lock(mutex_);
                ready_.push_back(std::move(c));
            }
            workReady_.notify_one();
        }
    }

    // False while the head is incomplete or after it was refused.
    bool ReadHead(Connection& c, Clock::time_point now) {
        size_t blank = c.data.find("\r\n\r\n");
        if (blank == std::string::npos || blank + 4 > limits_.maxHeadBytes) {
            if (blank != std::string::npos || c.data.size() > limits_.maxHeadBytes) {
                Refuse(c, 431, "request line and headers are larger than " + std::to_string(limits_.maxHeadBytes) +
                                   " bytes", now);
            }
            return false;
        }
        size_t headEnd = blank + 4;
        size_t headers = 0;
        bool lengthSeen = false, chunked = false, expectContinue = false;
        size_t expectLine = 0, expectLineEnd = 0;
        uint64_t length = 0;
        size_t lineStart = c.data.find("\r\n") + 2;  // after the request line
        while (lineStart < blank + 2) {
            size_t lineEnd = c.data.find("\r\n", lineStart);
            std::string_view line(c.data.data() + lineStart, lineEnd - lineStart);
            if (++headers > limits_.maxHeaderCount) {
                Refuse(c, 431, "more than " + std::to_string(limits_.maxHeaderCount) + " request headers", now);
                return false;
            }
            size_t colon = line.find(':');
            std::string_view name = line.substr(0, colon);
            std::string_view value = colon == std::string_view::npos ? "" : Trim(line.substr(colon + 1));
            if (SameLetters(name, "Content-Length")) {
                uint64_t v = 0;
                bool digits = !value.empty() && value.size() <= 18 &&
                              std::all_of(value.begin(), value.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
                for (char ch : value) v = v * 10 + static_cast<uint64_t>(ch - '0');
                if (!digits || (lengthSeen && v != length)) {
                    Refuse(c, 400, "unreadable Content-Length", now);
                    return false;
                }
                lengthSeen = true;
                length = v;
            } else if (SameLetters(name, "Transfer-Encoding")) {
                chunked = true;
            } else if (SameLetters(name, "Expect") && SameLetters(value, "100-continue")) {
                expectContinue = true;
                expectLine = lineStart;
                expectLineEnd = lineEnd + 2;
            }
            lineStart = lineEnd + 2;
        }
        if (chunked) {
            Refuse(c, 411, "a request body needs a Content-Length", now);
            return false;
        }
        if (length > limits_.maxBodyBytes) {
            Refuse(c, 413, "request body is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes", now);
            return false;
        }
        if (expectContinue) {
            // Answered here, since the body is read before the request is parsed.
            c.data.erase(expectLine, expectLineEnd - expectLine);
            headEnd -= expectLineEnd - expectLine;
            if (length > 0 && c.data.size() < headEnd + length) SendNow(c.fd, "HTTP/1.1 100 Continue\r\n\r\n");
        }
        c.requestEnd = headEnd + static_cast<size_t>(length);
        c.data.reserve(c.requestEnd);
        c.phase = Connection::Phase::Body;
        c.deadline = now + limits_.bodyTimeout;
        return true;
    }

    void Expire(std::unique_ptr<Connection>& c, Clock::time_point now) {
        if (c->phase == Connection::Phase::Closing || (c->phase == Connection::Phase::Head && c->data.empty())) {
            CloseNow(*c);
            c = nullptr;
        } else if (c->phase == Connection::Phase::Head) {
            Refuse(*c, 408,
                   "request headers not complete within " + std::to_string(limits_.headerTimeout.count()) + " ms",
                   now);
        } else {
            Refuse(*c, 408, "request body not complete within " + std::to_string(limits_.bodyTimeout.count()) + " ms",
                   now);
        }
    }

    // Answers with an error, stops sending and drains the connection for a moment before closing.
    void Refuse(Connection& c, int status, const std::string& why, Clock::time_point now) {
        engine::Log::Error("reward-server: refused a request from " + c.peer + ": " + why + " (" +
                           std::to_string(status) + ")");
        SendNow(c.fd, ErrorReply(status, why));
        shutdown(c.fd, SHUT_WR);
        std::string().swap(c.data);
        c.phase = Connection::Phase::Closing;
        c.deadline = now + kLinger;
    }

    void WorkLoop() {
        while (true) {
            std::unique_ptr<Connection> c;
            {
                std::unique_lock lock(mutex_);
                workReady_.wait(lock, [this] { return stopping_ || !ready_.empty(); });
                if (stopping_) return;
                c = std::move(ready_.front());
                ready_.pop_front();
            }
            Answer(std::move(c));
        }
    }

    void Answer(std::unique_ptr<Connection> c) {
        std::string_view request(c->data.data(), c->requestEnd);
        MemoryStream stream(c->fd, request, Clock::now() + limits_.writeTimeout);
        bool closeAfter = ++c->served >= limits_.keepAliveMaxCount;
        bool clientClosed = false;
        bool written = front_.process_request(stream, closeAfter, clientClosed, nullptr);
        if (!written || closeAfter || clientClosed || stream.WriteFailed()) {
            CloseNow(*c);
            return;
        }
        // Whatever the body did not take belongs to the next request.
        c->data.erase(0, c->requestEnd);
        if (c->data.capacity() > limits_.maxHeadBytes * 2) c->data.shrink_to_fit();
        Hand(std::move(c));
    }

    HttpFront& front_;
    const HttpLimits limits_;
    int wake_ = -1;
    std::mutex mutex_;
    std::condition_variable workReady_;
    std::vector<std::unique_ptr<Connection>> incoming_;
    std::deque<std::unique_ptr<Connection>> ready_;
    bool stopping_ = false;
    bool stopped_ = false;
    std::atomic<size_t> open_{0};
    std::thread reader_;
    std::vector<std::thread> workers_;
};

HttpFront::HttpFront(HttpLimits limits) {
    new_task_queue = [] { return new InlineQueue; };
    set_payload_max_length(limits.maxBodyBytes);
    impl_ = std::make_unique<Impl>(*this, limits);
}

HttpFront::~HttpFront() {
    StopConnections();
}

void HttpFront::StopConnections() {
    if (impl_) impl_->Stop();
}

size_t HttpFront::OpenConnections() const {
    return impl_ ? impl_->Open() : 0;
}

bool HttpFront::process_and_close_socket(socket_t sock) {
    impl_->Accept(sock);
    return true;
}

}  // namespace rewardserver
