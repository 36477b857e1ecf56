// What the red-packet layer asks for once its feature opens: the level prizes of a type and
// their claim (LevelPrizeEndpoints.cpp), the prize centre's collect data and the withdrawal
// records. The local server runs no prize centre and pays nothing out, so those answers are
// empty lists; they still complete the client's polls.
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

Reply RedeemRecords(EndpointCall&) { return Success({{"recordList", json::array()}}); }

}  // namespace

void RegisterRedPacketEndpoints(EndpointTable& table) {
    RegisterLevelPrizeEndpoints(table);
    table.Add("getpiececollectdata.php", {.session = true}, PieceCollectData);
    table.Add("getredeemrecord.php", {.session = true}, RedeemRecords);
}

}  // namespace rewardserver
