// The number lottery ("getcatchdata.php", "exchangecatchnumber.php", "settleprecatch.php",
// "getprecatch.php", "getcatchwinningrecord.php").
//
// Periods follow one another on the server clock (settings "rewardServer.lottery"): a period
// hands out the numbers 0 to catchNumberLimit - 1 in order, one ticket a number (the
// device's "ticket" value); once the last is taken the draw runs for drawSeconds, and the
// first request after it settles the period and opens the next. The winning number comes
// from the clock parts of the first catch and of the last one (the draw time), the way the
// game shows it: (a x b / 1000) mod 1000 with a and b the times as HHmmss. The holder of that
// number wins the pool; a period whose number nobody holds has no winner.
//
// Server-wide state is in counters ("lottery:period", "lottery:catches:P", "lottery:begin:P",
// "lottery:first:P", "lottery:end:P" in Unix seconds, "lottery:owner:P:N", "lottery:winner:P",
// "lottery:number:P"); each device keeps its runs per period ("lottery:runs:P") and the last
// period it settled ("lottery:settled"). A settlement pays the winner once; asked again it
// answers the same result and pays nothing.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "tools/reward-server/Endpoints.h"
#include "tools/reward-server/ServerSettings.h"

namespace rewardserver {

// Overwrites only the keys that are present: a missing or null object or key leaves the value
// `out` came with. On a bad value it returns false with `error` set, and keys checked before the
// bad one are already in `out`.
bool ReadLotterySettings(const nlohmann::json& settings, LotterySettings& out, std::string& error) {
    const nlohmann::json* lottery = LookupSetting(settings, "rewardServer.lottery");
    if (!lottery || lottery->is_null()) return true;
    const std::string bad = "setting \"rewardServer.lottery\" ";
    if (!lottery->is_object()) {
        error = bad + "must be an object";
        return false;
    }
    struct Key {
        const char* name;
        int64_t low, high;
    };
    // The 1000 for catchNumberLimit matches LotteryWinningNumber, which yields 0 to 999; a higher
    // number could not win. With a limit of 100, a winning number of 100 or more has no holder.
    for (const Key& k : {Key{"catchNumberLimit", 1, 1000}, Key{"countLimit", 1, 1000}, Key{"prize", 0, INT32_MAX},
                         Key{"drawSeconds", 0, 86400}}) {
        auto it = lottery->find(k.name);
        if (it == lottery->end() || it->is_null()) continue;
        if (!it->is_number_integer() || it->get<int64_t>() < k.low || it->get<int64_t>() > k.high) {
            error = bad + "\"" + k.name + "\" must be a whole number from " + std::to_string(k.low) + " to " +
                    std::to_string(k.high);
            return false;
        }
        // The range check above has passed, so the casts to int below lose nothing.
        const int64_t v = it->get<int64_t>();
        const std::string name = k.name;
        if (name == "catchNumberLimit") out.catchNumberLimit = static_cast<int>(v);
        else if (name == "countLimit") out.countLimit = static_cast<int>(v);
        else if (name == "prize") out.prize = v;
        else out.drawSeconds = static_cast<int>(v);
    }
    return true;
}

namespace {

using nlohmann::json;

// The period is a server-wide counter; the next two keys are player values, kept per device.
constexpr const char* kLotteryPeriod = "lottery:period";
constexpr const char* kLotterySettledKey = "lottery:settled";
constexpr const char* kLotteryTicketKey = "ticket";
// How many settled periods the recent winners list shows.
constexpr int kLotteryRecentPeriods = 10;

std::string LotteryKey(const char* what, int64_t period) { return std::string("lottery:") + what + ":" + std::to_string(period); }

int64_t LotteryCount(EndpointCall& call, const char* what, int64_t period) {
    return call.store.Counter(LotteryKey(what, period));
}

// Counters can only be added to, so a value is set by adding the difference: from 3 to 4 adds 1.
// The read and the add belong together, so call it inside a transaction.
bool LotterySet(EndpointCall& call, const std::string& name, int64_t value) {
    return call.store.AddToCounter(name, value - call.store.Counter(name)).has_value();
}

std::string LotteryTime(int64_t unixSeconds) {
    // A counter that was not set reads as 0, so a moment that has not come yet shows as an empty
    // text.
    if (unixSeconds <= 0) return "";
    return ServerTimeText(std::chrono::system_clock::time_point{std::chrono::seconds(unixSeconds)});
}

std::string LotteryClock(int64_t unixSeconds) {
    const std::string text = LotteryTime(unixSeconds);
    // Skips the ten characters of the date and the space after it. An empty time stays empty.
    return text.size() > 11 ? text.substr(11) : "";
}

// HHmmss of a "HH:mm:ss" clock text.
int64_t LotteryClockNumber(const std::string& clock) {
    int64_t sum = 0;
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t colon = clock.find(':', start);
        // Each part shifts the sum by two decimal digits: "14:05:09" goes 14, 1405, 140509. For
        // the last part there is no colon, and substr cuts the oversized length at the end of the
        // text.
        sum = sum * 100 + std::strtoll(clock.substr(start, colon - start).c_str(), nullptr, 10);
        if (colon == std::string::npos) {
            // Missing parts count as zero, so "14:05" gives 140500 rather than 1405.
            for (int j = i + 1; j < 3; ++j) sum *= 100;
            break;
        }
        start = colon + 1;
    }
    return sum;
}

int LotteryWinningNumber(int64_t first, int64_t end) {
    // 10:15:30 and 20:30:45 give 101530 x 203045 = 20615158850; dropping the last three digits
    // leaves 20615158, so 158 wins. The product can pass 50 billion and needs 64 bits.
    const int64_t p = LotteryClockNumber(LotteryClock(first)) * LotteryClockNumber(LotteryClock(end));
    return static_cast<int>((p / 1000) % 1000);
}

// The device's runs of consecutive numbers in a period, one per exchange, as {"number", "count"}.
// Nothing stored or unreadable text gives an empty array.
json LotteryRuns(EndpointCall& call, int64_t playerId, int64_t period) {
    std::optional<std::string> stored = call.store.GetValue(playerId, LotteryKey("runs", period));
    json runs = stored ? json::parse(*stored, nullptr, false) : json::array();
    return runs.is_array() ? runs : json::array();
}

int64_t LotteryHeld(const json& runs) {
    int64_t held = 0;
    // "count" is how many numbers follow the first, so a run with number 40 and count 4 covers 40
    // to 44 and adds 5.
    for (const json& run : runs) held += run.value("count", 0) + 1;
    return held;
}

int64_t LotteryTickets(EndpointCall& call) {
    std::optional<std::string> v = call.store.GetValue(call.player->playerId, kLotteryTicketKey);
    // No stored value, or one that does not start with a number, means no tickets.
    return v ? std::strtoll(v->c_str(), nullptr, 10) : 0;
}

std::string LotteryDisplayId(int64_t period, int64_t begin) {
    std::string date = LotteryTime(begin).substr(0, 10);
    date.erase(std::remove(date.begin(), date.end(), '-'), date.end());
    std::string n = std::to_string(period);
    // Pads to at least three digits: period 7 ends in "007", while period 1234 keeps its four
    // digits.
    if (n.size() < 3) n.insert(0, 3 - n.size(), '0');
    return date + n;
}

// The current period, opening the first one and settling one whose draw is over. Runs inside
// the caller's transaction.
bool LotteryAdvance(EndpointCall& call, int64_t& period) {
    period = call.store.Counter(kLotteryPeriod);
    const int64_t now = UnixSeconds(call.now);
    // Counter 0 means no lottery has run yet; periods start at 1, which leaves 0 free to mean
    // "none".
    if (period == 0) {
        period = 1;
        return LotterySet(call, kLotteryPeriod, 1) && LotterySet(call, LotteryKey("begin", 1), now);
    }
    const int64_t end = LotteryCount(call, "end", period);
    // Still the same period: either numbers are left or the draw is running. With an end of 1000
    // and 60 drawSeconds, second 1059 stays here and second 1060 settles.
    if (end <= 0 || now < end + call.settings.lottery.drawSeconds) return true;
    const int number = LotteryWinningNumber(LotteryCount(call, "first", period), end);
    // An owner counter that was not set reads as 0, so a number nobody holds gives winner 0.
    const int64_t winner = call.store.Counter(LotteryKey("owner", period) + ":" + std::to_string(number));
    // The result is stored before the period moves on, because the records and SettlePreCatch read
    // it for period - 1.
    if (!LotterySet(call, LotteryKey("number", period), number) || !LotterySet(call, LotteryKey("winner", period), winner))
        return false;
    ++period;
    // The new period begins at the time of this request, not when the draw ended. It has no end
    // yet, so one call settles one period at most.
    return LotterySet(call, kLotteryPeriod, period) && LotterySet(call, LotteryKey("begin", period), now);
}

json LotteryPeriod(EndpointCall& call, int64_t period) {
    const int64_t playerId = call.player->playerId;
    const int64_t settledPeriod = period - 1;
    // Tells the client to ask for a settlement: the device took numbers in the previous period and
    // its last settled period is older. In period 5, with runs in 4 and settled at 3, it is true.
    const bool owed = settledPeriod > 0 && !LotteryRuns(call, playerId, settledPeriod).empty() &&
                      std::strtoll(call.store.GetValue(playerId, kLotterySettledKey).value_or("0").c_str(), nullptr, 10) <
                          settledPeriod;
    return {{"activityId", period},
            {"firstCatchTime", LotteryTime(LotteryCount(call, "first", period))},
            {"activityStatus", LotteryCount(call, "end", period) > 0 ? 2 : 1},
            {"catchNumberLimit", call.settings.lottery.catchNumberLimit},
            {"prize", call.settings.lottery.prize},
            {"countLimit", call.settings.lottery.countLimit},
            {"numberList", LotteryRuns(call, playerId, period)},
            {"allPlayersCatchCount", LotteryCount(call, "catches", period)},
            {"displayActivityId", LotteryDisplayId(period, LotteryCount(call, "begin", period))},
            {"requestSettlePreCatch", owed},
            {"ticket", LotteryTickets(call)}};
}

// A settled period as the records and the settlement show it; the device's own runs with it.
json LotteryRecord(EndpointCall& call, int64_t period, bool withRuns) {
    // 0 means nobody won; then the name is empty and the prize and the catch count are 0.
    const int64_t winner = LotteryCount(call, "winner", period);
    std::string nickname, head;
    if (winner > 0) {
        std::optional<TestSwitches::WechatAccount> account = StoredWechatAccount(call.store, winner);
        // A winner without a stored account, or with an empty nickname, is shown by player id,
        // such as "Player 12".
        nickname = account && !account->nickname.empty() ? account->nickname : "Player " + std::to_string(winner);
        if (account) head = account->headImgUrl;
    }
    int64_t winnerHeld = 0;
    // Counts the winner's own runs, not those of the calling device.
    if (winner > 0) winnerHeld = LotteryHeld(LotteryRuns(call, winner, period));
    json record = {{"activityId", period},
                   {"displayActivityId", LotteryDisplayId(period, LotteryCount(call, "begin", period))},
                   {"beginTime", LotteryTime(LotteryCount(call, "begin", period))},
                   {"endTime", LotteryTime(LotteryCount(call, "end", period))},
                   {"firstCatchTime", LotteryTime(LotteryCount(call, "first", period))},
                   {"catchNumber", LotteryCount(call, "number", period)},
                   {"prize", winner > 0 ? call.settings.lottery.prize : 0},
                   {"playerId", winner},
                   {"catchCount", winnerHeld},
                   {"nickname", nickname},
                   {"headImgUrl", head}};
    if (withRuns) record["preNumberList"] = LotteryRuns(call, call.player->playerId, period);
    return record;
}

// A refusal by the lottery's rules is still HTTP 200; the client tells the cases apart by the
// code: -1 no tickets, -2 holding limit reached, -3 draw under way.
Reply LotteryRefusal(int code, const std::string& retMsg) {
    return Reply{200, {{"result", "error"}, {"retCode", code}, {"retMsg", retMsg}}};
}

Reply GetCatchData(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    int64_t period = 0;
    // Even this read may open or settle a period, since no timer does it; hence the transaction.
    // The reply is read after it, from the period it left in `period`.
    if (!call.store.Transaction([&] { return LotteryAdvance(call, period); }))
        return Reply{500, {{"result", "error"}, {"retMsg", "the lottery could not be stored"}}};
    return Success(LotteryPeriod(call, period));
}

Reply ExchangeCatchNumber(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    auto count = call.body.find("count");
    if (count == call.body.end() || !count->is_number_integer() || count->get<int64_t>() < 1)
        return BadRequest("count must be a whole number of at least 1");
    const int64_t playerId = call.player->playerId;
    const LotterySettings& lottery = call.settings.lottery;
    // Set by the rule checks inside the transaction. They return true, not false, so that a period
    // LotteryAdvance has just opened or settled is kept although the exchange is refused.
    std::optional<Reply> refused;
    int64_t period = 0;
    const bool stored = call.store.Transaction([&] {
        if (!LotteryAdvance(call, period)) return false;
        const int64_t catches = LotteryCount(call, "catches", period);
        json runs = LotteryRuns(call, playerId, period);
        const int64_t held = LotteryHeld(runs);
        const int64_t tickets = LotteryTickets(call);
        // The checks run in a fixed order: draw, holding limit, tickets. A device that breaks
        // several gets the first one's code. Past them, each term of the minimum below is at least
        // 1.
        if (LotteryCount(call, "end", period) > 0 || catches >= lottery.catchNumberLimit) {
            refused = LotteryRefusal(-3, "The draw is under way. Please wait for the result.");
            return true;
        }
        if (held >= lottery.countLimit) {
            refused = LotteryRefusal(-2, "You hold all the numbers you may hold in this round.");
            return true;
        }
        if (tickets <= 0) {
            refused = LotteryRefusal(-1, "You have no lottery tickets.");
            return true;
        }
        // Gives as many as possible instead of refusing: asked for 10, with 5 more allowed, 8
        // tickets and 97 of 100 numbers taken, n is 3 and the device gets 97, 98 and 99.
        const int64_t n = std::min({count->get<int64_t>(), lottery.countLimit - held, tickets,
                                    lottery.catchNumberLimit - catches});
        const int64_t now = UnixSeconds(call.now);
        // One owner counter per number lets LotteryAdvance find the winner with a single read. The
        // numbers continue from `catches`, so that counter must grow by exactly n below.
        for (int64_t i = 0; i < n; ++i)
            if (!LotterySet(call, LotteryKey("owner", period) + ":" + std::to_string(catches + i), playerId)) return false;
        // Stored as the first number and how many follow it: 97 to 99 is number 97, count 2.
        runs.push_back({{"number", catches}, {"count", n - 1}});
        // These two times decide the winning number. If one exchange takes every number of a
        // period, both are the same moment.
        if (catches == 0 && !LotterySet(call, LotteryKey("first", period), now)) return false;
        if (catches + n >= lottery.catchNumberLimit && !LotterySet(call, LotteryKey("end", period), now)) return false;
        // Runs, tickets and the catch count change together with the owners above; a failure of
        // any one makes the whole exchange fail.
        return call.store.SetValue(playerId, LotteryKey("runs", period), runs.dump()) &&
               call.store.SetValue(playerId, kLotteryTicketKey, std::to_string(tickets - n)) &&
               call.store.AddToCounter(LotteryKey("catches", period), n).has_value();
    });
    if (refused) {
        engine::Log::Info("reward-server: player " + std::to_string(playerId) + " lottery exchange refused");
        return *refused;
    }
    if (!stored) return Reply{500, {{"result", "error"}, {"retMsg", "the exchange could not be stored"}}};
    return Success(LotteryPeriod(call, period));
}

Reply SettlePreCatch(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    const int64_t playerId = call.player->playerId;
    int64_t period = 0;
    int64_t paid = 0;
    const bool stored = call.store.Transaction([&] {
        if (!LotteryAdvance(call, period)) return false;
        const int64_t settledPeriod = period - 1;
        // In the first period there is nothing to settle; returning true keeps what LotteryAdvance
        // wrote.
        if (settledPeriod <= 0) return true;
        const int64_t settled =
            std::strtoll(call.store.GetValue(playerId, kLotterySettledKey).value_or("0").c_str(), nullptr, 10);
        // Settled before: `paid` stays 0 and the reply shows the same result without a score
        // change.
        if (settled >= settledPeriod) return true;
        // A prize of 0 skips the score change, but the period is still marked as settled.
        if (LotteryCount(call, "winner", settledPeriod) == playerId && call.settings.lottery.prize > 0) {
            if (!call.store.ChangeScore(playerId, call.settings.lottery.prize)) return false;
            paid = call.settings.lottery.prize;
        }
        // Written for losers as well, which clears "requestSettlePreCatch" in LotteryPeriod. For
        // the winner, mark and payment share the transaction, so neither is kept alone.
        return call.store.SetValue(playerId, kLotterySettledKey, std::to_string(settledPeriod));
    });
    if (!stored) return Reply{500, {{"result", "error"}, {"retMsg", "the settlement could not be stored"}}};
    json reply = period > 1 ? LotteryRecord(call, period - 1, true) : json::object();
    // The score is sent whether or not something was paid; only "changeScoreList" shows a payment.
    if (std::optional<Player> now = call.store.FindById(playerId)) {
        reply["score"] = now->score;
        reply["msgId"] = now->msgId;
    }
    reply["changeScoreList"] = paid > 0 ? json::array({paid}) : json::array();
    return Success(std::move(reply));
}

// Shows the previous period's result without paying or marking it; that is left to SettlePreCatch.
Reply GetPreCatch(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    int64_t period = 0;
    if (!call.store.Transaction([&] { return LotteryAdvance(call, period); }))
        return Reply{500, {{"result", "error"}, {"retMsg", "the lottery could not be stored"}}};
    // The device's previous period: its fields at the top level, "recordList" beside them.
    if (period <= 1) return Success({{"recordList", json::array()}});
    json reply = LotteryRecord(call, period - 1, true);
    // The same period again as a list of one, without the device's own numbers, which stand only
    // at the top level.
    reply["recordList"] = json::array({LotteryRecord(call, period - 1, false)});
    return Success(std::move(reply));
}

Reply GetCatchWinningRecord(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    int64_t period = 0;
    if (!call.store.Transaction([&] { return LotteryAdvance(call, period); }))
        return Reply{500, {{"result", "error"}, {"retMsg", "the lottery could not be stored"}}};
    json list = json::array();
    // Newest first, starting before the running period. In period 15 it lists 14 down to 5; in
    // period 4 just 3, 2 and 1.
    for (int64_t p = period - 1; p >= 1 && p >= period - kLotteryRecentPeriods; --p) list.push_back(LotteryRecord(call, p, false));
    return Success({{"recordList", std::move(list)}});
}

}  // namespace

void RegisterLotteryEndpoints(EndpointTable& table) {
    table.Add("getcatchdata.php", {.session = true}, GetCatchData);
    table.Add("exchangecatchnumber.php", {.session = true}, ExchangeCatchNumber);
    table.Add("settleprecatch.php", {.session = true}, SettlePreCatch);
    table.Add("getprecatch.php", {.session = true}, GetPreCatch);
    table.Add("getcatchwinningrecord.php", {.session = true}, GetCatchWinningRecord);
}

}  // namespace rewardserver
