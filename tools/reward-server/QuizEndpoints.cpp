// The number quiz ("getguessdata.php", "submitnumber.php", "getguesswinningrecord.php",
// "settlepreguess.php").
//
// Periods follow the server clock: "rewardServer.quiz" gives their length (periods start at
// local midnight and follow each other without a gap), the guesses a device may submit in
// one, and the prize pool. Each period draws its winning number from the seed; the seeded
// other players make a few guesses of their own in every period. The guess closest to the
// winning number wins (the lower one of two at the same distance); every guess of that
// number shares the pool, the first one is named the winner.
//
// Stored per device (player values): "quiz:guesses:<period>" (the device's guesses, in
// order), "quiz:open" (periods with guesses not yet settled), "quiz:wins" (its winning
// records, newest first) and "quiz:lastResult" (the last settlement it was answered).
// Server counters per period: guesses of all devices, per leading digit and per number, the
// first device to guess each number, and the best guess so far. A guess takes its 100
// points in the transaction that stores it; a settlement pays the device's share of a
// finished period once, in the transaction that closes it. A settlement with nothing left to
// settle answers success with the last result and pays nothing.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/Log.h"
#include "tools/reward-server/Endpoints.h"

namespace rewardserver {

// The ids feed QuizHash, so changing one changes that player's guesses in every period, past ones
// included.
std::vector<QuizSeedPlayer> QuizSettings::DefaultQuizPlayers() {
    return {{880001, "Lucky Clover", "head/quiz_1.png"},
            {880002, "Mina", "head/quiz_2.png"},
            {880003, "Jelly Fox", "head/quiz_3.png"},
            {880004, "Sunny Day", "head/quiz_4.png"}};
}

bool ReadQuizSettings(const nlohmann::json& settings, QuizSettings& out, std::string& error) {
    const nlohmann::json* quiz = LookupSetting(settings, "rewardServer.quiz");
    if (!quiz || quiz->is_null()) return true;
    const std::string bad = "setting \"rewardServer.quiz\" ";
    if (!quiz->is_object()) {
        error = bad + "must be an object";
        return false;
    }
    struct Whole {
        const char* key;
        int64_t low, high;
    };
    // Both limits are inclusive. The lower limit of 1 for periodMinutes keeps the divisions by the
    // period length from dividing by zero; a countLimit of 0 is allowed and refuses every guess.
    for (const Whole& w : {Whole{"periodMinutes", 1, 1440}, Whole{"countLimit", 0, 1000}, Whole{"prize", 0, 100000000},
                           Whole{"seed", INT32_MIN, INT32_MAX}}) {
        auto it = quiz->find(w.key);
        if (it == quiz->end() || it->is_null()) continue;
        if (!it->is_number_integer() || it->get<int64_t>() < w.low || it->get<int64_t>() > w.high) {
            error = bad + w.key + " must be a whole number from " + std::to_string(w.low) + " to " + std::to_string(w.high);
            return false;
        }
        const int64_t v = it->get<int64_t>();
        const std::string key = w.key;
        // The last else takes whatever is left, so a new key in the list needs its own branch
        // before it.
        if (key == "periodMinutes") out.periodMinutes = static_cast<int>(v);
        else if (key == "countLimit") out.countLimit = static_cast<int>(v);
        else if (key == "prize") out.prize = v;
        else out.seed = v;
    }
    if (auto it = quiz->find("players"); it != quiz->end() && !it->is_null()) {
        if (!it->is_array()) {
            error = bad + "players must be a list of {\"playerId\", \"nickname\", \"headImgUrl\"}";
            return false;
        }
        // Collected aside so that a malformed row leaves out.players as it was. An empty list is
        // accepted and means periods without seeded guesses.
        std::vector<QuizSeedPlayer> players;
        for (const nlohmann::json& p : *it) {
            // Asking for the members as json lets a wrong type be reported here; the std::string
            // reads below would throw on it.
            if (!p.is_object() || !p.contains("playerId") || !p["playerId"].is_number_integer() ||
                !p.value("nickname", nlohmann::json("")).is_string() || !p.value("headImgUrl", nlohmann::json("")).is_string()) {
                error = bad + "players: each needs a whole \"playerId\" and text \"nickname\" and \"headImgUrl\"";
                return false;
            }
            players.push_back({p["playerId"].get<int64_t>(), p.value("nickname", std::string()),
                               p.value("headImgUrl", std::string())});
        }
        out.players = std::move(players);
    }
    return true;
}

namespace {

using nlohmann::json;

constexpr int kQuizCost = 100;
// One bar per leading digit of a four-digit number, 0 to 9; 37 counts as 0037 and falls into bar
// 0.
constexpr int kQuizBars = 10;
constexpr int kQuizHistoryPeriods = 10;
// Period numbers count from the first period of 2026 (local time).
constexpr int64_t kQuizEpochLocal = 1767225600;
constexpr const char* kQuizOpenKey = "quiz:open";
constexpr const char* kQuizWinsKey = "quiz:wins";
constexpr const char* kQuizLastResultKey = "quiz:lastResult";
constexpr const char* kQuizTotalCounter = "quizGuesses";

// Period numbers depend on periodMinutes, so a new period length gives the same moment another
// number, and the stored guesses and counters would then belong to other periods.
std::string QuizGuessesKey(int64_t period) { return "quiz:guesses:" + std::to_string(period); }
std::string QuizCounter(int64_t period, const std::string& what) { return "quiz:" + std::to_string(period) + ":" + what; }

int64_t QuizPeriodSeconds(const EndpointCall& call) { return int64_t{call.settings.quiz.periodMinutes} * 60; }

int64_t QuizLocalOffset(std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

// The period running at the server's clock (1 for any time before the first one).
int64_t QuizCurrentPeriod(const EndpointCall& call) {
    // Adding the offset puts local midnight on a multiple of 86400, so period lengths that divide
    // a day have a boundary there.
    const int64_t local = UnixSeconds(call.now) + QuizLocalOffset(call.now);
    const int64_t p = QuizPeriodSeconds(call);
    // Both divisions drop the remainder before subtracting. With periods of one hour, 2.5 hours
    // after the epoch gives 2 + 1 = period 3.
    return std::max<int64_t>(1, local / p - kQuizEpochLocal / p + 1);
}

std::chrono::system_clock::time_point QuizPeriodStart(const EndpointCall& call, int64_t period) {
    const int64_t p = QuizPeriodSeconds(call);
    // Reverses QuizCurrentPeriod: for period 3 of one hour this is the epoch plus 2 hours, in
    // local seconds.
    const int64_t local = (period - 1 + kQuizEpochLocal / p) * p;
    const int64_t unix = local - QuizLocalOffset(call.now);
    return std::chrono::system_clock::time_point(std::chrono::seconds(unix));
}

// Takes each part byte by byte, lowest byte first, with xor and then multiply as in FNV-1a; the
// unsigned overflow is intended. Equal parts give an equal result on each run, which is why draws
// and seeded guesses are computed again and not stored.
uint64_t QuizHash(std::initializer_list<int64_t> parts) {
    uint64_t h = 1469598103934665603ull;
    for (int64_t part : parts)
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint64_t>(part >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    return h;
}

// Gives 0 to 9999, the same for the same seed and period. A changed seed also changes the draws of
// finished periods, settled or not.
int QuizWinningNumber(const EndpointCall& call, int64_t period) {
    return static_cast<int>(QuizHash({call.settings.quiz.seed, period, 99991}) % 10000);
}

// The seeded players' guesses of a period: (number, index of the player), in guessing order.
std::vector<std::pair<int, size_t>> QuizSeededGuesses(const EndpointCall& call, int64_t period) {
    std::vector<std::pair<int, size_t>> out;
    const std::vector<QuizSeedPlayer>& players = call.settings.quiz.players;
    for (size_t i = 0; i < players.size(); ++i) {
        // The last part 0 draws the number of guesses, 1 to 3; the guesses use k + 1, from 1 up,
        // so no guess shares its hash input with the count.
        const int64_t count = 1 + static_cast<int64_t>(QuizHash({call.settings.quiz.seed, period, players[i].playerId, 0}) % 3);
        for (int64_t k = 0; k < count; ++k)
            out.push_back({static_cast<int>(QuizHash({call.settings.quiz.seed, period, players[i].playerId, k + 1}) % 10000), i});
    }
    return out;
}

// Lower is better: the distance to the winning number, then the number itself.
int64_t QuizRank(int number, int winning) { return int64_t{std::abs(number - winning)} * 10000 + number; }

// A missing value, unreadable text and JSON of another type all give an empty list, so callers can
// loop and append without a check.
json QuizList(EndpointCall& call, int64_t playerId, const std::string& key) {
    std::optional<std::string> v = call.store.GetValue(playerId, key);
    json list = v ? json::parse(*v, nullptr, false) : json::array();
    return list.is_array() ? list : json::array();
}

std::vector<int> QuizOwnGuesses(EndpointCall& call, int64_t playerId, int64_t period) {
    std::vector<int> out;
    for (const json& n : QuizList(call, playerId, QuizGuessesKey(period)))
        if (n.is_number_integer()) out.push_back(n.get<int>());
    return out;
}

// Reaches an exact value by adding the difference: from 4212 to 4307 it adds 95. Run it inside a
// transaction, so that the read and the add belong together.
bool QuizSetCounter(EndpointCall& call, const std::string& name, int64_t value) {
    return call.store.AddToCounter(name, value - call.store.Counter(name)).has_value();
}

// A finished (or running) period as the server settles it.
struct QuizResult {
    int64_t period = 0;
    int winning = 0;     // the drawn number
    int best = -1;       // the winning guess, -1 without any guess
    int64_t guessCount = 0;  // guesses of the winning guess
    int64_t winnerId = 0;
    std::string nickname, headImgUrl;
};

// Works the result out from the draw, the seeded guesses and the period's counters and writes
// nothing, so it can be called for the same period again: settlement and history both use it.
QuizResult QuizSettle(EndpointCall& call, int64_t period) {
    QuizResult r;
    r.period = period;
    r.winning = QuizWinningNumber(call, period);
    const std::vector<std::pair<int, size_t>> seeded = QuizSeededGuesses(call, period);
    // The counter holds the best guess plus 1, so that 0 can mean none and a guess of 0 stays
    // distinct.
    const int64_t realBest = call.store.Counter(QuizCounter(period, "best")) - 1;  // -1: none
    // QuizRank picks the nearest: with 5000 drawn, 4990 ranks 104990 and 5010 ranks 105010, so the
    // lower one wins.
    for (const auto& [n, i] : seeded)
        if (r.best < 0 || QuizRank(n, r.winning) < QuizRank(r.best, r.winning)) r.best = n;
    if (realBest >= 0 && (r.best < 0 || QuizRank(static_cast<int>(realBest), r.winning) < QuizRank(r.best, r.winning)))
        r.best = static_cast<int>(realBest);
    if (r.best < 0) return r;
    // This counter holds the devices' guesses only; the loop below adds the seeded ones of the
    // same number.
    r.guessCount = call.store.Counter(QuizCounter(period, "n:" + std::to_string(r.best)));
    const QuizSeedPlayer* seededWinner = nullptr;
    for (const auto& [n, i] : seeded)
        if (n == r.best) {
            ++r.guessCount;
            if (!seededWinner) seededWinner = &call.settings.quiz.players[i];
        }
    // A device with the same number still has its share through guessCount, but is not named the
    // winner.
    if (seededWinner) {
        // The seeded players guessed at the start of the period.
        r.winnerId = seededWinner->playerId;
        r.nickname = seededWinner->nickname;
        r.headImgUrl = seededWinner->headImgUrl;
        return r;
    }
    r.winnerId = call.store.Counter(QuizCounter(period, "owner:" + std::to_string(r.best)));
    if (std::optional<TestSwitches::WechatAccount> account = StoredWechatAccount(call.store, r.winnerId);
        account && !account->nickname.empty()) {
        r.nickname = account->nickname;
        r.headImgUrl = account->headImgUrl;
    } else {
        r.nickname = "Player " + std::to_string(r.winnerId);
    }
    return r;
}

bool QuizHasFinishedOpen(EndpointCall& call, int64_t playerId, int64_t current) {
    for (const json& p : QuizList(call, playerId, kQuizOpenKey))
        if (p.is_number_integer() && p.get<int64_t>() < current) return true;
    return false;
}

// player is passed in rather than taken from call, so that SubmitNumber can give the row it reads
// again after the charge.
json QuizPeriodJson(EndpointCall& call, const Player& player) {
    const int64_t period = QuizCurrentPeriod(call);
    const auto start = QuizPeriodStart(call, period);
    const auto end = start + std::chrono::seconds(QuizPeriodSeconds(call));
    const std::vector<std::pair<int, size_t>> seeded = QuizSeededGuesses(call, period);
    json bars = json::array();
    for (int d = 0; d < kQuizBars; ++d) {
        // The counters hold the devices' guesses; seeded guesses are not stored, so the totals
        // here add them from the draw.
        int64_t count = call.store.Counter(QuizCounter(period, "digit:" + std::to_string(d)));
        for (const auto& [n, i] : seeded) count += n / 1000 == d;
        bars.push_back(count);
    }
    const int64_t all = call.store.Counter(QuizCounter(period, "count")) + static_cast<int64_t>(seeded.size());
    return {{"activityId", period},
            {"beginTime", ServerTimeText(start)},
            {"endTime", ServerTimeText(end)},
            {"activityStatus", 1},
            {"prize", call.settings.quiz.prize},
            {"countLimit", call.settings.quiz.countLimit},
            {"allPlayersGuessCount", all},
            {"numberDistriCountList", std::move(bars)},
            {"numberList", QuizOwnGuesses(call, player.playerId, period)},
            {"cumulAllPlayersRotateCount", call.store.Counter(kQuizTotalCounter) + static_cast<int64_t>(seeded.size())},
            {"requestSettlePreGuess", QuizHasFinishedOpen(call, player.playerId, period)},
            {"score", player.score},
            {"msgId", player.msgId}};
}

Reply QuizPeriodData(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    return Success(QuizPeriodJson(call, *call.player));
}

Reply SubmitNumber(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    auto number = call.body.find("number");
    if (number == call.body.end() || !number->is_number_integer() || number->get<int64_t>() < 0 ||
        number->get<int64_t>() > 9999)
        return BadRequest("number must be a whole number from 0 to 9999");
    const int guess = number->get<int>();
    const int64_t playerId = call.player->playerId;
    const int64_t period = QuizCurrentPeriod(call);
    // Set inside the transaction to tell a refusal from a store failure, as both return false from
    // it. This text goes to the log, the next one to the player.
    std::optional<std::string> refused;
    std::string refusedText;
    const bool stored = call.store.Transaction([&] {
        json guesses = QuizList(call, playerId, QuizGuessesKey(period));
        // With a limit of 10, the tenth guess sees 9 stored and passes; the eleventh sees 10 and
        // is refused before any points are taken.
        if (static_cast<int64_t>(guesses.size()) >= call.settings.quiz.countLimit) {
            refused = "the limit of " + std::to_string(call.settings.quiz.countLimit) + " guesses";
            refusedText = "You have no guesses left in this round.";
            return false;
        }
        // Charged before the writes below; a later failure returns false for the whole
        // transaction, charge included.
        std::optional<Player> charged = call.store.ChangeScore(playerId, -kQuizCost);
        if (!charged) {
            refused = "too few points";
            refusedText = "Not enough points. Each guess costs 100 points.";
            return false;
        }
        guesses.push_back(guess);
        json open = QuizList(call, playerId, kQuizOpenKey);
        // A period goes into the list once, however many guesses it gets, and stays until
        // SettlePreGuess takes it out.
        if (std::find(open.begin(), open.end(), json(period)) == open.end()) open.push_back(period);
        const std::string numberKey = "n:" + std::to_string(guess);
        const std::string ownerKey = QuizCounter(period, "owner:" + std::to_string(guess));
        const int winning = QuizWinningNumber(call, period);
        const int64_t best = call.store.Counter(QuizCounter(period, "best")) - 1;
        const bool better = best < 0 || QuizRank(guess, winning) < QuizRank(static_cast<int>(best), winning);
        // Stops at the first write that fails. The owner is set while its counter is 0, so the
        // first device to guess a number keeps it; best is stored as guess + 1, as QuizSettle
        // expects.
        return call.store.SetValue(playerId, QuizGuessesKey(period), guesses.dump()) &&
               call.store.SetValue(playerId, kQuizOpenKey, open.dump()) &&
               call.store.AddToCounter(QuizCounter(period, "count"), 1).has_value() &&
               call.store.AddToCounter(QuizCounter(period, "digit:" + std::to_string(guess / 1000)), 1).has_value() &&
               call.store.AddToCounter(QuizCounter(period, numberKey), 1).has_value() &&
               (call.store.Counter(ownerKey) != 0 || QuizSetCounter(call, ownerKey, playerId)) &&
               (!better || QuizSetCounter(call, QuizCounter(period, "best"), guess + 1)) &&
               call.store.AddToCounter(kQuizTotalCounter, 1).has_value();
    });
    if (refused) {
        engine::Log::Warning("reward-server: player " + std::to_string(playerId) + " quiz guess refused: " + *refused);
        return Failure(-5, refusedText);
    }
    if (!stored) return Reply{500, {{"result", "error"}, {"retMsg", "the guess could not be stored"}}};
    std::optional<Player> now = call.store.FindById(playerId);
    if (!now) return Reply{500, {{"result", "error"}, {"retMsg", "the player is gone"}}};
    json reply = QuizPeriodJson(call, *now);
    reply["changeScoreList"] = json::array();
    return Success(std::move(reply));
}

// guessNumber is the drawn number, while playerId and guessCount describe the winning guess, which
// may be another number.
json QuizResultJson(const EndpointCall& call, const QuizResult& r) {
    const auto start = QuizPeriodStart(call, r.period);
    return {{"activityId", r.period},
            {"beginTime", ServerTimeText(start)},
            {"endTime", ServerTimeText(start + std::chrono::seconds(QuizPeriodSeconds(call)))},
            {"guessNumber", r.winning},
            {"prize", call.settings.quiz.prize},
            {"playerId", r.winnerId},
            {"guessCount", r.guessCount},
            {"nickname", r.nickname},
            {"headImgUrl", r.headImgUrl}};
}

Reply WinningRecords(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    auto self = call.body.find("isSelf");
    if (self == call.body.end() || !self->is_boolean()) return BadRequest("isSelf must be true or false");
    json records = json::array();
    int64_t total = 0;
    if (self->get<bool>()) {
        // Own records carry the share paid, so the total is what the device received; the other
        // branch gives the whole pool of each period.
        for (const json& w : QuizList(call, call.player->playerId, kQuizWinsKey)) {
            total += w.value("prize", int64_t{0});
            records.push_back(w);
        }
    } else {
        const int64_t current = QuizCurrentPeriod(call);
        // Walks back from the newest finished period: at period 4 it lists 3, 2 and 1, at period 1
        // nothing, and at most kQuizHistoryPeriods are tried.
        for (int64_t p = current - 1; p >= 1 && p >= current - kQuizHistoryPeriods; --p) {
            const QuizResult r = QuizSettle(call, p);
            if (r.best < 0) continue;
            records.push_back({{"activityId", p},
                               {"guessNumber", r.winning},
                               {"prize", call.settings.quiz.prize},
                               {"playerId", r.winnerId},
                               {"nickname", r.nickname},
                               {"headImgUrl", r.headImgUrl}});
            total += call.settings.quiz.prize;
        }
    }
    const int64_t count = static_cast<int64_t>(records.size());
    return Success({{"totalPrize", total}, {"totalRecordCount", count}, {"recordList", std::move(records)}});
}

// Settles one period per call, the oldest first; requestSettlePreGuess in the reply tells whether
// another call has something to settle.
Reply SettlePreGuess(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    const int64_t playerId = call.player->playerId;
    const int64_t current = QuizCurrentPeriod(call);
    json result;
    int64_t paid = 0;
    const bool stored = call.store.Transaction([&] {
        json open = QuizList(call, playerId, kQuizOpenKey);
        // 0 means none found, as periods count from 1. From open periods 7, 5 and 9 at current
        // period 9, the loop picks 5.
        int64_t oldest = 0;
        for (const json& p : open)
            if (p.is_number_integer() && p.get<int64_t>() < current && (oldest == 0 || p.get<int64_t>() < oldest))
                oldest = p.get<int64_t>();
        if (oldest == 0) {
            // Nothing left to settle: the last result again, nothing paid.
            std::optional<std::string> last = call.store.GetValue(playerId, kQuizLastResultKey);
            result = last ? json::parse(*last, nullptr, false) : json();
            if (!result.is_object()) {
                // With no stored result, the previous period is shown with no own guesses; max
                // keeps its number at 1 or more.
                result = QuizResultJson(call, QuizSettle(call, std::max<int64_t>(1, current - 1)));
                result["preNumberList"] = json::array();
            }
            return true;
        }
        const QuizResult r = QuizSettle(call, oldest);
        const std::vector<int> mine = QuizOwnGuesses(call, playerId, oldest);
        // Guessing the winning number more than once counts once for each guess, so the device
        // gets as many shares.
        const int64_t hits = r.best < 0 ? 0 : std::count(mine.begin(), mine.end(), r.best);
        // Multiplied before dividing to lose less: a pool of 500 with 2 of 3 winning guesses pays
        // 1000 / 3 = 333, while dividing first would give 332. The remainder is paid to nobody.
        if (hits > 0 && r.guessCount > 0) paid = call.settings.quiz.prize * hits / r.guessCount;
        result = QuizResultJson(call, r);
        result["preNumberList"] = mine;
        json rest = json::array();
        for (const json& p : open)
            if (p != json(oldest)) rest.push_back(p);
        if (paid > 0) {
            if (!call.store.ChangeScore(playerId, paid)) return false;
            json wins = QuizList(call, playerId, kQuizWinsKey);
            // The record keeps the amount paid, not the pool, and goes in front to keep the newest
            // first.
            wins.insert(wins.begin(), json{{"activityId", oldest}, {"guessNumber", r.winning}, {"prize", paid}});
            if (!call.store.SetValue(playerId, kQuizWinsKey, wins.dump())) return false;
        }
        // Closing the period in the transaction that paid it is what stops a second payment: the
        // next call no longer finds it in the open list.
        return call.store.SetValue(playerId, kQuizOpenKey, rest.dump()) &&
               call.store.SetValue(playerId, kQuizLastResultKey, result.dump());
    });
    if (!stored) return Reply{500, {{"result", "error"}, {"retMsg", "the settlement could not be stored"}}};
    std::optional<Player> now = call.store.FindById(playerId);
    if (!now) return Reply{500, {{"result", "error"}, {"retMsg", "the player is gone"}}};
    // Added after result was stored, so a repeated answer carries the current score and not an old
    // one.
    result["score"] = now->score;
    result["msgId"] = now->msgId;
    // paid stays 0 when nothing was left to settle, so the list is then empty even if the repeated
    // result was a win.
    result["changeScoreList"] = paid > 0 ? json::array({paid}) : json::array();
    result["requestSettlePreGuess"] = QuizHasFinishedOpen(call, playerId, current);
    return Success(std::move(result));
}

}  // namespace

void RegisterQuizEndpoints(EndpointTable& table) {
    table.Add("getguessdata.php", {.session = true}, QuizPeriodData);
    table.Add("submitnumber.php", {.session = true}, SubmitNumber);
    table.Add("getguesswinningrecord.php", {.session = true}, WinningRecords);
    table.Add("settlepreguess.php", {.session = true}, SettlePreGuess);
}

}  // namespace rewardserver
