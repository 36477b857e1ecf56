// reward-server --port P --db FILE [--settings FILE] [--host ADDRESS]
// Serves the reward server's protocol on a loopback address until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "tools/reward-server/CommandLine.h"
#include "tools/reward-server/RewardServer.h"

int main(int argc, char** argv) {
    std::string error;
    auto line = rewardserver::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!line) {
        std::fprintf(stderr, "reward-server: %s (reward-server --help shows the usage)\n", error.c_str());
        return 2;
    }
    if (line->help) {
        std::fputs(rewardserver::UsageText().c_str(), stdout);
        return 0;
    }

    auto settings = rewardserver::LoadServerSettings(line->settingsPath, error);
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

    rewardserver::RewardServer::Options options;
    options.settings = *settings;
    options.dbPath = line->dbPath;
    options.host = line->host;
    rewardserver::RewardServer server(std::move(options));
    if (server.Start(line->port) == 0) {
        engine::Log::Error("reward-server: " + rewardserver::StartFailureText(server));
        return 1;
    }
    engine::Log::Info("reward-server: serving " + server.UrlPrefix() + " (database " + line->dbPath + ")");

    int received = 0;
    sigwait(&stopSignals, &received);
    engine::Log::Info(std::string("reward-server: ") + (received == SIGINT ? "SIGINT" : "SIGTERM") +
                      ", stopping");
    server.Stop();
    engine::Log::Info("reward-server: stopped");
    return 0;
}
