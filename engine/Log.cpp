#include "engine/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool console = true;
    bool traffic = false;
    int nextId = 1;
    std::map<int, Log::Listener> listeners;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        const char* tag = level == LogLevel::Error ? "[error] " : "[info] ";
        if (s.console) {
            std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
        }
        if (s.file) {
            std::fprintf(s.file, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
            std::fflush(s.file);
        }
        listeners = s.listeners;
    }
    // Listeners run outside the lock so that they may log themselves.
    std::string line(text);
    for (auto& [id, fn] : listeners) fn(level, line);
}

bool Log::OpenFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::CloseFile() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::SetConsole(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.console = on;
}

void Log::SetTraffic(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.traffic = on;
}

bool Log::Traffic() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.traffic;
}

int Log::AddListener(Listener listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners[id] = std::move(listener);
    return id;
}

void Log::RemoveListener(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

}  // namespace engine
