// What the red-packet layer asks for once its feature opens: the level prizes of a type and
// their claim (LevelPrizeEndpoints.cpp) and the prize centre's collect data. The local server
// runs no prize centre, so that answer is an empty list; it still completes the client's polls.
#include "tools/reward-server/Endpoints.h"

namespace rewardserver {
namespace {

using nlohmann::json;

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
    RegisterLevelPrizeEndpoints(table);
    table.Add("getpiececollectdata.php", {.session = true}, PieceCollectData);
}

}  // namespace rewardserver
