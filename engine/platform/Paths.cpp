/*
 * Works out where the app's files live and turns names into paths inside a folder.
 * PersistentDataPath picks the override or the default under the mutex, makes the folder when it
 * is missing and remembers it; a failure goes to ReportNotWritable, which shares the same state.
 * JoinInside needs no state and leaves the judging of names to Resources.
 */
#include "engine/platform/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {
namespace {

struct PathState {
    std::mutex mutex;
    std::string persistent;  // empty: default
    std::string created;     // the folder last made sure to exist
    std::set<std::string> unwritable;  // folders already reported
};

PathState& PathStore() {
    static PathState state;
    return state;
}

std::string DefaultPersistent() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored; /data gives /data/vexmarrow.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/vexmarrow";
    const char* home = std::getenv("HOME");
    std::string h = home && *home ? home : "";
    if (h.empty()) {
        if (passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) h = pw->pw_dir;
    }
    if (h.empty()) h = ".";
    return h + "/.local/share/vexmarrow";
}

}  // namespace

std::string Paths::PersistentDataPath() {
    auto& s = PathStore();
    std::unique_lock lock(s.mutex);
    std::string folder = s.persistent.empty() ? DefaultPersistent() : s.persistent;
    // Once a folder is known to exist it is not checked on disk again until the path changes; a
    // failure is not remembered, so the next call tries again.
    if (s.created != folder) {
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            std::filesystem::create_directories(folder, ec);
            // Just a folder made here gets owner-only rights; one that existed keeps its own.
            if (!ec) ::chmod(folder.c_str(), 0700);
        }
        if (ec) {
            std::string reason = "it cannot be made: " + ec.message();
            // ReportNotWritable locks the same non-recursive mutex, so it must be free by then.
            lock.unlock();
            ReportNotWritable(folder, reason);
            return folder;
        }
        s.created = folder;
    }
    return folder;
}

bool Paths::ReportNotWritable(const std::string& folder, std::string_view reason) {
    auto& s = PathStore();
    {
        std::lock_guard lock(s.mutex);
        if (!s.unwritable.insert(folder).second) return false;
    }
    Log::Warning("The persistent folder " + folder + " cannot be written (" + std::string(reason) +
                 "): play goes on, but progress is not saved until it can be; what was saved "
                 "before is kept as it was");
    return true;
}

void Paths::SetPersistentDataPath(const std::string& folder) {
    auto& s = PathStore();
    std::lock_guard lock(s.mutex);
    s.persistent = folder;
}

std::string Paths::DataFolder() {
    return Resources::DataFolder();
}

std::optional<std::string> Paths::JoinInside(std::string_view folder, std::string_view name) {
    auto normalized = Resources::NormalizePath(name);
    if (!normalized) {
        Log::Error("Paths: refused the file name \"" + std::string(name) + "\" (it would leave its folder)");
        return std::nullopt;
    }
    // Folder "save" with the normalized name "a/b.png" gives "save/a/b.png"; an empty folder gives
    // "./a/b.png".
    std::string out(folder);
    if (out.empty()) out = ".";
    if (out.back() != '/') out += '/';
    return out + *normalized;
}

}  // namespace engine
