/*
 * Accepts connections on one I/O thread, reads each request whole under size and time limits, and
 * lets a worker pool answer it through the HTTP library on an in-memory stream. A Session goes
 * through head, body, answering and writing, then reads its next request or closes; a broken limit
 * leads to Refuse instead. The session set, the lingering count and the stop flag belong to the
 * I/O thread and need no lock, so workers post their replies back to it. Listen comes before
 * Start; Stop closes the connections, waits for the workers and ends the I/O thread.
 */
#include "tools/reward-server/HttpFront.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cerrno>
#include <future>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>
#include <unordered_set>

#include "engine/Log.h"

namespace rewardserver {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long a refused connection is given to read its error reply before it is closed.
constexpr auto kLinger = 500ms;
// Connections over the cap linger only while fewer than this many do; past it their 503 is
// one try.
constexpr size_t kMaxLingering = kReservedDescriptors / 2;
// After a failed accept (no descriptor free) the listener waits this long before the next.
constexpr auto kAcceptPause = 50ms;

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

// Written by hand, since a refused request never reaches the HTTP library; Content-Length counts
// the bytes of the dumped JSON.
std::string ErrorReply(int status, const std::string& why) {
    std::string body = nlohmann::json{{"result", "error"}, {"retMsg", why}}.dump();
    return "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
           "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::string EndpointText(const tcp::endpoint& e) {
    return e.address().to_string() + ":" + std::to_string(e.port());
}

// One request in memory, read by the HTTP library; its reply is kept for the I/O thread to send.
class MemoryStream : public httplib::Stream {
public:
    MemoryStream(const std::string& request, const tcp::endpoint& remote, const tcp::endpoint& local)
        : request_(request), remote_(remote), local_(local) {}

    bool is_readable() const override { return read_ < request_.size(); }
    bool is_writable() const override { return true; }

    // Hands out at most `size` bytes of what is left: 300 bytes read with a size of 200 give 200,
    // then 100, then 0, which tells the library that the input has ended.
    ssize_t read(char* ptr, size_t size) override {
        size_t n = std::min(size, request_.size() - read_);
        std::copy_n(request_.data() + read_, n, ptr);
        read_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        reply_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = remote_.address().to_string();
        port = remote_.port();
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = local_.address().to_string();
        port = local_.port();
    }

    socket_t socket() const override { return INVALID_SOCKET; }

    std::string& Reply() { return reply_; }

private:
    const std::string& request_;
    size_t read_ = 0;
    tcp::endpoint remote_;
    tcp::endpoint local_;
    std::string reply_;
};

}  // namespace

// Works out the limit once per process. As a side effect the soft descriptor limit is raised to
// the hard one where the system allows it; a limit that cannot be read counts as 1024, an
// unlimited one as 1048576.
size_t DescriptorConnectionCap() {
    static const size_t limit = [] {
        rlimit r{};
        if (getrlimit(RLIMIT_NOFILE, &r) != 0) return size_t{1024};
        if (r.rlim_cur < r.rlim_max) {
            rlimit raised = r;
            raised.rlim_cur = r.rlim_max;
            if (setrlimit(RLIMIT_NOFILE, &raised) == 0) r = raised;
        }
        return r.rlim_cur == RLIM_INFINITY ? size_t{1} << 20 : static_cast<size_t>(r.rlim_cur);
    }();
    // The reserve stays free for descriptors other than counted connections. Small limits are
    // halved instead, and the two rules meet without a jump: at exactly twice the reserve, both
    // give the reserve.
    return limit > kReservedDescriptors * 2 ? limit - kReservedDescriptors : limit / 2;
}

// Owns the sockets, threads and sessions. Session handlers run on the I/O thread, while Listen,
// Start and Stop run on the caller's.
class HttpFront::Impl {
public:
    // A maxConnections of 0 takes the cap from the descriptor limit. At least one worker is made,
    // since with none a request would be read but not answered.
    Impl(HttpFront& front, HttpLimits limits)
        : front_(front),
          limits_(limits),
          cap_(limits.maxConnections ? limits.maxConnections : DescriptorConnectionCap()),
          acceptor_(io_),
          acceptPause_(io_),
          workers_(std::max<size_t>(1, limits.workers)) {}

    ~Impl() { Stop(); }

    // Returns the bound port, which the system picks when `port` is 0, or returns 0 with the
    // system's error number in `error`. Only the first address the name resolves to is tried.
    int Listen(const std::string& host, int port, int& error) {
        beast::error_code ec;
        tcp::resolver resolver(io_);
        auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::numeric_service, ec);
        if (ec || found.empty()) {
            error = EADDRNOTAVAIL;
            return 0;
        }
        tcp::endpoint at = found.begin()->endpoint();
        acceptor_.open(at.protocol(), ec);
        // Address reuse for quick restarts, but no shared port: a second server on a taken
        // port must fail instead of splitting the traffic.
        if (!ec) acceptor_.set_option(net::socket_base::reuse_address(true), ec);
        if (!ec) acceptor_.bind(at, ec);
        if (!ec) acceptor_.listen(net::socket_base::max_listen_connections, ec);
        if (ec) {
            error = ec.value();
            acceptor_.close(ec);
            return 0;
        }
        return acceptor_.local_endpoint().port();
    }

    void Start() {
        if (running_ || !acceptor_.is_open()) return;
        running_ = true;
        Accept();
        io_thread_ = std::thread([this] { io_.run(); });
    }

    bool Running() const { return running_; }
    size_t Open() const { return open_.load(); }
    size_t Cap() const { return cap_; }

    // Must not be called from the I/O thread or from a handler on a worker: it waits for both and
    // would wait for itself. When nothing runs it only closes the acceptor, which gives back a
    // port that Listen had taken.
    void Stop() {
        if (!running_) {
            beast::error_code ignored;
            acceptor_.close(ignored);
            return;
        }
        std::promise<void> closed;
        // Sessions are touched only on the I/O thread, so the closing is posted there. The list is
        // copied because Close erases each session from the set being walked.
        net::post(io_, [this, &closed] {
            stopping_ = true;
            beast::error_code ignored;
            acceptor_.close(ignored);
            acceptPause_.cancel();
            // Closing cancels every pending operation; their handlers then start nothing new.
            for (Session* s : std::vector<Session*>(sessions_.begin(), sessions_.end())) s->Close();
            closed.set_value();
        });
        closed.get_future().wait();
        // The requests being answered end first; what they hand back finds its connection closed.
        workers_.join();
        // Released only after the workers have ended: until then the guard keeps run() going, so
        // that their last posts are still taken by the I/O thread.
        guard_.reset();
        if (io_thread_.joinable()) io_thread_.join();
        running_ = false;
    }

private:
    // One client connection, for as many requests as it is kept alive. Handlers of pending
    // operations hold a shared pointer, so the object outlives Close until the last of them is
    // gone.
    class Session : public std::enable_shared_from_this<Session> {
    public:
        // The addresses are taken now, because a closed socket can no longer tell them. A
        // connection over the cap comes with `counted` false and stays out of open_, so refusals
        // do not use up the cap.
        Session(Impl& front, tcp::socket socket, bool counted)
            : owner_(front), socket_(std::move(socket)), timer_(front.io_), counted_(counted) {
            beast::error_code ec;
            remote_ = socket_.remote_endpoint(ec);
            local_ = socket_.local_endpoint(ec);
            socket_.set_option(tcp::no_delay(true), ec);
            owner_.sessions_.insert(this);
            if (counted_) ++owner_.open_;
        }

        ~Session() { Close(); }

        void Start() { ReadHead(); }

        // Answers with an error and closes after the client has had a moment to read it.
        void Refuse(int status, const std::string& why) {
            engine::Log::Error("reward-server: refused a request from " + EndpointText(remote_) + ": " + why + " (" +
                               std::to_string(status) + ")");
            // The request read so far is dropped and its memory freed before the connection
            // lingers.
            parser_.reset();
            buffer_.consume(buffer_.size());
            buffer_.shrink_to_fit();
            phase_ = Phase::Closing;
            reply_ = ErrorReply(status, why);
            if (!counted_) {
                // A connection over the cap holds a descriptor of the reserve while it lingers.
                if (owner_.lingering_ >= kMaxLingering) {
                    beast::error_code ignored;
                    // Non-blocking, so that this single write takes what fits in the send buffer
                    // and does not hold up the I/O thread.
                    socket_.non_blocking(true, ignored);
                    socket_.write_some(net::buffer(reply_), ignored);
                    Close();
                    return;
                }
                ++owner_.lingering_;
                lingers_ = true;
            }
            Arm(Clock::now() + kLinger);
            net::async_write(socket_, net::buffer(reply_),
                             [self = shared_from_this()](beast::error_code ec, size_t) {
                                 if (ec || !self->Open()) return self->Close();
                                 beast::error_code ignored;
                                 // Only the sending side is shut: the client sees the end of the
                                 // reply while Drain keeps reading.
                                 self->socket_.shutdown(tcp::socket::shutdown_send, ignored);
                                 self->Drain();
                             });
        }

        // May be called repeatedly; open_ lets only the first call through, so the counts go down
        // once. Closing the socket ends its pending operations, and their handlers then find the
        // session closed.
        void Close() {
            if (!open_) return;
            open_ = false;
            beast::error_code ignored;
            timer_.cancel();
            socket_.close(ignored);
            owner_.sessions_.erase(this);
            if (counted_) --owner_.open_;
            if (lingers_) --owner_.lingering_;
        }

    private:
        enum class Phase { Head, Body, Answering, Writing, Closing };

        bool Open() const { return open_ && !owner_.stopping_; }

        // Some of the next request has come (the parser takes the request line as it comes).
        bool Begun() const { return buffer_.size() > 0 || (parser_ && parser_->got_some()); }

        // A new expiry cancels a wait still pending, whose handler then gets an error and does
        // nothing, so one timer serves the phases in turn.
        void Arm(Clock::time_point at) {
            timer_.expires_at(at);
            timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
                if (!ec) self->OnDeadline();
            });
        }

        void ReadHead() {
            // A parser reads one message only, so each request gets a fresh one; early bytes of
            // the next request wait in buffer_.
            parser_.emplace();
            // The parser takes a 32-bit limit, so a larger setting is cut to UINT32_MAX instead of
            // wrapping round.
            parser_->header_limit(static_cast<std::uint32_t>(std::min<size_t>(owner_.limits_.maxHeadBytes, UINT32_MAX)));
            parser_->body_limit(owner_.limits_.maxBodyBytes);
            phase_ = Phase::Head;
            auto now = Clock::now();
            headDeadline_ = now + owner_.limits_.headerTimeout;
            // The first request has the full header time; a later one must begin within the
            // keep-alive time. With 5 s to keep alive and 10 s for headers, an idle connection
            // ends at 5 s, while a request begun at 4 s has until 10 s, as both count from here.
            quietDeadline_ = served_ == 0 ? headDeadline_ : std::min(headDeadline_, now + owner_.limits_.keepAliveTimeout);
            expired_ = false;
            Arm(Begun() ? headDeadline_ : quietDeadline_);
            http::async_read_header(socket_, buffer_, *parser_,
                                    [self = shared_from_this()](beast::error_code ec, size_t) { self->OnHead(ec); });
        }

        // A deadline passed: the pending operation is cancelled, and its handler decides.
        void OnDeadline() {
            if (!open_) return;
            if (phase_ == Phase::Head && Begun() && Clock::now() < headDeadline_) {
                // The quiet time of a kept-alive connection is over, but its next request has begun.
                Arm(headDeadline_);
                return;
            }
            // Lets the handler tell a passed deadline from a cancel by Close.
            expired_ = true;
            // No socket operation is pending while a worker answers. A wait that ended just before
            // Answer cancelled the timer can still arrive here; Send clears the flag again.
            if (phase_ == Phase::Answering) return;
            beast::error_code ignored;
            socket_.cancel(ignored);
        }

        void OnHead(beast::error_code ec) {
            if (!Open()) return Close();
            const HttpLimits& limits = owner_.limits_;
            if (ec == net::error::operation_aborted && expired_) {
                // A connection that has sent nothing of its next request goes quietly.
                if (!Begun()) return Close();
                return Refuse(408, "request headers not complete within " +
                                       std::to_string(limits.headerTimeout.count()) + " ms");
            }
            if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
                return Refuse(431, "request line and headers are larger than " + std::to_string(limits.maxHeadBytes) +
                                       " bytes");
            if (ec == http::error::body_limit)
                return Refuse(413, "request body is larger than " + std::to_string(limits.maxBodyBytes) + " bytes");
            if (ec == http::error::bad_content_length) return Refuse(400, "unreadable Content-Length");
            if (ec == http::error::bad_transfer_encoding) return Refuse(411, "a request body needs a Content-Length");
            if (ec == http::error::end_of_stream || ec == http::error::partial_message ||
                (ec && ec.category() != http::make_error_code(http::error::end_of_stream).category())) {
                return Close();  // the peer is gone, or the socket failed
            }
            // What remains is an error of the HTTP parser itself, so there is still a peer to
            // tell.
            if (ec) return Refuse(400, "unreadable request: " + ec.message());

            auto& request = parser_->get();
            // Repeated names count each time; the byte limit alone would let many tiny headers
            // through.
            if (static_cast<size_t>(std::distance(request.begin(), request.end())) > limits.maxHeaderCount)
                return Refuse(431, "more than " + std::to_string(limits.maxHeaderCount) + " request headers");
            // Answer joins the headers with the decoded body, so a chunked header would no longer
            // describe the bytes that follow it.
            if (request.count(http::field::transfer_encoding))
                return Refuse(411, "a request body needs a Content-Length");
            uint64_t length = parser_->content_length().value_or(0);
            if (length > limits.maxBodyBytes)
                return Refuse(413, "request body is larger than " + std::to_string(limits.maxBodyBytes) + " bytes");
            bool expectContinue = false;
            if (auto expect = request.find(http::field::expect); expect != request.end()) {
                expectContinue = beast::iequals(expect->value(), "100-continue");
                // Answered here, since the body is read before the request is parsed.
                if (expectContinue) request.erase(http::field::expect);
            }
            phase_ = Phase::Body;
            Arm(Clock::now() + limits.bodyTimeout);
            // The client is told to go on only if part of the body is still to come: with a length
            // of 500 and 120 bytes buffered the interim reply is sent, with all 500 there it is
            // not.
            if (expectContinue && length > 0 && buffer_.size() < length) {
                static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
                net::async_write(socket_, net::buffer(kContinue), [self = shared_from_this()](beast::error_code written, size_t) {
                    if (written || !self->Open()) return self->Close();
                    self->ReadBody();
                });
                return;
            }
            ReadBody();
        }

        void ReadBody() {
            // Without a body the request is complete after its headers, and there is nothing to
            // wait for.
            if (parser_->is_done()) return OnBody({});
            http::async_read(socket_, buffer_, *parser_,
                             [self = shared_from_this()](beast::error_code ec, size_t) { self->OnBody(ec); });
        }

        void OnBody(beast::error_code ec) {
            if (!Open()) return Close();
            if (ec == net::error::operation_aborted && expired_) {
                return Refuse(408, "request body not complete within " +
                                       std::to_string(owner_.limits_.bodyTimeout.count()) + " ms");
            }
            if (ec == http::error::body_limit)
                return Refuse(413, "request body is larger than " + std::to_string(owner_.limits_.maxBodyBytes) +
                                       " bytes");
            if (ec) return Close();
            Answer();
        }

        // Hands the whole request to a worker; its reply comes back to this thread to be sent.
        void Answer() {
            phase_ = Phase::Answering;
            // No deadline runs while the handler works; Send arms the next one.
            timer_.cancel();
            auto& request = parser_->get();
            std::ostringstream head;
            // Writes the request line, the headers and the blank line after them; with the body
            // appended, the library gets the request as one text.
            head << request.base();
            auto text = std::make_shared<std::string>(head.str());
            text->append(request.body());
            parser_.reset();
            // Bytes of a following request must stay for ReadHead; only an empty buffer gives its
            // memory back.
            if (buffer_.size() == 0) buffer_.shrink_to_fit();
            // Counted before the comparison: with a keepAliveMaxCount of 5, the fifth request
            // makes served_ 5 and is the last on this connection.
            bool closeAfter = ++served_ >= owner_.limits_.keepAliveMaxCount;
            net::post(owner_.workers_, [self = shared_from_this(), text, closeAfter]() mutable {
                // Runs on a worker thread. The stream only refers to the request text, which this
                // lambda keeps alive through `text`.
                MemoryStream stream(*text, self->remote_, self->local_);
                bool clientClosed = false;
                // closeAfter goes in so that the library can announce the close in the reply's
                // headers; clientClosed comes back true when the client asked for it.
                bool written = self->owner_.front_.process_request(stream, closeAfter, clientClosed, nullptr);
                // The session goes back whole, so that it is only ever let go on the I/O thread.
                Impl& owner = self->owner_;
                net::post(owner.io_, [self = std::move(self), reply = std::move(stream.Reply()), written,
                                      close = closeAfter || clientClosed]() mutable {
                    self->Send(std::move(reply), written, close);
                });
            });
        }

        void Send(std::string reply, bool written, bool closeAfter) {
            if (!Open() || !written) return Close();
            phase_ = Phase::Writing;
            expired_ = false;
            reply_ = std::move(reply);
            Arm(Clock::now() + owner_.limits_.writeTimeout);
            net::async_write(socket_, net::buffer(reply_),
                             [self = shared_from_this(), closeAfter](beast::error_code ec, size_t) {
                                 if (ec || !self->Open()) return self->Close();
                                 // The swap frees the reply's memory, where clear() would keep it
                                 // through the idle time.
                                 std::string().swap(self->reply_);
                                 if (!closeAfter) return self->ReadHead();
                                 // Drained a moment, so that a request sent meanwhile does not reset the reply.
                                 beast::error_code ignored;
                                 self->socket_.shutdown(tcp::socket::shutdown_send, ignored);
                                 self->phase_ = Phase::Closing;
                                 self->Arm(Clock::now() + kLinger);
                                 self->Drain();
                             });
        }

        // Reads and drops what the client still sends, until it closes or the linger ends.
        void Drain() {
            // Restarts itself without a new deadline, so a client that keeps sending is still cut
            // off when the linger time ends.
            socket_.async_read_some(net::buffer(discard_), [self = shared_from_this()](beast::error_code ec, size_t) {
                if (ec || !self->Open()) return self->Close();
                self->Drain();
            });
        }

        Impl& owner_;
        tcp::socket socket_;
        net::steady_timer timer_;
        const bool counted_;
        tcp::endpoint remote_;
        tcp::endpoint local_;
        beast::flat_buffer buffer_;
        std::optional<http::request_parser<http::string_body>> parser_;
        Phase phase_ = Phase::Head;
        Clock::time_point headDeadline_;
        Clock::time_point quietDeadline_;
        bool expired_ = false;
        bool open_ = true;
        bool lingers_ = false;
        size_t served_ = 0;
        // A member, because the asynchronous write reads it until it completes.
        std::string reply_;
        char discard_[1024];
    };

    // Keeps one accept pending; its handler queues the next, at once or after the pause, unless
    // the front is stopping.
    void Accept() {
        acceptor_.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (stopping_ || !acceptor_.is_open()) return;
            if (ec) {
                // Most often no descriptor is free; the connection waits in the backlog meanwhile.
                if (!acceptFailing_)
                    engine::Log::Error("reward-server: cannot accept a connection: " + ec.message());
                acceptFailing_ = true;
                // Without the pause a lasting failure would be retried at once and keep the I/O
                // thread busy.
                acceptPause_.expires_after(kAcceptPause);
                acceptPause_.async_wait([this](beast::error_code waited) {
                    if (!waited && !stopping_) Accept();
                });
                return;
            }
            acceptFailing_ = false;
            // Checked before the Session is made, since its constructor counts itself: with a cap
            // of 100, the connection that finds 99 open is served and the next one is refused.
            bool full = open_.load() >= cap_;
            auto session = std::make_shared<Session>(*this, std::move(socket), !full);
            if (full) {
                session->Refuse(503, "too many connections; try again shortly");
            } else {
                session->Start();
            }
            Accept();
        });
    }

    HttpFront& front_;
    const HttpLimits limits_;
    const size_t cap_;
    std::atomic<bool> running_{false};
    // Atomic because OpenConnections reads it on the caller's thread while the I/O thread changes
    // it.
    std::atomic<size_t> open_{0};
    // The I/O thread's own; before the I/O objects, since sessions let go when the context
    // ends still leave this set.
    std::unordered_set<Session*> sessions_;
    size_t lingering_ = 0;
    bool stopping_ = false;
    bool acceptFailing_ = false;
    net::io_context io_{1};
    // Keeps run() from returning when no operation is pending, as when Stop has closed the sockets
    // and a worker is still answering.
    net::executor_work_guard<net::io_context::executor_type> guard_ = net::make_work_guard(io_);
    tcp::acceptor acceptor_;
    net::steady_timer acceptPause_;
    net::thread_pool workers_;
    std::thread io_thread_;
};

// The library gets the same body limit as the parser, so a body that passes the front is not
// refused there for its size.
HttpFront::HttpFront(HttpLimits limits) {
    set_payload_max_length(limits.maxBodyBytes);
    impl_ = std::make_unique<Impl>(*this, limits);
}

// Workers call process_request on this object, so they must end while it is still whole.
HttpFront::~HttpFront() {
    Stop();
}

int HttpFront::Listen(const std::string& host, int port, int& error) {
    return impl_->Listen(host, port, error);
}

void HttpFront::Start() {
    impl_->Start();
}

bool HttpFront::Running() const {
    return impl_ && impl_->Running();
}

void HttpFront::Stop() {
    if (impl_) impl_->Stop();
}

size_t HttpFront::OpenConnections() const {
    return impl_ ? impl_->Open() : 0;
}

size_t HttpFront::ConnectionCap() const {
    return impl_->Cap();
}

}  // namespace rewardserver
