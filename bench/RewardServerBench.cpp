// The local reward server under slow clients: 1,024 connections trickling their headers a byte
// a second while 16 clients log in for 10 s, on loopback against the server in this process
// (database in memory, so that the figures are the connection handling's, not a disk's). One
// run; the figures are the counters and a line on stdout: the share of logins that succeeded,
// their p50 and p99, and the fewest connections the server held meanwhile.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "tools/reward-server/RewardServer.h"
#include "tools/reward-server/loadcheck/LoadCheck.h"

namespace {

void BM_RewardServerLoginsUnderTricklingClients(benchmark::State& state) {
    engine::Log::SetConsole(false);
    rewardserver::RewardServer::Options options;
    options.settings.encryptPassword = "bench-request-password";
    rewardserver::RewardServer server(std::move(options));
    int port = server.Start(0);
    if (port == 0) {
        state.SkipWithError(("the reward server did not start: " + server.Error()).c_str());
        return;
    }

    loadcheck::Options check;
    check.port = port;
    check.password = "bench-request-password";
    check.serverConnections = [&server] { return server.OpenConnections(); };
    loadcheck::Figures figures;
    for (auto _ : state) figures = loadcheck::Run(check);
    server.Stop();
    engine::Log::SetConsole(true);
    if (!figures.error.empty()) {
        state.SkipWithError(figures.error.c_str());
        return;
    }
    state.counters["logins"] = static_cast<double>(figures.logins);
    state.counters["ok_pct"] = figures.SuccessPercent();
    state.counters["p50_ms"] = figures.p50Ms;
    state.counters["p99_ms"] = figures.p99Ms;
    state.counters["held"] = static_cast<double>(figures.serverHeldFewest);
    std::printf("reward server: %s\n", figures.Text(check).c_str());
}
BENCHMARK(BM_RewardServerLoginsUnderTricklingClients)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
