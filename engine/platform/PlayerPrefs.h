#pragma once
// The static face of the plain key-value store (PrefsStore) that the game uses. It is bound
// to the store of the current persistent folder, opened on first use and opened again when
// the persistent folder changes; tests may bind it to a folder of their own. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/PrefsStore.h"

namespace engine {

class EncryptedStore;

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int fallback = 0) { return Store().GetInt(key, fallback); }
    static float GetFloat(std::string_view key, float fallback = 0.0f) {
        return Store().GetFloat(key, fallback);
    }
    static std::string GetString(std::string_view key, std::string_view fallback = "") {
        return Store().GetString(key, fallback);
    }
    static bool GetBool(std::string_view key, bool fallback = false) {
        return Store().GetBool(key, fallback);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static void SetBool(std::string_view key, bool value) { Store().SetBool(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }

    // The bound store (opening the current persistent folder's store when needed).
    static PrefsStore& Store();
    // The encrypted layer over the bound store, with its folder's key file (EncryptedPrefs).
    static EncryptedStore& Encrypted();
    // Binds to the store of this folder (saving and closing the one bound before).
    static void Bind(const std::string& folder);
    // Saves and closes; the next use opens the current persistent folder's store.
    static void Close();
};

}  // namespace engine
