#pragma once
// Logins against a reward server on 127.0.0.1 while many connections trickle their headers.
#include <chrono>
#include <cstddef>
#include <string>

namespace loadcheck {

struct Options {
    int port = 0;
    // The request password (setting "reward.encryptPassword").
    std::string password;
    // Connections that send their headers a byte at a time; one cut by the server is opened again.
    size_t tricklers = 1024;
    std::chrono::milliseconds trickleEvery{1000};
    // Clients that log in one after another, each on a new connection, pausing between logins.
    size_t clients = 16;
    std::chrono::milliseconds pause{250};
    std::chrono::seconds duration{10};
};

struct Figures {
    size_t tricklersOpen = 0;  // trickling connections open at the fewest, once all were opened
    size_t tricklersCut = 0;   // closed by the server (its header deadline) and opened again
    size_t logins = 0;
    size_t failed = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    double slowestMs = 0;
    std::string error;  // set when the check could not run (no connection)

    double SuccessPercent() const { return logins ? 100.0 * static_cast<double>(logins - failed) / logins : 0; }
    // One line for people.
    std::string Text(const Options& options) const;
};

// Raises the soft descriptor limit to the hard one, then runs the check; ends after `duration`.
Figures Run(const Options& options);

}  // namespace loadcheck
