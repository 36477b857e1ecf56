// The dividend mine: "getbonusdata.php" reports the device's profit state, the daily claim
// ("claimdailybonusprize.php", one fragment of the kind held fewest, once a day), the point
// claim ("claimpoint.php", one point once the day's progress is full, once a day), the merge
// ("createbonuspiece.php", six of each of the five kinds into one point), the profit
// withdrawal ("redeembonus.php", to the device's bound account, 20, 30, 50 or 100 of its
// amount) and the rankings ("getrankinglist.php": the points, the settings' rows and the
// device; today's scratch cards, every device that scratched today).
// Each request is one transaction; a repeated claim answers success with the state and pays
// nothing. A new device starts from the settings' state; the test switch "profitState" sets
// the progress and fragments of the next device that asks.
#include <algorithm>
#include <cmath>

#include "tools/reward-server/Endpoints.h"

namespace rewardserver {
namespace {

using nlohmann::json;

// Kinds are numbered from 1 to this value, and the loops below run over that range.
constexpr int kProfitKinds = 5;
// Pieces of each kind that one merge takes. The refusal text in CreateBonusPiece spells the number
// out, so both must change together.
constexpr int kProfitMergeCount = 6;

// Names of the stored player values. LoadProfit and SaveProfit must agree on them: under a new
// name the old value is not found and the device starts again from the settings or from zero.
constexpr const char* kProgressKey = "profit.progress";
constexpr const char* kPiecesKey = "profit.pieces";
constexpr const char* kAmountKey = "profit.amount";
constexpr const char* kTotalPointKey = "profit.totalPoint";
constexpr const char* kProduceDayKey = "profit.produceDay";
constexpr const char* kProduceCountKey = "profit.produceCount";
constexpr const char* kPointDayKey = "profit.pointClaimDay";
constexpr const char* kDailyDayKey = "profit.dailyClaimDay";
constexpr const char* kMergesKey = "profit.merges";

// Working copy of one device's state: LoadProfit fills it, a change function edits it and
// SaveProfit writes it back whole. The day members are empty until first set.
struct ProfitDevice {
    double progress = 0;
    std::map<int, int> pieces;
    double amount = 0;
    int64_t totalPoint = 0;
    std::string produceDay;
    int64_t produceCount = 0;
    // Kept apart from produceDay, because a merge also makes a point and must not use up the day's
    // point claim.
    std::string pointDay;
    std::string dailyDay;
    int64_t merges = 0;
};

std::string ProfitToday(const EndpointCall& call) { return ServerTimeText(call.now).substr(0, 10); }

// Missing text, text without a leading number and a number out of range all give `otherwise`;
// std::stod reports the last two by throwing.
double ProfitNumber(const std::optional<std::string>& text, double otherwise) {
    if (!text) return otherwise;
    try {
        return std::stod(*text);
    } catch (const std::exception&) {
        return otherwise;
    }
}

// JSON output keeps enough digits for the text to read back as the same double, where
// std::to_string would cut it to six decimals.
std::string ProfitNumberText(double v) { return json(v).dump(); }

// Builds the state from stored values; where one is missing, progress, pieces and amount come from
// the settings, counters start at 0 and days at empty text.
ProfitDevice LoadProfit(EndpointCall& call, int64_t player) {
    RewardStore& store = call.store;
    const ProfitSettings& seed = call.settings.profit;
    ProfitDevice d;
    d.progress = ProfitNumber(store.GetValue(player, kProgressKey), seed.progress);
    d.pieces = seed.pieces;
    if (std::optional<std::string> text = store.GetValue(player, kPiecesKey)) {
        json pieces = json::parse(*text, nullptr, false);
        if (pieces.is_object()) {
            // A stored map replaces the settings' pieces as a whole; without the clear, kinds
            // missing from it would keep their starting counts.
            d.pieces.clear();
            for (auto it = pieces.begin(); it != pieces.end(); ++it)
                if (it->is_number_integer()) d.pieces[std::atoi(it.key().c_str())] = it->get<int>();
        }
    }
    d.amount = ProfitNumber(store.GetValue(player, kAmountKey), seed.amount);
    d.totalPoint = static_cast<int64_t>(ProfitNumber(store.GetValue(player, kTotalPointKey), 0));
    d.produceDay = store.GetValue(player, kProduceDayKey).value_or("");
    d.produceCount = static_cast<int64_t>(ProfitNumber(store.GetValue(player, kProduceCountKey), 0));
    d.pointDay = store.GetValue(player, kPointDayKey).value_or("");
    d.dailyDay = store.GetValue(player, kDailyDayKey).value_or("");
    d.merges = static_cast<int64_t>(ProfitNumber(store.GetValue(player, kMergesKey), 0));
    // Applied last so that the switch wins over stored values. It changes progress and pieces;
    // points, amount and claim days stay, and WithProfit then saves the result as the device's
    // state.
    if (std::optional<TestSwitches::ProfitState> state = call.switches.TakeProfitState()) {
        d.progress = state->progress;
        d.pieces = state->pieces;
    }
    return d;
}

// Writes all nine values, stopping at the first that fails. Callers must run it inside the
// transaction and pass the false on, so that a partly written state counts as a failed request.
bool SaveProfit(RewardStore& store, int64_t player, const ProfitDevice& d) {
    json pieces = json::object();
    for (const auto& [kind, count] : d.pieces) pieces[std::to_string(kind)] = count;
    return store.SetValue(player, kProgressKey, ProfitNumberText(d.progress)) &&
           store.SetValue(player, kPiecesKey, pieces.dump()) &&
           store.SetValue(player, kAmountKey, ProfitNumberText(d.amount)) &&
           store.SetValue(player, kTotalPointKey, std::to_string(d.totalPoint)) &&
           store.SetValue(player, kProduceDayKey, d.produceDay) &&
           store.SetValue(player, kProduceCountKey, std::to_string(d.produceCount)) &&
           store.SetValue(player, kPointDayKey, d.pointDay) && store.SetValue(player, kDailyDayKey, d.dailyDay) &&
           store.SetValue(player, kMergesKey, std::to_string(d.merges));
}

// One point made today (a point claim or a merge).
void ProducePoint(ProfitDevice& d, const std::string& today) {
    // The day's count restarts at the first point of a new day: with 2 points yesterday, today's
    // first leaves produceCount at 1 while totalPoint goes on growing.
    if (d.produceDay != today) {
        d.produceDay = today;
        d.produceCount = 0;
    }
    ++d.totalPoint;
    ++d.produceCount;
}

json ProfitFields(const EndpointCall& call, const ProfitDevice& d) {
    const std::string today = ProfitToday(call);
    const ProfitSettings& s = call.settings.profit;
    // A count from an earlier day is read as 0 without being written back. With 12 points in all
    // and 3 made today, the reply says 3 for today and 9 before.
    const int64_t todayCount = d.produceDay == today ? d.produceCount : 0;
    json pieces = json::array();
    for (const auto& [kind, count] : d.pieces) pieces.push_back({{"type", kind}, {"count", count}});
    // The claim flags are worked out from the stored days, so they reset by themselves when the
    // day changes.
    return {{"isPointClaimed", d.pointDay == today},
            {"activeProgress", d.progress},
            {"point", d.pointDay == today ? 1 : 0},
            {"amount", d.amount},
            {"totalPoint", d.totalPoint},
            {"todayProduceCount", todayCount},
            {"preProduceCount", d.totalPoint - todayCount},
            {"gainsPerPoint", s.gainsPerPoint},
            {"platformGains", s.platformGains},
            {"totalPlatformGains", s.totalPlatformGains},
            {"pieceList", pieces},
            {"requestClaimDailyBonusPrize", d.dailyDay != today}};
}

Reply StoreFailed() { return Reply{500, {{"result", "error"}, {"retMsg", "the profit state could not be stored"}}}; }

// Runs change on the device's state in one transaction and stores the state. change answers
// nullopt for the state as the reply, extra members ({"type"}) to add to it, or a refusal
// (a reply whose result is not success; change leaves the state as it was before refusing).
template <class Change>
Reply WithProfit(EndpointCall& call, Change change) {
    const int64_t player = call.player->playerId;
    std::optional<Reply> reply;
    // False from this function means the store failed and ends in StoreFailed. A refusal returns
    // true, because it is a proper answer and the loaded state is still to be kept.
    const bool stored = call.store.Transaction([&] {
        ProfitDevice d = LoadProfit(call, player);
        std::optional<Reply> changed = change(d);
        // Stored even with a refusal: what the test switch seeded stays.
        if (!SaveProfit(call.store, player, d)) return false;
        if (changed && changed->body.value("result", "") != "success") {
            reply = std::move(changed);
            return true;
        }
        json fields = ProfitFields(call, d);
        if (changed)
            for (auto it = changed->body.begin(); it != changed->body.end(); ++it)
                if (it.key() != "result") fields[it.key()] = it.value();
        reply = Success(fields);
        return true;
    });
    if (!stored || !reply) return StoreFailed();
    return *reply;
}

// Even this plain query saves: the first call fixes the settings' starting values as the device's
// own, and later changes to those settings no longer reach it.
Reply GetBonusData(EndpointCall& call) {
    return WithProfit(call, [](ProfitDevice&) { return std::optional<Reply>(); });
}

Reply ClaimDailyBonusPrize(EndpointCall& call) {
    const std::string today = ProfitToday(call);
    return WithProfit(call, [&](ProfitDevice& d) {
        // nullopt makes WithProfit answer with the unchanged state, so a second claim succeeds
        // without a prizeType.
        if (d.dailyDay == today) return std::optional<Reply>();
        // The prize: one fragment of the kind held fewest (the lowest kind of equals).
        int kind = 1;
        // The strict comparison keeps the lower kind on a tie: with counts 4, 2, 2, 5, 3 for kinds
        // 1 to 5, kind 2 wins. A kind missing from the map is inserted as 0 by operator[] and so
        // counts as held fewest.
        for (int k = 2; k <= kProfitKinds; ++k)
            if (d.pieces[k] < d.pieces[kind]) kind = k;
        ++d.pieces[kind];
        d.dailyDay = today;
        return std::optional<Reply>(Success({{"prizeType", kind}}));
    });
}

Reply ClaimPoint(EndpointCall& call) {
    const std::string today = ProfitToday(call);
    return WithProfit(call, [&](ProfitDevice& d) {
        // Tested before the progress, so a repeated claim still succeeds when the progress has
        // dropped below 1 since.
        if (d.pointDay == today) return std::optional<Reply>();
        if (d.progress < 1) return std::optional<Reply>(Failure(-1, "今日活跃度未满，暂不能领取分红矿"));
        ProducePoint(d, today);
        d.pointDay = today;
        return std::optional<Reply>();
    });
}

Reply CreateBonusPiece(EndpointCall& call) {
    if (auto it = call.body.find("createPiece"); it != call.body.end() && !it->is_boolean())
        return BadRequest("createPiece must be a boolean");
    const std::string today = ProfitToday(call);
    return WithProfit(call, [&](ProfitDevice& d) {
        // All kinds are checked before the next loop takes anything, because WithProfit saves the
        // state even after a refusal and a half-done merge would be kept.
        for (int k = 1; k <= kProfitKinds; ++k)
            if (d.pieces[k] < kProfitMergeCount) return std::optional<Reply>(Failure(-1, "每种五福矿需要6个才能合成分红矿"));
        for (int k = 1; k <= kProfitKinds; ++k) d.pieces[k] -= kProfitMergeCount;
        ProducePoint(d, today);
        // The kind of the mine shown for this merge, in turn.
        const int kind = static_cast<int>(d.merges % kProfitKinds) + 1;
        // Counted after the kind is chosen, so the first merge shows kind 1, the fifth kind 5 and
        // the sixth kind 1 again.
        ++d.merges;
        return std::optional<Reply>(Success({{"type", kind}}));
    });
}

Reply RedeemBonus(EndpointCall& call) {
    static const std::map<int64_t, double> kAmounts = {{1, 20}, {2, 30}, {3, 50}, {4, 100}};
    auto type = call.body.find("type");
    // The order matters: get runs after the integer test, and the count test guarantees that at()
    // below finds its entry.
    if (type == call.body.end() || !type->is_number_integer() || !kAmounts.count(type->get<int64_t>()))
        return BadRequest("type must be 1 to 4");
    const double needed = kAmounts.at(type->get<int64_t>());
    const int64_t player = call.player->playerId;
    const bool bound = StoredWechatAccount(call.store, player).has_value();
    return WithProfit(call, [&](ProfitDevice& d) {
        if (!bound) return std::optional<Reply>(Failure(-1, "请先绑定微信账号再提现"));
        // The small allowance lets a balance through that rounding left a hair under the needed
        // amount; 19.99 against 20 is still refused.
        if (d.amount + 1e-9 < needed) return std::optional<Reply>(Failure(-1, "可提现余额不足"));
        // The record is written in the same transaction that stores the reduced amount. If it
        // cannot be added, the amount has not been touched yet, as a refusal requires.
        if (!call.store.AddRedeemRecord(player, {ServerTimeText(call.now), needed, "SUCCESS"}))
            return std::optional<Reply>(Failure(-1, "the withdrawal could not be recorded"));
        // Rounded to two decimals so that binary fractions do not build up over withdrawals: 50.1
        // less 30 is stored as 20.1.
        d.amount = std::round((d.amount - needed) * 100) / 100;
        return std::optional<Reply>();
    });
}

// The scratch cards' own player values: the day of the device's last card and its cards that day.
constexpr const char* kScratchDayValue = "scratch:day";
constexpr const char* kScratchDailyValue = "scratch:daily";
constexpr int64_t kScratchTodayRanking = 3;

ProfitRankRow RankRowOf(EndpointCall& call, int64_t player) {
    ProfitRankRow row;
    row.playerId = player;
    if (std::optional<TestSwitches::WechatAccount> account = StoredWechatAccount(call.store, player)) {
        row.nickname = account->nickname;
        row.headImgUrl = account->headImgUrl;
    }
    return row;
}

// Every device that scratched today, by its cards today; one that did not has no place (0).
std::vector<ProfitRankRow> ScratchTodayRows(EndpointCall& call) {
    std::vector<ProfitRankRow> rows;
    for (int64_t id : call.store.PlayersByValue(kScratchDayValue, ProfitToday(call))) {
        ProfitRankRow row = RankRowOf(call, id);
        // Devices were picked by their scratch day, so this count belongs to today and not to an
        // earlier day.
        row.score = static_cast<int64_t>(ProfitNumber(call.store.GetValue(id, kScratchDailyValue), 0));
        rows.push_back(std::move(row));
    }
    return rows;
}

Reply GetRankingList(EndpointCall& call) {
    auto whole = [&](const char* key) -> std::optional<int64_t> {
        auto it = call.body.find(key);
        if (it == call.body.end() || !it->is_number_integer()) return std::nullopt;
        return it->get<int64_t>();
    };
    std::optional<int64_t> kind = whole("rankingType"), start = whole("start"), stop = whole("stop");
    auto reverse = call.body.find("reverse");
    if (!kind || !start || !stop || *start < 0 || *stop < *start || reverse == call.body.end() || !reverse->is_boolean())
        return BadRequest("rankingType, start and stop must be integers (0 <= start <= stop), reverse a boolean");
    // The points ranking and today's scratch cards are kept here; yesterday's is never asked for.
    if (*kind != 1 && *kind != kScratchTodayRanking)
        return Success({{"myRanking", 0}, {"myScore", 0}, {"rankingList", json::array()}});

    const int64_t player = call.player->playerId;
    std::vector<ProfitRankRow> rows;
    if (*kind == 1) {
        ProfitRankRow mine = RankRowOf(call, player);
        // Reads the one value directly instead of through LoadProfit, so a ranking request neither
        // takes the test switch nor saves any state.
        mine.score = static_cast<int64_t>(ProfitNumber(call.store.GetValue(player, kTotalPointKey), 0));
        rows = call.settings.profit.ranking;
        // Added last, which puts the device behind settings rows of the same score, since the sort
        // below is stable.
        rows.push_back(mine);
    } else {
        rows = ScratchTodayRows(call);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const ProfitRankRow& a, const ProfitRankRow& b) { return a.score > b.score; });
    int64_t myRanking = 0;
    json list = json::array();
    const int64_t n = static_cast<int64_t>(rows.size());
    // start and stop are zero-based places and both included: 0 and 2 give up to three rows, and a
    // start past the end gives an empty list.
    for (int64_t i = *start; i <= *stop && i < n; ++i) {
        // reverse true walks down from the highest score, false up from the lowest. With 5 rows
        // and i = 0 the index is 0 or 4, shown as place 1 or 5.
        const int64_t index = reverse->get<bool>() ? i : n - 1 - i;
        const ProfitRankRow& row = rows[static_cast<size_t>(index)];
        list.push_back({{"ranking", index + 1},
                        {"playerId", row.playerId},
                        {"score", row.score},
                        {"nickname", row.nickname},
                        {"headImgUrl", row.headImgUrl}});
    }
    int64_t myScore = 0;
    // Searches all rows, not just the page asked for; a device without a row keeps place 0 and
    // score 0.
    for (int64_t i = 0; i < n; ++i)
        if (rows[static_cast<size_t>(i)].playerId == player) {
            myRanking = i + 1;
            myScore = rows[static_cast<size_t>(i)].score;
        }
    return Success({{"myRanking", myRanking}, {"myScore", myScore}, {"rankingList", list}});
}

// A number member of the profit settings, when present.
bool ProfitSettingNumber(const json& profit, const char* key, double& out, std::string& error) {
    auto it = profit.find(key);
    if (it == profit.end()) return true;
    // A null member is refused here, unlike a null for the whole profit setting.
    if (!it->is_number()) {
        error = std::string("setting \"rewardServer.profit.") + key + "\" must be a number";
        return false;
    }
    out = it->get<double>();
    return true;
}

}  // namespace

// Changes out as it goes, so after false it may hold part of the new settings; error names the
// first problem met.
bool ReadProfitSettings(const json& settings, ProfitSettings& out, std::string& error) {
    const json* profit = LookupSetting(settings, "rewardServer.profit");
    if (!profit || profit->is_null()) return true;
    const std::string bad = "setting \"rewardServer.profit\" ";
    if (!profit->is_object()) {
        error = bad + "must be an object";
        return false;
    }
    if (!ProfitSettingNumber(*profit, "progress", out.progress, error) ||
        !ProfitSettingNumber(*profit, "amount", out.amount, error) ||
        !ProfitSettingNumber(*profit, "gainsPerPoint", out.gainsPerPoint, error) ||
        !ProfitSettingNumber(*profit, "platformGains", out.platformGains, error) ||
        !ProfitSettingNumber(*profit, "totalPlatformGains", out.totalPlatformGains, error))
        return false;
    if (out.progress < 0 || out.progress > 1 || out.amount < 0) {
        error = bad + "needs a progress from 0 to 1 and an amount of at least 0";
        return false;
    }
    if (auto it = profit->find("pieces"); it != profit->end()) {
        if (!it->is_object()) {
            error = bad + "pieces must be an object of kinds 1 to 5";
            return false;
        }
        for (auto entry = it->begin(); entry != it->end(); ++entry) {
            const std::string& key = entry.key();
            // '3' - '0' is 3; a longer key gives 0 and a letter such as 'a' gives 49, both outside
            // 1 to 5.
            const int kind = key.size() == 1 ? key[0] - '0' : 0;
            if (kind < 1 || kind > kProfitKinds || !entry->is_number_integer() || entry->get<int64_t>() < 0) {
                error = bad + "pieces must map kinds 1 to 5 to whole numbers of at least 0";
                return false;
            }
            out.pieces[kind] = entry->get<int>();
        }
    }
    if (auto it = profit->find("ranking"); it != profit->end()) {
        if (!it->is_array()) {
            error = bad + "ranking must be a list";
            return false;
        }
        for (const json& row : *it) {
            if (!row.is_object() || !row.contains("playerId") || !row["playerId"].is_number_integer() ||
                !row.contains("score") || !row["score"].is_number_integer()) {
                error = bad + "ranking rows need whole numbers \"playerId\" and \"score\"";
                return false;
            }
            ProfitRankRow r;
            r.playerId = row["playerId"].get<int64_t>();
            r.score = row["score"].get<int64_t>();
            r.nickname = row.value("nickname", std::string());
            r.headImgUrl = row.value("headImgUrl", std::string());
            // Rows are added to those already in out, in the order given, which decides the places
            // between equal scores.
            out.ranking.push_back(std::move(r));
        }
    }
    return true;
}

// The handlers use call.player without testing it, so the session option belongs to each entry.
void RegisterProfitEndpoints(EndpointTable& table) {
    table.Add("getbonusdata.php", {.session = true}, GetBonusData);
    table.Add("claimdailybonusprize.php", {.session = true}, ClaimDailyBonusPrize);
    table.Add("claimpoint.php", {.session = true}, ClaimPoint);
    table.Add("createbonuspiece.php", {.session = true}, CreateBonusPiece);
    table.Add("redeembonus.php", {.session = true}, RedeemBonus);
    table.Add("getrankinglist.php", {.session = true}, GetRankingList);
}

}  // namespace rewardserver
