/*
 * Supplies the built-in prize list of the phone dial and reads a replacement for it from JSON. The
 * parser fills a list of its own and moves it into `out` after the last check, so a false result
 * leaves the caller's prizes as they were and sets only `error`. A given list replaces the old one
 * whole; nothing is merged entry by entry.
 */
#include "tools/reward-server/PhoneSettings.h"

#include <cstdint>

namespace rewardserver {

std::vector<PhonePrizeConfig> DefaultPhonePrizes() {
    // The weights add up to 100, so each reads as a percentage: 71111 with weight 30 comes up in
    // about 30 of 100 draws.
    return {{71110, "Phone", "Smartphone", 1, 1},
            {71111, "Phone Shard", "Phone Shard*1", 1, 30},
            {71120, "Speed-up", "8h", 8, 20},
            {71112, "Phone Shard", "Phone Shard*3", 3, 15},
            {71121, "Building Pack", "Building Pack*4", 4, 12},
            {71113, "Phone Shard", "Phone Shard*5", 5, 8},
            {71122, "Income Boost", "Income Boost", 2, 10},
            {71130, "Diamonds", "Diamonds*50", 50, 4}};
}

bool ParsePhonePrizes(const nlohmann::json* value, std::vector<PhonePrizeConfig>& out, std::string& error) {
    // `out` is not touched here, so the caller must have put the defaults in it beforehand.
    if (!value || value->is_null()) return true;
    const char* bad = "setting \"rewardServer.phonePrizes\" must be a list of eight {\"prizeId\", \"name\", \"descr\", "
                      "\"count\", \"weight\"}: whole numbers (count and weight 0 or more, the weights together above 0) "
                      "and texts, the ids unique";
    if (!value->is_array() || value->size() != 8) {
        error = bad;
        return false;
    }
    auto whole = [](const nlohmann::json& item, const char* key, int64_t low, int& to) {
        auto it = item.find(key);
        // The range is checked on the 64-bit value before the cast to int: 3000000000 is refused,
        // not wrapped to a negative number.
        if (it == item.end() || !it->is_number_integer() || it->get<int64_t>() < low || it->get<int64_t>() > INT32_MAX) return false;
        to = static_cast<int>(it->get<int64_t>());
        return true;
    };
    auto text = [](const nlohmann::json& item, const char* key, std::string& to) {
        auto it = item.find(key);
        if (it == item.end() || !it->is_string()) return false;
        to = it->get<std::string>();
        return true;
    };
    std::vector<PhonePrizeConfig> prizes;
    int64_t total = 0;
    for (const nlohmann::json& item : *value) {
        PhonePrizeConfig p;
        if (!item.is_object() || !whole(item, "prizeId", INT32_MIN, p.prizeId) || !text(item, "name", p.name) ||
            !text(item, "descr", p.descr) || !whole(item, "count", 0, p.count) || !whole(item, "weight", 0, p.weight)) {
            error = bad;
            return false;
        }
        for (const PhonePrizeConfig& seen : prizes)
            if (seen.prizeId == p.prizeId) {
                error = bad;
                return false;
            }
        // Eight weights of at most INT32_MAX cannot overflow the 64-bit sum.
        total += p.weight;
        prizes.push_back(std::move(p));
    }
    // No weight is negative, so this means all are 0, and PhoneDraw would find no prize for any
    // spin.
    if (total <= 0) {
        error = bad;
        return false;
    }
    out = std::move(prizes);
    return true;
}

}  // namespace rewardserver
