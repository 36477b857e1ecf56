#include "tools/reward-server/Endpoints.h"

namespace rewardserver {

void RegisterAllEndpoints(EndpointTable& table) {
    RegisterSessionEndpoints(table);
}

}  // namespace rewardserver
