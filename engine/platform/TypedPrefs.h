#pragma once
// The typed API of a key-value store (int, float, text, bool), written once over the two
// operations each store has: Lookup (the value of a key, nullopt when it has none) and Put
// (nullopt deletes). A typed read of a key that holds another type answers the default;
// bools are ints 1 and 0, and any other int reads as true.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using PrefsValue = std::variant<int, float, std::string>;

template <class Store>
class TypedPrefs {
public:
    int GetInt(std::string_view key, int fallback = 0) const { return Read<int>(key, fallback); }
    float GetFloat(std::string_view key, float fallback = 0.0f) const {
        return Read<float>(key, fallback);
    }
    std::string GetString(std::string_view key, std::string_view fallback = "") const {
        return Read<std::string>(key, std::string(fallback));
    }
    bool GetBool(std::string_view key, bool fallback = false) const {
        auto v = Self().Lookup(key);
        return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) != 0 : fallback;
    }

    void SetInt(std::string_view key, int value) { Self().Put(key, PrefsValue(value)); }
    void SetFloat(std::string_view key, float value) { Self().Put(key, PrefsValue(value)); }
    void SetString(std::string_view key, std::string_view value) {
        Self().Put(key, PrefsValue(std::string(value)));
    }
    void SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

    bool HasKey(std::string_view key) const { return Self().Lookup(key).has_value(); }
    void DeleteKey(std::string_view key) { Self().Put(key, std::nullopt); }

private:
    const Store& Self() const { return static_cast<const Store&>(*this); }
    Store& Self() { return static_cast<Store&>(*this); }
    template <class T>
    T Read(std::string_view key, T fallback) const {
        auto v = Self().Lookup(key);
        return v && std::holds_alternative<T>(*v) ? std::get<T>(std::move(*v)) : fallback;
    }
};

}  // namespace engine
