// What the client asks right after its login: the login event, the sign-in data and the task
// list. The local server keeps no tasks or sign-in slots, so the answers carry the balance
// and empty lists.
#include "tools/reward-server/Endpoints.h"

namespace rewardserver {
namespace {

using nlohmann::json;

Reply PlayerEvent(EndpointCall& call) {
    return Success({{"score", call.player->score}, {"msgId", call.player->msgId}});
}

Reply SignData(EndpointCall&) {
    return Success({{"signList", json::array()}});
}

Reply TaskList(EndpointCall& call) {
    return Success({{"score", call.player->score}, {"msgId", call.player->msgId}, {"taskList", json::array()}});
}

}  // namespace

void RegisterLoginFollowUpEndpoints(EndpointTable& table) {
    table.Add("event.php", {.session = true}, PlayerEvent);
    table.Add("getsigndata.php", {.session = true}, SignData);
    table.Add("updateevent.php", {.session = true}, TaskList);
}

}  // namespace rewardserver
