#pragma once
// A device's tasks: the settings' task table (rewardServer.tasks) with the device's counts,
// kept as the player value "tasks" ({"day", "tasks": [{"id", "finish", "targetFinish",
// "status"}]}). The counts start again on the first use after the server's midnight; a task
// the table gained since starts fresh, one it lost is gone. Run inside the request's
// transaction.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "tools/reward-server/Endpoint.h"

namespace rewardserver {

struct PlayerTask {
    TaskConfig config;
    int taskFinishCount = 0;
    int targetFinishCount = 0;
    // 0 running, 1 finished, 2 hidden (a configuration task, or one waiting for its pre task).
    int status = 0;

    bool FinishesLeft() const { return taskFinishCount < config.taskCount; }
};

// The player's tasks of today, in table order; nullopt when the stored state cannot be read
// back or written.
std::optional<std::vector<PlayerTask>> LoadPlayerTasks(EndpointCall& call);
bool StorePlayerTasks(EndpointCall& call, const std::vector<PlayerTask>& tasks);
// The money page's task (target 2008) stays finished once the device has reported it.
void KeepLifetimeTasksFinished(EndpointCall& call, std::vector<PlayerTask>& tasks);

// The task of that id, or with id 0 the first of that target id; null when none.
const PlayerTask* FindPlayerTask(const std::vector<PlayerTask>& tasks, int taskId, int targetId);

// One report of `finishCount` for the target: every running task of that target type and id
// advances (capped at its counts); a task that gets to its count is finished, and the one
// waiting for it starts. Returns the prizes of the finished tasks that pay on completion (one
// entry each).
std::vector<int64_t> AdvancePlayerTasks(std::vector<PlayerTask>& tasks, int targetType, int targetId,
                                        int64_t finishCount);

// "taskList" as the client reads it.
nlohmann::json TaskListJson(const std::vector<PlayerTask>& tasks);

}  // namespace rewardserver
