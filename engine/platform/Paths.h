#pragma once
// The two folders of the app: the persistent data folder (stores, key files, caches, the
// user's settings override) and the read-only data folder the game ships (Resources').
//
// The persistent folder is SetPersistentDataPath's (the front end passes --home), else
// $XDG_DATA_HOME/vexmarrow, else ~/.local/share/vexmarrow. It is created (owner-only) on
// first use. Safe to call from any thread.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Paths {
public:
    static std::string PersistentDataPath();
    // An empty folder goes back to the default.
    static void SetPersistentDataPath(const std::string& folder);

    // Says once per folder, as a warning, that a persistent folder cannot be written (read-only,
    // full, missing) and that play goes on without saving while what was saved stays as it
    // was. Every writer of the folder reports here instead of logging the trouble itself.
    // Returns whether this call logged.
    static bool ReportNotWritable(const std::string& folder, std::string_view reason);

    // The shipped data folder (Resources::DataFolder).
    static std::string DataFolder();

    // folder + "/" + name, where name may hold sub-folders ("ImageCache/ab.png"). Refuses
    // (nullopt and one log line) an empty name, an absolute one or one with a ".." segment,
    // so that a name built from outside input can never leave the folder.
    static std::optional<std::string> JoinInside(std::string_view folder, std::string_view name);
};

}  // namespace engine
