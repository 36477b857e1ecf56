/*
 * Joins the configured task table with a player's stored counts, moves the counts on as reports
 * come in and writes them back. The table leads: loading walks its rows and looks up kept counts
 * by id, so a stored entry without a row is dropped at the next store. AdvancePlayerTasks changes
 * only the list it is given, so its result is lost unless StorePlayerTasks follows. The daily
 * restart comes from comparing the stored day with today's while loading; nothing has to clear the
 * old state at midnight.
 */
#include "tools/reward-server/PlayerTasks.h"

#include <algorithm>
#include <map>

#include "engine/Log.h"
#include "tools/reward-server/RewardBounds.h"

namespace rewardserver {
namespace {

using nlohmann::json;

constexpr const char* kTasksKey = "tasks";
constexpr int kTaskFinished = 1;
constexpr int kTaskHidden = 2;

// The status a task of the table has before any progress: hidden while its pre task is not
// finished.
int StartingStatus(const TaskConfig& config, const std::vector<PlayerTask>& tasks) {
    if (config.preTaskId == 0) return config.status;
    // The lookup gives null for a pre task id the table does not hold, and the task then stays
    // hidden.
    const PlayerTask* pre = FindPlayerTask(tasks, config.preTaskId, 0);
    return pre && pre->status == kTaskFinished ? config.status : kTaskHidden;
}

}  // namespace

// The pointer goes into `tasks` itself, so it is good only until that list grows or is destroyed.
const PlayerTask* FindPlayerTask(const std::vector<PlayerTask>& tasks, int taskId, int targetId) {
    for (const PlayerTask& t : tasks)
        if (taskId ? t.config.id == taskId : t.config.targetId == targetId) return &t;
    return nullptr;
}

std::optional<std::vector<PlayerTask>> LoadPlayerTasks(EndpointCall& call) {
    const std::string today = ServerTimeText(call.now).substr(0, 10);
    std::map<int, json> kept;
    if (std::optional<std::string> stored = call.store.GetValue(call.player->playerId, kTasksKey)) {
        // Exceptions are off, so broken text yields a discarded value, which is no object and
        // takes the error path below.
        json state = json::parse(*stored, nullptr, false);
        // This comes before the day is compared, so an unreadable state fails the load even when
        // it is from an earlier day. Failing here keeps the caller from storing fresh counts over
        // it.
        if (!state.is_object() || !state.contains("tasks") || !state["tasks"].is_array()) {
            engine::Log::Error("reward-server: player " + std::to_string(call.player->playerId) +
                               ": the stored tasks are unreadable");
            return std::nullopt;
        }
        if (state.value("day", "") == today)
            for (const json& t : state["tasks"])
                if (t.is_object() && t.contains("id") && t["id"].is_number_integer()) kept[t["id"].get<int>()] = t;
    }
    std::vector<PlayerTask> tasks;
    for (const TaskConfig& config : call.settings.tasks) {
        PlayerTask t;
        t.config = config;
        if (auto it = kept.find(config.id); it != kept.end()) {
            // The table may have changed since the counts were stored: a stored 7 becomes 5 once
            // taskCount is lowered to 5.
            t.taskFinishCount = std::clamp(it->second.value("finish", 0), 0, config.taskCount);
            t.targetFinishCount = std::clamp(it->second.value("targetFinish", 0), 0, config.targetCount);
            t.status = it->second.value("status", config.status);
        } else {
            t.status = -1;  // set below, once the pre tasks are known
        }
        tasks.push_back(t);
    }
    // A second pass, because a pre task may stand later in the table than the task that waits for
    // it. A pre task still at -1 does not count as finished.
    for (PlayerTask& t : tasks)
        if (t.status < 0) t.status = StartingStatus(t.config, tasks);
    KeepLifetimeTasksFinished(call, tasks);
    return tasks;
}

bool StorePlayerTasks(EndpointCall& call, const std::vector<PlayerTask>& tasks) {
    json list = json::array();
    for (const PlayerTask& t : tasks)
        list.push_back({{"id", t.config.id}, {"finish", t.taskFinishCount}, {"targetFinish", t.targetFinishCount},
                        {"status", t.status}});
    // The day is cut from ServerTimeText just as LoadPlayerTasks does it; if the two differed, the
    // counts would start again on each request.
    const json state = {{"day", ServerTimeText(call.now).substr(0, 10)}, {"tasks", std::move(list)}};
    return call.store.SetValue(call.player->playerId, kTasksKey, state.dump());
}

std::vector<int64_t> AdvancePlayerTasks(std::vector<PlayerTask>& tasks, int targetType, int targetId,
                                        int64_t finishCount) {
    std::vector<int64_t> prizes;
    if (finishCount <= 0) return prizes;
    // Which tasks wait for their pre task before this report: one that starts now counts from
    // the next report on.
    std::vector<bool> waiting;
    for (const PlayerTask& t : tasks)
        waiting.push_back(t.config.preTaskId && StartingStatus(t.config, tasks) == kTaskHidden);
    std::vector<int> finished;
    for (size_t i = 0; i < tasks.size(); ++i) {
        PlayerTask& t = tasks[i];
        if (t.config.targetType != targetType || t.config.targetId != targetId) continue;
        if (t.status == kTaskFinished || waiting[i]) continue;
        // The sum is made in 64 bits and capped before the cast. With taskCount 3 and 2 done, a
        // report of 5 gives 3, and the surplus is not carried over.
        t.taskFinishCount = static_cast<int>(std::min<int64_t>(t.config.taskCount, t.taskFinishCount + finishCount));
        t.targetFinishCount =
            static_cast<int>(std::min<int64_t>(t.config.targetCount, t.targetFinishCount + finishCount));
        // Only taskFinishCount decides whether a task is finished; targetFinishCount is kept for
        // the reply.
        if (t.FinishesLeft()) continue;
        t.status = kTaskFinished;
        finished.push_back(t.config.id);
        // An event that reports its own amount is paid by that amount; its task's prize only
        // bounds it.
        if (!FindRewardBound(targetType, targetId) && t.config.prize > 0) prizes.push_back(t.config.prize);
    }
    // Runs after the loop, since a waiting task may stand before its pre task in the table. Only a
    // hidden task with no count yet is changed, and it gets the status its table row gives.
    for (int id : finished)
        for (PlayerTask& t : tasks)
            if (t.config.preTaskId == id && t.status == kTaskHidden && t.taskFinishCount == 0) t.status = t.config.status;
    return prizes;
}

json TaskListJson(const std::vector<PlayerTask>& tasks) {
    json list = json::array();
    for (const PlayerTask& t : tasks) {
        const TaskConfig& c = t.config;
        // leftFinishCount is worked out here and not stored: a targetCount of 10 with 4 done gives
        // 6.
        list.push_back({{"taskId", c.id},
                        {"preTaskId", c.preTaskId},
                        {"prize", c.prize},
                        {"taskCount", c.taskCount},
                        {"taskFinishCount", t.taskFinishCount},
                        {"status", t.status},
                        {"des", c.des},
                        {"target", json::array({{{"targetType", c.targetType},
                                                 {"targetId", c.targetId},
                                                 {"targetExtra", c.targetExtra},
                                                 {"targetCount", c.targetCount},
                                                 {"targetFinishCount", t.targetFinishCount},
                                                 {"leftFinishCount", c.targetCount - t.targetFinishCount}}})}});
    }
    return list;
}

}  // namespace rewardserver
