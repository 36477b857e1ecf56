// reward-server --port P --db FILE [--settings FILE] [--host ADDRESS]
// Serves the reward server's protocol on a loopback address until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "tools/reward-server/RewardServer.h"

namespace {

int Usage(const std::string& why) {
    std::fprintf(stderr,
                 "reward-server: %s\n"
                 "usage: reward-server --port P --db FILE [--settings FILE] [--host ADDRESS]\n"
                 "  --port P          port to listen on (0 = any free port)\n"
                 "  --db FILE         SQLite database of the players (\":memory:\" for none)\n"
                 "  --settings FILE   settings file (default data/settings.json)\n"
                 "  --host ADDRESS    loopback address to bind (default 127.0.0.1)\n",
                 why.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string portText, dbPath, settingsPath = "data/settings.json", host = "127.0.0.1";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return Usage("the local reward server");
        if (i + 1 >= argc) return Usage("missing value after " + arg);
        std::string value = argv[++i];
        if (arg == "--port") {
            portText = value;
        } else if (arg == "--db") {
            dbPath = value;
        } else if (arg == "--settings") {
            settingsPath = value;
        } else if (arg == "--host") {
            host = value;
        } else {
            return Usage("unknown option " + arg);
        }
    }
    int port = -1;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (portText.empty() || ec != std::errc() || end != portText.data() + portText.size() || port < 0 ||
        port > 65535) {
        return Usage("--port needs a number from 0 to 65535");
    }
    if (dbPath.empty()) return Usage("--db is required");

    std::string error;
    auto settings = rewardserver::LoadServerSettings(settingsPath, error);
    if (!settings) {
        engine::Log::Error("reward-server: " + error);
        return 1;
    }

    // Block the stop signals in every thread; the main thread waits for them below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    rewardserver::RewardServer server({*settings, dbPath, host, {}});
    if (server.Start(port) == 0) {
        engine::Log::Error("reward-server: " + server.Error());
        return 1;
    }
    engine::Log::Info("reward-server: serving " + server.UrlPrefix() + " (database " + dbPath + ")");

    int received = 0;
    sigwait(&stopSignals, &received);
    engine::Log::Info(std::string("reward-server: ") + (received == SIGINT ? "SIGINT" : "SIGTERM") +
                      ", stopping");
    server.Stop();
    engine::Log::Info("reward-server: stopped");
    return 0;
}
