/*
 * Fills the endpoint table by calling the groups' registration functions in turn; as Add replaces
 * an entry of the same file name, a later group wins over an earlier one.
 */
#include "tools/reward-server/Endpoints.h"

namespace rewardserver {

void RegisterAllEndpoints(EndpointTable& table) {
    RegisterSessionEndpoints(table);
    RegisterSignEndpoints(table);
    RegisterTaskEndpoints(table);
    RegisterAdEndpoints(table);
    RegisterRedPacketEndpoints(table);
    RegisterRedeemEndpoints(table);
    RegisterWechatEndpoints(table);
    RegisterInviteEndpoints(table);
    RegisterProfitEndpoints(table);
    RegisterPrizeCenterEndpoints(table);
    RegisterWheelEndpoints(table);
    RegisterScratchEndpoints(table);
    RegisterPhoneEndpoints(table);
}

}  // namespace rewardserver
