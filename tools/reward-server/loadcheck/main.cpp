// reward-server-loadcheck --port P [--settings FILE] [--connections N] [--seconds S]
// Against a reward server on 127.0.0.1:P: opens N connections that trickle their headers
// (a byte every 250 ms), logs in as the game does every 250 ms meanwhile, and prints how long
// the logins took. Exit status 0 when every login answered within a second.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Rc4.h"
#include "tools/reward-server/ServerSettings.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kStep = 250ms;
constexpr auto kLoginBound = 1000ms;

struct Slow {
    int fd = -1;
    bool cut = false;  // the server answered and closed it
};

int Connect(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads what the server sent; true once it has closed the connection.
bool ServerClosed(int fd) {
    char buf[1024];
    while (true) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return false;
        ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n <= 0) return true;
    }
}

bool ParseInt(const char* text, int& out) {
    std::string_view s(text);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0, connections = 64, seconds = 7;
    std::string settingsPath = "data/settings.json";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool ok = i + 1 < argc;
        if (ok && arg == "--port") {
            ok = ParseInt(argv[++i], port);
        } else if (ok && arg == "--connections") {
            ok = ParseInt(argv[++i], connections);
        } else if (ok && arg == "--seconds") {
            ok = ParseInt(argv[++i], seconds);
        } else if (ok && arg == "--settings") {
            settingsPath = argv[++i];
        } else {
            ok = false;
        }
        if (!ok || port < 0 || port > 65535 || connections < 0 || connections > 1000 || seconds < 1 || seconds > 60) {
            std::fprintf(stderr,
                         "usage: reward-server-loadcheck --port P [--settings FILE] [--connections N (0-1000)] "
                         "[--seconds S (1-60)]\n");
            return 2;
        }
    }
    if (port == 0) {
        std::fprintf(stderr, "reward-server-loadcheck: --port is required\n");
        return 2;
    }
    std::string error;
    auto settings = rewardserver::LoadServerSettings(settingsPath, error);
    if (!settings) {
        std::fprintf(stderr, "reward-server-loadcheck: %s\n", error.c_str());
        return 1;
    }

    const std::string head = "POST /login.php HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const std::string trickle = "X-Slow: " + std::string(4096, 'a');
    std::vector<Slow> slow;
    for (int i = 0; i < connections; ++i) {
        int fd = Connect(port);
        if (fd < 0) {
            std::fprintf(stderr, "reward-server-loadcheck: cannot connect to 127.0.0.1:%d\n", port);
            return 1;
        }
        send(fd, head.data(), head.size(), MSG_NOSIGNAL);
        slow.push_back({fd, false});
    }

    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(5, 0);
    std::vector<long long> times;
    int failed = 0;
    auto end = Clock::now() + std::chrono::seconds(seconds);
    for (size_t step = 0; Clock::now() < end; ++step) {
        for (Slow& s : slow) {
            if (s.cut) continue;
            if (ServerClosed(s.fd)) {
                s.cut = true;
                continue;
            }
            send(s.fd, &trickle[step % trickle.size()], 1, MSG_NOSIGNAL);
        }
        nlohmann::json body = {
            {"appId", "loadcheck"}, {"deviceId", "loadcheck-" + std::to_string(step % 4)}, {"version", "1.0"},
            {"channel", "Organic"}};
        auto data = engine::Rc4::EncryptText(body.dump(), settings->encryptPassword, engine::Rc4::Coding::Hex);
        auto started = Clock::now();
        auto res = client.Post("/login.php", httplib::Params{{"data", data.value_or("")}});
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        bool ok = res && res->status == 200 &&
                  nlohmann::json::parse(res->body, nullptr, false).value("result", "") == "success";
        if (!ok) ++failed;
        times.push_back(ms);
        std::this_thread::sleep_until(started + kStep);
    }
    size_t cut = 0;
    for (Slow& s : slow) {
        if (!s.cut && ServerClosed(s.fd)) s.cut = true;
        cut += s.cut;
        close(s.fd);
    }

    std::vector<long long> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    long long slowest = sorted.empty() ? 0 : sorted.back();
    long long median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    std::printf("%d slow-header connections for %d s: %zu logins, %d failed, median %lld ms, slowest %lld ms; "
                "%zu slow connections cut by the server\n",
                connections, seconds, times.size(), failed, median, slowest, cut);
    if (failed > 0 || slowest >= std::chrono::duration_cast<std::chrono::milliseconds>(kLoginBound).count()) {
        std::printf("FAIL: a valid login must answer within %lld ms\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(kLoginBound).count()));
        return 1;
    }
    std::printf("ok: every login answered within %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(kLoginBound).count()));
    return 0;
}
