#pragma once
// The prize centre the local server runs, from the setting "rewardServer.prizeCenter":
//   {"activityId", "status" (1 running), "beginTime", "endTime" (texts shown as they stand),
//    "prizeTypes": [{"type", "mergeRequired", "descr", "mergeDescr"}],
//    "pools": [{"poolId", "type", "count", "pieces"}]   (count per device, pieces per bubble),
//    "wheel": [{"type", "weight", "count"}]             (the dial's prizes and their draw),
//    "dailySpins"}                                      (spins a device may take a day)
// Every key may be left out; a missing one keeps the default below.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace rewardserver {

struct PrizeTypeConfig {
    int type = 0;
    int mergeRequired = 0;
    std::string descr;
    std::string mergeDescr;
};

struct PiecePoolConfig {
    int poolId = 0;
    int type = 0;
    int count = 0;       // bubbles a device may take from the pool
    double pieces = 1;   // pieces one bubble gives (fractions allowed)
};

struct WheelPrizeConfig {
    int type = 0;        // a prize id of the dial
    int weight = 0;      // integer weight of the draw
    double count = 1;    // pieces the prize gives
};

struct PrizeCenterSettings {
    int activityId = 1;
    int status = 1;
    std::string beginTime = "2026-12-01";
    std::string endTime = "2027-01-31";
    std::vector<PrizeTypeConfig> prizeTypes;
    std::vector<PiecePoolConfig> pools;
    std::vector<WheelPrizeConfig> wheel;
    int dailySpins = 10;
};

// Six prize types (the smartphone 1 to the coin chest 10), four bubble pools and the eight
// prizes of the dial.
PrizeCenterSettings DefaultPrizeCenterSettings();

// Reads "rewardServer.prizeCenter" (null or absent keeps the defaults); false and `error` for
// a malformed value.
bool ParsePrizeCenterSettings(const nlohmann::json* value, PrizeCenterSettings& out, std::string& error);

}  // namespace rewardserver
