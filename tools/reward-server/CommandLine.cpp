/*
 * Turns the program's arguments into a CommandLine and builds the texts shown for help and for a
 * failed start. ParseCommandLine first looks for help, then pairs each option with the argument
 * after it, and only then checks that port and database were given and that the port is a number
 * in range. Each failure returns no value and puts the reason in error. Nothing here opens a file
 * or a socket.
 */
#include "tools/reward-server/CommandLine.h"

#include <charconv>

#include "tools/reward-server/RewardServer.h"

namespace rewardserver {

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    std::string portText;
    bool portGiven = false;
    // Help wins over everything else on the line.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            line.help = true;
            return line;
        }
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Picks where the next argument goes; an option given twice keeps its last value.
        std::string* target = arg == "--port"       ? &portText
                              : arg == "--db"       ? &line.dbPath
                              : arg == "--settings" ? &line.settingsPath
                              : arg == "--host"     ? &line.host
                                                    : nullptr;
        if (!target) {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        // The next option is no value: "--db --port 1" lacks the file.
        if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
            error = "missing value after " + arg;
            return std::nullopt;
        }
        *target = args[++i];
        // Tells a missing --port from an empty one, which gets the number message below instead.
        if (target == &portText) portGiven = true;
    }
    if (!portGiven) {
        error = "--port is required";
        return std::nullopt;
    }
    // Parsing must reach the end of the text, or "80x" would pass as port 80.
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), line.port);
    if (portText.empty() || ec != std::errc() || end != portText.data() + portText.size() || line.port < 0 ||
        line.port > 65535) {
        error = "--port needs a number from 0 to 65535, not \"" + portText + "\"";
        return std::nullopt;
    }
    if (line.dbPath.empty()) {
        error = "--db is required";
        return std::nullopt;
    }
    return line;
}

// The defaults are plain words here, so a default changed in CommandLine must be changed in this
// text too.
std::string UsageText() {
    return "usage: reward-server --port P --db FILE [--settings FILE] [--host ADDRESS]\n"
           "Serves the reward server's protocol on a loopback address until SIGINT or SIGTERM.\n"
           "  --port P          port to listen on (0 = any free port)\n"
           "  --db FILE         SQLite database of the players (\":memory:\" for none); must be writable\n"
           "  --settings FILE   settings file (default data/settings.json)\n"
           "  --host ADDRESS    loopback address to bind (default 127.0.0.1)\n"
           "  --help            this text\n";
}

std::string StartFailureText(const RewardServer& server) {
    std::string text = server.Error();
    if (server.PortInUse()) text += "; choose another with --port P (0 takes any free port)";
    return text;
}

}  // namespace rewardserver
