// reward-server-loadcheck --port P [--settings FILE] [--connections N] [--clients C] [--seconds S]
//                         [--figures-only]
// Against a reward server on 127.0.0.1:P: keeps N connections trickling their headers (a byte
// a second; each one the server cuts is opened again) while C clients log in as the game does,
// and prints the figures. Exit status 0 when at least 99 % of the logins succeeded with a p99
// under 100 ms; with --figures-only (for `make bench`), whenever the figures could be taken.
#include <charconv>
#include <cstdio>
#include <string>

#include "tools/reward-server/ServerSettings.h"
#include "tools/reward-server/loadcheck/LoadCheck.h"

namespace {

constexpr double kMinSuccessPercent = 99.0;
constexpr double kMaxP99Ms = 100.0;

bool ParseInt(const char* text, int& out) {
    std::string_view s(text);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0, connections = 1024, clients = 16, seconds = 10;
    std::string settingsPath = "data/settings.json";
    bool figuresOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool ok = i + 1 < argc;
        if (arg == "--figures-only") {
            figuresOnly = true;
            ok = true;
        } else if (ok && arg == "--port") {
            ok = ParseInt(argv[++i], port);
        } else if (ok && arg == "--connections") {
            ok = ParseInt(argv[++i], connections);
        } else if (ok && arg == "--clients") {
            ok = ParseInt(argv[++i], clients);
        } else if (ok && arg == "--seconds") {
            ok = ParseInt(argv[++i], seconds);
        } else if (ok && arg == "--settings") {
            settingsPath = argv[++i];
        } else {
            ok = false;
        }
        if (!ok || port < 0 || port > 65535 || connections < 0 || connections > 4096 || clients < 1 ||
            clients > 64 || seconds < 1 || seconds > 60) {
            std::fprintf(stderr,
                         "usage: reward-server-loadcheck --port P [--settings FILE] [--connections N (0-4096)] "
                         "[--clients C (1-64)] [--seconds S (1-60)] [--figures-only]\n");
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

    loadcheck::Options options;
    options.port = port;
    options.password = settings->encryptPassword;
    options.tricklers = static_cast<size_t>(connections);
    options.clients = static_cast<size_t>(clients);
    options.duration = std::chrono::seconds(seconds);
    loadcheck::Figures figures = loadcheck::Run(options);
    if (!figures.error.empty()) {
        std::fprintf(stderr, "reward-server-loadcheck: %s\n", figures.error.c_str());
        return 1;
    }
    std::printf("%s\n", figures.Text(options).c_str());
    if (figuresOnly) return 0;
    if (figures.SuccessPercent() < kMinSuccessPercent || figures.p99Ms >= kMaxP99Ms) {
        std::printf("FAIL: at least %.0f %% of the logins must succeed, with a p99 under %.0f ms\n",
                    kMinSuccessPercent, kMaxP99Ms);
        return 1;
    }
    std::printf("ok: %.2f %% of the logins succeeded, p99 %.1f ms (under %.0f ms)\n", figures.SuccessPercent(),
                figures.p99Ms, kMaxP99Ms);
    return 0;
}
