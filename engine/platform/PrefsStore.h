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
// A folder or file that cannot be written (read-only, full) is reported once as a warning
// (Paths::ReportNotWritable): values already saved still read from a file that opens
// read-only, new ones are held in memory, and Save answers false without a line per call.
// A failing Save keeps the changes and leaves the file as the last good save had it.
// A file that cannot be trusted (empty, not a database, failing SQLite's check, or holding a
// row that does not match the digest written with it) is renamed aside ("prefs.db.damaged-
// <n>", its log beside it) with one error saying that saved progress could not be read and
// where it is kept; a new store starts. When it cannot be moved nothing replaces it and the
// run keeps its values in memory.
// A store made InMemory keeps all of it in memory and never touches its folder: for a folder
// thrown away after the run (each bot play has a fresh one), where opening, creating and
// syncing a file was most of a play's start. It reads exactly as a file store would, and
// Save always succeeds.
// Main thread only; nothing throws.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/TypedPrefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore : public TypedPrefs<PrefsStore> {
public:
    enum class Type { None = 0, Int = 1, Float = 2, String = 3 };
    using Value = PrefsValue;

    static constexpr const char* FileName = "prefs.db";

    struct InMemory {};

    // Opens (creating when needed) the store of a folder.
    explicit PrefsStore(const std::string& folder);
    // A store of a throw-away folder: in memory only, nothing is read from or written to it.
    PrefsStore(const std::string& folder, InMemory);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The typed get, set, HasKey and DeleteKey come from TypedPrefs.
    Type TypeOf(std::string_view key) const;
    void DeleteAll();

    // Writes the held changes in one transaction; false (changes kept, one log line) on failure.
    bool Save();
    bool HasUnsavedChanges() const { return deleteAll_ || !pending_.empty(); }
    // Whether Save can write (a file open for writing).
    bool IsPersistent() const { return db_ != nullptr && !readOnly_; }
    const std::string& Folder() const { return folder_; }
    bool IsInMemory() const { return inMemory_; }

private:
    friend class TypedPrefs<PrefsStore>;
    std::optional<Value> Lookup(std::string_view key) const;
    std::optional<Value> ReadFromFile(const std::string& key) const;
    void Put(std::string_view key, std::optional<Value> value);
    bool Open(const std::string& path, bool readOnly, std::string& trouble);
    void Close();
    // Why the open file cannot be trusted (SQLite's integrity check, the rows' checks), or "".
    std::string CheckContent();
    // Renames the damaged file aside with one error line; false when it cannot move.
    bool SetAsideDamaged(const std::string& path, const std::string& damage);
    void SaveFailed(const std::string& error);

    std::string folder_;
    sqlite3* db_ = nullptr;
    mutable sqlite3_stmt* select_ = nullptr;
    // nullopt: deleted since the last Save.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool deleteAll_ = false;
    bool readOnly_ = false;
    bool saveFailing_ = false;
    bool inMemory_ = false;
    int openCode_ = 0;  // SQLite's code of the last failed Open
    // What an InMemory store has saved (the file of a store on disk).
    std::map<std::string, Value, std::less<>> saved_;
};

}  // namespace engine
