#pragma once
// An HTTP server on a loopback port, on its own thread, for tests that fetch pages, packs and
// pictures through the engine's HTTP client; it counts the requests per path. PumpUntil runs
// engine frames until a condition holds, waiting a millisecond between frames for the
// server thread (bounded by a real-time limit).
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"

class LoopbackServer {
public:
    LoopbackServer() { server_.set_keep_alive_max_count(1); }
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return server_; }

    // Answers GET of `path` with the body (status 200) and counts the requests.
    void Serve(const std::string& path, std::string body, std::string type = "application/octet-stream") {
        server_.Get(path, [this, path, body = std::move(body), type](const httplib::Request&, httplib::Response& res) {
            Count(path);
            res.set_content(body, type);
        });
    }

    // Answers GET of `path` with the body and status from now on (any thread, also while the
    // server runs); a path never put answers 404.
    void Put(const std::string& path, std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        files_[path] = {std::move(body), status};
    }
    void Remove(const std::string& path) {
        std::lock_guard lock(mutex_);
        files_.erase(path);
    }

    void Start() {
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            Count(req.path);
            std::lock_guard lock(mutex_);
            auto it = files_.find(req.path);
            if (it == files_.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.second;
            res.set_content(it->second.first, "application/octet-stream");
        });
        server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard lock(mutex_);
            lastQuery_[req.path] = req.params.empty() ? "" : req.params.begin()->second;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server_.is_running());
    }

    void Stop() {
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    int Hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }
    std::string LastQueryValue(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = lastQuery_.find(path);
        return it == lastQuery_.end() ? "" : it->second;
    }
    void Count(const std::string& path) {
        std::lock_guard lock(mutex_);
        ++hits_[path];
        requests_.push_back(path);
    }
    // The counted paths in the order they were asked for.
    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    static bool PumpUntil(const std::function<bool()>& done, double realSeconds = 60.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(realSeconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::Engine::RunFrame(1.0 / 50.0);
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, int> hits_;
    std::map<std::string, std::string> lastQuery_;
    std::vector<std::string> requests_;
    std::map<std::string, std::pair<std::string, int>> files_;
};
