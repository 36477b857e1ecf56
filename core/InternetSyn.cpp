#include "core/InternetSyn.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "core/DataManager.h"
#include "core/RuntimeHelper.h"
#include "core/TimeManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/platform/TcpClient.h"

namespace {

constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss";
constexpr auto kPauseBeforeEnd = std::chrono::milliseconds(100);

// A sync that keeps failing (no server answers, every few seconds) is logged once, then at a
// falling rate; the game says once that network time is offline. Main thread only.
struct Outage {
    engine::LogBackoff failures{64, engine::LogLevel::Info};
    bool offline = false;
};
Outage& CurrentOutage() {
    static Outage outage;
    return outage;
}

// Each engine run has its own generation; a worker of an earlier one posts nothing.
std::atomic<uint64_t>& Generation() {
    static std::atomic<uint64_t> generation{1};
    return generation;
}

// An engine reset, or the end of the program, makes the running workers stale.
void CountResets() {
    static const int hook = [] {
        std::atexit([] { ++Generation(); });
        return engine::Engine::AddResetHook([] {
            ++Generation();
            CurrentOutage() = Outage{};
        });
    }();
    (void)hook;
}

// What a worker began under: the engine run and the main-thread dispatcher.
struct WorkerRun {
    uint64_t generation;
    uint64_t dispatcherEpoch;
};

// Runs the action on the main thread unless the engine was reset or the dispatcher went away
// since the worker began.
void PostFromWorker(const WorkerRun& run, RuntimeHelper::Action action) {
    if (Generation().load() != run.generation) return;
    RuntimeHelper::RunOnMainThreadFrom(run.dispatcherEpoch, std::move(action));
}

void LogFromWorker(const WorkerRun& generation, engine::LogLevel level, std::string line) {
    PostFromWorker(generation, [level, line = std::move(line)] { engine::Log::Write(level, line); });
}

// One round: the date-time text, or nullopt with `why` set.
std::optional<std::string> GetInternetTime(const InternetSyn::Servers& servers, const WorkerRun& generation,
                                           std::string& why) {
    engine::TcpClient socket;
    for (const std::string& host : servers.hosts) {
        if (!socket.Connect(host, servers.port, servers.connectTimeoutMs)) continue;
        LogFromWorker(generation, engine::LogLevel::Info, " host = " + host);
        break;
    }
    if (!socket.IsConnected()) {
        why = "Time server connection failed! ";
        return std::nullopt;
    }
    std::string reply;
    bool complete = socket.ReceiveAll(reply, servers.receiveTimeoutMs, 1 << 16);
    std::string error = socket.error();
    socket.Close();
    if (!complete) {
        why = "InternetSyn: receiving failed: " + error;
        return std::nullopt;
    }
    std::optional<engine::DateTime> when = InternetSyn::ParseDaytimeReply(reply);
    if (!when) {
        why = "InternetSyn: the time server's reply is unreadable";
        return std::nullopt;
    }
    std::string text = when->ToString(kTimeFormat);
    LogFromWorker(generation, engine::LogLevel::Info, " InternetSyn " + text);
    return text;
}

void StartSync();

// On the main thread: the outcome of one sync.
void FinishTimeSyn(bool legal, const std::string& internetTime, const std::string& why) {
    Outage& outage = CurrentOutage();
    if (!legal) {
        outage.failures.Fail(why);
        if (!outage.offline) {
            outage.offline = true;
            engine::Log::Warning("InternetSyn: no time server answers; network time is offline, trying again");
        }
        TimeManager::DelayExcuteAction(InternetSyn::RetryDelaySeconds, [] { StartSync(); });
        return;
    }
    outage.failures.Recover();
    if (outage.offline) {
        outage.offline = false;
        engine::Log::Info("InternetSyn: network time is back");
    }
    std::optional<engine::DateTime> when = engine::DateTime::Parse(internetTime);
    if (!when) return;
    if (DataManager::IsInternetTimeInit())
        DataManager::UpdatePassTime(*when);
    else
        DataManager::InitFirstLoginTime(when->ToString(kTimeFormat));
}

void StartSync() {
    std::make_shared<InternetSyn>()->synTimeLegal();
}

}  // namespace

struct InternetSyn::Worker {
    std::atomic<bool> alive{true};
};

InternetSyn::Servers InternetSyn::ReadServers() {
    Servers servers;
    if (std::optional<engine::Json> hosts = engine::Settings::Get("networkTime.hosts"); hosts && hosts->is_array())
        for (const engine::Json& h : *hosts)
            if (h.is_string()) servers.hosts.push_back(h.get<std::string>());
    servers.port = engine::Settings::GetInt("networkTime.port", servers.port);
    servers.connectTimeoutMs = engine::Settings::GetInt("networkTime.connectTimeoutMs", servers.connectTimeoutMs);
    servers.receiveTimeoutMs = engine::Settings::GetInt("networkTime.receiveTimeoutMs", servers.receiveTimeoutMs);
    return servers;
}

void InternetSyn::synTimeLegal() {
    CountResets();
    Servers servers = ReadServers();
    if (servers.hosts.empty()) {
        engine::Log::Info("InternetSyn: no time servers in the settings; network time is off");
        return;
    }
    // While offline a retry starts every few seconds: not a line each time.
    if (!CurrentOutage().offline) engine::Log::Info("InternetSyn: network-time sync started");
    const WorkerRun generation{Generation().load(), RuntimeHelper::DispatcherEpoch()};
    auto worker = std::make_shared<Worker>();
    receiveThread = worker;
    // A background worker: it is never joined, so it can't keep the app from ending.
    std::thread([servers = std::move(servers), generation, worker] {
        std::optional<std::string> time;
        std::string why;
        for (int round = 0; round < MaxRounds && !time; ++round) time = GetInternetTime(servers, generation, why);
        const bool legal = time.has_value();
        PostFromWorker(generation, [legal, text = time.value_or(""), why] { FinishTimeSyn(legal, text, why); });
        std::this_thread::sleep_for(kPauseBeforeEnd);
        worker->alive = false;
    }).detach();
}

void InternetSyn::StopThread() {
    receiveThread.reset();
}

bool InternetSyn::IsRunning() const {
    return receiveThread && receiveThread->alive;
}

bool InternetSyn::NetAvailable() {
    return engine::Device::InternetReachability() != engine::Reachability::NotReachable;
}

std::optional<engine::DateTime> InternetSyn::ParseDaytimeReply(std::string_view reply) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t space = reply.find(' ', start);
        parts.push_back(reply.substr(start, space == std::string_view::npos ? reply.npos : space - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    if (parts.size() < 3) return std::nullopt;
    std::string date(parts[1]);
    if (date.rfind("20", 0) != 0 || date.rfind("20-", 0) == 0) date = "20" + date;
    std::string text = date + " " + std::string(parts[2]);
    // Only a full date and time of day is taken (the parser would also accept a date alone).
    std::optional<engine::DateTime> when = engine::DateTime::Parse(text);
    if (!when || parts[2].find(':') == std::string_view::npos) return std::nullopt;
    return when;
}
