/*
 * Builds the default prize centre and lays a JSON setting over it. A key that is absent keeps what
 * `out` already holds, so the defaults must be in it before parsing; a list that is given replaces
 * the old one whole. The lists are checked in local copies and assigned at the end, while the
 * single fields go straight into `out`. After a false result `out` may thus be partly changed, so
 * use it only after true.
 */
#include "tools/reward-server/PrizeCenterSettings.h"

namespace rewardserver {
namespace {

using nlohmann::json;

// The three readers share one rule: an absent key is fine and leaves `out` alone, while a value of
// the wrong type, null included, is an error.
bool PrizeCenterWhole(const json& item, const char* key, int& out) {
    auto it = item.find(key);
    if (it == item.end()) return true;
    if (!it->is_number_integer()) return false;
    out = it->get<int>();
    return true;
}

bool PrizeCenterNumber(const json& item, const char* key, double& out) {
    auto it = item.find(key);
    if (it == item.end()) return true;
    // Takes whole numbers and fractions alike, so both 1 and 0.5 are valid piece counts.
    if (!it->is_number()) return false;
    out = it->get<double>();
    return true;
}

bool PrizeCenterText(const json& item, const char* key, std::string& out) {
    auto it = item.find(key);
    if (it == item.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

}  // namespace

PrizeCenterSettings DefaultPrizeCenterSettings() {
    PrizeCenterSettings s;
    s.prizeTypes = {{1, 10, "Phone shard", "Smartphone"},   {2, 8, "Earbuds shard", "Wireless earbuds"},
                    {3, 6, "Watch shard", "Smart watch"},   {4, 12, "Tablet shard", "Tablet"},
                    {5, 5, "Card shard", "Gift card"},      {10, 3, "Chest shard", "Coin chest"}};
    s.pools = {{1, 1, 3, 0.5}, {2, 3, 3, 1}, {3, 5, 5, 1}, {4, 10, 5, 1}};
    // The weights add up to 100: type 10 with weight 30 is drawn about 30 times in 100.
    s.wheel = {{10, 30, 1}, {1, 10, 0.5}, {2, 15, 1}, {3, 15, 1}, {4, 10, 1}, {5, 20, 1}};
    return s;
}

bool ParsePrizeCenterSettings(const json* value, PrizeCenterSettings& out, std::string& error) {
    if (!value || value->is_null()) return true;
    const std::string name = "setting \"rewardServer.prizeCenter\"";
    if (!value->is_object()) {
        error = name + " must be an object";
        return false;
    }
    const json& v = *value;
    if (!PrizeCenterWhole(v, "activityId", out.activityId) || !PrizeCenterWhole(v, "status", out.status) ||
        !PrizeCenterWhole(v, "dailySpins", out.dailySpins) || !PrizeCenterText(v, "beginTime", out.beginTime) ||
        !PrizeCenterText(v, "endTime", out.endTime)) {
        error = name + ": \"activityId\", \"status\" and \"dailySpins\" must be whole numbers, the times texts";
        return false;
    }
    // Reads one list for any row type that has a key(); `read` fills a row and checks its ranges.
    auto list = [&](const char* key, auto& target, auto read) {
        auto it = v.find(key);
        if (it == v.end()) return true;
        if (!it->is_array()) {
            error = name + ": \"" + key + "\" must be a list";
            return false;
        }
        // Cleared only once the key is known to hold a list, so an empty list in the setting
        // really empties the target.
        target.clear();
        for (const json& item : *it) {
            // Each entry starts from a new row, so a key it omits does not take its value from the
            // entry it replaces.
            typename std::decay_t<decltype(target)>::value_type row;
            if (!item.is_object() || !read(item, row)) {
                error = name + ": an entry of \"" + key + "\" is malformed";
                return false;
            }
            // The ids must be unique because the endpoints look up by them and build store keys
            // from them: two pools with one poolId would share a single count of bubbles left.
            for (const auto& seen : target)
                if (seen.key() == row.key()) {
                    error = name + ": \"" + key + "\" repeats the id " + std::to_string(row.key());
                    return false;
                }
            target.push_back(row);
        }
        return true;
    };
    // These local types add only key(), no data, so copying them back to their base types loses
    // nothing. Pools go by poolId, as several pools may give the same type.
    struct Type : PrizeTypeConfig {
        int key() const { return type; }
    };
    struct Pool : PiecePoolConfig {
        int key() const { return poolId; }
    };
    struct Prize : WheelPrizeConfig {
        int key() const { return type; }
    };
    std::vector<Type> types;
    std::vector<Pool> pools;
    std::vector<Prize> wheel;
    // The present lists are copied in first, so a list the setting leaves out comes back
    // unchanged.
    for (const auto& t : out.prizeTypes) types.push_back({t});
    for (const auto& p : out.pools) pools.push_back({p});
    for (const auto& w : out.wheel) wheel.push_back({w});
    if (!list("prizeTypes", types, [](const json& item, Type& t) {
            // mergeRequired must be above 0, or a player holding nothing could redeem the prize.
            return PrizeCenterWhole(item, "type", t.type) && PrizeCenterWhole(item, "mergeRequired", t.mergeRequired) &&
                   PrizeCenterText(item, "descr", t.descr) && PrizeCenterText(item, "mergeDescr", t.mergeDescr) &&
                   t.mergeRequired > 0;
        }) ||
        !list("pools", pools, [](const json& item, Pool& p) {
            // A count of 0 is allowed and makes a pool that is empty from the start.
            return PrizeCenterWhole(item, "poolId", p.poolId) && PrizeCenterWhole(item, "type", p.type) &&
                   PrizeCenterWhole(item, "count", p.count) && PrizeCenterNumber(item, "pieces", p.pieces) && p.count >= 0 &&
                   p.pieces > 0;
        }) ||
        !list("wheel", wheel, [](const json& item, Prize& w) {
            // Weight 0 keeps a prize on the wheel without it ever being drawn. If all weights are
            // 0 the setting still parses, and PrizeRotateWheel answers that the wheel has no
            // prizes.
            return PrizeCenterWhole(item, "type", w.type) && PrizeCenterWhole(item, "weight", w.weight) &&
                   PrizeCenterNumber(item, "count", w.count) && w.weight >= 0 && w.count > 0;
        }))
        return false;
    // Reached only when all three lists have passed, so a bad wheel does not leave new pools
    // behind.
    out.prizeTypes.assign(types.begin(), types.end());
    out.pools.assign(pools.begin(), pools.end());
    out.wheel.assign(wheel.begin(), wheel.end());
    return true;
}

}  // namespace rewardserver
