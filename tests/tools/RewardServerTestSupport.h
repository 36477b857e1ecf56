#pragma once
// A reward server on a loopback port in this process, and a client that speaks its protocol.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Log.h"
#include "engine/platform/Rc4.h"
#include "tests/support/TempFolder.h"
#include "tools/reward-server/RewardServer.h"

namespace rstest {

using nlohmann::json;
using rewardserver::RewardServer;

inline constexpr const char* kPassword = "t3st-Pass-15chr";
inline constexpr const char* kToken = "admin-token-for-tests";

// 2026-03-04 17:06:07 UTC: an afternoon hour, so a 12-hour clock would show.
inline std::chrono::system_clock::time_point FixedNow() {
    using namespace std::chrono;
    return sys_days{year{2026} / 3 / 4} + hours{17} + minutes{6} + seconds{7};
}

struct HttpReply {
    int status = 0;  // 0: no reply (transport failure)
    std::string text;
    json body;  // discarded when the text is no JSON

    // The reply's "result", or "" when there is none.
    std::string Result() const {
        if (!body.is_object() || !body.contains("result") || !body["result"].is_string()) return "";
        return body["result"].get<std::string>();
    }
};

inline rewardserver::ServerSettings TestSettings() {
    rewardserver::ServerSettings s;
    s.encryptPassword = kPassword;
    s.adminToken = kToken;
    return s;
}

using testsupport::TempFolder;

class RewardServerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        StartServer(TestSettings());
    }

    void TearDown() override {
        client_.reset();
        server_.reset();
        engine::Log::SetConsole(true);
    }

    // Moves the server's clock from FixedNow (a test that moves it sets it back).
    static inline std::atomic<int64_t> clockShiftSeconds{0};

    void StartServer(rewardserver::ServerSettings settings, std::string dbPath = ":memory:") {
        client_.reset();
        server_.reset();
        RewardServer::Options options;
        options.settings = std::move(settings);
        options.dbPath = std::move(dbPath);
        options.clock = [] { return FixedNow() + std::chrono::seconds(clockShiftSeconds.load()); };
        server_ = std::make_unique<RewardServer>(std::move(options));
        port_ = server_->Start(0);
        ASSERT_GT(port_, 0) << server_->Error();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client_->set_read_timeout(5, 0);
    }

    static HttpReply Read(const httplib::Result& res) {
        HttpReply r;
        if (!res) return r;
        r.status = res->status;
        r.text = res->body;
        r.body = json::parse(res->body, nullptr, false);
        return r;
    }

    // POSTs the body enciphered under "data", as the game does.
    HttpReply Post(const std::string& path, const json& body, const std::string& password = kPassword) {
        auto data = engine::Rc4::EncryptText(body.dump(), password, engine::Rc4::Coding::Hex);
        return PostData(path, data.value_or(""));
    }

    HttpReply PostData(const std::string& path, const std::string& data) {
        return Read(client_->Post(path.c_str(), httplib::Params{{"data", data}}));
    }

    HttpReply Get(const std::string& pathAndQuery) { return Read(client_->Get(pathAndQuery.c_str())); }

    HttpReply Admin(const std::string& name, const json& args, const std::string& token = kToken) {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("X-Test-Token", token);
        return Read(client_->Post(("/__test/" + name).c_str(), headers, args.dump(), "application/json"));
    }

    static json LoginBody(const std::string& deviceId, const std::string& version = "1.0") {
        return {{"appId", "com.example.app"},
                {"deviceId", deviceId},
                {"version", version},
                {"channel", "Organic"}};
    }

    static json SessionBody(const std::string& deviceId, const std::string& sid) {
        return {{"appId", "com.example.app"}, {"deviceId", deviceId}, {"sid", sid}};
    }

    // Logs the device in and returns the reply body (asserting success).
    json Login(const std::string& deviceId, const std::string& version = "1.0") {
        HttpReply r = Post("/login.php", LoginBody(deviceId, version));
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.Result(), "success") << r.text;
        return r.body;
    }

    std::unique_ptr<RewardServer> server_;
    std::unique_ptr<httplib::Client> client_;
    int port_ = 0;
};

}  // namespace rstest
