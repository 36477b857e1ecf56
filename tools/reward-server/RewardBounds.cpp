#include "tools/reward-server/RewardBounds.h"

#include <cstdlib>

namespace rewardserver {

const std::vector<RewardBound>& RewardBounds() {
    static const std::vector<RewardBound> rows = {
        // The surprise packet of the bubble panel: at most its task's prize.
        {100, 2005, kSurprisePackPrize, 20},
        // The score-video button: at most its task's prize.
        {100, 2006, kScoreVideoPrize, 20},
        // The flying reward box: at most twice its best draw, one report per box of the day.
        {100, kFlyBoxTarget, FlyBoxMostPerReport(kFlyBoxPrize), kFlyBoxesPerDay},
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
    if (extra < 0 || extra > bound.mostPerReport)
        return "the reward " + std::to_string(extra) + " of event " + kind + " is outside 0 to " +
               std::to_string(bound.mostPerReport);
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
