/*
 * Forwards static preference calls to a store object looked up afresh for each call, so a face can
 * change its store between calls without its callers noticing. Fallbacks and results pass through
 * unchanged, and no state is kept here.
 */
#pragma once
// The static typed face shared by PlayerPrefs and EncryptedPrefs: every call goes to the
// store that `Face::Store()` answers.
#include <string>
#include <string_view>

namespace engine {

// A face derives from this with itself as the argument. Its Store() may be declared after the base
// is named, because these bodies are instantiated when first used.
template <class Face>
class PrefsFacade {
public:
    static int GetInt(std::string_view key, int fallback = 0) { return Face::Store().GetInt(key, fallback); }
    static float GetFloat(std::string_view key, float fallback = 0.0f) {
        return Face::Store().GetFloat(key, fallback);
    }
    static std::string GetString(std::string_view key, std::string_view fallback = "") {
        return Face::Store().GetString(key, fallback);
    }
    static bool GetBool(std::string_view key, bool fallback = false) {
        return Face::Store().GetBool(key, fallback);
    }
    static void SetInt(std::string_view key, int value) { Face::Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Face::Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Face::Store().SetString(key, value); }
    static void SetBool(std::string_view key, bool value) { Face::Store().SetBool(key, value); }
    static bool HasKey(std::string_view key) { return Face::Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Face::Store().DeleteKey(key); }
    static bool Save() { return Face::Store().Save(); }
};

}  // namespace engine
