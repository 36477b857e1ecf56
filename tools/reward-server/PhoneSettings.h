#pragma once
// The phone dial the local server runs, from the setting "rewardServer.phonePrizes": the eight
// prizes of the dial in cell order, each {"prizeId", "name", "descr", "count" (what one draw
// gives, 0 or more), "weight" (its share of the draw, 0 or more; together above 0)}, the ids
// unique. Ids 71110 to 71119 add their count to the phone-piece bar, 71120 to 71129 to the
// red-packet-piece bar; any other prize is kept by the device under its own id.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace rewardserver {

struct PhonePrizeConfig {
    int prizeId = 0;
    std::string name;
    std::string descr;
    int count = 0;
    int weight = 0;
};

// The phone, three phone-piece prizes, three red-packet-piece prizes and the diamonds.
std::vector<PhonePrizeConfig> DefaultPhonePrizes();

// Reads the setting (null or absent keeps the defaults); false and `error` for a malformed value.
bool ParsePhonePrizes(const nlohmann::json* value, std::vector<PhonePrizeConfig>& out, std::string& error);

}  // namespace rewardserver
