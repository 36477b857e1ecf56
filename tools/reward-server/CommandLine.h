#pragma once
// The reward-server command line: reward-server --port P --db FILE [--settings FILE]
// [--host ADDRESS], or --help.
#include <optional>
#include <string>
#include <vector>

namespace rewardserver {

class RewardServer;

struct CommandLine {
    bool help = false;
    int port = -1;
    std::string dbPath;
    std::string settingsPath = "data/settings.json";
    std::string host = "127.0.0.1";
};

// Reads the arguments after the program name. nullopt and a one-line `error` naming the
// option at fault (unknown, missing its value, or a bad value).
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

// What --help prints.
std::string UsageText();

// The one line for a start that failed: the server's reason and, when the port is taken, how
// to choose another.
std::string StartFailureText(const RewardServer& server);

}  // namespace rewardserver
