#pragma once
// Per-device state of the reward server in SQLite: the player record (id, balance, "msgId",
// withdrawal count, logins, session) and a key/value table per player for the features'
// own state. Every change is one transaction; a failed change leaves the file as it was.
// Session ids are kept only as a SHA-256 hash.
//
// Thread-safe: every call takes the store's lock, and Transaction holds it for the whole
// function, so a handler's read-modify-write is never interleaved with another request.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace rewardserver {

// One withdrawal as the records list shows it.
struct RedeemRecord {
    std::string payTime;  // "yyyy-MM-dd HH:mm:ss"
    double amount = 0;
    std::string resultCode;  // "SUCCESS" or "FAIL"
};

struct Player {
    int64_t playerId = 0;
    std::string deviceId;
    int64_t score = 0;
    // Rises by one with every balance change; the client orders balance updates by it.
    int64_t msgId = 0;
    int64_t redeemCount = 0;
    // Successful logins so far; 0 until the first one.
    int64_t loginCount = 0;
};

class RewardStore {
public:
    // Opens or creates the database (":memory:" for a private one). nullptr and a one-line
    // `error` naming the file on failure, a file that cannot be written included. Every failed
    // write later is logged with SQLite's reason.
    static std::unique_ptr<RewardStore> Open(const std::string& path, std::string& error);
    ~RewardStore();
    RewardStore(const RewardStore&) = delete;
    RewardStore& operator=(const RewardStore&) = delete;

    std::optional<Player> FindByDevice(std::string_view deviceId);
    std::optional<Player> FindById(int64_t playerId);
    // The device's player, created with the initial balance on first sight.
    std::optional<Player> FindOrCreate(std::string_view deviceId, int64_t initScore, int64_t nowSeconds);

    // Starts a new session: replaces the stored session and counts the login.
    bool BeginSession(int64_t playerId, std::string_view sid, int64_t nowSeconds);
    // True when `sid` is the player's current session.
    bool SessionMatches(int64_t playerId, std::string_view sid);

    // Adds `delta` points (negative to take them) and raises "msgId". Refused (nullopt,
    // nothing changed) when the balance would go below zero or the player is unknown.
    std::optional<Player> ChangeScore(int64_t playerId, int64_t delta);

    // Counts one more withdrawal of the player ("redeemCount").
    bool CountRedeem(int64_t playerId);
    bool AddRedeemRecord(int64_t playerId, const RedeemRecord& record);
    // The player's withdrawals, newest first.
    std::vector<RedeemRecord> RedeemRecords(int64_t playerId);

    std::optional<std::string> GetValue(int64_t playerId, std::string_view key);
    bool SetValue(int64_t playerId, std::string_view key, std::string_view value);
    // The first player (lowest id) holding this value under the key.
    std::optional<int64_t> FindPlayerByValue(std::string_view key, std::string_view value);
    // Every player holding this value under the key, lowest id first.
    std::vector<int64_t> PlayersByValue(std::string_view key, std::string_view value);
    bool DeleteValue(int64_t playerId, std::string_view key);
    // Counts kept for the whole server (all players' wheel spins): 0 until first added to;
    // AddToCounter returns the new value, nullopt when it could not be stored.
    int64_t Counter(std::string_view name);
    std::optional<int64_t> AddToCounter(std::string_view name, int64_t delta);

    // Runs `fn` as one transaction (they nest): committed when it returns true, rolled back
    // when it returns false or throws (the exception goes on).
    bool Transaction(const std::function<bool()>& fn);

    // Last SQLite error text, for the log.
    std::string LastError();

private:
    explicit RewardStore(sqlite3* db);
    bool Exec(const char* sql);

    sqlite3* db_ = nullptr;
    std::recursive_mutex mutex_;
    int savepointDepth_ = 0;
};

// Hex SHA-256 of a text.
std::string Sha256Hex(std::string_view text);

}  // namespace rewardserver
