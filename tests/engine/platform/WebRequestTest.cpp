/*
 * Drives WebRequest against HTTP and HTTPS servers on loopback and checks the state a request ends
 * in: error, status code, headers, body and progress. The servers answer on their own threads,
 * while a transfer advances only as the test thread calls FrameHooks::Run, so tests send a request
 * and then pump frames until isDone or a deadline. The fixture's handlers mostly echo what they
 * received, which lets a test read the encoding of its request from the reply. Handlers that must
 * stall wait on a flag shared with the test thread, and teardown raises it before stopping the
 * server.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "PlatformTestSupport.h"
#include "engine/FrameHooks.h"
#include "engine/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebRequest.h"

using engine::WebForm;
using engine::WebRequest;
using platform_test::ErrorLog;
using Clock = std::chrono::steady_clock;

namespace {

// A loopback HTTP server on its own thread.
class WebRequestTest : public ::testing::Test {
protected:
    // Handlers are registered before the server thread starts, so the routing tables are not
    // changed while requests are being served.
    void SetUp() override {
        server_.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            std::string out;
            // params is a multimap, so fields come out sorted by name and not in the order sent:
            // first=0&b=2 is echoed as "b=2;first=0;".
            for (const auto& [k, v] : req.params) out += k + "=" + v + ";";
            res.set_header("X-Reply", "yes");
            res.set_header("X-Token-Seen", req.get_header_value("X-Token"));
            res.set_content(out, "text/plain");
        });
        server_.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            // The explicit length 3 is needed because the first byte is zero; built from the
            // literal alone, the string would be empty.
            res.set_content(std::string("\x00\x01\xFF", 3), "application/octet-stream");
        });
        server_.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            std::string out = req.get_header_value("Content-Type") + "|";
            for (const auto& [k, v] : req.params) out += k + "=" + v + ";";
            res.set_content(out, "text/plain");
        });
        server_.Post("/multipart", [](const httplib::Request& req, httplib::Response& res) {
            std::string out;
            // Writes name=size:filename:type for each part, again sorted by name. The content of
            // the "data" part is added at the end, so a test can check a value as well as its
            // size.
            for (const auto& [k, f] : req.files) {
                out += k + "=" + std::to_string(f.content.size()) + ":" + f.filename + ":" + f.content_type +
                       ";";
            }
            if (req.has_file("data")) out += "data=" + req.get_file_value("data").content;
            res.set_content(out, "text/plain");
        });
        server_.Post("/json", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" +
                                req.get_header_value("X-Application-Id") + "|" + req.body,
                            "application/json");
        });
        server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("error page", "text/plain");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/echo?moved=1");
        });
        // Holds the reply until release_ is set. A test that never sets it still ends, since
        // TearDown does.
        server_.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        // A body of known length, sent in two halves with a pause between them.
        server_.Get("/halves", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(
                1000, "application/octet-stream", [this](size_t offset, size_t, httplib::DataSink& sink) {
                    // The provider is called again with the offset reached so far. Offset 0 sends
                    // 500 bytes of 'a' at once; the call at offset 500 blocks until release_ and
                    // then sends 500 of 'b', which completes the announced 1000.
                    if (offset > 0) {
                        std::unique_lock lock(mutex_);
                        released_.wait(lock, [this] { return release_; });
                    }
                    std::string half(500, offset == 0 ? 'a' : 'b');
                    return sink.write(half.data(), half.size());
                });
        });
        // A body of the asked size, announced or streamed without a length.
        server_.Get("/size", [](const httplib::Request& req, httplib::Response& res) {
            const size_t size = std::stoul(req.get_param_value("n"));
            if (req.has_param("stream")) {
                res.set_chunked_content_provider("application/octet-stream",
                                                 [size, sent = size_t(0)](size_t, httplib::DataSink& sink) mutable {
                                                     if (sent >= size) {
                                                         sink.done();
                                                         return true;
                                                     }
                                                     std::string part(std::min<size_t>(64 * 1024, size - sent), 'x');
                                                     sent += part.size();
                                                     return sink.write(part.data(), part.size());
                                                 });
            } else {
                res.set_content(std::string(size, 'x'), "application/octet-stream");
            }
        });
        // One request per connection, so that stopping the server never waits on an idle one.
        server_.set_keep_alive_max_count(1);
        // Binding happens here, before the thread starts, so port_ is known to the test and set
        // before any Url() call.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The listening loop starts on another thread, so wait until it reports running. The
        // five-second bound makes a server that never starts a failed assertion instead of a hang.
        auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!server_.is_running() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server_.is_running());
    }

    // The order matters: release_ is raised first because a handler still waiting on it would keep
    // the server from finishing, and the join would then never return. Settings and the traffic
    // log are reached through static calls and outlive the fixture, so they are put back for the
    // next test.
    void TearDown() override {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        if (thread_.joinable()) thread_.join();
        engine::Settings::Load();
        engine::Log::SetTraffic(false);
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Frames until the request is done: the transfer only moves when the frame hooks run.
    static bool RunUntilDone(const std::shared_ptr<WebRequest>& req, double seconds = 5) {
        auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (!req->isDone() && Clock::now() < deadline) {
            engine::FrameHooks::Run();
            if (!req->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return req->isDone();
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Guards release_, which the test thread writes and server threads read while waiting on
    // released_.
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

}  // namespace

TEST_F(WebRequestTest, GetWithEncodedQueryIsDoneOnlyWhenTheFrameHooksRun) {
    auto req = WebRequest::Get(Url("/echo"), {{"a", "1"}, {"name", "x y&z=\xE4\xB8\xAD"}})->Send();
    // The space, '&' and '=' inside the value are escaped so that they cannot split the query, and
    // each byte of the UTF-8 character is escaped separately: E4 B8 AD becomes %E4%B8%AD.
    EXPECT_EQ(req->url(), Url("/echo") + "?a=1&name=x%20y%26z%3D%E4%B8%AD");
    // The loopback server could easily answer within 100 ms, so a request still not done shows
    // that only the frame hooks move it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(req->isDone()) << "nothing moves between frames";
    ASSERT_TRUE(RunUntilDone(req));
    EXPECT_EQ(req->error(), "");
    EXPECT_EQ(req->responseCode(), 200);
    EXPECT_EQ(req->text(), "a=1;name=x y&z=\xE4\xB8\xAD;");
    // Header names are matched without regard to case, and a missing header reads as an empty
    // string.
    EXPECT_EQ(req->GetResponseHeader("x-reply"), "yes");
    EXPECT_EQ(req->GetResponseHeader("X-REPLY"), "yes");
    EXPECT_EQ(req->GetResponseHeader("missing"), "");
    EXPECT_FLOAT_EQ(req->progress(), 1.0f);
}

// An address that already has a '?' gets the new fields joined with '&'. An empty field list
// leaves the address as it was, with no trailing '?'.
TEST_F(WebRequestTest, QueryIsAppendedToAnAddressThatHasOne) {
    auto req = WebRequest::Get(Url("/echo?first=0"), {{"b", "2"}});
    EXPECT_EQ(req->url(), Url("/echo?first=0&b=2"));
    req->SetRequestHeader("X-Token", "t1");
    req->Send();
    ASSERT_TRUE(RunUntilDone(req));
    EXPECT_EQ(req->text(), "b=2;first=0;");
    EXPECT_EQ(req->GetResponseHeader("X-Token-Seen"), "t1");
    EXPECT_EQ(WebRequest::Get(Url("/echo"), {})->url(), Url("/echo"));
}

TEST_F(WebRequestTest, DownloadsBytes) {
    auto req = WebRequest::Get(Url("/bytes"))->Send();
    ASSERT_TRUE(RunUntilDone(req));
    EXPECT_EQ(req->data(), (std::vector<uint8_t>{0, 1, 255}));
}

TEST_F(WebRequestTest, FormsOfTextFieldsGoUrlEncoded) {
    WebForm form;
    // The value holds characters that mean something in a form body. An unescaped '+' would be
    // decoded by the server as a space and an unescaped '&' would end the field, so getting the
    // same text back proves they were escaped.
    form.AddField("data", "A1B2+/=&");
    form.AddField("n", "5");
    auto req = WebRequest::Post(Url("/form"), form)->Send();
    // Both requests are under way before either is waited for, so this also covers two transfers
    // at the same time.
    auto plain = WebRequest::PostUrlEncoded(Url("/form"), {{"k", "v w"}})->Send();
    ASSERT_TRUE(RunUntilDone(req));
    ASSERT_TRUE(RunUntilDone(plain));
    EXPECT_EQ(req->error(), "");
    EXPECT_EQ(req->text(), "application/x-www-form-urlencoded|data=A1B2+/=&;n=5;");
    EXPECT_EQ(plain->text(), "application/x-www-form-urlencoded|k=v w;");
}

// One binary part is enough to switch the whole form to multipart, text fields included. The zero
// bytes in "file" check that its size is kept as 5 and not cut at a terminator.
TEST_F(WebRequestTest, FormsWithBinaryPartsGoMultipart) {
    WebForm form;
    form.AddField("data", "text field");
    form.AddBinaryData("file", {0, 1, 2, 3, 0}, "shot.png", "image/png");
    form.AddBinaryData("blob", {9});
    auto req = WebRequest::Post(Url("/multipart"), form)->Send();
    ASSERT_TRUE(RunUntilDone(req));
    EXPECT_EQ(req->error(), "");
    // A binary part added without a name or type is sent as file.dat with
    // application/octet-stream, while a text field carries neither. "data=10" is the length of
    // "text field".
    EXPECT_EQ(req->text(),
              "blob=1:file.dat:application/octet-stream;data=10::;file=5:shot.png:image/png;data=text field");
}

TEST_F(WebRequestTest, JsonWithHeaders) {
    auto req =
        WebRequest::PostJson(Url("/json"), R"({"appId":"a","n":1})", {{"X-Application-Id", "app-1"}})->Send();
    ASSERT_TRUE(RunUntilDone(req));
    // The body must arrive exactly as passed in, next to the JSON content type and the caller's
    // extra header.
    EXPECT_EQ(req->text(), R"(application/json|app-1|{"appId":"a","n":1})");
}

// A caller cannot treat a non-empty body as success: with status 500 both error() and text() are
// filled.
TEST_F(WebRequestTest, AnHttpErrorStatusIsAnErrorWithItsReplyKept) {
    auto req = WebRequest::Get(Url("/fail"))->Send();
    ASSERT_TRUE(RunUntilDone(req));
    EXPECT_EQ(req->responseCode(), 500);
    EXPECT_NE(req->error(), "");
    EXPECT_EQ(req->text(), "error page");
}

// The first reply only points to /echo?moved=1, so the echoed field shows that the second address
// was fetched with its query.
TEST_F(WebRequestTest, RedirectsAreFollowed) {
    auto req = WebRequest::Get(Url("/redirect"))->Send();
    ASSERT_TRUE(RunUntilDone(req));
    EXPECT_EQ(req->error(), "");
    EXPECT_EQ(req->text(), "moved=1;");
    EXPECT_EQ(req->GetResponseHeader("X-Reply"), "yes") << "headers of the last reply";
}

TEST_F(WebRequestTest, ARefusedConnectionIsAnError) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);  // bound once, never listening: nobody answers on this port
    auto req = WebRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x")->Send();
    ASSERT_TRUE(RunUntilDone(req));
    EXPECT_NE(req->error(), "");
    // With no HTTP reply there is no status, so the code stays 0. That tells a transport failure
    // from an error status such as the 500 of /fail.
    EXPECT_EQ(req->responseCode(), 0);
    EXPECT_TRUE(req->data().empty());
}

TEST_F(WebRequestTest, AHungTransferEndsAfterTheSettingsTimeout) {
    // The limit is set before the request is created and sent, and is in seconds, as the lower
    // bound of 0.9 below shows.
    engine::Settings::Set("http.timeout", 1);
    auto start = Clock::now();
    auto req = WebRequest::Get(Url("/hang"))->Send();
    // The wait of 60 seconds is far above the one-second limit, so it is the request's own timeout
    // that ends the loop, even on a slow machine.
    ASSERT_TRUE(RunUntilDone(req, 60));
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    // Leaving out the first letter accepts both "Timeout" and "timeout".
    EXPECT_NE(req->error().find("imeout"), std::string::npos) << req->error();
    // Never before the limit; how long after it depends on the machine's load.
    EXPECT_GE(took, 0.9);
}

// Replies up to the limit arrive whole; one byte more, announced or streamed, ends as a
// transport error naming the limit, with no body kept.
TEST_F(WebRequestTest, AReplyAboveTheSizeLimitIsAnErrorNamingIt) {
    EXPECT_EQ(WebRequest::MaxReplyBytes(), 8 * 1024 * 1024) << "the shipped setting";
    engine::Settings::Set("http.maxReplyBytes", 300000);
    struct Case {
        size_t size;
        bool stream;
        bool fits;
    };
    // The edge is tested on both sides and in both forms: 300000 fits and 300001 does not, whether
    // or not a length was announced. Size 0 checks that an empty body is a success, and the
    // streamed 3000000 goes past the limit long before the stream ends.
    const Case cases[] = {{0, false, true},       {300000, false, true}, {300000, true, true},
                          {300001, false, false}, {300001, true, false}, {3000000, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + (c.stream ? " streamed" : " announced"));
        engine::WebFields query{{"n", std::to_string(c.size)}};
        // The handler only looks at whether "stream" is present; its value is not read.
        if (c.stream) query.emplace_back("stream", "1");
        auto req = WebRequest::Get(Url("/size"), query)->Send();
        ASSERT_TRUE(RunUntilDone(req, 10));
        if (c.fits) {
            EXPECT_EQ(req->error(), "");
            EXPECT_EQ(req->data().size(), c.size);
        } else {
            EXPECT_NE(req->error().find("limit of 300000 bytes (setting http.maxReplyBytes)"), std::string::npos)
                << req->error();
            EXPECT_TRUE(req->data().empty());
        }
    }
}

TEST_F(WebRequestTest, AbortEndsATransferAtOnce) {
    auto req = WebRequest::Get(Url("/hang"))->Send();
    // A few frames let the transfer get under way, so the abort hits a request in progress and not
    // one merely queued.
    for (int i = 0; i < 20; ++i) engine::FrameHooks::Run();
    EXPECT_FALSE(req->isDone());
    req->Abort();
    // No frame runs between Abort and this check: the request is done, with its error set, when
    // Abort returns.
    EXPECT_TRUE(req->isDone());
    EXPECT_EQ(req->error(), "Request aborted");
    for (int i = 0; i < 5; ++i) engine::FrameHooks::Run();  // nothing left to finish
    // Aborting before Send is final too. The later Send does not start a transfer, and the request
    // is done without a single frame.
    auto unsent = WebRequest::Get(Url("/echo"));
    unsent->Abort();
    unsent->Send();
    EXPECT_TRUE(unsent->isDone());
    EXPECT_EQ(unsent->error(), "Request aborted");
}

TEST_F(WebRequestTest, ProgressFollowsTheBytesOfABodyOfKnownLength) {
    auto req = WebRequest::Get(Url("/halves"))->Send();
    // No frame has run since Send, so no byte can have been counted yet.
    EXPECT_EQ(req->progress(), 0.0f);
    auto deadline = Clock::now() + std::chrono::seconds(5);
    // The loop stops at the first value of 0.5 or more. The server holds back the second half, so
    // progress can only settle at 500 / 1000 = 0.5, and the exact comparison below is not a matter
    // of timing.
    while (req->progress() < 0.5f && !req->isDone() && Clock::now() < deadline) {
        engine::FrameHooks::Run();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(req->isDone()) << "the second half is held back";
    EXPECT_FLOAT_EQ(req->progress(), 0.5f);
    {
        // The flag is set under the mutex so that the handler cannot check it, find it false and
        // then miss the notification before it starts to wait.
        std::lock_guard lock(mutex_);
        release_ = true;
    }
    released_.notify_all();
    ASSERT_TRUE(RunUntilDone(req));
    EXPECT_EQ(req->error(), "");
    EXPECT_EQ(req->data().size(), 1000u);
    EXPECT_FLOAT_EQ(req->progress(), 1.0f);
}

TEST_F(WebRequestTest, ARequestIsSentOnceAndDroppedHandlesStillFinish) {
    ErrorLog errors;
    auto req = WebRequest::Get(Url("/echo"), {{"n", "1"}})->Send();
    // The second Send logs one error and leaves the running transfer alone, as the single correct
    // reply at the end confirms.
    req->Send();
    EXPECT_EQ(errors.Count(), 1u);
    // The only handle here is a temporary that dies with this statement. The weak pointer watches
    // the request without keeping it alive, so it expires once the engine lets go as well.
    std::weak_ptr<WebRequest> weak = WebRequest::Get(Url("/echo"))->Send();
    ASSERT_TRUE(RunUntilDone(req));
    // This request may finish later than the other one, so frames go on for up to 2000 rounds, at
    // least 1 ms apart, until it is released.
    for (int i = 0; i < 2000 && !weak.expired(); ++i) {
        engine::FrameHooks::Run();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(weak.expired()) << "a finished request nobody holds is released";
    EXPECT_EQ(req->text(), "n=1;");
}

TEST_F(WebRequestTest, TheTrafficLogLeavesOutQueriesAndCredentials) {
    engine::Log::SetTraffic(true);
    std::vector<std::string> lines;
    int id = engine::Log::AddListener([&](engine::LogLevel, const std::string& t) { lines.push_back(t); });
    // Secrets are placed both in the user part of the address and in the query, the two places
    // that must not reach the log.
    auto req = WebRequest::Get("http://user:pw@127.0.0.1:" + std::to_string(port_) + "/echo",
                               {{"sid", "session-secret"}})
                   ->Send();
    ASSERT_TRUE(RunUntilDone(req));
    engine::Log::RemoveListener(id);
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("session-secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("pw@"), std::string::npos) << line;
    }
    // The path and status must still be logged; otherwise a log that left out the whole address
    // would pass the checks above.
    EXPECT_NE(lines.back().find("/echo -> 200"), std::string::npos) << lines.back();
}

// Each misuse, a second Send and a header set after Send, logs one error line, hence the count of
// 2. The lines name the path so that the request can be found, but not its query.
TEST_F(WebRequestTest, MisuseLinesLeaveOutTheQuery) {
    ErrorLog errors;
    auto req = WebRequest::Get(Url("/echo"), {{"secret", "app-secret-value"}})->Send();
    req->Send();
    req->SetRequestHeader("X-Late", "1");
    ASSERT_TRUE(RunUntilDone(req));
    ASSERT_EQ(errors.Count(), 2u);
    for (const auto& line : errors.Lines()) {
        EXPECT_EQ(line.find("app-secret-value"), std::string::npos) << line;
        EXPECT_NE(line.find("/echo"), std::string::npos) << line;
    }
}

// Letters, digits and "-._~" pass unchanged, and the other bytes tested become %XX, with a space
// as %20 and not '+'. Field names are escaped like values, and an empty value keeps its '=', as in
// "c=".
TEST(WebRequestEncoding, EscapeKeepsOnlyUnreservedBytes) {
    EXPECT_EQ(WebRequest::Escape("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(WebRequest::Escape(" &=+/?#%"), "%20%26%3D%2B%2F%3F%23%25");
    EXPECT_EQ(WebRequest::EncodeFields({{"a b", "1"}, {"c", ""}}), "a%20b=1&c=");
}

namespace {

// A self-signed certificate for 127.0.0.1, written as PEM files.
bool WriteSelfSignedCertificate(const std::string& certFile, const std::string& keyFile) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) return false;
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from one minute ago to one hour ahead, so the dates are no reason for a refusal and
    // small clock differences do no harm.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    // X509_sign returns the size of the signature, or 0 on failure, hence the comparison instead
    // of a plain cast. It comes last because it covers the fields set above.
    bool ok = X509_sign(cert, key, EVP_sha256()) > 0;
    FILE* c = std::fopen(certFile.c_str(), "w");
    FILE* k = std::fopen(keyFile.c_str(), "w");
    ok = ok && c && k && PEM_write_X509(c, cert) &&
         PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    // Closing flushes the files, which the server opens by name right after this function returns.
    if (c) std::fclose(c);
    if (k) std::fclose(k);
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

}  // namespace

// Uses a server of its own, since the fixture's speaks plain HTTP, and so repeats the waiting and
// frame loops. The certificate is well formed and names the right address; what it lacks is a
// trusted issuer.
TEST(WebRequestTls, AnUntrustedCertificateIsRefused) {
    platform_test::TempFolder dir;
    ASSERT_TRUE(WriteSelfSignedCertificate(dir / "cert.pem", dir / "key.pem"));
    httplib::SSLServer server((dir / "cert.pem").c_str(), (dir / "key.pem").c_str());
    ASSERT_TRUE(server.is_valid());
    server.set_keep_alive_max_count(1);
    server.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secret", "text/plain");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!server.is_running() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    auto req = WebRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/")->Send();
    deadline = Clock::now() + std::chrono::seconds(5);
    while (!req->isDone() && Clock::now() < deadline) {
        engine::FrameHooks::Run();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The server is stopped and its thread joined before the next ASSERT, because a failed ASSERT
    // returns from the test and destroying a joinable std::thread ends the program.
    server.stop();
    thread.join();
    ASSERT_TRUE(req->isDone());
    EXPECT_NE(req->error().find("SSL"), std::string::npos) << req->error();
    EXPECT_TRUE(req->data().empty()) << "nothing is read from an unverified peer";
}
