/*
 * Runs HttpHelper against a loopback server and checks the replies, the failure causes and the
 * reuse of its pooled runners. A request only starts a transfer; the test then pumps engine frames
 * until the callback has recorded the outcome. The server answers from its own threads, while the
 * callbacks write to plain local variables without a lock, so the tests rely on callbacks running
 * on the thread that pumps. Tests that change the timeout setting put 30 back at the end.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CoreEngineFixture.h"
#include "core/HttpHelper.h"
#include "engine/platform/Settings.h"

namespace {

// A loopback server: "/echo" answers the request's form fields, files and query as text,
// "/bytes" three raw bytes, "/fail" status 500, "/slow" only when the server stops (so only a
// time limit ends a request to it, however slow the machine).
class EchoServer {
public:
    EchoServer() {
        server_.set_keep_alive_max_count(1);  // no idle connection holds up the stop
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            std::string out = req.method;
            for (const auto& [k, v] : req.params) out += " " + k + "=" + v;
            for (const auto& [k, f] : req.files) out += " file:" + k + "=" + f.content;
            res.set_content(out, "text/plain");
        };
        server_.Get("/echo", echo);
        server_.Post("/echo", echo);
        server_.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            // The length is given because the second byte is zero and would end a plain C string
            // after one byte.
            res.set_content(std::string("\x01\x00\xff", 3), "application/octet-stream");
        });
        server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("error page", "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_; });
            res.set_content("late", "text/plain");
        });
        // The port is bound before the thread starts, so port_ is set once and Url can read it
        // without a lock.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~EchoServer() {
        {
            // The flag changes under the mutex so that a /slow handler cannot test it, miss the
            // notify and then sleep for good. Waking the handlers has to come before the join: the
            // listening thread ends only after its workers do, and a handler still waiting would
            // block it.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

class HttpHelperTest : public CoreEngineTest {
protected:
    // Frames until the condition holds, waiting for the server thread (bounded real time, with
    // room for a loaded machine: only a fault reaches the bound).
    static bool Pump(const std::function<bool()>& done, double realSeconds = 60.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        // The condition is tested before the first frame, so an already finished request costs no
        // frame. The short sleep leaves the server thread time to work.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::Engine::RunFrame(1.0 / 50.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Makes a callback that appends a text reply as it is and a byte reply as its size, such as
    // "bytes:3". It holds a reference, so the vector must outlive the request.
    static HttpCallback Keep(std::vector<std::string>& into) {
        return [&into](const HttpReply& reply) {
            if (const auto* text = std::get_if<std::string>(&reply))
                into.push_back(*text);
            else
                into.push_back("bytes:" + std::to_string(std::get<std::vector<uint8_t>>(reply).size()));
        };
    }

    // As a fixture member it is built before SetUp and destroyed after TearDown, so it can answer
    // for the whole test.
    EchoServer server;
};

}  // namespace

// The first pair is joined with "?" or, when the address already has a query, with "&". An empty
// list still leaves the "?" behind. Booleans are written as True or False, and the "&" inside "a
// b&c" stays as it is, so a caller must escape such values beforehand.
TEST(HttpHelperGetData, PairsAreAppendedUnescaped) {
    struct Case {
        std::string url;
        HttpFormData pairs;
        std::string expected;
    } cases[] = {
        {"http://h/p", {{"a", int64_t{1}}, {"b", "x"}}, "http://h/p?a=1&b=x"},
        {"http://h/p?q=0", {{"a", int64_t{1}}, {"b", "x"}}, "http://h/p?q=0&a=1&b=x"},
        {"http://h/p", {}, "http://h/p?"},
        {"http://h/p", {{"t", "a b&c"}, {"on", true}, {"f", 1.5}}, "http://h/p?t=a b&c&on=True&f=1.5"},
        {"http://h/p", {{"e", ""}}, "http://h/p?e="},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpHelper::CreateGetData(c.url, c.pairs), c.expected) << c.expected;
}

TEST_F(HttpHelperTest, PostSendsTextFieldsAndBinaryParts) {
    std::vector<std::string> replies;
    HttpHelper::Request(server.Url("/echo"), MethodTypeInfo::POST,
                        {{"data", "AB12"}, {"n", int64_t{42}}, {"flag", false}}, Keep(replies),
                        ResponseTypeInfo::TEXT);
    ASSERT_TRUE(Pump([&] { return !replies.empty(); }));
    // The server keeps the fields in a map ordered by key, so flag comes before n although it was
    // sent last.
    EXPECT_EQ(replies[0], "POST data=AB12 flag=False n=42");

    replies.clear();
    HttpHelper::Request(server.Url("/echo"), MethodTypeInfo::POST,
                        {{"pic", std::vector<uint8_t>{'h', 'i'}}, {"n", int64_t{7}}}, Keep(replies),
                        ResponseTypeInfo::TEXT);
    ASSERT_TRUE(Pump([&] { return !replies.empty(); }));
    // One binary value turns the whole form into multipart, so the number arrives as a part too
    // and not as a plain field.
    EXPECT_EQ(replies[0], "POST file:n=7 file:pic=hi");
}

TEST_F(HttpHelperTest, GetSendsTheQueryAndBytesComeBackAsBytes) {
    std::vector<std::string> replies;
    HttpHelper::Request(server.Url("/echo"), MethodTypeInfo::GET, {{"a", int64_t{1}}, {"b", "x"}}, Keep(replies),
                        ResponseTypeInfo::TEXT);
    HttpHelper::Request(server.Url("/bytes"), "get", {}, Keep(replies), ResponseTypeInfo::BYTE);
    ASSERT_TRUE(Pump([&] { return replies.size() == 2; }));
    // Both requests are under way at once and may finish in either order; sorting makes the
    // comparison independent of it.
    std::sort(replies.begin(), replies.end());
    EXPECT_EQ(replies, (std::vector<std::string>{"GET a=1 b=x", "bytes:3"}));
}

// An HTTP error status, a refused connection and a malformed address all give the same text. The
// body "error page" of the 500 reply must not reach the caller.
TEST_F(HttpHelperTest, EveryFailureReachesTheCallerAsError) {
    std::vector<std::string> replies;
    HttpHelper::Request(server.Url("/fail"), MethodTypeInfo::GET, {}, Keep(replies), ResponseTypeInfo::TEXT);
    HttpHelper::Request("http://127.0.0.1:1/closed", MethodTypeInfo::POST, {{"a", "1"}}, Keep(replies),
                        ResponseTypeInfo::TEXT);
    HttpHelper::Request("not a url", MethodTypeInfo::POST, {}, Keep(replies), ResponseTypeInfo::TEXT);
    ASSERT_TRUE(Pump([&] { return replies.size() == 3; }));
    EXPECT_EQ(replies, (std::vector<std::string>{"error", "error", "error"}));
}

// The caller still reads "error", and the cause is kept and logged (address without query).
TEST_F(HttpHelperTest, TheCauseOfAFailureIsKeptAndLogged) {
    std::vector<std::string> warnings;
    const int listener = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Warning) warnings.push_back(line);
    });
    auto warned = [&](const std::string& part) {
        return std::any_of(warnings.begin(), warnings.end(),
                           [&](const std::string& w) { return w.find(part) != std::string::npos; });
    };
    struct Case {
        std::string url;
        std::string cause;
        double timeout;  // the time limit: short only where it is the cause
    };
    // The first address carries a query whose value must not show up in a warning. The first two
    // cases have 30 seconds, so the limit cannot be mistaken for their cause; /slow gets 0.3
    // because nothing else would end it.
    const std::vector<Case> cases = {
        {server.Url("/fail?key=hidden"), "HTTP status 500", 30},
        {"http://127.0.0.1:1/closed", "refused", 30},
        {server.Url("/slow"), "timeout", 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        engine::Settings::Set("http.timeout", c.timeout);
        std::string reply, cause = "unset";
        HttpHelper::Request(
            c.url, MethodTypeInfo::GET, {},
            [&](const HttpReply& r) {
                reply = std::get<std::string>(r);
                // The cause has to be read inside the callback, since it is empty again once the
                // callback has returned.
                cause = HttpHelper::FailureCause();
            },
            ResponseTypeInfo::TEXT);
        ASSERT_TRUE(Pump([&] { return !reply.empty(); }, 60.0));
        EXPECT_EQ(reply, "error");
        // Searching backwards from position 0 matches at the start alone, so the cause must begin
        // with the expected text but may go on with details.
        EXPECT_EQ(cause.rfind(c.cause, 0), 0u) << cause;
        EXPECT_TRUE(warned(c.cause));
    }
    EXPECT_FALSE(warned("hidden"));
    engine::Log::RemoveListener(listener);
    EXPECT_EQ(HttpHelper::FailureCause(), "");
    // A reply that came through has no cause.
    std::string cause = "unset";
    // The expected cause is empty, so the "unset" marker is what shows that the callback has run.
    HttpHelper::Request(server.Url("/echo"), "get", {}, [&](const HttpReply&) { cause = HttpHelper::FailureCause(); },
                        ResponseTypeInfo::TEXT);
    ASSERT_TRUE(Pump([&] { return cause != "unset"; }));
    EXPECT_EQ(cause, "");
    engine::Settings::Set("http.timeout", 30);
}

TEST_F(HttpHelperTest, AHungTransferEndsWithErrorAfterTheSettingsTimeout) {
    engine::Settings::Set("http.timeout", 0.3);
    std::vector<std::string> replies;
    HttpHelper::Request(server.Url("/slow"), MethodTypeInfo::GET, {}, Keep(replies), ResponseTypeInfo::TEXT);
    EXPECT_TRUE(Pump([&] { return !replies.empty(); }, 60.0));
    EXPECT_EQ(replies, (std::vector<std::string>{"error"}));
    // No further frame runs before this check, so the runner must be free by the end of the frame
    // that delivered the error.
    EXPECT_FALSE(HttpHelper::IsBusy());
    engine::Settings::Set("http.timeout", 30);
}

TEST_F(HttpHelperTest, RunnersAreBusyUntilTheirCallbackEndsThenReusedInOrder) {
    std::vector<std::string> replies;
    HttpHelper::Request(server.Url("/echo"), "get", {}, Keep(replies), ResponseTypeInfo::TEXT);
    HttpHelper::Request(server.Url("/echo"), "get", {}, Keep(replies), ResponseTypeInfo::TEXT);
    // No frame has run between the two requests, so the first runner is still busy and the second
    // request needs one of its own.
    ASSERT_EQ(HttpHelper::poolItemList.size(), 2u);
    EXPECT_EQ(HttpHelper::poolItemList[0]->gameObject()->name(), "HttpHelperItem");
    ASSERT_TRUE(Pump([&] { return replies.size() == 2 && !HttpHelper::IsBusy(); }));
    // With both idle, the first in the list is handed out. The lookup does not claim it: otherwise
    // the requests below would need a third runner.
    EXPECT_EQ(HttpHelper::GetOrCreateItem(), HttpHelper::poolItemList[0].Get());

    // A request started inside a callback takes another runner.
    size_t runnersSeen = 0;
    // The outer request takes runner 0, which stays busy while its callback runs, so the nested
    // one takes runner 1 and the pool stays at two. The outer callback stores no reply, so the
    // third entry comes from the nested request.
    HttpHelper::Request(
        server.Url("/echo"), "get", {},
        [&](const HttpReply&) {
            HttpHelper::Request(server.Url("/echo"), "get", {}, Keep(replies), ResponseTypeInfo::TEXT);
            runnersSeen = HttpHelper::poolItemList.size();
        },
        ResponseTypeInfo::TEXT);
    ASSERT_TRUE(Pump([&] { return replies.size() == 3 && !HttpHelper::IsBusy(); }));
    EXPECT_EQ(runnersSeen, 2u);
    EXPECT_EQ(HttpHelper::poolItemList.size(), 2u);
}

// "json" is not a known reply kind, so the callback is skipped, yet the runner must still be
// marked done or it would be lost to the pool. With no reply to wait for, the test waits for the
// busy state to end.
TEST_F(HttpHelperTest, AnUnknownReplyKindOrNoCallbackStillFreesTheRunner) {
    int calls = 0;
    HttpHelper::Request(server.Url("/echo"), "get", {}, [&](const HttpReply&) { ++calls; }, "json");
    HttpHelper::Request(server.Url("/echo"), "get", {}, nullptr, ResponseTypeInfo::TEXT);
    ASSERT_TRUE(Pump([] { return !HttpHelper::IsBusy(); }));
    EXPECT_EQ(calls, 0);
    for (const auto& runner : HttpHelper::poolItemList) EXPECT_TRUE(runner->isDone);
}

TEST_F(HttpHelperTest, ACallbackThatThrowsIsLoggedAndTheRunnerBecomesIdle) {
    HttpHelper::Request(
        server.Url("/echo"), "get", {}, [](const HttpReply&) { throw std::runtime_error("boom"); },
        ResponseTypeInfo::TEXT);
    // The exception must not leave the frame that runs the callback; it would otherwise escape
    // through Pump and fail the test here.
    ASSERT_TRUE(Pump([] { return !HttpHelper::IsBusy(); }));
    EXPECT_TRUE(Logged("a reply handler failed: boom"));
    EXPECT_EQ(errors.size(), 1u);
}
