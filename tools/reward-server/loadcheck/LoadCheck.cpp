/*
 * Measures how fast logins are answered on a local port while many slow connections each hold an
 * unfinished request head. Run opens the slow connections, hands them to one thread in Trickle,
 * and after one step starts client threads that log in over and over until the time is up. The
 * clients are joined first, then the slow thread, and only then are sockets closed and figures
 * computed. Until that join, the slow thread alone works on the connection list and on the
 * trickler counts in the shared Figures.
 */
#include "tools/reward-server/loadcheck/LoadCheck.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "engine/platform/Rc4.h"
#include "tools/reward-server/HttpFront.h"

namespace loadcheck {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Ends inside a header value with no line break, so each further byte only lengthens X-Slow and
// the head never becomes complete.
const std::string kHead = "POST /login.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";

// Returns a non-blocking socket connected to the loopback address, or -1; the caller has to close
// it.
int Connect(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    // Set only after connect, which thus still blocks and gives a definite result. Later sends and
    // receives must not block, since one thread serves all the slow connections.
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    return fd;
}

// One slow connection: fd is -1 while it is not open, and next is when its next byte is due.
struct Trickler {
    int fd = -1;
    Clock::time_point next;
};

// Opens (or opens again) a trickling connection with the start of its head.
bool Open(Trickler& t, int port, Clock::time_point next) {
    t.fd = Connect(port);
    if (t.fd < 0) return false;
    // MSG_NOSIGNAL keeps a connection closed by the server from killing the process with SIGPIPE.
    // The result can be ignored because Trickle notices a closed connection when it polls.
    ssize_t ignored = send(t.fd, kHead.data(), kHead.size(), MSG_NOSIGNAL);
    (void)ignored;
    t.next = next;
    return true;
}

// Keeps the trickling connections open until `stop`: a byte each `every`, and a new connection
// for each the server closes. The fewest open are counted once `measuring` is set.
void Trickle(const Options& options, const std::atomic<bool>& stop, const std::atomic<bool>& measuring,
             std::vector<Trickler>& slow, Figures& out) {
    std::vector<pollfd> fds(slow.size());
    char buf[2048];
    while (!stop) {
        auto now = Clock::now();
        // Waits at most 50 ms, so that stop is noticed soon even with a long trickle step.
        auto wake = now + 50ms;
        for (size_t i = 0; i < slow.size(); ++i) {
            if (slow[i].fd >= 0 && slow[i].next <= now) {
                ssize_t ignored = send(slow[i].fd, "a", 1, MSG_NOSIGNAL);
                (void)ignored;
                // Counts from the planned time, not from now, so delays don't add up: with a 500
                // ms step, a byte due at 1000 and sent at 1020 is followed by one due at 1500.
                slow[i].next += options.trickleEvery;
            }
            wake = std::min(wake, slow[i].next);
            // fds[i] always belongs to slow[i]. poll skips a descriptor of -1 and reports no
            // events for it.
            fds[i] = pollfd{slow[i].fd, POLLIN, 0};
        }
        // A remainder under 1 ms is cut to 0 and would make the loop spin, and a negative timeout
        // would make poll wait without end; the lower bound of 1 prevents both.
        int wait = static_cast<int>(std::clamp<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count(), 1, 50));
        if (poll(fds.data(), fds.size(), wait) <= 0) continue;
        size_t open = 0;
        for (size_t i = 0; i < slow.size(); ++i) {
            if (fds[i].revents) {
                // Bytes the server sends are read and dropped. 0 means it closed the connection;
                // EAGAIN, EWOULDBLOCK and EINTR only mean nothing could be read now, so the
                // connection stays.
                ssize_t n = recv(slow[i].fd, buf, sizeof buf, 0);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                    close(slow[i].fd);
                    slow[i].fd = -1;
                    ++out.tricklersCut;
                    Open(slow[i], options.port, Clock::now() + options.trickleEvery);
                }
            }
            open += slow[i].fd >= 0;
        }
        if (measuring) out.tricklersOpen = std::min(out.tricklersOpen, open);
    }
}

// Nearest-rank percentile of an ascending list. For 10 values, p 0.50 gives rank 5 and index 4,
// and p 0.99 gives 9.9, rounded up to rank 10 and index 9.
double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

std::string Figures::Text(const Options& options) const {
    // snprintf cuts a longer text to fit the buffer rather than writing past it.
    char line[512];
    std::snprintf(line, sizeof line,
                  "%zu trickling connections (a byte each %lld ms; %zu open at the fewest, %zu cut at the "
                  "header deadline and reopened), %zu clients for %lld s: %zu logins, %.2f %% ok, p50 %.1f ms, "
                  "p99 %.1f ms, slowest %.1f ms",
                  options.tricklers, static_cast<long long>(options.trickleEvery.count()), tricklersOpen,
                  tricklersCut, options.clients, static_cast<long long>(options.duration.count()), logins,
                  SuccessPercent(), p50Ms, p99Ms, slowestMs);
    return line;
}

Figures Run(const Options& options) {
    Figures out;
    rewardserver::DescriptorConnectionCap();  // raises the soft descriptor limit

    std::vector<Trickler> slow(options.tricklers);
    auto start = Clock::now();
    for (size_t i = 0; i < slow.size(); ++i) {
        // Opened over one step, as clients come one after another, so that their bytes and
        // their header deadlines do not all fall at once.
        auto at = start + options.trickleEvery * static_cast<long long>(i) / std::max<size_t>(1, slow.size());
        // Sleeping until a planned time keeps slow connects from shifting the later ones. With 4
        // connections and a step of 1000 ms they open at 0, 250, 500 and 750 ms.
        std::this_thread::sleep_until(at);
        if (!Open(slow[i], options.port, at + options.trickleEvery)) {
            out.error = "cannot open trickling connection " + std::to_string(i + 1) + " to 127.0.0.1:" +
                        std::to_string(options.port) + ": " + std::strerror(errno);
            // The slow thread has not started yet, so the sockets opened so far can simply be
            // closed here.
            for (auto& t : slow)
                if (t.fd >= 0) close(t.fd);
            return out;
        }
    }
    // Starts at the full number because Trickle only ever lowers it, and is set before the thread
    // that shares it exists.
    out.tricklersOpen = slow.size();
    std::atomic<bool> stop{false}, measuring{false};
    std::thread trickler([&] { Trickle(options, stop, measuring, slow, out); });
    // The logins start once the server holds the trickling connections: after one trickle
    // step, each has been accepted and has sent a byte.
    std::this_thread::sleep_for(options.trickleEvery);
    measuring = true;

    // Taken after the warm-up, so the slow start does not shorten the measured time. Clients test
    // it before each login, so one begun just before the end still finishes and counts.
    auto end = Clock::now() + options.duration;

    std::mutex mutex;
    std::vector<double> times;
    std::atomic<size_t> failed{0};
    std::vector<std::thread> clients;
    for (size_t c = 0; c < options.clients; ++c) {
        clients.emplace_back([&, c] {
            // Each client logs in as a device of its own.
            nlohmann::json body = {{"appId", "loadcheck"},
                                   {"deviceId", "loadcheck-" + std::to_string(c)},
                                   {"version", "1.0"},
                                   {"channel", "Organic"}};
            auto data = engine::Rc4::EncryptText(body.dump(), options.password, engine::Rc4::Coding::Hex);
            std::vector<double> mine;
            while (Clock::now() < end) {
                // A new client for each login means a new connection each time. It connects inside
                // Post, so the measured time includes connecting.
                httplib::Client client("127.0.0.1", options.port);
                client.set_connection_timeout(5, 0);
                client.set_read_timeout(5, 0);
                auto started = Clock::now();
                auto res = client.Post("/login.php", httplib::Params{{"data", data.value_or("")}});
                double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
                bool ok = res && res->status == 200 &&
                          nlohmann::json::parse(res->body, nullptr, false).value("result", "") == "success";
                if (!ok) ++failed;
                // Failed logins are timed too, so a timeout shows up in the percentiles.
                mine.push_back(ms);
                std::this_thread::sleep_for(options.pause);
            }
            // Each thread gathers its own times and merges them once at the end, so waiting for
            // the lock never falls into a measured login.
            std::lock_guard lock(mutex);
            times.insert(times.end(), mine.begin(), mine.end());
        });
    }
    // The slow connections keep running until the last login is done, so all logins meet the same
    // load.
    for (auto& t : clients) t.join();
    stop = true;
    // Trickle may still replace descriptors until it returns, so closing them has to wait for this
    // join.
    trickler.join();
    for (auto& t : slow)
        if (t.fd >= 0) close(t.fd);

    // Percentile and the slowest time below both rely on ascending order.
    std::sort(times.begin(), times.end());
    out.logins = times.size();
    out.failed = failed.load();
    out.p50Ms = Percentile(times, 0.50);
    out.p99Ms = Percentile(times, 0.99);
    // back() on an empty vector is undefined, and the list is empty when no login ran.
    out.slowestMs = times.empty() ? 0 : times.back();
    return out;
}

}  // namespace loadcheck
