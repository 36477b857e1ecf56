#include <algorithm>
#include <thread>
#include <vector>

#include "tests/tools/RawConnection.h"
#include "tests/tools/RewardServerTestSupport.h"

namespace rstest {
namespace {

using namespace std::chrono_literals;
using rewardserver::HttpLimits;
using rewardserver::kMaxRequestBodyBytes;

const std::string kPartialHead =
    "POST /login.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n";

// The status of the first reply in `text`, 0 when there is none.
int StatusOf(const std::string& text) {
    if (text.rfind("HTTP/1.1 ", 0) != 0 || text.size() < 12) return 0;
    return std::atoi(text.c_str() + 9);
}

size_t CountOf(const std::string& text, std::string_view part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class HttpLimitsTest : public RewardServerFixture {
protected:
    void StartWithLimits(HttpLimits limits) {
        client_.reset();
        server_.reset();
        RewardServer::Options options;
        options.settings = TestSettings();
        options.clock = [] { return FixedNow(); };
        options.limits = limits;
        server_ = std::make_unique<RewardServer>(std::move(options));
        port_ = server_->Start(0);
        ASSERT_GT(port_, 0) << server_->Error();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        // A bound for a reply that never comes, far above what an answer takes.
        client_->set_read_timeout(5, 0);
        client_->set_connection_timeout(5, 0);
    }

    // A whole login as the game sends it.
    static std::string LoginRequest(const std::string& deviceId, const std::string& extraHeaders = "") {
        auto data = engine::Rc4::EncryptText(LoginBody(deviceId).dump(), kPassword, engine::Rc4::Coding::Hex);
        std::string body = "data=" + data.value_or("");
        return kPartialHead + extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    // Waits, bounded, until the server holds a number of connections that `fits`.
    template <class Fits>
    bool WaitForConnections(Fits fits) {
        for (int i = 0; i < 500; ++i) {
            if (fits(server_->OpenConnections())) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    std::vector<std::unique_ptr<RawConnection>> OpenStalled(int count) {
        std::vector<std::unique_ptr<RawConnection>> stalled;
        for (int i = 0; i < count; ++i) {
            stalled.push_back(std::make_unique<RawConnection>(port_));
            EXPECT_TRUE(stalled.back()->Connected());
            EXPECT_TRUE(stalled.back()->Send(kPartialHead));
        }
        return stalled;
    }
};

// Connections that stall in their headers used to hold every worker, so that no login was
// answered until their read timeouts ran out, one batch after another.
TEST_F(HttpLimitsTest, StalledHeadersHoldBackNoLogin) {
    HttpLimits limits;
    limits.headerTimeout = 60s;  // they stay for the whole test
    StartWithLimits(limits);
    auto stalled = OpenStalled(64);
    for (int i = 0; i < 3; ++i) Login("dev-" + std::to_string(i));
    EXPECT_TRUE(WaitForConnections([](size_t open) { return open >= 64; }));
}

// The cap used to be 128 connections, shared by slow and normal clients: past it every login
// was refused. It now follows the descriptor limit, so slow clients cost sockets, not logins.
TEST_F(HttpLimitsTest, ManyMoreStalledConnectionsThanTheOldCapAreHeld) {
    HttpLimits limits;
    limits.headerTimeout = 60s;  // they stay for the whole test
    StartWithLimits(limits);
    ASSERT_GT(rewardserver::DescriptorConnectionCap(), 300u);
    auto stalled = OpenStalled(300);
    EXPECT_TRUE(WaitForConnections([](size_t open) { return open >= 300; })) << server_->OpenConnections();
    for (int i = 0; i < 3; ++i) Login("dev-" + std::to_string(i));
    for (auto& c : stalled) {
        EXPECT_EQ(c->Read(1ms), "") << "none is refused";
        EXPECT_FALSE(c->Closed());
    }
}

TEST_F(HttpLimitsTest, SlowRequestsAreCutAtTheirDeadline) {
    HttpLimits limits;
    limits.headerTimeout = 100ms;
    limits.bodyTimeout = 100ms;
    StartWithLimits(limits);
    const std::pair<const char*, std::string> cases[] = {
        {"request line only", "POST /login.php HTTP/1.1\r\n"},
        {"headers without their end", kPartialHead},
        {"body shorter than its length", "POST /login.php HTTP/1.1\r\nContent-Length: 100\r\n\r\ndata=AB"},
    };
    for (const auto& [name, sent] : cases) {
        SCOPED_TRACE(name);
        RawConnection c(port_);
        ASSERT_TRUE(c.Send(sent));
        std::string reply = c.Read(5s);
        EXPECT_TRUE(c.Closed());
        EXPECT_EQ(StatusOf(reply), 408) << reply;
        EXPECT_NE(reply.find("\"result\":\"error\""), std::string::npos) << reply;
    }
    // A connection that sends nothing is closed without a word.
    RawConnection silent(port_);
    EXPECT_EQ(silent.Read(5s), "");
    EXPECT_TRUE(silent.Closed());
    Login("dev-1");
}

// The deadline covers the whole head, not each read: a byte now and then does not keep it open.
TEST_F(HttpLimitsTest, TrickledHeadersAreCutAtTheDeadline) {
    HttpLimits limits;
    limits.headerTimeout = 200ms;
    StartWithLimits(limits);
    std::string head = kPartialHead + "X-Slow: " + std::string(4000, 'a');
    RawConnection c(port_);
    std::string reply;
    // One byte each 20 ms would take 80 s for the whole head; 5 s at most here.
    for (size_t i = 0; i < 250 && !c.Closed(); ++i) {
        if (!c.Send(head.substr(i, 1))) break;
        reply += c.Read(20ms);
    }
    reply += c.Read(1s);
    EXPECT_TRUE(c.Closed());
    EXPECT_EQ(StatusOf(reply), 408) << reply;
}

TEST_F(HttpLimitsTest, OversizedHeadsAreRefusedWith431) {
    StartWithLimits({});
    const HttpLimits limits;
    std::string manyHeaders = "POST /login.php HTTP/1.1\r\n";
    for (size_t i = 0; i <= limits.maxHeaderCount; ++i) manyHeaders += "X-H: 1\r\n";
    std::string megabytes = "POST /login.php HTTP/1.1\r\n";
    while (megabytes.size() < 2'000'000) megabytes += "X-Header-Line: 0123456789\r\n";
    const std::pair<const char*, std::string> cases[] = {
        {"one header too many", manyHeaders + "\r\n"},
        {"one header over the size", "POST /login.php HTTP/1.1\r\nX-Big: " + std::string(limits.maxHeadBytes, 'a') +
                                         "\r\n\r\n"},
        {"request line over the size", "POST /" + std::string(limits.maxHeadBytes, 'a') + " HTTP/1.1\r\n\r\n"},
        {"megabytes of headers", megabytes},
    };
    for (const auto& [name, sent] : cases) {
        SCOPED_TRACE(name);
        RawConnection c(port_);
        c.Send(sent);  // may fail once the server has answered and stopped reading
        std::string reply = c.Read(5s);
        EXPECT_EQ(StatusOf(reply), 431) << reply.substr(0, 200);
        EXPECT_TRUE(c.Closed());
    }
    // Up to the limits the request is served: as many headers as allowed, filling most of the head.
    std::string headers;
    for (size_t i = 0; i + 4 < limits.maxHeaderCount; ++i) headers += "X-H" + std::to_string(i) + ": " + std::string(200, 'v') + "\r\n";
    RawConnection c(port_);
    ASSERT_TRUE(c.Send(LoginRequest("dev-1", headers)));
    std::string reply = c.Read(5s, "}");
    EXPECT_EQ(StatusOf(reply), 200) << reply.substr(0, 200);
    EXPECT_NE(reply.find("\"result\":\"success\""), std::string::npos);
    // The server thread drops a refused connection just after its answer is read.
    EXPECT_TRUE(WaitForConnections([](size_t open) { return open == 1; }))
        << server_->OpenConnections() << " open: the refused connections are closed";
}

// The body limit used to be the library's 8 KB for forms instead of the stated 1 MB.
TEST_F(HttpLimitsTest, BodyLimitIsTheSameForEveryForm) {
    StartWithLimits({});
    json padded = LoginBody("dev-1");
    padded["padding"] = std::string(200 * 1024, 'p');
    HttpReply form = Post("/login.php", padded);
    EXPECT_EQ(form.status, 200);
    EXPECT_EQ(form.Result(), "success") << form.text.substr(0, 200);

    auto data = engine::Rc4::EncryptText(padded.dump(), kPassword, engine::Rc4::Coding::Hex);
    httplib::MultipartFormDataItems items = {{"data", *data, "", ""}};
    EXPECT_EQ(Read(client_->Post("/login.php", items)).Result(), "success");

    // Exactly at the limit the body is read (and found to be no request); one byte more is
    // refused before the body.
    std::string atLimit = "data=" + std::string(kMaxRequestBodyBytes - 5, 'A');
    HttpReply full = Read(client_->Post("/login.php", atLimit, "application/x-www-form-urlencoded"));
    EXPECT_EQ(full.status, 400);
    EXPECT_EQ(full.body["retMsg"], "data is not a readable request");

    RawConnection c(port_);
    ASSERT_TRUE(c.Send(kPartialHead + "Content-Length: " + std::to_string(kMaxRequestBodyBytes + 1) + "\r\n\r\n"));
    std::string reply = c.Read(5s);
    EXPECT_EQ(StatusOf(reply), 413) << reply;
    EXPECT_TRUE(c.Closed());

    const std::pair<const char*, int> heads[] = {
        {"Content-Length: abc\r\n", 400},
        {"Content-Length: 5\r\nContent-Length: 6\r\n", 400},
        {"Transfer-Encoding: chunked\r\n", 411},
    };
    for (const auto& [header, status] : heads) {
        SCOPED_TRACE(header);
        RawConnection bad(port_);
        ASSERT_TRUE(bad.Send(kPartialHead + header + "\r\n"));
        EXPECT_EQ(StatusOf(bad.Read(5s)), status);
    }
    Login("dev-2");
}

TEST_F(HttpLimitsTest, ConnectionsOverTheCapAreRefusedWith503) {
    HttpLimits limits;
    limits.maxConnections = 4;
    limits.headerTimeout = 60s;
    StartWithLimits(limits);
    auto stalled = OpenStalled(4);
    ASSERT_TRUE(WaitForConnections([](size_t open) { return open == 4; }));
    RawConnection extra(port_);
    std::string reply = extra.Read(5s);
    EXPECT_EQ(StatusOf(reply), 503) << reply;
    EXPECT_TRUE(extra.Closed());
    // A client that sends its request at once reads the 503 too, not a reset: the refused
    // connection is drained before it is closed.
    for (int i = 0; i < 5; ++i) {
        RawConnection eager(port_);
        ASSERT_TRUE(eager.Send(LoginRequest("dev-1")));
        std::string answer = eager.Read(5s);
        EXPECT_EQ(StatusOf(answer), 503) << answer;
        EXPECT_NE(answer.find("\"result\":\"error\""), std::string::npos) << answer;
        EXPECT_TRUE(eager.Closed());
    }

    stalled.pop_back();
    ASSERT_TRUE(WaitForConnections([](size_t open) { return open <= 3; }));
    Login("dev-1");
}

TEST_F(HttpLimitsTest, KeptAliveAndPipelinedRequestsAreAnswered) {
    StartWithLimits({});
    // A refused method's unread body, then two logins, all sent at once on one connection.
    RawConnection c(port_);
    ASSERT_TRUE(c.Send("PUT /login.php HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello" + LoginRequest("dev-1") +
                       LoginRequest("dev-2")));
    std::string replies;
    for (int i = 0; i < 100 && CountOf(replies, "\"result\":\"success\"") < 2 && !c.Closed(); ++i)
        replies += c.Read(50ms);
    EXPECT_EQ(StatusOf(replies), 405) << replies;
    EXPECT_EQ(CountOf(replies, "HTTP/1.1 200 OK"), 2u) << replies;
    EXPECT_FALSE(c.Closed());

    // "Expect: 100-continue" gets one interim reply, then the answer.
    std::string request = LoginRequest("dev-3", "Expect: 100-continue\r\n");
    size_t headEnd = request.find("\r\n\r\n") + 4;
    RawConnection e(port_);
    ASSERT_TRUE(e.Send(request.substr(0, headEnd)));
    std::string interim = e.Read(5s, "\r\n\r\n");
    EXPECT_EQ(interim, "HTTP/1.1 100 Continue\r\n\r\n");
    ASSERT_TRUE(e.Send(request.substr(headEnd)));
    std::string answer = e.Read(5s, "}");
    EXPECT_EQ(StatusOf(answer), 200) << answer;
    EXPECT_EQ(CountOf(answer, "100 Continue"), 0u);

    client_->set_keep_alive(true);
    for (int i = 0; i < 5; ++i) Login("dev-4");
}

}  // namespace
}  // namespace rstest
