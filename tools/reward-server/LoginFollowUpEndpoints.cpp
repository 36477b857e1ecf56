// The sign-in data the client asks right after its login. The local server keeps no sign-in
// slots yet, so the answer is an empty list. (The login event and the task list are
// TaskEndpoints.cpp's.)
#include "tools/reward-server/Endpoints.h"

namespace rewardserver {
namespace {

using nlohmann::json;

Reply SignData(EndpointCall&) {
    return Success({{"signList", json::array()}});
}

}  // namespace

void RegisterLoginFollowUpEndpoints(EndpointTable& table) {
    table.Add("getsigndata.php", {.session = true}, SignData);
}

}  // namespace rewardserver
