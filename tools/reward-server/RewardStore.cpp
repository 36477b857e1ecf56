/*
 * Keeps player rows, per-player values, withdrawal records and server counters behind one SQLite
 * connection. Open hands out a store only once the schema exists and a trial write has worked.
 * Queries and changes then run under a recursive mutex, through short-lived prepared statements
 * whose results are copied out before the statement is finalized. Because the mutex is recursive,
 * a function given to Transaction may call the other methods on the same thread, and their writes
 * join its savepoint. Failed writes are logged here and come back as false or an empty optional,
 * while a failed read looks like a missing row.
 */
#include "tools/reward-server/RewardStore.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include "engine/Log.h"
#include "engine/platform/Rc4.h"

namespace rewardserver {
namespace {

// One prepared statement, finalized on every path.
class Statement {
public:
    // A failed prepare leaves stmt_ null. Bind then does nothing and Step answers SQLITE_ERROR, so
    // callers need to test only the result of the step. SQLite keeps its own copy of the SQL, so
    // the text may be a temporary string.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    // A copy would finalize the same handle a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return stmt_ != nullptr; }
    Statement& Bind(int index, int64_t value) {
        if (stmt_) sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    Statement& Bind(int index, double value) {
        if (stmt_) sqlite3_bind_double(stmt_, index, value);
        return *this;
    }
    // An empty view may carry a null pointer, which SQLite would bind as NULL: NOT NULL columns
    // would refuse it and "=" would never match it. SQLITE_TRANSIENT makes SQLite copy the text,
    // needed where the argument is a temporary such as the hash in BeginSession.
    Statement& Bind(int index, std::string_view value) {
        if (stmt_)
            sqlite3_bind_text(stmt_, index, value.empty() ? "" : value.data(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    // Columns count from 0, bound parameters from 1. The readers are meaningful only after Step
    // returned SQLITE_ROW.
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    double Double(int column) const { return sqlite3_column_double(stmt_, column); }
    // The text is fetched before its byte count, so that the count belongs to the UTF-8 form. SQL
    // NULL becomes an empty string.
    std::string Text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Callers answer only "could not be stored"; the reason goes to the log.
void LogFailure(sqlite3* db, std::string_view what) {
    // sqlite3_errmsg describes the latest call on the connection, so this must run before anything
    // else uses the database.
    engine::Log::Error("reward-server: database write failed (" + std::string(what) + "): " + sqlite3_errmsg(db));
}

// Runs a change; false after logging SQLite's reason.
bool Change(sqlite3* db, Statement& st, std::string_view what) {
    // An UPDATE or DELETE that matches no row also ends in SQLITE_DONE. Callers that need a row to
    // have changed check sqlite3_changes as well.
    if (st.Step() == SQLITE_DONE) return true;
    LogFailure(db, what);
    return false;
}

bool ExecChange(sqlite3* db, const std::string& sql, std::string_view what) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    LogFailure(db, what);
    return false;
}

// Runs at every open. IF NOT EXISTS leaves existing tables as they are, so a column added here
// does not reach a database created earlier. SetValue's upsert depends on the (player_id, key)
// primary key, and AddToCounter's on the key of server_counters.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
    player_id INTEGER PRIMARY KEY AUTOINCREMENT,
    device_id TEXT NOT NULL UNIQUE,
    score INTEGER NOT NULL,
    msg_id INTEGER NOT NULL DEFAULT 0,
    redeem_count INTEGER NOT NULL DEFAULT 0,
    login_count INTEGER NOT NULL DEFAULT 0,
    sid_hash TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL,
    last_login_at INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS player_values (
    player_id INTEGER NOT NULL REFERENCES players(player_id),
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (player_id, key)
);
CREATE TABLE IF NOT EXISTS redeem_records (
    record_id INTEGER PRIMARY KEY AUTOINCREMENT,
    player_id INTEGER NOT NULL REFERENCES players(player_id),
    pay_time TEXT NOT NULL,
    amount REAL NOT NULL,
    result_code TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS redeem_records_player ON redeem_records (player_id, record_id);
CREATE TABLE IF NOT EXISTS server_counters (
    name TEXT PRIMARY KEY,
    value INTEGER NOT NULL
);
)sql";

// ReadPlayer takes these columns by position, so both must change together. The trailing space
// lets a WHERE clause be appended.
constexpr const char* kPlayerColumns =
    "SELECT player_id, device_id, score, msg_id, redeem_count, login_count FROM players ";

std::optional<Player> ReadPlayer(Statement& st) {
    if (st.Step() != SQLITE_ROW) return std::nullopt;
    Player p;
    p.playerId = st.Int(0);
    p.deviceId = st.Text(1);
    p.score = st.Int(2);
    p.msgId = st.Int(3);
    p.redeemCount = st.Int(4);
    p.loginCount = st.Int(5);
    return p;
}

}  // namespace

// Returns an empty string when the digest fails; SessionMatches never accepts an empty stored
// hash.
std::string Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
    return engine::HexEncode(std::span<const uint8_t>(digest, length));
}

std::unique_ptr<RewardStore> RewardStore::Open(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error = "cannot open database " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        // SQLite can hand back a handle even when opening failed, and it still has to be closed,
        // after its message has been read.
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to 2 seconds for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(db, 2000);
    // The store owns the handle from here on, so the early returns below close it through the
    // destructor.
    std::unique_ptr<RewardStore> store(new RewardStore(db));
    if (!store->Exec("PRAGMA foreign_keys = ON;") || !store->Exec(kSchema)) {
        error = "cannot prepare database " + path + ": " + store->LastError();
        return nullptr;
    }
    // A file this process may not write opens read-only without a word, and every login
    // would fail later: refuse now. A write that is rolled back also proves that the folder
    // takes the journal.
    if (sqlite3_db_readonly(db, "main") == 1) {
        error = "database " + path + " is read-only; the server must be able to write it";
        return nullptr;
    }
    bool writable = store->Exec("SAVEPOINT open_check");
    if (writable) {
        writable = store->Exec("CREATE TABLE open_check (x)");
        // The message is taken before the rollback, whose own calls would replace it.
        if (!writable) error = "database " + path + " cannot be written: " + store->LastError();
        // ROLLBACK TO undoes the trial table but keeps the savepoint open; RELEASE is what ends
        // the transaction.
        store->Exec("ROLLBACK TO open_check; RELEASE open_check");
    } else {
        error = "database " + path + " cannot be written: " + store->LastError();
    }
    if (!writable) return nullptr;
    return store;
}

RewardStore::RewardStore(sqlite3* db) : db_(db) {}

RewardStore::~RewardStore() {
    sqlite3_close(db_);
}

std::string RewardStore::LastError() {
    std::lock_guard lock(mutex_);
    return sqlite3_errmsg(db_);
}

// Takes no lock: Open uses it before the store is shared, and Transaction already holds the mutex.
bool RewardStore::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Savepoints are named by depth: the outermost is "sp0", one nested in it "sp1". Releasing "sp0"
// commits to the file, while releasing "sp1" only merges its changes into "sp0", so a later
// rollback of the outer one undoes them too.
bool RewardStore::Transaction(const std::function<bool()>& fn) {
    std::lock_guard lock(mutex_);
    std::string name = "sp" + std::to_string(savepointDepth_);
    if (!ExecChange(db_, "SAVEPOINT " + name, "begin")) return false;
    ++savepointDepth_;
    bool keep = false;
    try {
        keep = fn();
    } catch (...) {
        --savepointDepth_;
        Exec(("ROLLBACK TO " + name + "; RELEASE " + name).c_str());
        throw;
    }
    --savepointDepth_;
    // When the commit itself fails, control falls through to the rollback, so no savepoint stays
    // open under later calls.
    if (keep && ExecChange(db_, "RELEASE " + name, "commit")) return true;
    Exec(("ROLLBACK TO " + name + "; RELEASE " + name).c_str());
    return false;
}

std::optional<Player> RewardStore::FindByDevice(std::string_view deviceId) {
    std::lock_guard lock(mutex_);
    Statement st(db_, (std::string(kPlayerColumns) + "WHERE device_id = ?1").c_str());
    st.Bind(1, deviceId);
    return ReadPlayer(st);
}

std::optional<Player> RewardStore::FindById(int64_t playerId) {
    std::lock_guard lock(mutex_);
    Statement st(db_, (std::string(kPlayerColumns) + "WHERE player_id = ?1").c_str());
    st.Bind(1, playerId);
    return ReadPlayer(st);
}

std::optional<Player> RewardStore::FindOrCreate(std::string_view deviceId, int64_t initScore,
                                                int64_t nowSeconds) {
    std::lock_guard lock(mutex_);
    // Lookup and insert share one lock, so two first logins of a device through this store cannot
    // both insert. A known player is returned as stored, and initScore is ignored.
    if (auto found = FindByDevice(deviceId)) return found;
    Statement st(db_, "INSERT INTO players (device_id, score, created_at) VALUES (?1, ?2, ?3)");
    st.Bind(1, deviceId).Bind(2, initScore).Bind(3, nowSeconds);
    if (!Change(db_, st, "new player")) return std::nullopt;
    // Read back to pick up the assigned id and the column defaults.
    return FindByDevice(deviceId);
}

bool RewardStore::BeginSession(int64_t playerId, std::string_view sid, int64_t nowSeconds) {
    std::lock_guard lock(mutex_);
    Statement st(db_,
                 "UPDATE players SET sid_hash = ?2, login_count = login_count + 1, last_login_at = ?3 "
                 "WHERE player_id = ?1");
    st.Bind(1, playerId).Bind(2, Sha256Hex(sid)).Bind(3, nowSeconds);
    // An unknown player changes no row and gives false. Overwriting the hash ends the player's
    // earlier session.
    return Change(db_, st, "session") && sqlite3_changes(db_) == 1;
}

bool RewardStore::SessionMatches(int64_t playerId, std::string_view sid) {
    if (sid.empty()) return false;
    std::string stored;
    {
        std::lock_guard lock(mutex_);
        Statement st(db_, "SELECT sid_hash FROM players WHERE player_id = ?1");
        st.Bind(1, playerId);
        if (st.Step() != SQLITE_ROW) return false;
        stored = st.Text(0);
    }
    std::string given = Sha256Hex(sid);
    // An empty stored hash means the player has never logged in. CRYPTO_memcmp needs equal lengths
    // and takes the same time wherever the texts differ.
    return !stored.empty() && stored.size() == given.size() &&
           CRYPTO_memcmp(stored.data(), given.data(), given.size()) == 0;
}

// The balance test sits in the UPDATE itself: with score 30 and delta -50 the sum is -20, no row
// matches and the change is refused. A delta of 0 leaves the score alone and still raises msg_id,
// which the scratch cards use to announce new cash.
std::optional<Player> RewardStore::ChangeScore(int64_t playerId, int64_t delta) {
    std::lock_guard lock(mutex_);
    std::optional<Player> result;
    Transaction([&] {
        Statement st(db_,
                     "UPDATE players SET score = score + ?2, msg_id = msg_id + 1 "
                     "WHERE player_id = ?1 AND score + ?2 >= 0");
        st.Bind(1, playerId).Bind(2, delta);
        if (!Change(db_, st, "balance") || sqlite3_changes(db_) != 1) return false;
        result = FindById(playerId);
        return result.has_value();
    });
    return result;
}

bool RewardStore::CountRedeem(int64_t playerId) {
    std::lock_guard lock(mutex_);
    Statement st(db_, "UPDATE players SET redeem_count = redeem_count + 1 WHERE player_id = ?1");
    st.Bind(1, playerId);
    return Change(db_, st, "withdrawal count") && sqlite3_changes(db_) == 1;
}

// Leaves redeem_count alone; CountRedeem raises that. An unknown player is refused by the foreign
// key.
bool RewardStore::AddRedeemRecord(int64_t playerId, const RedeemRecord& record) {
    std::lock_guard lock(mutex_);
    Statement st(db_,
                 "INSERT INTO redeem_records (player_id, pay_time, amount, result_code) VALUES (?1, ?2, ?3, ?4)");
    st.Bind(1, playerId).Bind(2, record.payTime).Bind(3, record.amount).Bind(4, record.resultCode);
    return Change(db_, st, "withdrawal record");
}

std::vector<RedeemRecord> RewardStore::RedeemRecords(int64_t playerId) {
    std::lock_guard lock(mutex_);
    Statement st(db_,
                 "SELECT pay_time, amount, result_code FROM redeem_records WHERE player_id = ?1 "
                 "ORDER BY record_id DESC");
    st.Bind(1, playerId);
    std::vector<RedeemRecord> out;
    while (st.Step() == SQLITE_ROW) out.push_back({st.Text(0), st.Double(1), st.Text(2)});
    return out;
}

// nullopt means the key is absent, which differs from a stored empty text.
std::optional<std::string> RewardStore::GetValue(int64_t playerId, std::string_view key) {
    std::lock_guard lock(mutex_);
    Statement st(db_, "SELECT value FROM player_values WHERE player_id = ?1 AND key = ?2");
    st.Bind(1, playerId).Bind(2, key);
    if (st.Step() != SQLITE_ROW) return std::nullopt;
    return st.Text(0);
}

std::optional<int64_t> RewardStore::FindPlayerByValue(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    Statement st(db_, "SELECT player_id FROM player_values WHERE key = ?1 AND value = ?2 ORDER BY player_id LIMIT 1");
    st.Bind(1, key).Bind(2, value);
    if (st.Step() != SQLITE_ROW) return std::nullopt;
    return st.Int(0);
}

std::vector<int64_t> RewardStore::PlayersByValue(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    Statement st(db_, "SELECT player_id FROM player_values WHERE key = ?1 AND value = ?2 ORDER BY player_id");
    st.Bind(1, key).Bind(2, value);
    std::vector<int64_t> out;
    while (st.Step() == SQLITE_ROW) out.push_back(st.Int(0));
    return out;
}

bool RewardStore::SetValue(int64_t playerId, std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    Statement st(db_,
                 "INSERT INTO player_values (player_id, key, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value");
    st.Bind(1, playerId).Bind(2, key).Bind(3, value);
    return Change(db_, st, "player value");
}

int64_t RewardStore::Counter(std::string_view name) {
    std::lock_guard lock(mutex_);
    Statement st(db_, "SELECT value FROM server_counters WHERE name = ?1");
    st.Bind(1, name);
    return st.Step() == SQLITE_ROW ? st.Int(0) : 0;
}

// The first call stores delta itself; later ones add to it, so 7 with delta 1 becomes 8. The read
// back happens under the same lock and so returns this call's own result.
std::optional<int64_t> RewardStore::AddToCounter(std::string_view name, int64_t delta) {
    std::lock_guard lock(mutex_);
    Statement st(db_,
                 "INSERT INTO server_counters (name, value) VALUES (?1, ?2) "
                 "ON CONFLICT (name) DO UPDATE SET value = value + excluded.value");
    st.Bind(1, name).Bind(2, delta);
    if (!Change(db_, st, "server counter")) return std::nullopt;
    Statement read(db_, "SELECT value FROM server_counters WHERE name = ?1");
    read.Bind(1, name);
    if (read.Step() != SQLITE_ROW) return std::nullopt;
    return read.Int(0);
}

// Removing a key that is not there also counts as success.
bool RewardStore::DeleteValue(int64_t playerId, std::string_view key) {
    std::lock_guard lock(mutex_);
    Statement st(db_, "DELETE FROM player_values WHERE player_id = ?1 AND key = ?2");
    st.Bind(1, playerId).Bind(2, key);
    return Change(db_, st, "player value removal");
}

}  // namespace rewardserver
