/*
 * Reads and writes typed values through an SQLite table, with unsaved changes layered over it in
 * memory. The constructor opens and checks the file, sets a damaged one aside and falls back to
 * reading alone when it cannot write. Put records a change in pending_; Lookup asks pending_, then
 * deleteAll_, then the saved values; Save applies the same layers in one transaction and then
 * clears them. An InMemory store uses the map saved_ in place of the file.
 */
#include "engine/platform/PrefsStore.h"

#include <sqlite3.h>

#include <openssl/sha.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

// chk: a digest of the row (RowCheck), so that damage inside a value is found on opening.
// Rows of files from before it have none and are taken as they are.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value,"
    " chk BLOB)";

std::string DbError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// A read-only folder cannot take the shared-memory file a WAL database wants even for
// reading; the file, whose log was folded in when its last writer closed, is then read as
// one that nothing changes.
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        // These three have a meaning in a URI and would cut or change the path: /save#1/prefs.db
        // becomes file:/save%231/prefs.db?immutable=1.
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// Relies on the order of the alternatives in the variant: int at 0, float at 1, text after them.
// The result is written to the file, so another order would give rows the wrong type.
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

// Digests the key, a zero byte, the type digit and the value: "gold" holding the int 25 is hashed
// as gold, zero, 1, 25. The type digit keeps the int 7 and the text "7" apart. Stored checks
// depend on this exact layout, so a change to it makes rows of existing files look damaged.
std::vector<uint8_t> RowCheck(std::string_view key, const PrefsStore::Value& v) {
    std::string row(key);
    row += '\0';
    row += static_cast<char>('0' + static_cast<int>(TypeOfValue(v)));
    if (auto* i = std::get_if<int>(&v)) {
        row += std::to_string(*i);
    } else if (auto* f = std::get_if<float>(&v)) {
        uint32_t bits = std::bit_cast<uint32_t>(*f);
        row.append(reinterpret_cast<const char*>(&bits), sizeof bits);
    } else {
        row += std::get<std::string>(v);
    }
    std::vector<uint8_t> digest(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const uint8_t*>(row.data()), row.size(), digest.data());
    digest.resize(8);
    return digest;
}

// The value of a row as the store reads it (nullopt: a type it does not know).
std::optional<PrefsStore::Value> ColumnValue(sqlite3_stmt* st, int typeColumn) {
    // The value column must directly follow the type column in the query: 0 and 1 in ReadFromFile,
    // 1 and 2 in CheckContent.
    switch (static_cast<PrefsStore::Type>(sqlite3_column_int(st, typeColumn))) {
        case PrefsStore::Type::Int:
            return static_cast<int>(sqlite3_column_int64(st, typeColumn + 1));
        case PrefsStore::Type::Float:
            return static_cast<float>(sqlite3_column_double(st, typeColumn + 1));
        case PrefsStore::Type::String: {
            // SQLite answers null for an empty blob; the size is asked after the pointer because
            // fetching the pointer may convert the value.
            const void* blob = sqlite3_column_blob(st, typeColumn + 1);
            int size = sqlite3_column_bytes(st, typeColumn + 1);
            return std::string(static_cast<const char*>(blob ? blob : ""), static_cast<size_t>(size));
        }
        default:
            return std::nullopt;
    }
}

bool IsDamageCode(int code) {
    // Extended codes carry the primary one in the low byte: 267 is 11 + 256 and becomes 11,
    // SQLITE_CORRUPT.
    code &= 0xFF;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

}  // namespace

// Ends in one of three states: a writable file, a file open for reading (readOnly_), or no open
// file, with db_ null. In the last two, changes stay in pending_ and Save cannot write them.
PrefsStore::PrefsStore(const std::string& folder) : folder_(folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        Paths::ReportNotWritable(folder, "it cannot be made" + (ec ? ": " + ec.message() : ""));
        return;
    }
    const std::string path = folder + "/" + FileName;
    std::string trouble;
    std::string damage;
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0) {
        // Even a store that was never written has its header: the file lost its content.
        damage = "the file is empty";
    } else if (Open(path, false, trouble)) {
        damage = CheckContent();
    } else if (IsDamageCode(openCode_)) {
        damage = trouble;
    }
    if (!damage.empty()) {
        Close();
        if (!SetAsideDamaged(path, damage)) return;
        trouble.clear();
    }
    // A file that passed the check is already open here. Otherwise this makes the new file after a
    // damaged one was moved, or tries once more after a failure of another kind.
    if (!db_ && !Open(path, false, trouble)) {
        // What was saved can still be read; new values are held in memory.
        std::string ignored;
        // The immutable form comes second because it skips locks and the log; an ordinary
        // read-only open still sees commits that are in the log.
        if (std::filesystem::exists(path, ec) &&
            (Open(path, true, ignored) || Open(ImmutableUri(path), true, ignored))) {
            readOnly_ = true;
        }
        Paths::ReportNotWritable(folder, FileName + std::string(": ") + trouble);
    }
}

PrefsStore::PrefsStore(const std::string& folder, InMemory) : folder_(folder), inMemory_(true) {}

// On success db_ and select_ are ready; on failure both are null again, and openCode_ and trouble
// tell why. Opening alone does not read the file's content, so a file that is no database shows up
// at the first statement that needs it.
bool PrefsStore::Open(const std::string& path, bool readOnly, std::string& trouble) {
    const int flags = readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI
                               : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    bool ok = rc == SQLITE_OK;
    openCode_ = SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(db_, 5000);
        // A file the system opened read-only counts as not writable.
        if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) ok = false;
        if (ok && !readOnly) {
            ok = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
                 sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK &&
                 sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
            // A file from before the row check gains its column; its rows gain a check when written.
            sqlite3_stmt* probe = nullptr;
            // Preparing is enough to learn whether the column exists, as SQLite resolves names
            // then; the probe is never stepped.
            if (ok && sqlite3_prepare_v2(db_, "SELECT chk FROM prefs LIMIT 0", -1, &probe, nullptr) != SQLITE_OK)
                ok = sqlite3_exec(db_, "ALTER TABLE prefs ADD COLUMN chk BLOB", nullptr, nullptr, nullptr) == SQLITE_OK;
            sqlite3_finalize(probe);
        }
        if (ok) {
            ok = sqlite3_prepare_v2(db_, "SELECT type, value FROM prefs WHERE key = ?1", -1, &select_,
                                    nullptr) == SQLITE_OK;
        }
    }
    if (!ok) {
        openCode_ = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
        trouble = db_ && sqlite3_db_readonly(db_, "main") == 1 ? "the file is read-only" : DbError(db_);
        Close();
    }
    return ok;
}

// The statement goes before the connection, which SQLite refuses to close while one is open.
// Nulling both makes a repeated call harmless.
void PrefsStore::Close() {
    if (select_) sqlite3_finalize(select_);
    select_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Works in two passes: SQLite's own check of the file structure, then the rows' digests, which
// find a changed value in a structure that is still sound. The second pass is skipped when the
// first finds trouble.
std::string PrefsStore::CheckContent() {
    std::string damage;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &st, nullptr) == SQLITE_OK) {
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            std::string verdict = text ? text : "";
            if (verdict != "ok") damage = "the file is damaged: " + verdict;
        } else if (rc != SQLITE_DONE) {
            damage = "the file is damaged: " + DbError(db_);
        }
    } else {
        damage = "the file is damaged: " + DbError(db_);
    }
    sqlite3_finalize(st);
    st = nullptr;
    if (!damage.empty()) return damage;
    int bad = 0;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value, chk FROM prefs", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const void* chk = sqlite3_column_blob(st, 3);
            if (!chk) continue;  // written before the check existed
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            auto value = ColumnValue(st, 1);
            std::vector<uint8_t> stored(static_cast<const uint8_t*>(chk),
                                        static_cast<const uint8_t*>(chk) + sqlite3_column_bytes(st, 3));
            // In a row that has a check, a missing key or unknown type counts as bad too; one bad
            // row is enough to set the whole file aside.
            if (!key || !value || RowCheck(key, *value) != stored) ++bad;
        }
    }
    // SQLITE_DONE means that the scan reached the end; a failed prepare and a read that broke off
    // both land here.
    if (rc != SQLITE_DONE) damage = "the file is damaged: " + DbError(db_);
    sqlite3_finalize(st);
    if (damage.empty() && bad > 0) damage = "the file is damaged: " + std::to_string(bad) + " values do not match their check";
    return damage;
}

bool PrefsStore::SetAsideDamaged(const std::string& path, const std::string& damage) {
    auto aside = Files::SetAside(path);
    if (!aside) {
        // Nothing replaces it: this run keeps its values in memory.
        Log::Error("PrefsStore: saved progress could not be read: " + path + " (" + damage +
                   ") cannot be set aside; nothing is saved in this run");
        return false;
    }
    // Its log goes with it (the name SQLite looks for beside the kept file), so that a new
    // file never takes in pages of the old one; the shared-memory index is made again.
    std::error_code ec;
    if (std::filesystem::exists(path + "-wal", ec)) std::filesystem::rename(path + "-wal", *aside + "-wal", ec);
    std::filesystem::remove(path + "-shm", ec);
    Log::Error("PrefsStore: saved progress could not be read: " + path + " (" + damage + "); it is kept as " +
               *aside + " and a new store is started");
    return true;
}

PrefsStore::~PrefsStore() {
    if (HasUnsavedChanges()) Save();
    Close();
}

std::optional<PrefsStore::Value> PrefsStore::ReadFromFile(const std::string& key) const {
    if (!select_) return std::nullopt;
    std::optional<Value> out;
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        out = ColumnValue(select_, 0);
    } else if (rc != SQLITE_DONE) {
        Log::Error("PrefsStore: cannot read \"" + key + "\": " + DbError(db_));
    }
    // ColumnValue has copied the value out by now. The reset ends the read, so that the idle
    // statement does not hold on to an old view of the file.
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return out;
}

// Layers are asked from newest to oldest. A nullopt found in pending_ is an answer of its own, a
// deletion, and hides the value still in the file.
std::optional<PrefsStore::Value> PrefsStore::Lookup(std::string_view key) const {
    auto it = pending_.find(key);
    if (it != pending_.end()) return it->second;
    if (deleteAll_) return std::nullopt;
    if (inMemory_) {
        auto saved = saved_.find(key);
        if (saved == saved_.end()) return std::nullopt;
        return saved->second;
    }
    return ReadFromFile(std::string(key));
}

// Replaces an earlier unsaved change of the key, so Save writes just the last one. An empty value
// records a deletion.
void PrefsStore::Put(std::string_view key, std::optional<Value> value) {
    auto it = pending_.find(key);
    if (it != pending_.end())
        it->second = std::move(value);
    else
        pending_.emplace(std::string(key), std::move(value));
}

PrefsStore::Type PrefsStore::TypeOf(std::string_view key) const {
    auto v = Lookup(key);
    return v ? TypeOfValue(*v) : Type::None;
}

// Changes made before this are dropped, those made after are kept: set a, DeleteAll, set b leaves
// just b, because Save empties the table before it applies pending_.
void PrefsStore::DeleteAll() {
    pending_.clear();
    deleteAll_ = true;
}

bool PrefsStore::Save() {
    if (!HasUnsavedChanges()) return true;
    if (inMemory_) {
        if (deleteAll_) saved_.clear();
        for (auto& [key, value] : pending_) {
            if (value)
                saved_.insert_or_assign(key, std::move(*value));
            else if (auto it = saved_.find(key); it != saved_.end())
                saved_.erase(it);
        }
        pending_.clear();
        deleteAll_ = false;
        return true;
    }
    // The trouble was reported when the store opened; the changes stay held in memory.
    if (!db_ || readOnly_) return false;
    // Takes the write lock at once, so that a busy file fails here before anything is changed.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        SaveFailed(DbError(db_));
        return false;
    }
    bool ok = true;
    if (deleteAll_) ok = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    if (ok) {
        ok = sqlite3_prepare_v2(db_,
                                "INSERT INTO prefs(key, type, value, chk) VALUES(?1, ?2, ?3, ?4) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value, "
                                "chk = excluded.chk",
                                -1, &upsert, nullptr) == SQLITE_OK &&
             sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr) == SQLITE_OK;
    }
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const std::string& key = it->first;
        sqlite3_stmt* st = it->second ? upsert : remove;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        // Lives outside the branch because SQLITE_STATIC binds it without a copy: the bytes must
        // last until sqlite3_step.
        std::vector<uint8_t> check;
        if (it->second) {
            const Value& v = *it->second;
            check = RowCheck(key, v);
            sqlite3_bind_blob(st, 4, check.data(), static_cast<int>(check.size()), SQLITE_STATIC);
            sqlite3_bind_int(st, 2, static_cast<int>(TypeOfValue(v)));
            if (auto* i = std::get_if<int>(&v))
                sqlite3_bind_int64(st, 3, *i);
            else if (auto* f = std::get_if<float>(&v))
                sqlite3_bind_double(st, 3, *f);
            else {
                const auto& s = std::get<std::string>(v);
                // Bound as a blob so that text with zero bytes comes back unchanged, as
                // ColumnValue reads it.
                sqlite3_bind_blob(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    // Taken now because later SQLite calls on the connection replace the message.
    std::string error = ok ? "" : DbError(db_);
    if (upsert) sqlite3_finalize(upsert);
    if (remove) sqlite3_finalize(remove);
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        ok = false;
        error = DbError(db_);
    }
    if (!ok) {
        // The transaction leaves the file as the last good save had it.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        SaveFailed(error);
        return false;
    }
    // Cleared after the commit has succeeded: a failed save keeps both for the next try.
    pending_.clear();
    deleteAll_ = false;
    if (saveFailing_) {
        saveFailing_ = false;
        Log::Info("PrefsStore: saving to " + folder_ + " works again");
    }
    return true;
}

void PrefsStore::SaveFailed(const std::string& error) {
    // Once per run of failures (a full disk fails every save until space is freed).
    if (saveFailing_) return;
    saveFailing_ = true;
    // ReportNotWritable answers false when this folder was reported earlier, for example in a run
    // of failures before saving worked again; the line below then tells of the new one.
    if (!Paths::ReportNotWritable(folder_, std::string("saving failed: ") + error)) {
        Log::Warning("PrefsStore: cannot save to " + folder_ + ": " + error +
                     "; the changes are kept and saved once it works again");
    }
}

}  // namespace engine
