#include "engine/platform/PrefsStore.h"

#include <sqlite3.h>

#include "engine/Log.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value)";

std::string DbError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

PrefsStore::Type TypeOfValue(const PrefsStore::Value& v) {
    switch (v.index()) {
        case 0:
            return PrefsStore::Type::Int;
        case 1:
            return PrefsStore::Type::Float;
        default:
            return PrefsStore::Type::String;
    }
}

}  // namespace

PrefsStore::PrefsStore(const std::string& folder) : folder_(folder) {
    if (!Files::MakeFolder(folder)) {
        Log::Error("PrefsStore: no folder " + folder + "; values are kept in memory only");
        return;
    }
    std::string path = folder + "/" + FileName;
    int rc = sqlite3_open_v2(path.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    bool ok = rc == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(db_, 5000);
        ok = Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") && Exec(kSchema);
    }
    if (ok) {
        ok = sqlite3_prepare_v2(db_, "SELECT type, value FROM prefs WHERE key = ?1", -1, &select_, nullptr) ==
             SQLITE_OK;
        if (!ok) Log::Error("PrefsStore: " + path + ": " + DbError(db_));
    } else if (rc != SQLITE_OK) {
        Log::Error("PrefsStore: cannot open " + path + ": " + DbError(db_));
    }
    if (!ok) {
        Log::Error("PrefsStore: " + path + " is unusable; values are kept in memory only");
        if (select_) sqlite3_finalize(select_);
        select_ = nullptr;
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

PrefsStore::~PrefsStore() {
    if (HasUnsavedChanges()) Save();
    if (select_) sqlite3_finalize(select_);
    if (db_) sqlite3_close(db_);
}

bool PrefsStore::Exec(const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        Log::Error(std::string("PrefsStore: ") + sql + ": " + (message ? message : DbError(db_)));
        sqlite3_free(message);
        return false;
    }
    return true;
}

std::optional<PrefsStore::Value> PrefsStore::ReadFromFile(const std::string& key) const {
    if (!select_) return std::nullopt;
    std::optional<Value> out;
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        switch (static_cast<Type>(sqlite3_column_int(select_, 0))) {
            case Type::Int:
                out = static_cast<int>(sqlite3_column_int64(select_, 1));
                break;
            case Type::Float:
                out = static_cast<float>(sqlite3_column_double(select_, 1));
                break;
            case Type::String: {
                const void* blob = sqlite3_column_blob(select_, 1);
                int size = sqlite3_column_bytes(select_, 1);
                out = std::string(static_cast<const char*>(blob ? blob : ""), static_cast<size_t>(size));
                break;
            }
            default:
                break;
        }
    } else if (rc != SQLITE_DONE) {
        Log::Error("PrefsStore: cannot read \"" + key + "\": " + DbError(db_));
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return out;
}

std::optional<PrefsStore::Value> PrefsStore::Lookup(std::string_view key) const {
    auto it = pending_.find(key);
    if (it != pending_.end()) return it->second;
    if (deleteAll_) return std::nullopt;
    return ReadFromFile(std::string(key));
}

void PrefsStore::Put(std::string_view key, std::optional<Value> value) {
    auto it = pending_.find(key);
    if (it != pending_.end())
        it->second = std::move(value);
    else
        pending_.emplace(std::string(key), std::move(value));
}

int PrefsStore::GetInt(std::string_view key, int fallback) const {
    auto v = Lookup(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : fallback;
}

float PrefsStore::GetFloat(std::string_view key, float fallback) const {
    auto v = Lookup(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : fallback;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto v = Lookup(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string(fallback);
}

bool PrefsStore::GetBool(std::string_view key, bool fallback) const {
    auto v = Lookup(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) != 0 : fallback;
}

void PrefsStore::SetInt(std::string_view key, int value) {
    Put(key, Value(value));
}
void PrefsStore::SetFloat(std::string_view key, float value) {
    Put(key, Value(value));
}
void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, Value(std::string(value)));
}

bool PrefsStore::HasKey(std::string_view key) const {
    return Lookup(key).has_value();
}

PrefsStore::Type PrefsStore::TypeOf(std::string_view key) const {
    auto v = Lookup(key);
    return v ? TypeOfValue(*v) : Type::None;
}

void PrefsStore::DeleteKey(std::string_view key) {
    Put(key, std::nullopt);
}

void PrefsStore::DeleteAll() {
    pending_.clear();
    deleteAll_ = true;
}

bool PrefsStore::Save() {
    if (!HasUnsavedChanges()) return true;
    if (!db_) {
        Log::Error("PrefsStore: cannot save; the store of " + folder_ + " has no file");
        return false;
    }
    if (!Exec("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    if (deleteAll_) ok = Exec("DELETE FROM prefs");
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    if (ok) {
        ok = sqlite3_prepare_v2(db_,
                                "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                                -1, &upsert, nullptr) == SQLITE_OK &&
             sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr) == SQLITE_OK;
    }
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const std::string& key = it->first;
        sqlite3_stmt* st = it->second ? upsert : remove;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it->second) {
            const Value& v = *it->second;
            sqlite3_bind_int(st, 2, static_cast<int>(TypeOfValue(v)));
            if (auto* i = std::get_if<int>(&v))
                sqlite3_bind_int64(st, 3, *i);
            else if (auto* f = std::get_if<float>(&v))
                sqlite3_bind_double(st, 3, *f);
            else {
                const auto& s = std::get<std::string>(v);
                sqlite3_bind_blob(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    std::string error = ok ? "" : DbError(db_);
    if (upsert) sqlite3_finalize(upsert);
    if (remove) sqlite3_finalize(remove);
    if (ok) ok = Exec("COMMIT");
    if (!ok) {
        if (!error.empty()) Log::Error("PrefsStore: cannot save to " + folder_ + ": " + error);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    pending_.clear();
    deleteAll_ = false;
    return true;
}

}  // namespace engine
