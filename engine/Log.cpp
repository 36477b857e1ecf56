/*
 * Turns a message into a stamped line and sends it to standard error, the log file and the
 * listeners. Settings, file handle and listeners sit in one process-wide LogState behind a mutex.
 * Write cuts the text, rotates the file when the line would not fit, then calls a copy of the
 * listeners once the lock is released. LogBackoff sits on top and thins out repeated failures.
 */
#include "engine/Log.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::string path;
    uint64_t size = 0;
    uint64_t maxBytes = Log::kDefaultMaxBytes;
    int keep = Log::kDefaultKeep;
    bool console = true;
    bool traffic = false;
    // Empty means the system clock. Write calls it with the lock held, so a clock must not log.
    Log::Clock clock;
    int nextId = 1;
    std::map<int, Log::Listener> listeners;
};

// Built on first use, so logging works even from the constructors of other static objects.
LogState& LogStore() {
    static LogState state;
    return state;
}

const char* Tag(LogLevel level) {
    switch (level) {
        case LogLevel::Error: return "[error] ";
        case LogLevel::Warning: return "[warn] ";
        case LogLevel::Info: break;
    }
    return "[info] ";
}

// <path>.keep goes, each older file moves up one, the current one becomes <path>.1. Called
// with the lock held. A rename that fails leaves the file to grow: the lines still go out.
void Rotate(LogState& s) {
    namespace fs = std::filesystem;
    std::fclose(s.file);
    s.file = nullptr;
    std::error_code ec;
    auto numbered = [&s](int i) { return s.path + "." + std::to_string(i); };
    if (s.keep > 0) {
        fs::remove(numbered(s.keep), ec);
        // Highest number first, so no rename lands on a file still to be moved: with keep 3, .2
        // becomes .3, then .1 becomes .2.
        for (int i = s.keep - 1; i >= 1; --i) {
            if (fs::exists(numbered(i), ec)) fs::rename(numbered(i), numbered(i + 1), ec);
        }
        fs::rename(s.path, numbered(1), ec);
    } else {
        fs::remove(s.path, ec);
    }
    s.file = std::fopen(s.path.c_str(), "a");
    s.size = 0;
    if (s.file) {
        // After a failed rename the old lines are still there, so the count starts from the file's
        // position rather than zero.
        long at = std::ftell(s.file);
        s.size = at > 0 ? static_cast<uint64_t>(at) : 0;
    }
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

std::string Log::FormatTime(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    int milli = static_cast<int>(ms % 1000);
    // Before 1970 the remainder is negative: -1 ms gives 0 s and -1, turned into -1 s and 999.
    if (milli < 0) {
        milli += 1000;
        --secs;
    }
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, milli);
    return buf;
}

// maxBytes limits the kept text; the note comes on top. 300 ASCII bytes cut at 256 keep 256 and
// report 44 more.
std::string Log::Cut(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    size_t keep = maxBytes;
    // Back to the start of a character, so the cut leaves valid UTF-8 valid.
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
    return std::string(text.substr(0, keep)) + " ... (" + std::to_string(text.size() - keep) + " more bytes)";
}

std::string Log::Quote(std::string_view value) {
    return "\"" + Cut(value, kMaxQuotedBytes) + "\"";
}

void Log::Write(LogLevel level, std::string_view whole) {
    const std::string cut = whole.size() > kMaxLineBytes ? Cut(whole, kMaxLineBytes) : std::string();
    const std::string_view text = cut.empty() ? whole : std::string_view(cut);
    auto& s = LogStore();
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        const auto now = s.clock ? s.clock() : std::chrono::system_clock::now();
        std::string line = FormatTime(now) + " " + Tag(level);
        line.append(text.data(), text.size());
        line += '\n';
        if (s.console) std::fwrite(line.data(), 1, line.size(), stderr);
        if (s.file) {
            // An empty file takes the line whatever its size, so a small limit does not rotate
            // empty files.
            if (s.size > 0 && s.size + line.size() > s.maxBytes) Rotate(s);
            if (s.file) {
                std::fwrite(line.data(), 1, line.size(), s.file);
                std::fflush(s.file);
                s.size += line.size();
            }
        }
        if (s.listeners.empty()) return;
        // The copy lets a listener add or remove listeners while the loop runs; the change counts
        // from the next Write.
        listeners = s.listeners;
    }
    // Listeners run outside the lock so that they may log themselves.
    std::string line(text);
    for (auto& [id, fn] : listeners) fn(level, line);
}

// Replaces a file already open. A zero maxBytes means the default; a keep of zero or less makes
// rotation delete the full file.
bool Log::OpenFile(const std::string& path, uint64_t maxBytes, int keep) {
    auto& s = LogStore();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.path = path;
    s.maxBytes = maxBytes > 0 ? maxBytes : kDefaultMaxBytes;
    s.keep = keep < 0 ? 0 : keep;
    s.size = 0;
    s.file = std::fopen(path.c_str(), "a");
    if (s.file) {
        long at = std::ftell(s.file);
        s.size = at > 0 ? static_cast<uint64_t>(at) : 0;
    }
    return s.file != nullptr;
}

void Log::CloseFile() {
    auto& s = LogStore();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::SetConsole(bool on) {
    auto& s = LogStore();
    std::lock_guard lock(s.mutex);
    s.console = on;
}

void Log::SetTraffic(bool on) {
    auto& s = LogStore();
    std::lock_guard lock(s.mutex);
    s.traffic = on;
}

bool Log::Traffic() {
    auto& s = LogStore();
    std::lock_guard lock(s.mutex);
    return s.traffic;
}

void Log::SetClock(Clock clock) {
    auto& s = LogStore();
    std::lock_guard lock(s.mutex);
    s.clock = std::move(clock);
}

// Ids count up from 1 and are not reused, so a stale id does not remove a newer listener.
int Log::AddListener(Listener listener) {
    auto& s = LogStore();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners[id] = std::move(listener);
    return id;
}

// A Write that has already copied the list may still call the listener after this returns.
void Log::RemoveListener(int id) {
    auto& s = LogStore();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

// nextLogged_ is the failure count that logs next: with maxEvery_ 64 that is 1, 2, 4 and so on up
// to 64, then 128, 192.
bool LogBackoff::Fail(std::string_view text) {
    ++failures_;
    if (failures_ < nextLogged_) return false;
    // Doubling up to maxEvery_, then every maxEvery_-th.
    nextLogged_ = failures_ < maxEvery_ ? failures_ * 2 : failures_ + maxEvery_;
    if (failures_ == 1) {
        Log::Write(level_, text);
    } else {
        Log::Write(level_, std::string(text) + " (" + std::to_string(failures_) +
                               " times in a row)");
    }
    return true;
}

int LogBackoff::Recover() {
    int n = failures_;
    failures_ = 0;
    nextLogged_ = 1;
    return n;
}

}  // namespace engine
