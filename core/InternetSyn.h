#pragma once
// Network-time sync with public daytime servers (TCP, the daytime protocol) on a background
// worker, so that the subscription and login-day records don't depend on the device clock
// alone. One sync makes up to 5 rounds; each round tries the servers in list order, takes
// the first that connects and reads its reply line ("<day> yy-mm-dd hh:mm:ss ..."). The
// outcome reaches the main thread through the core's main-thread queue: the date-time goes
// to the local records (DataManager); a failed sync schedules a new one 5 s later through
// the delayed-action timer (TimeManager; dropped without it). The worker touches nothing
// but that queue: its log lines are posted too. A worker of an engine that has since been
// reset, or of a program that is ending, ends without posting.
//
// Settings ("networkTime.*"): hosts (the servers, in order; an empty list turns the sync
// off), port (13), connectTimeoutMs and receiveTimeoutMs (2000 each).
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DateTime.h"

class InternetSyn {
public:
    struct Servers {
        std::vector<std::string> hosts;
        int port = 13;
        int connectTimeoutMs = 2000;
        int receiveTimeoutMs = 2000;
    };
    static constexpr int MaxRounds = 5;
    static constexpr float RetryDelaySeconds = 5.0f;

    // Starts a sync on a new worker (call it on a new InternetSyn each time).
    void synTimeLegal();
    // Forgets the worker; the worker itself ends after its hand-over.
    void StopThread();
    bool IsRunning() const;

    // Any internet reachability (carrier or local network).
    static bool NetAvailable();
    static Servers ReadServers();

    // The date-time of a daytime reply ("20" put before a two-digit year), or nullopt for a
    // reply with fewer than three space-separated parts or an unreadable date or time.
    static std::optional<engine::DateTime> ParseDaytimeReply(std::string_view reply);

private:
    struct Worker;
    std::shared_ptr<Worker> receiveThread;
};
