// What the red-packet layer asks for once its feature opens: the level prizes of a type and
// their claim (LevelPrizeEndpoints.cpp). The prize centre's collect data are served by
// PrizeCenterEndpoints.cpp.
#include "tools/reward-server/Endpoints.h"

namespace rewardserver {

void RegisterRedPacketEndpoints(EndpointTable& table) { RegisterLevelPrizeEndpoints(table); }

}  // namespace rewardserver
