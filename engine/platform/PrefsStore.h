#pragma once
// The persistent key-value store: typed values (int, float, text) under text keys, kept in
// an SQLite file ("prefs.db") of a folder.
//
// A key holds one value of one type: writing another type replaces it, and a typed read of a
// key that holds another type answers the default. Writes are held in memory until Save,
// which writes them all in one transaction, so a crash loses at most the writes since the
// last Save and never leaves a half-written file (the file is in WAL mode and synced on every
// commit). Reads see this store's unsaved writes first, then the file, so another store on
// the same folder (in this process or another) sees what was saved. Closing (destruction)
// saves.
//
// A file that cannot be opened is logged; the store then works in memory and Save fails.
// Main thread only; nothing throws.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore {
public:
    enum class Type { None = 0, Int = 1, Float = 2, String = 3 };
    using Value = std::variant<int, float, std::string>;

    static constexpr const char* FileName = "prefs.db";

    // Opens (creating when needed) the store of a folder.
    explicit PrefsStore(const std::string& folder);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    // Bools are ints 1 and 0; any other int reads as true.
    bool GetBool(std::string_view key, bool fallback = false) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

    bool HasKey(std::string_view key) const;
    Type TypeOf(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the held changes in one transaction; false (changes kept, one log line) on failure.
    bool Save();
    bool HasUnsavedChanges() const { return deleteAll_ || !pending_.empty(); }
    bool IsPersistent() const { return db_ != nullptr; }
    const std::string& Folder() const { return folder_; }

private:
    std::optional<Value> Lookup(std::string_view key) const;
    std::optional<Value> ReadFromFile(const std::string& key) const;
    void Put(std::string_view key, std::optional<Value> value);
    bool Exec(const char* sql);

    std::string folder_;
    sqlite3* db_ = nullptr;
    mutable sqlite3_stmt* select_ = nullptr;
    // nullopt: deleted since the last Save.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool deleteAll_ = false;
};

}  // namespace engine
