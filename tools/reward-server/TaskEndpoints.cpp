// The player's tasks and events: the task list ("updateevent.php"), the player event
// ("event.php") and the video-buff state ("getvideobuffdata.php").
//
// A player event is counted per device (player value "eventCount:<targetType>:<targetId>")
// and advances every task of its target (PlayerTasks.h); a task that gets to its count pays
// its prize, unless its event reports its own amount. An event of a kind in the reward bounds
// (RewardBounds.h) pays its "targetExtra" points when they are in bounds; one out of bounds is
// refused (status -5), logged, and neither counted nor paid. An event with an "eventKey" that
// this device has been credited for already answers success with the current state and
// changes nothing, so a resend after a lost reply pays once.
#include <cctype>
#include <cstdlib>

#include "engine/Log.h"
#include "tools/reward-server/Endpoints.h"
#include "tools/reward-server/PlayerTasks.h"
#include "tools/reward-server/RewardBounds.h"

namespace rewardserver {
namespace {

using nlohmann::json;

constexpr size_t kMaxEventKeyLength = 64;
constexpr int kBuffIn = 1;

bool IsEventKey(const std::string& key) {
    if (key.empty() || key.size() > kMaxEventKeyLength) return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    return true;
}

std::string EventKeyValue(const std::string& key) { return "eventKey:" + key; }

int64_t StoredInt(EndpointCall& call, const std::string& key) {
    std::optional<std::string> stored = call.store.GetValue(call.player->playerId, key);
    return stored ? std::strtoll(stored->c_str(), nullptr, 10) : 0;
}

Reply PlayerEvent(EndpointCall& call) {
    auto whole = [&](const char* key) -> std::optional<int64_t> {
        auto it = call.body.find(key);
        if (it == call.body.end() || !it->is_number_integer()) return std::nullopt;
        return it->get<int64_t>();
    };
    std::optional<int64_t> type = whole("targetType"), id = whole("targetId");
    if (!type || !id) return BadRequest("targetType and targetId must be integers");
    std::optional<std::string> eventKey;
    if (call.body.contains("eventKey")) {
        eventKey = TextField(call.body, "eventKey");
        if (!eventKey || !IsEventKey(*eventKey))
            return BadRequest("eventKey must be a text of 1 to 64 letters, digits or '-'");
    }
    const int64_t playerId = call.player->playerId;
    const RewardBound* bound = FindRewardBound(*type, *id);
    const int64_t extra = whole("targetExtra").value_or(0);
    const int64_t finishCount = whole("finishCount").value_or(1);
    const std::string countKey = "eventCount:" + std::to_string(*type) + ":" + std::to_string(*id);
    std::optional<std::string> refused;
    bool repeat = false;
    json changes = json::array();
    std::vector<PlayerTask> tasks;
    Player after = *call.player;
    const bool stored = call.store.Transaction([&] {
        std::optional<std::vector<PlayerTask>> loaded = LoadPlayerTasks(call);
        if (!loaded) return false;
        tasks = std::move(*loaded);
        if (eventKey && call.store.GetValue(playerId, EventKeyValue(*eventKey))) {
            repeat = true;
            return true;
        }
        if (bound) {
            refused = CheckRewardReport(call, *bound, extra);
            if (refused) return false;
        }
        if (!call.store.SetValue(playerId, countKey, std::to_string(StoredInt(call, countKey) + 1))) return false;
        int64_t credit = 0;
        if (bound && extra > 0) {
            credit += extra;
            changes.push_back(extra);
        }
        for (int64_t prize : AdvancePlayerTasks(tasks, static_cast<int>(*type), static_cast<int>(*id), finishCount)) {
            credit += prize;
            changes.push_back(prize);
        }
        if (!StorePlayerTasks(call, tasks)) return false;
        if (credit > 0) {
            std::optional<Player> paid = call.store.ChangeScore(playerId, credit);
            if (!paid) return false;
            after = *paid;
        }
        return !eventKey || call.store.SetValue(playerId, EventKeyValue(*eventKey), "1");
    });
    if (refused) {
        engine::Log::Warning("reward-server: player " + std::to_string(playerId) + " refused: " + *refused);
        return Failure(-5, "This reward cannot be paid.");
    }
    if (!stored) return Reply{500, {{"result", "error"}, {"retMsg", "the event could not be stored"}}};
    if (repeat)
        engine::Log::Info("reward-server: player " + std::to_string(playerId) + " sent the credited event " +
                          *eventKey + " again; nothing paid");
    json reply = {{"score", after.score},
                  {"msgId", after.msgId},
                  {"redpacketList", RedpacketList(call, after)},
                  {"taskList", TaskListJson(tasks)},
                  {"ticket", StoredInt(call, "ticket")}};
    if (!changes.empty()) reply["changeScoreList"] = std::move(changes);
    return Success(std::move(reply));
}

Reply TaskList(EndpointCall& call) {
    std::vector<PlayerTask> tasks;
    const bool read = call.store.Transaction([&] {
        std::optional<std::vector<PlayerTask>> loaded = LoadPlayerTasks(call);
        if (!loaded) return false;
        tasks = std::move(*loaded);
        return StorePlayerTasks(call, tasks);
    });
    if (!read) return Reply{500, {{"result", "error"}, {"retMsg", "the tasks could not be read"}}};
    return Success({{"score", call.player->score}, {"msgId", call.player->msgId}, {"taskList", TaskListJson(tasks)}});
}

// The device's video buff: player values "videoBuffStatus" (0 normal, 1 in the buff, 2 after
// it) and, in the buff, "videoBuffBegin" and "videoBuffEnd" (unix seconds).
Reply VideoBuff(EndpointCall& call) {
    const int64_t status = StoredInt(call, "videoBuffStatus");
    json reply = {{"buffStatus", status}};
    if (status == kBuffIn) {
        reply["beginTime"] = StoredInt(call, "videoBuffBegin");
        reply["endTime"] = StoredInt(call, "videoBuffEnd");
    }
    return Success(std::move(reply));
}

}  // namespace

void RegisterTaskEndpoints(EndpointTable& table) {
    table.Add("event.php", {.session = true}, PlayerEvent);
    table.Add("updateevent.php", {.session = true}, TaskList);
    table.Add("getvideobuffdata.php", {.session = true}, VideoBuff);
}

}  // namespace rewardserver
