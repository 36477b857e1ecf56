#pragma once
// The app's settings: the shipped data/settings.json deep-merged with an optional user
// override file, "settings.user.json" in the persistent folder (the override wins; objects
// merge key by key, any other value is replaced). Every host, password, key and id the app
// needs is read from here.
//
// Look-ups take a dotted path ("reward.encryptPassword") and a default. A missing path gives
// the default silently; a value of the wrong type gives the default and one log line per
// path. The files are read on first use; Set writes a value in memory only (tests, command
// line). Safe to call from any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Json.h"

namespace engine {

class Settings {
public:
    // Reads the shipped file and the override from the current data and persistent folders.
    // False when the shipped file is missing or damaged (it does not parse, is nested deeper
    // than kJsonMaxDepth, is no object): one line says so, in `error` when given, else in the
    // log. A missing override is normal; a damaged one is renamed aside
    // ("settings.user.json.damaged-<n>") with one warning, and the shipped values are used.
    static bool Load(std::string* error = nullptr);
    // The same from two given files (an empty override path: none).
    static bool LoadFiles(const std::string& shippedFile, const std::string& overrideFile,
                          std::string* error = nullptr);
    // The same from two documents.
    static void LoadJson(const Json& shipped, const Json& override = Json::object());

    static int GetInt(std::string_view path, int fallback = 0);
    static int64_t GetInt64(std::string_view path, int64_t fallback = 0);
    static float GetFloat(std::string_view path, float fallback = 0);
    static double GetDouble(std::string_view path, double fallback = 0);
    static bool GetBool(std::string_view path, bool fallback = false);
    static std::string GetString(std::string_view path, std::string_view fallback = "");
    static std::optional<Json> Get(std::string_view path);
    static bool Has(std::string_view path);

    // Sets a value in memory, creating the objects on the path.
    static void Set(std::string_view path, Json value);

    // Deep merge: objects key by key, the override's value wins for anything else.
    static void Merge(Json& base, const Json& override);

    static constexpr const char* ShippedFileName = "settings.json";
    static constexpr const char* OverrideFileName = "settings.user.json";
};

}  // namespace engine
