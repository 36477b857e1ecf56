// What the client asks right after its login: the login event, the sign-in data and the task
// list. The local server keeps no tasks or sign-in slots, so the answers carry the balance,
// the withdrawal options and empty lists; each player event is counted per device
// (player value "eventCount:<targetType>:<targetId>") and pays nothing.
#include <cstdlib>

#include "tools/reward-server/Endpoints.h"

namespace rewardserver {
namespace {

using nlohmann::json;

Reply PlayerEvent(EndpointCall& call) {
    auto whole = [&](const char* key) -> std::optional<int64_t> {
        auto it = call.body.find(key);
        if (it == call.body.end() || !it->is_number_integer()) return std::nullopt;
        return it->get<int64_t>();
    };
    std::optional<int64_t> type = whole("targetType"), id = whole("targetId");
    if (!type || !id) return BadRequest("targetType and targetId must be integers");
    const std::string key = "eventCount:" + std::to_string(*type) + ":" + std::to_string(*id);
    const int64_t playerId = call.player->playerId;
    const bool counted = call.store.Transaction([&] {
        std::optional<std::string> stored = call.store.GetValue(playerId, key);
        const int64_t before = stored ? std::strtoll(stored->c_str(), nullptr, 10) : 0;
        return call.store.SetValue(playerId, key, std::to_string(before + 1));
    });
    if (!counted) return Reply{500, {{"result", "error"}, {"retMsg", "the event could not be stored"}}};
    return Success({{"score", call.player->score},
                    {"msgId", call.player->msgId},
                    {"redpacketList", RedpacketList(call, *call.player)}});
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
