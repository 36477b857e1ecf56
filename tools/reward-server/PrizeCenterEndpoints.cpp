// The prize centre of a device: the activity of the settings, the bubble pools it may still
// collect, the pieces it holds by type, the wheel's draw with its daily cap, and the redeem
// of a prize type. Player values: "prizePool:<poolId>" bubbles left, "prizePieces:<type>"
// pieces held, "prizeSpins:<yyyy-MM-dd>" spins taken that day. Each paying request is one
// transaction, so a reply lost after it never pays twice. Refusals answer "state" -5 with a
// "retMsg" the client shows.
#include <algorithm>
#include <cstdlib>
#include <random>

#include "engine/Log.h"
#include "tools/reward-server/Endpoints.h"

namespace rewardserver {
namespace {

using nlohmann::json;

// A reference into the call's settings, so pointers to pools and prizes taken from it outlive the
// transaction lambdas that use them.
const PrizeCenterSettings& PrizeConfig(const EndpointCall& call) { return call.settings.prizeCenter; }

// A refusal is an ordinary 200 answer with a text for the player; a failed store, below, is a 500.
Reply PrizeRefused(const std::string& retMsg) { return Reply{200, {{"result", "error"}, {"state", -5}, {"retMsg", retMsg}}}; }
Reply PrizeNotStored() { return Reply{500, {{"result", "error"}, {"retMsg", "the prize centre could not be stored"}}}; }

// Gives nullopt for a missing key and for any value that is not a JSON integer, so "2" and 2.0 are
// refused too. The handlers turn that into a bad request.
std::optional<int> PrizeWholeOf(const json& body, const char* key) {
    auto it = body.find(key);
    if (it == body.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int>();
}

std::string PrizePoolKey(int poolId) { return "prizePool:" + std::to_string(poolId); }
std::string PrizePiecesKey(int type) { return "prizePieces:" + std::to_string(type); }
// The day is part of the key, so the cap needs no reset: the first spin of a new day finds no
// value and counts from 0.
std::string PrizeSpinsKey(const EndpointCall& call) { return "prizeSpins:" + ServerTimeText(call.now).substr(0, 10); }

int PrizePoolLeft(EndpointCall& call, const PiecePoolConfig& pool) {
    std::optional<std::string> v = call.store.GetValue(call.player->playerId, PrizePoolKey(pool.poolId));
    // No stored value means the player has not collected from this pool yet, so all its bubbles
    // are left. A changed `count` in the settings therefore reaches only players without a stored
    // value for that pool.
    return v ? std::atoi(v->c_str()) : pool.count;
}

double PrizePiecesHeld(EndpointCall& call, int type) {
    std::optional<std::string> v = call.store.GetValue(call.player->playerId, PrizePiecesKey(type));
    return v ? std::strtod(v->c_str(), nullptr) : 0.0;
}

// Reads the held number and writes back the sum, so call it inside a transaction; a negative delta
// takes pieces away. The JSON dump writes a double so that it reads back as the same value, where
// std::to_string would cut it to six decimals.
bool PrizeAddPieces(EndpointCall& call, int type, double delta) {
    return call.store.SetValue(call.player->playerId, PrizePiecesKey(type), json(PrizePiecesHeld(call, type) + delta).dump());
}

json PrizePoolList(EndpointCall& call) {
    json list = json::array();
    // A pool the player has emptied stays in the list with count 0.
    for (const PiecePoolConfig& pool : PrizeConfig(call).pools)
        list.push_back({{"poolId", pool.poolId}, {"type", pool.type}, {"count", PrizePoolLeft(call, pool)}});
    return list;
}

// Every prize type, then the pool and wheel types that are none, each once.
json PrizePieceList(EndpointCall& call) {
    std::vector<int> types;
    auto add = [&](int t) {
        if (std::find(types.begin(), types.end(), t) == types.end()) types.push_back(t);
    };
    // The order of these three loops is the order of the reply: a type that is both a prize type
    // and on the wheel keeps its prize type place.
    for (const PrizeTypeConfig& t : PrizeConfig(call).prizeTypes) add(t.type);
    for (const PiecePoolConfig& p : PrizeConfig(call).pools) add(p.type);
    for (const WheelPrizeConfig& w : PrizeConfig(call).wheel) add(w.type);
    json list = json::array();
    for (int t : types) list.push_back({{"type", t}, {"count", PrizePiecesHeld(call, t)}});
    return list;
}

// Only reads, and answers while the centre is closed too; the client learns that from
// activityStatus.
Reply PrizeCollectData(EndpointCall& call) {
    const PrizeCenterSettings& c = PrizeConfig(call);
    json types = json::array();
    for (const PrizeTypeConfig& t : c.prizeTypes)
        types.push_back({{"type", t.type}, {"mergeRequired", t.mergeRequired}, {"descr", t.descr}, {"mergeDescr", t.mergeDescr}});
    return Success({{"beginTime", c.beginTime},
                    {"endTime", c.endTime},
                    {"activityStatus", c.status},
                    {"activityId", c.activityId},
                    {"piecePoolList", PrizePoolList(call)},
                    {"pieceList", PrizePieceList(call)},
                    {"pieceTypeList", std::move(types)}});
}

Reply PrizePieceFromPool(EndpointCall& call) {
    std::optional<int> poolId = PrizeWholeOf(call.body, "poolId");
    if (!poolId) return BadRequest("poolId must be an integer");
    if (PrizeConfig(call).status != 1) return PrizeRefused("The prize center is closed.");
    const PiecePoolConfig* pool = nullptr;
    for (const PiecePoolConfig& p : PrizeConfig(call).pools)
        if (p.poolId == *poolId) pool = &p;
    if (!pool) return PrizeRefused("This bubble is gone.");
    // Set inside the transaction to tell an empty pool from a failed store: the lambda returns
    // true without writing anything, and false is left for real failures.
    bool empty = false;
    const bool stored = call.store.Transaction([&] {
        // Read inside the transaction, so that the check and the taking of the bubble belong
        // together.
        const int left = PrizePoolLeft(call, *pool);
        if (left <= 0) {
            empty = true;
            return true;
        }
        // With 3 bubbles left and 0.5 pieces a bubble, this stores 2 and raises a held 1 to 1.5.
        // If either write fails, the lambda returns false.
        return call.store.SetValue(call.player->playerId, PrizePoolKey(pool->poolId), std::to_string(left - 1)) &&
               PrizeAddPieces(call, pool->type, pool->pieces);
    });
    if (!stored) return PrizeNotStored();
    if (empty) return PrizeRefused("This bubble has no shards left.");
    const PrizeCenterSettings& c = PrizeConfig(call);
    // Both lists are read from the store again, so the reply shows the numbers after this bubble.
    return Success({{"beginTime", c.beginTime},
                    {"endTime", c.endTime},
                    {"piecePoolList", PrizePoolList(call)},
                    {"pieceList", PrizePieceList(call)},
                    {"type", pool->type},
                    {"count", pool->pieces}});
}

// An integer-weight draw: a whole number in [0, total) and the first prize whose running sum
// exceeds it.
const WheelPrizeConfig* PrizeDrawWheel(const std::vector<WheelPrizeConfig>& wheel) {
    int total = 0;
    for (const WheelPrizeConfig& w : wheel) total += w.weight;
    // Also covers an empty wheel. It must come before the draw, as a distribution from 0 to -1 is
    // not allowed.
    if (total <= 0) return nullptr;
    // One generator for each thread, seeded at its first use there, so concurrent requests share
    // no state and need no lock.
    static thread_local std::mt19937 random{std::random_device{}()};
    const int draw = std::uniform_int_distribution<int>(0, total - 1)(random);
    int sum = 0;
    // With weights 30, 10 and 15 a draw of 35 passes the first prize (30) and stops at the second
    // (40). A prize of weight 0 does not move the sum, so it is never picked.
    for (const WheelPrizeConfig& w : wheel)
        if ((sum += w.weight) > draw) return &w;
    return nullptr;
}

Reply PrizeRotateWheel(EndpointCall& call) {
    if (PrizeConfig(call).status != 1) return PrizeRefused("The prize center is closed.");
    // Drawn before the cap is looked at; it changes no player value, so a capped request just
    // drops the result.
    const WheelPrizeConfig* prize = PrizeDrawWheel(PrizeConfig(call).wheel);
    if (!prize) return PrizeRefused("The wheel has no prizes.");
    bool capped = false;
    const bool stored = call.store.Transaction([&] {
        std::optional<std::string> v = call.store.GetValue(call.player->playerId, PrizeSpinsKey(call));
        const int taken = v ? std::atoi(v->c_str()) : 0;
        // With dailySpins 3, the counts 0, 1 and 2 pass and 3 is refused; with 0 even the first
        // spin is refused.
        if (taken >= PrizeConfig(call).dailySpins) {
            capped = true;
            return true;
        }
        // The key is built from call.now both times, so a spin around midnight is read and counted
        // under the same day.
        return call.store.SetValue(call.player->playerId, PrizeSpinsKey(call), std::to_string(taken + 1)) &&
               PrizeAddPieces(call, prize->type, prize->count);
    });
    if (!stored) return PrizeNotStored();
    if (capped) return PrizeRefused("You have used all of today's spins. Come back tomorrow!");
    return Success({{"pieceList", PrizePieceList(call)}, {"type", prize->type}, {"count", prize->count}});
}

// Does not look at the activity status, unlike collecting and spinning, so pieces already held can
// be redeemed while the centre is closed.
Reply PrizeRedeem(EndpointCall& call) {
    std::optional<int> type = PrizeWholeOf(call.body, "type");
    if (!type) return BadRequest("type must be an integer");
    const PrizeTypeConfig* prize = nullptr;
    for (const PrizeTypeConfig& t : PrizeConfig(call).prizeTypes)
        if (t.type == *type) prize = &t;
    if (!prize) return PrizeRefused("This prize cannot be redeemed.");
    bool short_ = false;
    const bool stored = call.store.Transaction([&] {
        const double held = PrizePiecesHeld(call, prize->type);
        // Holding exactly the required number is enough, and the rest is kept: 10.5 held with 10
        // required leaves 0.5.
        if (held < prize->mergeRequired) {
            short_ = true;
            return true;
        }
        return PrizeAddPieces(call, prize->type, -prize->mergeRequired);
    });
    if (!stored) return PrizeNotStored();
    if (short_) return PrizeRefused("You need " + std::to_string(prize->mergeRequired) + " shards to redeem the " + prize->mergeDescr + ".");
    engine::Log::Info("reward-server: player " + std::to_string(call.player->playerId) + " redeemed prize type " +
                      std::to_string(prize->type));
    return Success({{"pieceList", PrizePieceList(call)}});
}

}  // namespace

// The handlers use call.player without checking it, so it must be set before any of them runs.
void RegisterPrizeCenterEndpoints(EndpointTable& table) {
    table.Add("getpiececollectdata.php", {.session = true}, PrizeCollectData);
    table.Add("getpiecefrompool.php", {.session = true}, PrizePieceFromPool);
    table.Add("rotatecollectwheel.php", {.session = true}, PrizeRotateWheel);
    table.Add("redeempieceprize.php", {.session = true}, PrizeRedeem);
}

}  // namespace rewardserver
