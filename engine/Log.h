#pragma once
// Engine log: information and error lines to standard error and, once a file is opened, to a
// log file. Tests can capture lines through a listener.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Error };

class Log {
public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Appends every later line to this file too (created if missing).
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    // Standard error output on or off (tests turn it off to keep their output short).
    static void SetConsole(bool on);

    // Verbose traffic switch: request and reply logging of the network clients.
    static void SetTraffic(bool on);
    static bool Traffic();

    // One listener receives every line (level and text); returns an id for removal.
    using Listener = std::function<void(LogLevel, const std::string&)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

}  // namespace engine
