// What the client asks right after its login: the login event, the sign-in data and the task
// list. The local server keeps no tasks or sign-in slots, so the answers carry the balance,
// the withdrawal options and empty lists; each player event is counted per device
// (player value "eventCount:<targetType>:<targetId>"). An event of a kind in the reward
// bounds (RewardBounds.h) pays its "targetExtra" points when they are in bounds; one out of
// bounds is refused (status -5), logged and neither counted nor paid. Other events pay nothing.
#include <cstdlib>

#include "engine/Log.h"
#include "tools/reward-server/Endpoints.h"
#include "tools/reward-server/RewardBounds.h"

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
    const RewardBound* bound = FindRewardBound(*type, *id);
    const int64_t extra = whole("targetExtra").value_or(0);
    std::optional<std::string> refused;
    Player after = *call.player;
    const bool counted = call.store.Transaction([&] {
        if (bound) {
            refused = CheckRewardReport(call, *bound, extra);
            if (refused) return false;
        }
        std::optional<std::string> stored = call.store.GetValue(playerId, key);
        const int64_t before = stored ? std::strtoll(stored->c_str(), nullptr, 10) : 0;
        if (!call.store.SetValue(playerId, key, std::to_string(before + 1))) return false;
        if (bound && extra > 0) {
            std::optional<Player> paid = call.store.ChangeScore(playerId, extra);
            if (!paid) return false;
            after = *paid;
        }
        return true;
    });
    if (refused) {
        engine::Log::Warning("reward-server: player " + std::to_string(playerId) + " refused: " + *refused);
        return Failure(-5, "This reward cannot be paid.");
    }
    if (!counted) return Reply{500, {{"result", "error"}, {"retMsg", "the event could not be stored"}}};
    json reply = {{"score", after.score}, {"msgId", after.msgId}, {"redpacketList", RedpacketList(call, after)}};
    if (bound && extra > 0) reply["changeScoreList"] = json::array({extra});
    return Success(std::move(reply));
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
