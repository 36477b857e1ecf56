/*
 * Keeps one JSON tree of settings in memory and answers typed look-ups by dotted path. Load finds
 * the two files, LoadFiles parses them, and LoadJson merges them and swaps the result in. Each
 * getter goes through Typed and Lookup, which loads on first use and copies the value out under a
 * shared lock. Set and LoadJson change the tree under the exclusive lock. The same lock guards the
 * list of paths already warned about.
 */
#include "engine/platform/Settings.h"

#include <mutex>
#include <set>
#include <shared_mutex>

#include "engine/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

// The mutex guards all the other fields: shared for look-ups, exclusive for changes to the tree or
// the warned paths.
struct SettingsState {
    std::shared_mutex mutex;
    bool loaded = false;
    Json root = Json::object();
    std::set<std::string> warned;
};

SettingsState& State() {
    // Built on the first call, so code that runs during static initialization can already read
    // settings.
    static SettingsState state;
    return state;
}

// A document of the file, or nullopt: missing (why stays empty), unreadable or damaged (why
// says so; `damaged` tells the two apart).
std::optional<Json> ReadDocument(const std::string& file, std::string& why, bool& damaged) {
    if (file.empty() || !Files::FileExists(file)) return std::nullopt;
    auto text = Files::ReadText(file);
    if (!text) {
        why = "it cannot be read";
        return std::nullopt;
    }
    Json json = ParseJsonQuiet(*text, &why);
    // Set only once the text was read, so a file that merely cannot be read is not reported as
    // damaged and LoadFiles does not move it.
    damaged = json.is_discarded() || !json.is_object();
    if (json.is_discarded()) return std::nullopt;
    if (!json.is_object()) {
        why = "it is not a JSON object";
        return std::nullopt;
    }
    return json;
}

void EnsureLoaded() {
    {
        // The shared lock must be gone before Load runs, because LoadJson takes the same mutex
        // exclusively and it is not recursive.
        std::shared_lock lock(State().mutex);
        if (State().loaded) return;
    }
    Settings::Load();
}

// Walks one key per dot: "a.b" looks up "a" in the root, then "b" in what it found. Only objects
// are entered, so array elements and keys that contain a dot cannot be reached. The pointer leads
// into the tree, so the caller must hold the lock while using it.
const Json* Find(const Json& root, std::string_view path) {
    const Json* node = &root;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        std::string key(
            path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string_view::npos) return node;
        start = dot + 1;
    }
}

// Copies the value at path, or nothing.
std::optional<Json> Lookup(std::string_view path) {
    EnsureLoaded();
    std::shared_lock lock(State().mutex);
    const Json* node = Find(State().root, path);
    if (!node) return std::nullopt;
    // The copy is made while the lock is held; a pointer could dangle as soon as another thread
    // loads or sets.
    return *node;
}

void WarnOnce(std::string_view path, std::string_view expected, const Json& got) {
    auto& s = State();
    {
        std::unique_lock lock(s.mutex);
        // The insert tells whether the path is new. Logging waits until the lock is released, so
        // writing a line does not hold up other look-ups.
        if (!s.warned.insert(std::string(path)).second) return;
    }
    Log::Error("Settings: \"" + std::string(path) + "\" should be " + std::string(expected) + ", not " +
               got.type_name() + "; using the default");
}

template <class T>
T Typed(std::string_view path, T fallback, std::string_view expected) {
    auto value = Lookup(path);
    // A null counts as missing and logs nothing, so a null in the override file brings back the
    // caller's default instead of the shipped value.
    if (!value || value->is_null()) return fallback;
    T out = fallback;
    bool ok = false;
    if constexpr (std::is_same_v<T, bool>) {
        ok = value->is_boolean();
        if (ok) out = value->get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        using L = std::numeric_limits<T>;
        // Tested first because is_number_integer is true for unsigned values as well.
        if (value->is_number_unsigned()) {
            // Above the signed range it would wrap when read as int64_t.
            uint64_t v = value->get<uint64_t>();
            ok = v <= static_cast<uint64_t>(L::max());
            if (ok) out = static_cast<T>(v);
        } else if (value->is_number_integer()) {
            int64_t v = value->get<int64_t>();
            ok = v >= L::min() && v <= L::max();
            if (ok) out = static_cast<T>(v);
        } else if (value->is_number_float()) {
            // The bound is max() + 1, a power of two and so exact; a 64-bit max() rounds up to it.
            double v = value->get<double>();
            // A whole number written as a float is accepted: 1e3 gives 1000, while 2.5 is refused
            // and the default is used.
            ok = v == std::trunc(v) && v >= static_cast<double>(L::min()) &&
                 v < static_cast<double>(L::max()) + 1.0;
            if (ok) out = static_cast<T>(v);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        ok = value->is_number();
        if (ok) out = static_cast<T>(value->get<double>());
    } else {
        ok = value->is_string();
        if (ok) out = value->get<std::string>();
    }
    if (!ok) WarnOnce(path, expected, *value);
    return ok ? out : fallback;
}

}  // namespace

// Changes base in place. {"a":{"x":1,"y":2}} merged with {"a":{"y":3}} gives {"a":{"x":1,"y":3}},
// but {"a":5} replaces the whole inner object. Arrays are replaced too, not joined.
void Settings::Merge(Json& base, const Json& override) {
    if (!base.is_object() || !override.is_object()) {
        base = override;
        return;
    }
    for (auto it = override.begin(); it != override.end(); ++it) {
        auto found = base.find(it.key());
        if (found != base.end() && found->is_object() && it->is_object()) {
            Merge(*found, *it);
        } else {
            base[it.key()] = *it;
        }
    }
}

bool Settings::Load(std::string* error) {
    std::string shipped = Paths::DataFolder() + "/" + ShippedFileName;
    std::string override = Paths::PersistentDataPath() + "/" + OverrideFileName;
    return LoadFiles(shipped, override, error);
}

bool Settings::LoadFiles(const std::string& shippedFile, const std::string& overrideFile, std::string* error) {
    std::string why;
    bool damaged = false;
    auto shipped = ReadDocument(shippedFile, why, damaged);
    if (!shipped) {
        std::string line = "the settings file " + shippedFile + " cannot be read: " + (why.empty() ? "it is missing" : why);
        if (error)
            *error = line;
        else
            Log::Error("Settings: " + line);
    }
    // Both reads share these two variables. Without the reset, a damaged shipped file would make a
    // missing override look damaged as well.
    why.clear();
    damaged = false;
    auto override = ReadDocument(overrideFile, why, damaged);
    if (damaged) {
        // A damaged override would stop every start; the game starts with the shipped values.
        auto aside = Files::SetAside(overrideFile);
        Log::Warning("Settings: the user settings " + overrideFile + " are not used (" + why + ")" +
                     (aside ? "; the file is kept as " + *aside : ""));
    }
    // Runs even when the shipped file failed: the state then counts as loaded, and look-ups do not
    // try the files again each time.
    LoadJson(shipped.value_or(Json::object()), override.value_or(Json::object()));
    return shipped.has_value();
}

// Replaces the whole tree, so values written earlier by Set are gone. The merge is done before the
// lock is taken, and readers wait only for the move. The warned paths are cleared because the new
// documents may hold other mistakes.
void Settings::LoadJson(const Json& shipped, const Json& override) {
    Json root = shipped.is_object() ? shipped : Json::object();
    if (override.is_object()) Merge(root, override);
    auto& s = State();
    std::unique_lock lock(s.mutex);
    s.root = std::move(root);
    s.warned.clear();
    s.loaded = true;
}

int Settings::GetInt(std::string_view path, int fallback) {
    return Typed<int>(path, fallback, "an integer");
}
int64_t Settings::GetInt64(std::string_view path, int64_t fallback) {
    return Typed<int64_t>(path, fallback, "an integer");
}
float Settings::GetFloat(std::string_view path, float fallback) {
    return Typed<float>(path, fallback, "a number");
}
double Settings::GetDouble(std::string_view path, double fallback) {
    return Typed<double>(path, fallback, "a number");
}
bool Settings::GetBool(std::string_view path, bool fallback) {
    return Typed<bool>(path, fallback, "true or false");
}
std::string Settings::GetString(std::string_view path, std::string_view fallback) {
    return Typed<std::string>(path, std::string(fallback), "a text");
}

// Gives the raw value without a type check. A stored null comes back as a null value, not as
// nullopt, and Has is true for it.
std::optional<Json> Settings::Get(std::string_view path) {
    return Lookup(path);
}
bool Settings::Has(std::string_view path) {
    return Lookup(path).has_value();
}

void Settings::Set(std::string_view path, Json value) {
    // The files must be in first; otherwise the first look-up would load them over the value set
    // here.
    EnsureLoaded();
    auto& s = State();
    std::unique_lock lock(s.mutex);
    Json* node = &s.root;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        std::string key(
            path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        // A value in the way is replaced: setting "a.b" to 1 where "a" is 5 leaves {"a":{"b":1}}.
        // Objects created on the way start as null and are turned into objects here too.
        if (!node->is_object()) *node = Json::object();
        if (dot == std::string_view::npos) {
            (*node)[key] = std::move(value);
            break;
        }
        node = &(*node)[key];
        start = dot + 1;
    }
    // Lets a new value of the wrong type be reported again.
    s.warned.erase(std::string(path));
}

}  // namespace engine
