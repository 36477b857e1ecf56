#pragma once
// The local reward server: speaks the reward server's protocol on a loopback address.
//
// Every request is a POST whose form field "data" (URL-encoded or multipart form) holds the
// RC4-enciphered JSON body as upper-case hex text (password: the setting
// "reward.encryptPassword"); replies are plain JSON. Only the time page also answers a GET;
// any other method gets 405 with an Allow header. Endpoints are found by the last path
// segment (see Endpoint.h). Paths under "/__test/" are the test switches (see TestSwitches.h):
// loopback peers only, with the header "X-Test-Token" equal to the setting
// "rewardServer.adminToken"; they are off when that setting is empty. Connection limits,
// deadlines and the body limit (kMaxRequestBodyBytes) are in HttpFront.h.
//
// Start serves on threads of its own (HTTP workers run requests, one at a time through the
// handlers); Stop ends them and wakes delayed replies. Tests run it in-process on port 0.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "tools/reward-server/Endpoint.h"
#include "tools/reward-server/HttpFront.h"
#include "tools/reward-server/RewardStore.h"
#include "tools/reward-server/ServerSettings.h"
#include "tools/reward-server/TestSwitches.h"

namespace rewardserver {

class RewardServer {
public:
    struct Options {
        ServerSettings settings;
        std::string dbPath = ":memory:";
        // Must be a loopback address.
        std::string host = "127.0.0.1";
        // Source of "now" for the replies; the system clock when empty.
        std::function<std::chrono::system_clock::time_point()> clock;
        HttpLimits limits;
    };

    explicit RewardServer(Options options);
    ~RewardServer();
    RewardServer(const RewardServer&) = delete;
    RewardServer& operator=(const RewardServer&) = delete;

    // Opens the store (first time), binds and starts serving. `port` 0 takes any free port.
    // Returns the bound port, or 0 with Error() telling why.
    int Start(int port);
    void Stop();
    bool Running() const;

    int Port() const { return port_; }
    // What the server list hands out: "http://host:port/".
    std::string UrlPrefix() const;
    const std::string& Error() const { return error_; }
    // True when the last Start failed because another program holds the port.
    bool PortInUse() const { return portInUse_; }
    // Connections open now.
    size_t OpenConnections() const;

    TestSwitches& Switches() { return switches_; }
    // Valid once Start has opened it.
    RewardStore* Store() { return store_.get(); }
    // Handlers may be added or replaced before Start.
    EndpointTable& Endpoints() { return endpoints_; }

private:
    // Refuses methods the path does not take, before any body is read.
    bool RefuseMethod(const httplib::Request& req, httplib::Response& res);
    void Handle(const httplib::Request& req, const httplib::Params& fields, const std::string& body,
                httplib::Response& res);
    Reply Dispatch(const httplib::Params& fields, std::string_view method, std::string_view name,
                   std::string& note);
    Reply HandleTestSwitch(const httplib::Request& req, const std::string& body, std::string_view name);
    void WaitDelay(double seconds);
    std::chrono::system_clock::time_point Now() const;

    Options options_;
    std::string error_;
    bool portInUse_ = false;
    std::unique_ptr<RewardStore> store_;
    TestSwitches switches_;
    EndpointTable endpoints_;
    std::unique_ptr<HttpFront> http_;
    int port_ = 0;
    std::string urlPrefix_;
    std::mutex handlerMutex_;
    std::mutex stopMutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
};

// True for 127.0.0.0/8, ::1 and "localhost".
bool IsLoopbackHost(const std::string& host);

}  // namespace rewardserver
