/*
 * Gives a test a folder of its own and a record of what is logged during a scope. Both work by
 * lifetime: the constructor creates the folder or adds the log listener, and the destructor takes
 * it away again.
 */
#pragma once
// Fresh temporary folders and log capture for the platform tests.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace platform_test {

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        // The process id separates test programs running at once, the counter the folders within
        // one. A leftover from an earlier process with the same id is removed first.
        path_ = (std::filesystem::temp_directory_path() /
                 ("vex_plat_" + std::to_string(::getpid()) + "_" + std::to_string(counter++)))
                    .string();
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code form reports failure without throwing, which a destructor must not do.
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Collects the error lines (or the lines of another level) logged while it lives.
class ErrorLog {
public:
    explicit ErrorLog(engine::LogLevel wanted = engine::LogLevel::Error) {
        // The listener holds `this`, so it must be removed before the object dies.
        id_ = engine::Log::AddListener([this, wanted](engine::LogLevel level, const std::string& text) {
            std::lock_guard lock(mutex_);
            if (level == wanted) lines_.push_back(text);
        });
    }
    ~ErrorLog() { engine::Log::RemoveListener(id_); }

    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // Works on the copy from Lines, which takes the lock; locking here too would lock the mutex
    // twice.
    size_t Count() const { return Lines().size(); }
    bool Contains(const std::string& part) const {
        for (const auto& l : Lines()) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    int id_ = 0;
};

}  // namespace platform_test
