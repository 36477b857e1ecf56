#pragma once
// Engine log: information, warning and error lines to standard error and, once a file is
// opened, to a log file. Each line carries its UTC time and level:
//   2026-12-27T03:05:14.123Z [error] text
// The log file rotates by size: when a line would take it past its limit it becomes
// <file>.1 (the older ones move to .2, .3, ...; the oldest beyond the kept count goes) and a
// new file starts. Tests can capture lines (level and text, no time) through a listener and
// set the clock the times are read from.
//
// A line's text is cut at kMaxLineBytes (on a UTF-8 character boundary), with the count of
// bytes left out, so that no outside value can flood the console or outgrow the rotation;
// listeners get the cut text too. Quote cuts a value echoed inside a line much shorter.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Error, Warning };

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static constexpr size_t kMaxLineBytes = 8 * 1024;
    static constexpr size_t kMaxQuotedBytes = 256;
    // At most maxBytes of text (cut on a character boundary), then " ... (N more bytes)".
    static std::string Cut(std::string_view text, size_t maxBytes);
    // The value in double quotes, cut at kMaxQuotedBytes: for echoing outside input.
    static std::string Quote(std::string_view value);

    // Appends every later line to this file too (created if missing), rotating it once it
    // would pass maxBytes and keeping `keep` older files.
    static constexpr uint64_t kDefaultMaxBytes = 1024 * 1024;
    static constexpr int kDefaultKeep = 3;
    static bool OpenFile(const std::string& path, uint64_t maxBytes = kDefaultMaxBytes,
                         int keep = kDefaultKeep);
    static void CloseFile();

    // Standard error output on or off (tests turn it off to keep their output short).
    static void SetConsole(bool on);

    // Verbose traffic switch: request and reply logging of the network clients.
    static void SetTraffic(bool on);
    static bool Traffic();

    // The clock of the line times; null goes back to the system clock.
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static void SetClock(Clock clock);
    // "2026-12-27T03:05:14.123Z"
    static std::string FormatTime(std::chrono::system_clock::time_point t);

    // One listener receives every line (level and text); returns an id for removal.
    using Listener = std::function<void(LogLevel, const std::string&)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

// A failure that repeats (a server that does not answer, every few seconds): the first one
// is logged, then the 2nd, 4th, 8th, ... in a row, then every maxEvery-th, each with the
// count so far, so a long outage leaves a few lines instead of one per try. Recover ends
// the run of failures. One owner: not for use from two threads at once.
class LogBackoff {
public:
    explicit LogBackoff(int maxEvery = 64, LogLevel level = LogLevel::Error)
        : maxEvery_(maxEvery > 0 ? maxEvery : 1), level_(level) {}

    // Counts one failure; returns whether this one was logged.
    bool Fail(std::string_view text);
    // The failures in a row end; returns how many there were (0: nothing had failed).
    int Recover();
    int failures() const { return failures_; }

private:
    int maxEvery_;
    LogLevel level_;
    int failures_ = 0;
    int nextLogged_ = 1;
};

}  // namespace engine
