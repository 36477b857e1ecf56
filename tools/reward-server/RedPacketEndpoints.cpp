// What the red-packet layer asks for once its feature opens: the level prizes of a type and
// the prize centre's collect data. The local server offers no level prizes and runs no prize
// centre, so the answers are empty lists; they still complete the client's polls.
#include "tools/reward-server/Endpoints.h"

namespace rewardserver {
namespace {

using nlohmann::json;

Reply LevelPrizes(EndpointCall& call) {
    if (!call.body.contains("type") || !call.body["type"].is_number_integer()) return BadRequest("type must be an integer");
    return Success({{"prizeList", json::array()}, {"minAppearInterval", 60}, {"maxAppearInterval", 60}});
}

Reply PieceCollectData(EndpointCall&) {
    return Success({{"activityStatus", 0},
                    {"activityId", 0},
                    {"beginTime", ""},
                    {"endTime", ""},
                    {"piecePoolList", json::array()},
                    {"pieceList", json::array()},
                    {"pieceTypeList", json::array()}});
}

}  // namespace

void RegisterRedPacketEndpoints(EndpointTable& table) {
    table.Add("getlevelprizedata.php", {.session = true}, LevelPrizes);
    table.Add("getpiececollectdata.php", {.session = true}, PieceCollectData);
}

}  // namespace rewardserver
