#pragma once
// The bounds of the amounts a client decides and reports as player events (the reward of a
// video offer, of the surprise packet, ...): one row per event kind, the most points one
// report may carry and how many reports a day pay. A report out of bounds is refused, logged
// and pays nothing; one in bounds is credited.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/reward-server/Endpoint.h"

namespace rewardserver {

// The fixed task ids whose prizes set the bounds, and those prizes (the server keeps no task
// list yet; its tasks will carry these amounts).
inline constexpr int kSurprisePackTaskId = 52003;
inline constexpr int kScoreVideoTaskId = 52004;
inline constexpr int64_t kSurprisePackPrize = 1000;
inline constexpr int64_t kScoreVideoPrize = 5000;
// The rain's task: its prize is one drop's most, its count the drops of a day.
inline constexpr int kRainTaskId = 52009;
// The flying reward box's event. A box pays trunc(r x base) of its task's prize for r up to
// 1.5, base = trunc(trunc(prize / 2) / 1.5), twice after its video; 50 boxes a day.
inline constexpr int kFlyBoxTarget = 2012;
inline constexpr int kFlyBoxesPerDay = 50;
constexpr int64_t FlyBoxMostPerReport(int64_t prize) {
    const int64_t base = static_cast<int64_t>(static_cast<double>(prize / 2) / 1.5);
    return 2 * static_cast<int64_t>(1.5 * static_cast<double>(base));
}

struct RewardBound {
    int targetType = 0;
    int targetId = 0;
    // The most points one report may carry.
    int64_t mostPerReport = 0;
    // Reports that pay per device and server day (0: the row's task counts them instead).
    int dailyCount = 0;
    // A row bounded by one of the player's tasks instead of a fixed amount: the task of that
    // id (0: the first of the event's target id); a report carries at most prizeTimes times
    // its prize, and pays only while the task has finishes left.
    int taskId = 0;
    int prizeTimes = 0;
    // Instead of prizeTimes: the most one report may carry for the task's prize.
    int64_t (*mostOfPrize)(int64_t prize) = nullptr;
};

// The table, one row per event kind.
const std::vector<RewardBound>& RewardBounds();
// The row of an event kind, or null when its reports carry no amount to pay.
const RewardBound* FindRewardBound(int64_t targetType, int64_t targetId);

// Checks one report of `extra` points against its row and, when in bounds, counts it for the
// day (player value "rewardDay:<type>:<id>", "yyyy-MM-dd count"). Nullopt when it may be
// credited; else why it is refused (nothing counted). Run inside the request's transaction.
std::optional<std::string> CheckRewardReport(EndpointCall& call, const RewardBound& bound, int64_t extra);

}  // namespace rewardserver
