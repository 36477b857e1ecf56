#include "tools/reward-server/RewardBounds.h"

#include <cstdlib>

#include "tools/reward-server/PlayerTasks.h"

namespace rewardserver {

const std::vector<RewardBound>& RewardBounds() {
    static const std::vector<RewardBound> rows = {
        // The surprise packet of the bubble panel: at most its task's prize.
        {100, 2005, kSurprisePackPrize, 20},
        // The score-video button: at most its task's prize.
        {100, 2006, kScoreVideoPrize, 20},
        // A rain drop: at most the rain task's prize, while the day has drops left.
        {100, 2010, 0, 0, kRainTaskId, 1},
        // A timed-rain or bubble packet, doubled by a video at most: twice its task's prize,
        // while that task has finishes left.
        {100, 2011, 0, 0, 0, 2},
        // The flying reward box: at most twice its best draw of its task's prize, while that
        // task has finishes left, one report per box of the day.
        {100, kFlyBoxTarget, 0, kFlyBoxesPerDay, 0, 0, [](int64_t prize) { return FlyBoxMostPerReport(prize); }},
    };
    return rows;
}

const RewardBound* FindRewardBound(int64_t targetType, int64_t targetId) {
    for (const RewardBound& row : RewardBounds())
        if (row.targetType == targetType && row.targetId == targetId) return &row;
    return nullptr;
}

std::optional<std::string> CheckRewardReport(EndpointCall& call, const RewardBound& bound, int64_t extra) {
    const std::string kind = std::to_string(bound.targetType) + ":" + std::to_string(bound.targetId);
    int64_t most = bound.mostPerReport;
    if (bound.prizeTimes > 0 || bound.mostOfPrize) {
        std::optional<std::vector<PlayerTask>> tasks = LoadPlayerTasks(call);
        if (!tasks) return "the tasks of event " + kind + " could not be read";
        const PlayerTask* task = FindPlayerTask(*tasks, bound.taskId, bound.targetId);
        if (!task) return "event " + kind + " has no task";
        if (!task->FinishesLeft())
            return "the task " + std::to_string(task->config.id) + " of event " + kind + " has no finishes left today";
        most = bound.mostOfPrize ? bound.mostOfPrize(task->config.prize) : bound.prizeTimes * task->config.prize;
    }
    if (extra < 0 || extra > most)
        return "the reward " + std::to_string(extra) + " of event " + kind + " is outside 0 to " + std::to_string(most);
    if (bound.dailyCount <= 0) return std::nullopt;
    const std::string key = "rewardDay:" + kind;
    const std::string today = ServerTimeText(call.now).substr(0, 10);
    int64_t count = 0;
    if (std::optional<std::string> stored = call.store.GetValue(call.player->playerId, key);
        stored && stored->rfind(today + " ", 0) == 0)
        count = std::strtoll(stored->c_str() + today.size() + 1, nullptr, 10);
    if (count >= bound.dailyCount)
        return "event " + kind + " has paid its " + std::to_string(bound.dailyCount) + " rewards today";
    if (!call.store.SetValue(call.player->playerId, key, today + " " + std::to_string(count + 1)))
        return "the reward count of event " + kind + " could not be stored";
    return std::nullopt;
}

}  // namespace rewardserver
