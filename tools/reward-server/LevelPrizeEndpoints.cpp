// The level prizes of a device and their claim. Type 0, the level-up packet: one prize per
// level-clear event (100, 2001) the device sent, the n-th being level n's (none past 700),
// claimable until claimed. Type 1, the level-ball packets: one per tenth level, claimable once
// the level is cleared. Type 2, the achievement prizes of table/achievement, each claimable
// once (the device counts the progress and checks the goal). A prize's points lie in the setting's range of its type and stay
// the same for the device; its state is the player value "levelPrize:<type>:<prizeId>" (1
// marked claimable, 2 claimed). A claim pays a claimable prize once; a prize that is unknown
// or not claimable answers success with the list and no "score", paying nothing.
#include <algorithm>
#include <cstdlib>

#include "engine/Log.h"
#include "tools/reward-server/Endpoints.h"

namespace rewardserver {
namespace {

using nlohmann::json;

constexpr int kMaxLevel = 700;
constexpr int kBallEvery = 10;

struct Prize {
    int type = 0;
    int prizeId = 0;
    int level = 0;
    int64_t prize = 0;
    int status = 0;
};

std::optional<int64_t> WholeField(const json& body, const char* key) {
    auto it = body.find(key);
    if (it == body.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int64_t>();
}

std::string StateKey(int type, int prizeId) {
    return "levelPrize:" + std::to_string(type) + ":" + std::to_string(prizeId);
}

// The levels cleared for the first time: the device's level-clear events, at most 700.
int ClearedLevels(EndpointCall& call) {
    std::optional<std::string> stored = call.store.GetValue(call.player->playerId, "eventCount:100:2001");
    const int64_t n = stored ? std::strtoll(stored->c_str(), nullptr, 10) : 0;
    return static_cast<int>(std::clamp<int64_t>(n, 0, kMaxLevel));
}

// The prize's points: a fixed draw in its type's range for this player and prize.
int64_t Points(const EndpointCall& call, int type, int prizeId) {
    auto range = call.settings.levelPrizeRanges.find(type);
    if (range == call.settings.levelPrizeRanges.end()) return 0;
    uint64_t h = 1469598103934665603ull;
    for (int64_t part : {call.player->playerId, static_cast<int64_t>(type), static_cast<int64_t>(prizeId)})
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint64_t>(part >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    const uint64_t span = static_cast<uint64_t>(range->second.most - range->second.least) + 1;
    return range->second.least + static_cast<int64_t>(h % span);
}

std::vector<Prize> PrizesOf(EndpointCall& call, int type) {
    std::vector<Prize> out;
    auto add = [&](int prizeId, int level, int status) {
        if (std::optional<std::string> stored = call.store.GetValue(call.player->playerId, StateKey(type, prizeId)))
            status = std::atoi(stored->c_str());
        out.push_back({type, prizeId, level, Points(call, type, prizeId), status});
    };
    const int cleared = ClearedLevels(call);
    if (type == 0)
        for (int level = 1; level <= cleared; ++level) add(level, level, 1);
    else if (type == 1)
        for (int level = kBallEvery; level <= kMaxLevel; level += kBallEvery) add(level, level, level <= cleared ? 1 : 0);
    else if (type == 2)
        for (int prizeId : call.settings.achievementPrizeIds) add(prizeId, 0, 1);
    return out;
}

json PrizeList(const std::vector<Prize>& prizes) {
    json list = json::array();
    for (const Prize& p : prizes)
        list.push_back({{"type", p.type}, {"prizeId", p.prizeId}, {"level", p.level}, {"prize", p.prize}, {"status", p.status}});
    return list;
}

Reply LevelPrizes(EndpointCall& call) {
    std::optional<int64_t> type = WholeField(call.body, "type");
    if (!type) return BadRequest("type must be an integer");
    std::vector<Prize> prizes;
    if (*type >= 0 && *type <= 2) prizes = PrizesOf(call, static_cast<int>(*type));
    return Success({{"prizeList", PrizeList(prizes)},
                    {"minAppearInterval", call.settings.minAppearInterval},
                    {"maxAppearInterval", call.settings.maxAppearInterval}});
}

Reply ClaimLevelPrize(EndpointCall& call) {
    std::optional<int64_t> prizeId = WholeField(call.body, "prizeId"), type = WholeField(call.body, "type");
    if (!prizeId || !type) return BadRequest("prizeId and type must be integers");
    if (*type < 0 || *type > 2) return Success({{"prizeList", json::array()}});
    const int t = static_cast<int>(*type);
    std::vector<Prize> prizes = PrizesOf(call, t);
    auto claimed = std::find_if(prizes.begin(), prizes.end(), [&](const Prize& p) { return p.prizeId == *prizeId; });
    if (claimed == prizes.end() || claimed->status != 1) {
        engine::Log::Info("reward-server: level prize " + std::to_string(t) + ":" + std::to_string(*prizeId) +
                          " is not claimable; nothing paid");
        return Success({{"prizeList", PrizeList(prizes)}});
    }
    std::optional<Player> after;
    const bool stored = call.store.Transaction([&] {
        if (!call.store.SetValue(call.player->playerId, StateKey(t, claimed->prizeId), "2")) return false;
        after = call.store.ChangeScore(call.player->playerId, claimed->prize);
        return after.has_value();
    });
    if (!stored || !after) return Reply{500, {{"result", "error"}, {"retMsg", "the claim could not be stored"}}};
    claimed->status = 2;
    return Success({{"prizeList", PrizeList(prizes)},
                    {"score", after->score},
                    {"msgId", after->msgId},
                    {"changeScoreList", json::array({claimed->prize})}});
}

}  // namespace

void RegisterLevelPrizeEndpoints(EndpointTable& table) {
    table.Add("getlevelprizedata.php", {.session = true}, LevelPrizes);
    table.Add("claimlevelprize.php", {.session = true}, ClaimLevelPrize);
}

}  // namespace rewardserver
